#pragma once
// Small files of the picture variants real collections hold, written byte by byte or through the
// format's library: PNG of every colour type and depth, 32-bit BMP with alpha masks, TGA with
// alpha from every corner, GIF with hand-made code streams, and headers claiming any size.

#include "platform/imaging/tests/Fixtures.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace imaging::fixtures::variants {

struct Rgba {
    int r, g, b, a;
};

enum class PngColour { Grey,
    GreyAlpha,
    Rgb,
    Rgba,
    Palette };

struct PngPicture {
    int width;
    int height;
    PngColour colour;
    int bitDepth; // 8 or 16 (palette: 8)
    std::vector<Rgba> pixels; // grey takes red; a palette gets one entry per pixel, alpha in tRNS
    bool interlaced { false };
    double gamma { 0 }; // 0: no gAMA chunk
};
std::vector<std::uint8_t> PngFile(const PngPicture& picture);

// A bottom-up 32-bit BMP with bit-field masks and alpha in the top byte, behind a header of
// 56, 108 or 124 bytes. `pixels` run top row first.
std::vector<std::uint8_t> Bmp32WithAlpha(int headerBytes, const std::vector<Rgba>& pixels);

enum class TgaKind { Colour32,
    GreyAlpha };
// A 2 x 2 TGA with eight alpha bits; corner 0 to 3: rows from the bottom or top (bit 1), columns
// from the left or right (bit 0).
std::vector<std::uint8_t> Tga(TgaKind kind, bool rle, int corner, const std::vector<Rgba>& pixels);

struct GifPicture {
    int width;
    int height;
    std::vector<std::uint8_t> indices;
    int colours; // entries of the global table (a power of two), GifColour(i) each
    int transparent; // -1: none
    bool interlaced;
    // The table is never cleared: once it holds all 4096 codes they stay in use, at 12 bits.
    bool neverClear;
    int minimumCodeSize { 8 }; // 11: codes are 12 bits from the first
};
std::vector<std::uint8_t> Gif(const GifPicture& picture);
// A GIF of `picture`'s size and colours whose image data is the given LZW codes.
std::vector<std::uint8_t> GifFromCodes(const GifPicture& picture, const std::vector<int>& codes);
std::array<int, 3> GifColour(int index);

// A TIFF whose rows are stored bottom row first (orientation 4), two rows a strip.
std::vector<std::uint8_t> TiffBottomUp(const Rgb& picture, const std::string& scratchFile);

enum class Format { Bmp,
    Png,
    Jpeg,
    Gif,
    Tiff,
    Pcx,
    Tga,
    Ppm };
inline constexpr Format kAllFormats[] = { Format::Bmp, Format::Png, Format::Jpeg, Format::Gif, Format::Tiff,
    Format::Pcx, Format::Tga, Format::Ppm };
std::string FileName(Format format);
// A file whose header claims width x height and that holds (almost) no pixels.
std::vector<std::uint8_t> Claiming(Format format, int width, int height);

} // namespace imaging::fixtures::variants
