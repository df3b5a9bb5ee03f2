#pragma once

// A picture being drawn: 24-bit colours (0xRRGGBB), top row first. The shapes are hard-edged so
// that a colour key stays clean; text goes through the gdi layer with the suite's faces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artgen::flat {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int r, int g, int b)
{
    return (Rgb(r & 255) << 16) | (Rgb(g & 255) << 8) | Rgb(b & 255);
}
constexpr int RedOf(Rgb c)
{
    return int(c >> 16) & 255;
}
constexpr int GreenOf(Rgb c)
{
    return int(c >> 8) & 255;
}
constexpr int BlueOf(Rgb c)
{
    return int(c) & 255;
}
// The colour moved towards another by t/256.
Rgb Mix(Rgb a, Rgb b, int t);
Rgb Shade(Rgb c, int percent); // 100 = unchanged, below darker, above lighter

struct Point {
    int x;
    int y;
};

struct TextStyle {
    std::string face { "Arial" };
    int height { 12 }; // pixels (cell height, as a negative CreateFont height)
    bool bold { false };
    bool italic { false };
    bool smooth { false }; // antialiased: only over an opaque, unkeyed background
};

enum class Align { Left,
    Centre,
    Right };

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int y) const { return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    std::vector<Rgb> const& Pixels() const { return m_pixels; }
    std::vector<Rgb>& Pixels() { return m_pixels; }

    void Set(int x, int y, Rgb c);
    void Fill(Rgb c);
    void Rect(int x, int y, int w, int h, Rgb c);
    void Frame(int x, int y, int w, int h, Rgb c, int thickness = 1);
    // A raised (or, with the colours swapped, sunken) edge.
    void Bevel(int x, int y, int w, int h, Rgb light, Rgb dark, int thickness = 1);
    void RoundRect(int x, int y, int w, int h, int radius, Rgb c);
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1);
    void Disc(int cx, int cy, int r, Rgb c);
    void Ring(int cx, int cy, int r, int thickness, Rgb c);
    void Ellipse(int x, int y, int w, int h, Rgb c); // filled, inside the box
    void Polygon(std::vector<Point> const& points, Rgb c); // filled, even-odd
    // Bands from top to bottom (few, so that 16-bit colour does not show steps of its own).
    void VerticalBands(int x, int y, int w, int h, Rgb top, Rgb bottom, int bands);
    void Blit(Canvas const& source, int x, int y);
    void BlitKeyed(Canvas const& source, int x, int y, Rgb key);
    void BlitPart(Canvas const& source, int sx, int sy, int w, int h, int x, int y);
    // Every pixel of colour from becomes to.
    void Replace(Rgb from, Rgb to);

    // Text with its cell's top at y; x is the left, centre or right of the text. Answers the width.
    int Text(int x, int y, std::string_view text, TextStyle const& style, Rgb colour, Align align = Align::Left);
    // Lines broken at blanks to fit the width (a "\n" breaks too); answers the height used.
    int Paragraph(int x, int y, int width, std::string_view text, TextStyle const& style, Rgb colour,
        Align align = Align::Left, int lineStep = 0);

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<Rgb> m_pixels;
};

// A smaller copy, each pixel the average of the block it covers.
Canvas Shrink(Canvas const& source, int w, int h);

int TextWidth(std::string_view text, TextStyle const& style);
int LineHeight(TextStyle const& style);

} // namespace artgen::flat
