// Wave files for PlaySound: any bytes read as a sound or as nothing, and a sound read has whole
// sample frames of a format the mixer takes.

#include "platform/ui/Sound.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sound = ui::ReadWave(std::span<const std::uint8_t>(data, size));
    if (!sound)
        return 0;
    const std::size_t frame = static_cast<std::size_t>(sound->channels) * sound->bitsPerSample / 8;
    if (frame == 0 || sound->samples.size() % frame != 0 || sound->samples.size() > size)
        std::abort();
    return 0;
}
