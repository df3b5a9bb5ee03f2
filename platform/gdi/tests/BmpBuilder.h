/*
 * Assembles little-endian byte sequences for bitmap tests. Bytes appends values through chained
 * calls, InfoHeader writes an info header with any masks, and File puts a 14-byte file header in
 * front of a packed DIB.
 */
#pragma once
// Builds bitmap files byte by byte for the tests.

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi_test {

class Bytes {
public:
    Bytes& u8(std::uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // Values are written low byte first, so u16(0x1234) appends 34 12; u32 splits into two u16
    // values the same way.
    Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    Bytes& raw(const std::vector<std::uint8_t>& v)
    {
        data.insert(data.end(), v.begin(), v.end());
        return *this;
    }
    Bytes& pad(std::size_t n)
    {
        data.resize(data.size() + n, 0);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

// An info header of the given size (40, 52, 56, 108 or 124 bytes); masks go inside when it has room.
inline Bytes InfoHeader(std::uint32_t size, int w, int h, int bits, std::uint32_t compression, std::uint32_t clrUsed,
    const std::uint32_t* masks = nullptr)
{
    Bytes b;
    b.u32(size).i32(w).i32(h).u16(1).u16(static_cast<std::uint16_t>(bits)).u32(compression).u32(0).i32(2835).i32(2835).u32(clrUsed).u32(0);
    if (size > 40) {
        // A 52-byte header holds three masks and 56 bytes or more hold four; the rest is
        // zero-filled, for example 108 − 40 − 16 = 52 bytes.
        const std::uint32_t count = size >= 56 ? 4 : 3;
        for (std::uint32_t i = 0; i < count; ++i)
            b.u32(masks ? masks[i] : 0);
        b.pad(size - 40 - 4 * count);
    }
    return b;
}

inline std::vector<std::uint8_t> File(const Bytes& dib, std::size_t headerAndTable)
{
    Bytes f;
    // The pixel offset is 14 plus the header-and-table length the caller passes, for example 14 +
    // 40 + 12 = 66 for a 40-byte header followed by three masks.
    f.u8('B').u8('M').u32(static_cast<std::uint32_t>(14 + dib.data.size())).u16(0).u16(0).u32(static_cast<std::uint32_t>(14 + headerAndTable));
    f.raw(dib.data);
    return f.data;
}

} // namespace gdi_test
