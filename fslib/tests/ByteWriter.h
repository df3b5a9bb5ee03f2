#pragma once

// Builds expected database bytes field by field, in the class library's encodings, so a test can
// state a file's layout independently of the code that writes it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace fslib::test {

class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ByteWriter& U16(std::uint16_t v) { return U8(std::uint8_t(v)).U8(std::uint8_t(v >> 8)); }
    ByteWriter& U32(std::uint32_t v) { return U16(std::uint16_t(v)).U16(std::uint16_t(v >> 16)); }
    ByteWriter& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    // A FILETIME or a 64-bit size: low word first.
    ByteWriter& U64(std::uint64_t v) { return U32(std::uint32_t(v)).U32(std::uint32_t(v >> 32)); }
    ByteWriter& Raw(std::string_view text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Length-prefixed text.
    ByteWriter& Text(std::string_view text)
    {
        if (text.size() < 255)
            U8(std::uint8_t(text.size()));
        else if (text.size() < 0xFFFE)
            U8(0xFF).U16(std::uint16_t(text.size()));
        else
            U8(0xFF).U16(0xFFFF).U32(std::uint32_t(text.size()));
        return Raw(text);
    }
    ByteWriter& Count(std::uint32_t count)
    {
        if (count < 0xFFFF)
            return U16(std::uint16_t(count));
        return U16(0xFFFF).U32(count);
    }
    // An empty per-element configuration: no map entries, five unset integers.
    ByteWriter& EmptyConfig()
    {
        U32(0);
        for (int i = 0; i < 5; ++i)
            I32(-1);
        return *this;
    }
    std::size_t Mark() const { return bytes.size(); }
    void Patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(v >> (8 * i));
    }

    std::vector<std::uint8_t> bytes;
};

} // namespace fslib::test
