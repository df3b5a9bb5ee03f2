/*
 * Paints into an in-memory picture of 0xRRGGBB pixels and turns it into BMP file bytes. Mix and
 * Shade derive colours, and MakeRgb clamps every channel they produce. The Image members clip or
 * wrap their coordinates and then write through At, which indexes the row-major pixel vector
 * without checking bounds. Frame is built from FillRect and Line stamps Disc repeatedly, while
 * BmpFile reads the finished pixels once at the end.
 */
#include "tools/artgen/Image.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgb Mix(Rgb a, Rgb b, float t)
{
    // Rounds to the nearest value, so t = 0.5 between 0 and 255 gives 127.5 and then 128; MakeRgb
    // clamps the result, so a t outside 0..1 still gives valid channels.
    auto lerp = [t](int p, int q) { return int(std::lround(float(p) + float(q - p) * t)); };
    return MakeRgb(lerp(Red(a), Red(b)), lerp(Green(a), Green(b)), lerp(Blue(a), Blue(b)));
}

Rgb Shade(Rgb c, float f)
{
    // An f above 1 brightens and saturates: a channel of 200 times 1.2 gives 240, one of 250 gives
    // 300 and MakeRgb clamps it to 255.
    return MakeRgb(int(std::lround(float(Red(c)) * f)), int(std::lround(float(Green(c)) * f)),
        int(std::lround(float(Blue(c)) * f)));
}

Image::Image(int w, int h, Rgb fill)
    : width(w)
    , height(h)
    , pixels(std::size_t(w) * std::size_t(h), fill)
{
}

Rgb& Image::Wrapped(int x, int y)
{
    // The C++ remainder keeps the sign of x, so -1 on a width of 64 stays -1 here and becomes 63
    // on the next line, while 130 becomes 2. Width and height must be nonzero.
    x %= width;
    y %= height;
    return At(x < 0 ? x + width : x, y < 0 ? y + height : y);
}

void Image::FillRect(int x0, int y0, int x1, int y1, Rgb c)
{
    // Clipping first keeps every At call in range; a rectangle wholly outside, or one with x1 <=
    // x0, leaves the loops empty.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            At(x, y) = c;
}

void Image::Frame(int x0, int y0, int x1, int y1, int t, Rgb c)
{
    // Each strip lies inside the rectangle and is t pixels deep; the corners are painted twice in
    // the same colour.
    FillRect(x0, y0, x1, y0 + t, c);
    FillRect(x0, y1 - t, x1, y1, c);
    FillRect(x0, y0, x0 + t, y1, c);
    FillRect(x1 - t, y0, x1, y1, c);
}

void Image::Bevel(int x0, int y0, int x1, int y1, int t, float light, float dark)
{
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
            // This is the distance to the nearer of the top and left edges, and the next line
            // gives it for the bottom and right. Ties go to light: with (0,0,10,10) and t = 2,
            // pixel (1,8) is 1 from both and is lightened, (8,8) is darkened, and pixels at least
            // 2 from every edge keep their colour.
            const int fromTopLeft = std::min(x - x0, y - y0);
            const int fromBottomRight = std::min(x1 - 1 - x, y1 - 1 - y);
            if (fromTopLeft < t && fromTopLeft <= fromBottomRight)
                At(x, y) = Shade(At(x, y), light);
            else if (fromBottomRight < t)
                At(x, y) = Shade(At(x, y), dark);
        }
    }
}

void Image::Disc(float cx, float cy, float r, Rgb c)
{
    // Scans the bounding box with a one-pixel margin and tests each pixel's centre (x + 0.5, y +
    // 0.5) against the radius: for centre (2,2) and r = 1.5, pixel (1,1) is in and (0,1) is out.
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height) {
                const float dx = float(x) + 0.5f - cx;
                const float dy = float(y) + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r)
                    At(x, y) = c;
            }
}

void Image::Line(float x0, float y0, float x1, float y1, float thickness, Rgb c)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
    const int steps = int(length * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        Disc(x0 + dx * t, y0 + dy * t, thickness * 0.5f, c);
    }
}

void Image::Paste(const Image& other, int x, int y, int w, int h)
{
    // Samples the nearest pixel by integer division: with other.width 4 and w 8, destination
    // column 5 reads source column 20 / 8 = 2. Only the destination is clipped, and a zero w or h
    // skips the loops before any division.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width && y + j < height)
                At(x + i, y + j) = other.At(i * other.width / w, j * other.height / h);
}

std::vector<std::uint8_t> BmpFile(const Image& image)
{
    // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const int stride = (image.width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = std::uint32_t(stride * image.height);
    std::vector<std::uint8_t> out;
    out.reserve(54 + pixelBytes);
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    // A 14-byte file header and a 40-byte info header make up the 54-byte offset to the pixels.
    // The fields that follow give a positive height, which marks the rows as bottom-up, then 24
    // bits per pixel, no compression, 2835 pixels per metre (about 72 dpi) and zero palette
    // counts.
    out.push_back('B');
    out.push_back('M');
    put(54 + pixelBytes, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(std::uint32_t(image.width), 4);
    put(std::uint32_t(image.height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixelBytes, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Rows are written last first to match the bottom-up header, each pixel as blue, green, red,
    // followed by zero padding up to stride.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.At(x, y);
            out.push_back(std::uint8_t(Blue(c)));
            out.push_back(std::uint8_t(Green(c)));
            out.push_back(std::uint8_t(Red(c)));
        }
        for (int pad = image.width * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

}
