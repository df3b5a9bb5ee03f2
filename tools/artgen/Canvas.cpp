/*
 * Draws hard-edged shapes, copies and text into a Canvas, which keeps width*height 0xRRGGBB pixels
 * row by row in one vector. The shapes all end in Rect runs or single Set calls, and both clip to
 * the canvas, so a shape may lie partly or wholly off it. Text is drawn by a GDI device context
 * built over the pixel vector itself, so glyphs land straight in m_pixels. Measuring uses a
 * separate memory context. Paragraph breaks lines with TextWidth and then draws each line through
 * Text.
 */
#include "tools/artgen/Canvas.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>

namespace artgen::flat {

Rgb Mix(Rgb a, Rgb b, int t)
{
    // Each channel moves t/256 of the way from a to b: x=0, y=200, t=128 gives 100; t=0 gives a
    // and t=256 gives b. Division truncates toward zero, so partial steps stay on a's side, and t
    // outside 0..256 overshoots and is wrapped by MakeRgb's &255 rather than clamped.
    auto const channel = [t](int x, int y) { return x + (y - x) * t / 256; };
    return MakeRgb(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

Rgb Shade(Rgb c, int percent)
{
    // Up to 100 the colour is mixed up from black (50 gives t=128, half brightness; 100 gives
    // t=256, c itself); above 100 it is mixed toward white (150 is halfway, 200 is white).
    if (percent <= 100)
        return Mix(0, c, percent * 256 / 100);
    return Mix(c, 0xFFFFFF, (percent - 100) * 256 / 100);
}

// Negative sizes become 0, and the pixel count is multiplied in size_t rather than int.
Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(std::size_t(m_width) * std::size_t(m_height), fill)
{
}

void Canvas::Set(int x, int y, Rgb c)
{
    // Out-of-range points are dropped silently; every per-pixel shape below relies on this for
    // clipping.
    if (Contains(x, y))
        m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = c;
}

void Canvas::Fill(Rgb c)
{
    std::fill(m_pixels.begin(), m_pixels.end(), c);
}

void Canvas::Rect(int x, int y, int w, int h, Rgb c)
{
    // Clip the half-open box [x, x+w) x [y, y+h) to the canvas: x=-3, w=10 on a 5-wide canvas
    // fills columns 0..4; a zero or negative w or h leaves x1 <= x0 and draws nothing.
    int const x0 = std::max(x, 0), x1 = std::min(x + w, m_width);
    int const y0 = std::max(y, 0), y1 = std::min(y + h, m_height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            m_pixels[std::size_t(yy) * std::size_t(m_width) + std::size_t(xx)] = c;
}

void Canvas::Frame(int x, int y, int w, int h, Rgb c, int thickness)
{
    // Four strips inside the box; corners are painted twice, and a thickness over half of w or h
    // makes the strips overlap into a solid block.
    Rect(x, y, w, thickness, c);
    Rect(x, y + h - thickness, w, thickness, c);
    Rect(x, y, thickness, h, c);
    Rect(x + w - thickness, y, thickness, h, c);
}

void Canvas::Bevel(int x, int y, int w, int h, Rgb light, Rgb dark, int thickness)
{
    // Ring i is inset by i on every side. The dark bottom and right strips are drawn after the
    // light ones, so the dark colour takes the bottom-left and top-right corner pixels.
    for (int i = 0; i < thickness; ++i) {
        Rect(x + i, y + i, w - 2 * i, 1, light);
        Rect(x + i, y + i, 1, h - 2 * i, light);
        Rect(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        Rect(x + w - 1 - i, y + i, 1, h - 2 * i, dark);
    }
}

void Canvas::RoundRect(int x, int y, int w, int h, int radius, Rgb c)
{
    // Clamped to half the smaller side so the top and bottom corner arcs cannot cross.
    radius = std::min({ radius, w / 2, h / 2 });
    for (int yy = 0; yy < h; ++yy) {
        int inset = 0;
        // Distance to the nearer of the top and bottom rows, so both ends get the same inset.
        int const fromEdge = std::min(yy, h - 1 - yy);
        if (fromEdge < radius) {
            int const dy = radius - fromEdge;
            int dx = 0;
            // dx grows while (dx+1)^2 + dy^2 <= r^2 + r; the +r rounds the arc outward by about
            // half a pixel. Radius 5, top row: dy=5, 26 and 29 pass and 34 fails, so dx=2 and the
            // inset is 3; at fromEdge 4, dy=1 gives dx=5 and no inset.
            while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius + radius)
                ++dx;
            inset = radius - dx;
        }
        Rect(x + inset, y + yy, w - 2 * inset, 1, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c, int thickness)
{
    // Bresenham's integer line: dy is kept negative so that err = dx + dy tracks both axes at
    // once.
    int const dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int const dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int const half = (thickness - 1) / 2;
    for (;;) {
        // Each step stamps a square brush; half=(thickness-1)/2 centres odd widths, while an even
        // width such as 2 gives half 0 and reaches right and down.
        Rect(x0 - half, y0 - half, thickness, thickness, c);
        if (x0 == x1 && y0 == y1)
            break;
        int const e2 = 2 * err;
        // Both tests can pass in one step, which makes a diagonal move.
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Disc(int cx, int cy, int r, Rgb c)
{
    // A point is inside when x^2 + y^2 <= r^2 + r, the same outward rounding as RoundRect: r=2
    // takes (2,1) at 5 but not (2,2) at 8, and r=0 gives the centre pixel alone.
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r)
                Set(cx + x, cy + y, c);
}

void Canvas::Ring(int cx, int cy, int r, int thickness, Rgb c)
{
    int const inner = r - thickness;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            int const d = x * x + y * y;
            // The inner test is the Disc rule for radius inner, excluded, so a ring and a Disc of
            // radius r - thickness meet without overlap; thickness 0 draws nothing.
            if (d <= r * r + r && d > inner * inner + inner)
                Set(cx + x, cy + y, c);
        }
}

void Canvas::Ellipse(int x, int y, int w, int h, Rgb c)
{
    if (w <= 0 || h <= 0)
        return;
    // Twice the coordinates so that even sizes centre between pixels.
    long const a = w, b = h;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // Doubled offsets from the box centre: w=4 gives px -3, -1, 1, 3 for the four columns.
            long const px = 2 * xx + 1 - a, py = 2 * yy + 1 - b;
            // (px/a)^2 + (py/b)^2 <= 1 multiplied through by a^2 b^2. With w=h=4 the corner
            // (-3,-3) gives 288 > 256 and is left out, while (-3,-1) gives 160 and is filled.
            if (px * px * b * b + py * py * a * a <= a * a * b * b)
                Set(x + xx, y + yy, c);
        }
}

void Canvas::Polygon(std::vector<Point> const& points, Rgb c)
{
    if (points.size() < 3)
        return;
    // Vertical extent of the points, clipped to the canvas rows by the loop below.
    int top = points[0].y, bottom = points[0].y;
    for (auto const& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<int> crossings;
    for (int y = std::max(top, 0); y <= std::min(bottom, m_height - 1); ++y) {
        crossings.clear();
        // Sample at the pixel's centre line.
        long const sy2 = 2L * y + 1;
        for (std::size_t i = 0; i < points.size(); ++i) {
            Point const a = points[i], b = points[(i + 1) % points.size()];
            // Doubled vertex rows are even and the sample row is odd, so a vertex never lies
            // exactly on it; each edge counts once and horizontal edges never count.
            long const ay = 2L * a.y, by = 2L * b.y;
            if ((ay <= sy2 && by > sy2) || (by <= sy2 && ay > sy2)) {
                long const num = (sy2 - ay) * (b.x - a.x);
                long const den = by - ay;
                // Crossing x by proportion along the edge. Triangle (0,0),(10,0),(0,10) at y=0:
                // the slanted edge gives 10 - 10/20 = 9.5, rounded to 10; the left edge gives 0.
                double const x = a.x + double(num) / double(den);
                crossings.push_back(int(x + 0.5));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings are paired into half-open spans, which makes the fill even-odd; the
        // triangle row above fills columns 0..9, and an unpaired last crossing is ignored.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            Rect(crossings[i], y, crossings[i + 1] - crossings[i], 1, c);
    }
}

void Canvas::VerticalBands(int x, int y, int w, int h, Rgb top, Rgb bottom, int bands)
{
    // Band edges come from h*i/bands, so the bands tile h with no gaps: h=10, bands=3 gives rows
    // 0, 3, 6, 10.
    bands = std::max(bands, 1);
    for (int i = 0; i < bands; ++i) {
        int const y0 = y + h * i / bands, y1 = y + h * (i + 1) / bands;
        // t = 256*i/(bands-1) makes the first band exactly top and the last exactly bottom: three
        // bands give t = 0, 128, 256.
        Rect(x, y0, w, y1 - y0, Mix(top, bottom, bands == 1 ? 0 : 256 * i / (bands - 1)));
    }
}

void Canvas::Blit(Canvas const& source, int x, int y)
{
    BlitPart(source, 0, 0, source.Width(), source.Height(), x, y);
}

void Canvas::BlitKeyed(Canvas const& source, int x, int y, Rgb key)
{
    for (int yy = 0; yy < source.Height(); ++yy)
        for (int xx = 0; xx < source.Width(); ++xx)
            if (source.At(xx, yy) != key)
                Set(x + xx, y + yy, source.At(xx, yy));
}

void Canvas::BlitPart(Canvas const& source, int sx, int sy, int w, int h, int x, int y)
{
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (source.Contains(sx + xx, sy + yy))
                Set(x + xx, y + yy, source.At(sx + xx, sy + yy));
}

void Canvas::Replace(Rgb from, Rgb to)
{
    std::replace(m_pixels.begin(), m_pixels.end(), from, to);
}

Canvas Shrink(Canvas const& source, int w, int h)
{
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Source block [x0, x1) for output column x; a 10-wide source shrunk to 4 gives 0..2,
            // 2..5, 5..7, 7..10. The max keeps at least one pixel when w exceeds the source width.
            int const x0 = x * source.Width() / w, x1 = std::max(x0 + 1, (x + 1) * source.Width() / w);
            int const y0 = y * source.Height() / h, y1 = std::max(y0 + 1, (y + 1) * source.Height() / h);
            long r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    Rgb const c = source.At(xx, yy);
                    r += RedOf(c);
                    g += GreenOf(c);
                    b += BlueOf(c);
                    ++n;
                }
            // Channel averages, truncated.
            out.Set(x, y, MakeRgb(int(r / n), int(g / n), int(b / n)));
        }
    return out;
}

namespace {

// A memory context over nothing, for measuring.
struct Measurer {
    // Memory context with no bitmap of its own, only used to select fonts and read their sizes;
    // the destructor releases it.
    HDC dc { CreateCompatibleDC(nullptr) };
    ~Measurer() { DeleteDC(dc); }
};

gdi::Font* MakeFont(TextStyle const& style)
{
    // The height is passed negated; smooth chooses antialiased or plain glyphs.
    return CreateFont(-style.height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic ? 1 : 0, 0, 0,
        ANSI_CHARSET, 0, 0, style.smooth ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY, VARIABLE_PITCH,
        style.face.c_str());
}

int Measure(HDC dc, std::string_view text)
{
    SIZE size {};
    GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
    return size.cx;
}

} // namespace

int TextWidth(std::string_view text, TextStyle const& style)
{
    // The previous object is selected back before the font is deleted, since GDI must not delete a
    // font that is still selected.
    Measurer m;
    auto* font = MakeFont(style);
    auto* old = SelectObject(m.dc, font);
    int const width = Measure(m.dc, text);
    SelectObject(m.dc, old);
    DeleteObject(font);
    return width;
}

int LineHeight(TextStyle const& style)
{
    Measurer m;
    auto* font = MakeFont(style);
    auto* old = SelectObject(m.dc, font);
    TEXTMETRIC tm {};
    GetTextMetrics(m.dc, &tm);
    SelectObject(m.dc, old);
    DeleteObject(font);
    // tmHeight is the font's ascent plus descent.
    return tm.tmHeight;
}

int Canvas::Text(int x, int y, std::string_view text, TextStyle const& style, Rgb colour, Align align)
{
    // Describe m_pixels to the gdi layer as 32-bit pixels, width*4 bytes per row, so TextOut
    // writes into the canvas itself.
    gdi::PixelView view;
    view.bits = reinterpret_cast<std::uint8_t*>(m_pixels.data());
    view.width = m_width;
    view.height = m_height;
    view.pitch = std::ptrdiff_t(m_width) * 4;
    view.format = gdi::PixelFormat::Xrgb8888();
    HDC dc = gdi::CreateViewDC(view);
    auto* font = MakeFont(style);
    auto* old = SelectObject(dc, font);
    // Transparent background: only glyph pixels change.
    SetBkMode(dc, TRANSPARENT);
    // RGB orders its bytes differently from Rgb, so the colour is split and rebuilt.
    SetTextColor(dc, RGB(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    int const width = Measure(dc, text);
    int left = x;
    // x is the anchor the alignment names: centred at x=100 with width 40, the text starts at 80.
    if (align == Align::Centre)
        left = x - width / 2;
    else if (align == Align::Right)
        left = x - width;
    TextOut(dc, left, y, text.data(), int(text.size()));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return width;
}

int Canvas::Paragraph(int x, int y, int width, std::string_view text, TextStyle const& style, Rgb colour,
    Align align, int lineStep)
{
    // A lineStep of 0 means the font's own line height.
    if (lineStep == 0)
        lineStep = LineHeight(style);
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    // The loop runs while i equals the size too, so the word after the last separator is taken; i
    // = end + 1 skips each blank or newline, and repeated blanks give empty words that are
    // ignored.
    while (i <= text.size()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n')
            ++end;
        std::string_view const word = text.substr(i, end - i);
        if (!word.empty()) {
            std::string const tried = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word joins the line if the result fits or the line is empty, so a word wider than
            // width gets a line to itself rather than being split.
            if (!line.empty() && TextWidth(tried, style) > width) {
                flush();
                line = std::string(word);
            } else {
                line = tried;
            }
        }
        // A newline ends the line even when it is empty, so "\n\n" leaves a blank line.
        if (end < text.size() && text[end] == '\n')
            flush();
        i = end + 1;
    }
    if (!line.empty())
        flush();
    int yy = y;
    for (auto const& l : lines) {
        // The anchor for Text: the left edge, the middle or the right edge of the box.
        int const lx = align == Align::Centre ? x + width / 2 : align == Align::Right ? x + width
                                                                                      : x;
        Text(lx, yy, l, style, colour, align);
        yy += lineStep;
    }
    // Height used is the number of lines times lineStep.
    return yy - y;
}

} // namespace artgen::flat
