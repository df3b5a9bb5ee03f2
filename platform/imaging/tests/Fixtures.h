#pragma once
// Small pictures made in code, and the same picture stored in every format the kit reads.

#include <cstdint>
#include <string>
#include <vector>

namespace imaging::fixtures {

struct Rgb {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> rgb; // top row first
    const std::uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

// A 7 x 5 picture of distinct colours (fewer than 64).
Rgb Reference();
// A photo-like picture: a sky gradient, a sun, hills and noise.
Rgb Photo(int width, int height, std::uint32_t seed);

std::vector<std::uint8_t> Png(const Rgb& picture);
std::vector<std::uint8_t> Jpeg(const Rgb& picture, int quality, int hSample, int vSample);
std::vector<std::uint8_t> Gif(const Rgb& picture);
enum class TiffCompression { None,
    Lzw,
    PackBits };
std::vector<std::uint8_t> Tiff(const Rgb& picture, TiffCompression compression, const std::string& scratchFile);
std::vector<std::uint8_t> Bmp24(const Rgb& picture);
std::vector<std::uint8_t> Pcx24(const Rgb& picture);
std::vector<std::uint8_t> Pcx8(const Rgb& picture);
std::vector<std::uint8_t> Tga24(const Rgb& picture, bool rle, bool topDown);
std::vector<std::uint8_t> TgaMapped(const Rgb& picture);
std::vector<std::uint8_t> PpmBinary(const Rgb& picture);
std::vector<std::uint8_t> PpmText(const Rgb& picture);

} // namespace imaging::fixtures
