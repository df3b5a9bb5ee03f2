#pragma once

// Sounds as RIFF "WAVE" images: the payload of a sound record in an artwork store, or a .wav
// file. The chunks are walked from byte 12 while a chunk starts before 8 + the RIFF size, each a
// four-letter tag, a 32-bit size and its data padded to an even length; the first "fmt " chunk
// (at least 14 bytes) gives the format and the first "data" chunk the samples. Every size is
// checked against the bytes there are: a chunk that runs past the end refuses the image.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtzy/Forward.h"

// The fields of the "fmt " chunk, as the sound buffers take them.
struct ZyWaveFormat {
    std::uint16_t formatTag { 0 };
    std::uint16_t channels { 0 };
    std::uint32_t samplesPerSec { 0 };
    std::uint32_t avgBytesPerSec { 0 };
    std::uint16_t blockAlign { 0 };
    std::uint16_t bitsPerSample { 0 }; // 0 when the chunk stops after 14 bytes
    std::uint16_t extraSize { 0 }; // 0 when the chunk stops before it
    bool operator==(const ZyWaveFormat&) const = default;
};

struct ZyWaveView {
    ZyWaveFormat format;
    std::span<const std::uint8_t> data; // the samples, inside the image
};

// Nothing (with a reason) when the bytes are not a whole WAVE image.
std::optional<ZyWaveView> ParseZyWave(std::span<const std::uint8_t> image, std::string* error = nullptr);

// A loaded sound: its image and where the samples lie in it.
class ZyWave {
public:
    const ZyWaveFormat& Format() const { return m_format; }
    std::span<const std::uint8_t> Data() const { return std::span(m_image).subspan(m_dataOffset, m_dataLength); }
    std::size_t DataLength() const { return m_dataLength; }

    static std::optional<ZyWave> FromImage(std::vector<std::uint8_t> image, std::string* error = nullptr);

private:
    std::vector<std::uint8_t> m_image;
    ZyWaveFormat m_format;
    std::size_t m_dataOffset { 0 };
    std::size_t m_dataLength { 0 };
};

// The record of an open store named by the sound's name up to its first "."
// ("17_collide_22-16.wav" reads "17_collide_22-16"). Nothing when there is no such record or it
// is not a WAVE image; the record is released either way.
std::optional<ZyWave> LoadZyWaveFromStore(ZyDataStore& store, std::string_view name, std::string* error = nullptr);

// A .wav file: a Windows path through the drive table, or a host path that starts with "/".
std::optional<ZyWave> LoadZyWaveFromFile(std::string_view path, std::string* error = nullptr);
