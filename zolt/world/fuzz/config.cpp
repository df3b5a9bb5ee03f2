// Fuzz entry for the configuration record: any stored block either becomes the record or gives
// the defaults, and every field reads within the block.
#include "zolt/world/Config.h"

#include <cstdlib>

int ZoltFuzzConfig(std::uint8_t const* data, std::size_t size)
{
    zoltConfigRecord record;
    record.TakeStored({ data, size });
    if (size != std::size_t(zolt::kConfigSize) && !record.FirstRun())
        std::abort(); // a block of the wrong size must give the defaults
    if (record.UserName().size() >= zolt::kUserNameSize)
        std::abort();
    (void)record.MinutesUsed();
    (void)record.FoyerPicture();
    return 0;
}

#ifndef ZOLT_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ZoltFuzzConfig(data, size);
}
#endif
