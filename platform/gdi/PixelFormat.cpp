/*
 * Converts between COLORREF colours and the raw pixel values of a PixelFormat, and reads and
 * writes single pixels of a PixelView. In formats with channel masks, each channel is scaled from
 * 8 bits to its mask's width and back. Indexed formats map colours to the nearest palette entry,
 * or to a light/dark split when there is no palette. ReadPixel and WritePixel find the row through
 * view.Row and pack depths below 8 bits with the leftmost pixel in the high bits of a byte.
 */
#include "platform/gdi/PixelFormat.h"

#include <bit>
#include <cstring>

namespace gdi {
namespace {

// The set bits of a channel mask. std::popcount becomes a library call on the baseline x86-64
// target, and this runs for every channel of every pixel converted.
int MaskBitCount(std::uint32_t mask)
{
    // Counts bits in parallel: first per pair of bits, then per nibble, then per byte; the
    // multiply adds the four byte counts into the top byte.
    mask -= (mask >> 1) & 0x55555555u;
    mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0Fu;
    return int((mask * 0x01010101u) >> 24);
}

std::uint32_t ToChannel(std::uint32_t mask, std::uint32_t value8)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = MaskBitCount(mask);
    // Example: 565 red (mask 0xF800, 5 bits), 255 >> 3 = 31, shifted by 11 gives 0xF800; a 10-bit
    // mask gives 255 << 2 | 255 >> 6 = 1023, so full scale stays full.
    const std::uint32_t scaled = bits >= 8 ? (value8 << (bits - 8)) | (bits > 8 ? value8 >> (16 - bits) : 0)
                                           : value8 >> (8 - bits);
    return (scaled << shift) & mask;
}

std::uint32_t FromChannel(std::uint32_t mask, std::uint32_t pixel)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = MaskBitCount(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8)
        return value >> (bits - 8);
    // Replicate the top bits into the low ones so that full scale stays full scale.
    std::uint32_t wide = value << (8 - bits);
    // Example: 5-bit 31 becomes 248, then 248 | 7 = 255; 1-bit 1 fills to 0xFF after seven passes.
    for (int filled = bits; filled < 8; filled += bits)
        wide |= wide >> bits;
    return wide & 0xFF;
}

} // namespace

int NearestPaletteIndex(std::span<const RGBQUAD> palette, COLORREF color)
{
    int best = 0;
    // -1 marks that no entry has been seen yet. An empty palette returns index 0; on equal
    // distances the first entry wins, because the test is strict.
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = static_cast<long>(palette[i].rgbRed) - GetRValue(color);
        const long dg = static_cast<long>(palette[i].rgbGreen) - GetGValue(color);
        const long db = static_cast<long>(palette[i].rgbBlue) - GetBValue(color);
        // Squared RGB distance, at most 3 * 255^2, which fits in a long.
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

std::uint32_t PixelFromColor(const PixelFormat& format, std::span<const RGBQUAD> palette, COLORREF color)
{
    if (format.IsIndexed()) {
        if (palette.empty()) {
            // No table: a monochrome reading, dark is 0.
            const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
            // Example: grey (128,128,128) sums to 384 and becomes the PixelMask value;
            // (127,127,127) becomes 0.
            return sum >= 384 ? PixelMask(format) : 0;
        }
        return static_cast<std::uint32_t>(NearestPaletteIndex(palette, color));
    }
    // The alpha mask is set in full, so colours written to a format with alpha are opaque.
    return ToChannel(format.redMask, GetRValue(color)) | ToChannel(format.greenMask, GetGValue(color))
        | ToChannel(format.blueMask, GetBValue(color)) | format.alphaMask;
}

COLORREF ColorFromPixel(const PixelFormat& format, std::span<const RGBQUAD> palette, std::uint32_t pixel)
{
    if (format.IsIndexed()) {
        if (pixel < palette.size()) {
            const RGBQUAD& q = palette[pixel];
            return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        // An index beyond the palette reads as black for 0 and white otherwise, the same split as
        // a monochrome read without a palette.
        return pixel ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    return RGB(static_cast<int>(FromChannel(format.redMask, pixel)), static_cast<int>(FromChannel(format.greenMask, pixel)),
        static_cast<int>(FromChannel(format.blueMask, pixel)));
}

std::uint32_t ReadPixel(const PixelView& view, int x, int y)
{
    const std::uint8_t* row = view.Row(y);
    // There is no bounds check, so x and y must lie inside the view. Depths that are not listed
    // read as 0.
    switch (view.format.bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case 8:
        return row[x];
    case 16: {
        std::uint16_t v;
        std::memcpy(&v, row + x * 2, 2);
        return v;
    }
    case 24:
        // Bytes are stored low first, so a 24-bit pixel has the same value layout as the low three
        // bytes of a 32-bit pixel.
        return row[x * 3] | (row[x * 3 + 1] << 8) | (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16);
    case 32: {
        std::uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v;
    }
    default:
        return 0;
    }
}

void WritePixel(const PixelView& view, int x, int y, std::uint32_t pixel)
{
    std::uint8_t* row = view.Row(y);
    switch (view.format.bitCount) {
    case 1: {
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        // Read-modify-write keeps the other seven pixels of the byte. Pixel bits beyond the depth
        // are dropped.
        row[x >> 3] = (pixel & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (pixel & 0x0F));
        else
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((pixel & 0x0F) << 4));
        break;
    case 8:
        row[x] = static_cast<std::uint8_t>(pixel);
        break;
    case 16: {
        const std::uint16_t v = static_cast<std::uint16_t>(pixel);
        std::memcpy(row + x * 2, &v, 2);
        break;
    }
    case 24:
        row[x * 3] = static_cast<std::uint8_t>(pixel);
        row[x * 3 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        row[x * 3 + 2] = static_cast<std::uint8_t>(pixel >> 16);
        break;
    case 32:
        std::memcpy(row + x * 4, &pixel, 4);
        break;
    default:
        break;
    }
}

} // namespace gdi
