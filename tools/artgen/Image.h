#pragma once

// A picture in memory as the generator paints it: 0xRRGGBB pixels, rows top-down, and the colour
// arithmetic the painters share.

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int r, int g, int b)
{
    auto clamp = [](int v) { return std::uint32_t(v < 0 ? 0 : v > 255 ? 255
                                                                      : v); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}
constexpr int Red(Rgb c)
{
    return int(c >> 16 & 0xFF);
}
constexpr int Green(Rgb c)
{
    return int(c >> 8 & 0xFF);
}
constexpr int Blue(Rgb c)
{
    return int(c & 0xFF);
}

// a + (b - a) * t per channel, t in 0..1.
Rgb Mix(Rgb a, Rgb b, float t);
// Each channel times f (clamped).
Rgb Shade(Rgb c, float f);

struct Image {
    Image() = default;
    Image(int w, int h, Rgb fill = 0);

    Rgb& At(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    Rgb At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Coordinates wrap, so painters can draw across the edges of a repeating texture.
    Rgb& Wrapped(int x, int y);

    void FillRect(int x0, int y0, int x1, int y1, Rgb c); // [x0, x1) x [y0, y1), clipped
    void Frame(int x0, int y0, int x1, int y1, int thickness, Rgb c);
    // A bevelled edge: light on the top and left, dark on the bottom and right.
    void Bevel(int x0, int y0, int x1, int y1, int thickness, float light, float dark);
    void Disc(float cx, float cy, float r, Rgb c);
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgb c);
    // Copies the other picture in at (x, y), scaled to w x h by nearest sampling.
    void Paste(const Image& other, int x, int y, int w, int h);

    int width { 0 };
    int height { 0 };
    std::vector<Rgb> pixels;
};

// A 24-bit bottom-up BMP file.
std::vector<std::uint8_t> BmpFile(const Image& image);

}
