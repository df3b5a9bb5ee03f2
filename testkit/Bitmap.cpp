/*
 * Builds BMP test images byte by byte. PackedDib writes a 40-byte header, masks, colour table and
 * padded bottom-up rows from a DibSpec. BmpFile reads depth, compression and colour count back out
 * of such a DIB to place a 14-byte file header and a filler gap before the pixels. Bmp24File
 * chains the two.
 */
#include "testkit/Bitmap.h"

#include <algorithm>

namespace testkit {

namespace {

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint32_t GetLe32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // Bytes past the end of the span read as zero, so a short DIB gives small fields instead of a
    // read out of bounds.
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        v |= std::uint32_t(bytes[at + i]) << (8 * i);
    return v;
}

} // namespace

std::vector<std::uint8_t> PackedDib(const DibSpec& spec)
{
    std::vector<std::uint8_t> out;
    // Width 3 at 24 bits is 72 bits, and (72 + 31) / 32 = 3 words, so each row takes 12 bytes.
    const std::size_t stride = ((std::size_t(spec.width) * std::size_t(spec.bitCount) + 31) / 32) * 4;
    PutLe32(out, 40);
    PutLe32(out, std::uint32_t(spec.width));
    PutLe32(out, std::uint32_t(spec.height));
    PutLe16(out, 1);
    PutLe16(out, std::uint32_t(spec.bitCount));
    PutLe32(out, spec.compression);
    PutLe32(out, std::uint32_t(stride * std::size_t(spec.height)));
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, std::uint32_t(spec.colors.size()));
    PutLe32(out, 0);
    for (std::uint32_t mask : spec.masks)
        PutLe32(out, mask);
    for (std::uint32_t rgb : spec.colors)
        PutLe32(out, rgb & 0xFFFFFF); // B, G, R, 0 in memory
    // Rows go out bottom-up, so the spec's last row comes first.
    for (int row = spec.height - 1; row >= 0; --row) {
        std::vector<std::uint8_t> line(stride, 0);
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t v = spec.pixel ? spec.pixel(x, row) : 0;
            const std::size_t bit = std::size_t(x) * std::size_t(spec.bitCount);
            if (spec.bitCount < 8) {
                // Sub-byte pixels fill from the high bit: at 4 bits, pixel 0 takes shift 4 (high
                // nibble) and pixel 1 shift 0.
                const int shift = 8 - spec.bitCount - int(bit % 8);
                line[bit / 8] = std::uint8_t(line[bit / 8] | (v << shift));
            } else {
                // Wider pixels are stored low byte first.
                for (int k = 0; k < spec.bitCount / 8; ++k)
                    line[bit / 8 + std::size_t(k)] = std::uint8_t(v >> (8 * k));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::vector<std::uint8_t> BmpFile(std::span<const std::uint8_t> packedDib, std::size_t gap)
{
    const std::uint32_t bitCount = GetLe32(packedDib, 14) & 0xFFFF;
    const std::uint32_t compression = GetLe32(packedDib, 16);
    const std::uint32_t colorsUsed = GetLe32(packedDib, 32);
    // Up to 8 bits, a zero colour count means a full table of 2^bitCount entries; compression 3
    // adds the three 4-byte masks.
    std::size_t table = std::size_t(bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : colorsUsed) * 4;
    if (compression == 3)
        table += 12;
    const std::size_t headerAndTable = std::min(packedDib.size(), 40 + table);
    std::vector<std::uint8_t> out { 'B', 'M' };
    PutLe32(out, std::uint32_t(14 + packedDib.size() + gap));
    PutLe32(out, 0);
    PutLe32(out, std::uint32_t(14 + 40 + table + gap));
    out.insert(out.end(), packedDib.begin(), packedDib.begin() + std::ptrdiff_t(headerAndTable));
    out.resize(out.size() + gap, 0xEE);
    out.insert(out.end(), packedDib.begin() + std::ptrdiff_t(headerAndTable), packedDib.end());
    return out;
}

std::vector<std::uint8_t> Bmp24File(int width, int height, const std::function<std::uint32_t(int, int)>& rgb)
{
    return BmpFile(PackedDib({ .width = width, .height = height, .bitCount = 24, .pixel = rgb }));
}

} // namespace testkit
