#pragma once
// How pixels are laid out in memory, and the conversions between colours and pixel values that
// bitmaps, DIB sections and DirectDraw surfaces share.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gdi {

struct PixelFormat {
    int bitCount { 32 }; // 1, 4, 8 (colour table), 16, 24 or 32
    std::uint32_t redMask { 0xFF0000 };
    std::uint32_t greenMask { 0x00FF00 };
    std::uint32_t blueMask { 0x0000FF };
    std::uint32_t alphaMask { 0 };

    bool IsIndexed() const { return bitCount <= 8; }
    int BytesPerPixel() const { return bitCount / 8; }
    bool operator==(const PixelFormat&) const = default;

    static PixelFormat Indexed(int bits) { return { bits, 0, 0, 0, 0 }; }
    static PixelFormat Rgb565() { return { 16, 0xF800, 0x07E0, 0x001F, 0 }; }
    static PixelFormat Rgb555() { return { 16, 0x7C00, 0x03E0, 0x001F, 0 }; }
    static PixelFormat Rgb888() { return { 24, 0xFF0000, 0x00FF00, 0x0000FF, 0 }; }
    static PixelFormat Xrgb8888() { return { 32, 0xFF0000, 0x00FF00, 0x0000FF, 0 }; }
    static PixelFormat Argb8888() { return { 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000 }; }
};

// Bytes of one row, padded to a multiple of four as bitmaps and surfaces store them.
inline std::size_t StrideFor(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// Non-owning view of a rectangle of pixels. Row y starts at bits + y * pitch; the pitch is
// negative for bitmaps stored bottom-up.
struct PixelView {
    std::uint8_t* bits { nullptr };
    int width { 0 };
    int height { 0 };
    std::ptrdiff_t pitch { 0 };
    PixelFormat format {};
    std::span<const RGBQUAD> palette {}; // for indexed formats

    std::uint8_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * pitch; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Empty() const { return bits == nullptr || width <= 0 || height <= 0; }
};

// A colour (0x00BBGGRR) as a pixel value of the format: the top bits of each channel, or the
// nearest colour-table entry.
std::uint32_t PixelFromColor(const PixelFormat& format, std::span<const RGBQUAD> palette, COLORREF color);
// A pixel value as a colour, widening each channel to eight bits.
COLORREF ColorFromPixel(const PixelFormat& format, std::span<const RGBQUAD> palette, std::uint32_t pixel);

std::uint32_t ReadPixel(const PixelView& view, int x, int y);
void WritePixel(const PixelView& view, int x, int y, std::uint32_t pixel);

// Index of the palette entry nearest to the colour (squared distance; first of equals).
int NearestPaletteIndex(std::span<const RGBQUAD> palette, COLORREF color);

// The mask of all bits a pixel of this format uses.
inline std::uint32_t PixelMask(const PixelFormat& format)
{
    return format.bitCount >= 32 ? 0xFFFFFFFFu : ((1u << format.bitCount) - 1u);
}

} // namespace gdi
