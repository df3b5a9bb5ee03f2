#pragma once
// Bitmap files and packed DIBs for tests, laid out byte by byte as the readers take them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace testkit {

// A packed DIB: a 40-byte header (image size and 2835 pixels per metre filled in), the bit-field
// masks, the colour table, then the pixels, given top row first as raw values of the depth
// (1, 4, 8, 16, 24 or 32 bits) and stored bottom-up in rows padded to four bytes.
struct DibSpec {
    int width { 1 };
    int height { 1 };
    int bitCount { 24 };
    std::uint32_t compression { 0 };
    std::vector<std::uint32_t> colors {}; // table entries as 0xRRGGBB; biClrUsed = its size
    std::vector<std::uint32_t> masks {}; // three masks for bit fields
    std::function<std::uint32_t(int, int)> pixel {}; // none: all zero
};
std::vector<std::uint8_t> PackedDib(const DibSpec& spec);

// A bitmap file around a packed DIB: the 14-byte file header, then the DIB, with `gap` bytes of
// 0xEE between its colour table and its pixels (the pixel offset counts them).
std::vector<std::uint8_t> BmpFile(std::span<const std::uint8_t> packedDib, std::size_t gap = 0);

// A 24-bit bottom-up bitmap file whose pixels are rgb(x, y) as 0xRRGGBB, y counted from the top.
std::vector<std::uint8_t> Bmp24File(int width, int height, const std::function<std::uint32_t(int, int)>& rgb);

} // namespace testkit
