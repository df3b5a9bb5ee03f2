#pragma once
// The kit's inner pieces: the pixel store behind a handle, the decoded picture every reader
// produces (24-bit, blue-green-red, top row first, rows packed) and the helpers between them.

#include "platform/imaging/Kit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace imaging {

struct PixelStore {
    std::vector<std::uint8_t> bits; // bytesPerLine * height, top row first
    std::vector<RGBQUAD> palette; // for 1, 4 and 8 bits
};

struct Picture {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> bgr; // width * height * 3
    int format { 0 }; // FILE_FORMAT_... of the source
    int sourceBits { 24 }; // the depth stored in the file
    // The size stored in the file; larger than width x height when a reader decoded it at a
    // reduced scale for a fitted load (0: the same as width x height).
    int sourceWidth { 0 };
    int sourceHeight { 0 };

    std::uint8_t* Row(int y) { return bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3; }
    const std::uint8_t* Row(int y) const
    {
        return bgr.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    }
};

// IMG_SUCCESS when a picture of that size may be held, else IMG_ERROR_TOO_LARGE or
// IMG_ERROR_CORRUPT (a side of 0 or less).
int CheckSize(std::int64_t width, std::int64_t height);
// Sizes the picture's pixels; false when memory is short.
bool Allocate(Picture& picture, int width, int height);

struct Dimensions {
    int width;
    int height;
};
// The size a width x height picture is shown at within a box: shrunk with its aspect kept
// (rounded, at least 1), never enlarged.
Dimensions FitWithin(int width, int height, int boxWidth, int boxHeight);

// A stored colour composed over white by its alpha (0 transparent, 255 opaque), as the kit shows
// every kind of transparency; the stored values are blended as they are, not in linear light.
inline std::uint8_t OverWhite(unsigned colour, unsigned alpha)
{
    return static_cast<std::uint8_t>((colour * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

std::size_t BytesPerLine(int width, int bitsPerPixel);
bool IsSupportedDepth(int bitsPerPixel);

// Fills a handle with a fresh store of that size and depth (pixels zero), or taking over `bits`
// when they are exactly the store's size.
int AllocateHandle(BITMAPHANDLE& bitmap, int width, int height, int bitsPerPixel, int order);
int AllocateHandle(BITMAPHANDLE& bitmap, int width, int height, int bitsPerPixel, int order, std::vector<std::uint8_t>* bits);
// The handle's picture as 24-bit BGR.
Picture ToPicture(const BITMAPHANDLE& bitmap);
// Fills a handle from a picture at the depth asked (0: 24), reducing colours when needed.
int FromPicture(BITMAPHANDLE& bitmap, const Picture& picture, int bitsPerPixel, int order, std::uint32_t colorFlags,
    std::span<const RGBQUAD> userPalette);
// The same, taking over the picture's pixels when they are already laid out as the store's.
int FromPicture(BITMAPHANDLE& bitmap, Picture&& picture, int bitsPerPixel, int order, std::uint32_t colorFlags,
    std::span<const RGBQUAD> userPalette);

// Resizes a picture: area average when shrinking, bilinear when enlarging, nearest when `smooth`
// is false.
Picture Resize(const Picture& source, int width, int height, bool smooth);

// Colour reduction of a 24-bit picture to an indexed one of 2^bits colours (or fewer).
struct Indexed {
    std::vector<RGBQUAD> palette;
    std::vector<std::uint8_t> indices; // width * height, top row first
};
Indexed Reduce(const Picture& picture, int bits, std::uint32_t flags, std::span<const RGBQUAD> userPalette);

// Reads the bytes of a file named by a program path (through the drive table).
int ReadFileBytes(const char* file, std::vector<std::uint8_t>& out);

} // namespace imaging
