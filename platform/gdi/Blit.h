#pragma once
// The pixel loops behind every copy, fill and stretch of bitmaps and surfaces. Rectangles given
// here are already clipped to both views; the callers check and clip.

#include "platform/gdi/PixelFormat.h"

#include <cstdint>
#include <optional>

namespace gdi {

// Source pixel values in [low, high] are not copied.
struct ColorKeyRange {
    std::uint32_t low { 0 };
    std::uint32_t high { 0 };
    bool Matches(std::uint32_t pixel) const { return pixel >= low && pixel <= high; }
};

// Copies a w x h block. Same formats copy bytes (overlap allowed); different formats convert each
// pixel through its colour.
void CopyPixels(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w, int h);

// Copies a w x h block of the same format, leaving destination pixels where the source matches
// the key.
void CopyPixelsKeyed(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w, int h,
    ColorKeyRange key);

// Copies only where the destination matches the key (destination colour keying).
void CopyPixelsDestKeyed(const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy, int w, int h,
    ColorKeyRange destKey);

// Nearest-neighbour stretch of the source rectangle onto the destination rectangle; a source
// rectangle with negative extent mirrors. dstClip limits what is written (inside dst).
void StretchPixels(const PixelView& dst, const RECT& dstRect, const RECT& dstClip, const PixelView& src,
    const RECT& srcRect, std::optional<ColorKeyRange> srcKey);

void FillPixels(const PixelView& view, const RECT& rect, std::uint32_t pixel);

// Converts one pixel value between formats (through its colour).
std::uint32_t ConvertPixel(const PixelView& from, std::uint32_t pixel, const PixelView& to);

} // namespace gdi
