#pragma once
// The largest picture any reader of a stored picture decodes (bitmap files and DIBs here, every
// format of the imaging kit), checked on the claimed size before anything is allocated. A side of
// 16384 is the largest surface the drawing layers make; 2^26 pixels (8192 x 8192) takes every
// photo of 50 megapixels and more, and keeps the largest picture at 256 MB in 32 bits, the most a
// device bitmap may hold.

#include <cstdint>

namespace gdi {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t { 1 } << 26;

// True when a picture of that size may be decoded (sides of 1 or more).
constexpr bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPicturePixels;
}

} // namespace gdi
