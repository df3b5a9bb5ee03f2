/*
 * Provides the flat look's text styles, a tiny built-in bitmap alphabet, and composite panel
 * pieces drawn on a Canvas. PixelText looks each character up in a fixed glyph table, paints its
 * lit cells as scale-sized squares and answers PixelTextWidth. DialogCard, MetalPlate, GlassScreen
 * and PorterBadge each lay Canvas rectangles, frames, bevels, discs and lines in a fixed order, so
 * later layers cover earlier ones.
 */
#include "tools/artgen/Look.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace artgen::flat {

TextStyle Sans(int height, bool bold)
{
    TextStyle style;
    style.face = "Arial";
    style.height = height;
    style.bold = bold;
    return style;
}

TextStyle Serif(int height, bool bold)
{
    // Serif starts from Sans so the two share height and weight and differ only in face.
    TextStyle style = Sans(height, bold);
    style.face = "Times New Roman";
    return style;
}

namespace {

// Five rows of three bits each, top row first, leftmost pixel the highest bit.
struct Glyph {
    char c;
    std::array<unsigned char, 5> rows;
};

constexpr Glyph kGlyphs[] = {
    { 'A', { 2, 5, 7, 5, 5 } },
    { 'B', { 6, 5, 6, 5, 6 } },
    { 'C', { 3, 4, 4, 4, 3 } },
    { 'D', { 6, 5, 5, 5, 6 } },
    { 'E', { 7, 4, 6, 4, 7 } },
    { 'F', { 7, 4, 6, 4, 4 } },
    { 'G', { 3, 4, 5, 5, 3 } },
    { 'H', { 5, 5, 7, 5, 5 } },
    { 'I', { 7, 2, 2, 2, 7 } },
    { 'J', { 1, 1, 1, 5, 2 } },
    { 'K', { 5, 5, 6, 5, 5 } },
    { 'L', { 4, 4, 4, 4, 7 } },
    { 'M', { 5, 7, 7, 5, 5 } },
    { 'N', { 6, 5, 5, 5, 5 } },
    { 'O', { 2, 5, 5, 5, 2 } },
    { 'P', { 6, 5, 6, 4, 4 } },
    { 'Q', { 2, 5, 5, 6, 3 } },
    { 'R', { 6, 5, 6, 5, 5 } },
    { 'S', { 3, 4, 2, 1, 6 } },
    { 'T', { 7, 2, 2, 2, 2 } },
    { 'U', { 5, 5, 5, 5, 7 } },
    { 'V', { 5, 5, 5, 5, 2 } },
    { 'W', { 5, 5, 7, 7, 5 } },
    { 'X', { 5, 5, 2, 5, 5 } },
    { 'Y', { 5, 5, 2, 2, 2 } },
    { 'Z', { 7, 1, 2, 4, 7 } },
    { '0', { 7, 5, 5, 5, 7 } },
    { '1', { 2, 6, 2, 2, 7 } },
    { '2', { 6, 1, 2, 4, 7 } },
    { '3', { 6, 1, 2, 1, 6 } },
    { '4', { 5, 5, 7, 1, 1 } },
    { '5', { 7, 4, 6, 1, 6 } },
    { '6', { 3, 4, 7, 5, 7 } },
    { '7', { 7, 1, 1, 2, 2 } },
    { '8', { 7, 5, 7, 5, 7 } },
    { '9', { 7, 5, 7, 1, 6 } },
    { '.', { 0, 0, 0, 0, 2 } },
    { '-', { 0, 0, 7, 0, 0 } },
    { '+', { 0, 2, 7, 2, 0 } },
    { '/', { 1, 1, 2, 4, 4 } },
    { '?', { 6, 1, 2, 0, 2 } },
    { '!', { 2, 2, 2, 0, 2 } },
    { ':', { 0, 2, 0, 2, 0 } },
    { '\'', { 2, 2, 0, 0, 0 } },
    { '<', { 1, 2, 4, 2, 1 } },
    { '>', { 4, 2, 1, 2, 4 } },
    { '%', { 5, 1, 2, 4, 5 } },
};

Glyph const* Find(char c)
{
    // Folding to upper case lets lower-case letters use the capital glyphs; the unsigned cast
    // keeps a negative char out of toupper.
    c = char(std::toupper(static_cast<unsigned char>(c)));
    // A linear search of the table; a character with no entry answers nullptr.
    for (auto const& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

} // namespace

int PixelTextWidth(std::string_view text, int scale)
{
    // Each character takes 3 columns plus a 1-column gap, and the trailing gap is not counted: two
    // characters at scale 2 give (8 - 1) * 2 = 14.
    return text.empty() ? 0 : (int(text.size()) * 4 - 1) * scale;
}

int PixelText(Canvas& canvas, int x, int y, std::string_view text, Rgb colour, int scale)
{
    int cx = x;
    for (char c : text) {
        // A character with no glyph, such as a space, draws nothing but still advances the pen by
        // 4 * scale.
        if (auto const* g = Find(c))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g->rows[std::size_t(row)] & (4 >> col))
                        canvas.Rect(cx + col * scale, y + row * scale, scale, scale, colour);
        cx += 4 * scale;
    }
    // The answer counts every character, whether drawn or not.
    return PixelTextWidth(text, scale);
}

void DialogCard(Canvas& canvas, int x, int y, int w, int h, std::string_view title)
{
    using namespace colour;
    // Layers run from the outside in: the navy base, the ink outer frame, the brass frame inset by
    // 2, then the cream face inset by 4 with its bevel.
    canvas.Rect(x, y, w, h, kNavy);
    canvas.Frame(x, y, w, h, kInk);
    canvas.Frame(x + 2, y + 2, w - 4, h - 4, kBrass);
    canvas.Rect(x + 4, y + 4, w - 8, h - 8, kCream);
    canvas.Bevel(x + 4, y + 4, w - 8, h - 8, kWhite, kCreamDark);
    if (!title.empty()) {
        // The title band covers the top 18 rows of the face, y + 4 to y + 21, and the brass rule
        // sits just below it at y + 22.
        canvas.Rect(x + 4, y + 4, w - 8, 18, kNavy);
        canvas.Rect(x + 4, y + 22, w - 8, 1, kBrass);
        // The title is placed at the card's horizontal middle with Centre alignment, 2 pixels
        // below the top of the band.
        canvas.Text(x + w / 2, y + 6, title, Sans(13, true), kCream, Align::Centre);
    }
}

void MetalPlate(Canvas& canvas, int x, int y, int w, int h)
{
    using namespace colour;
    // Base fill first, then a streak every third row from y + 2. Each streak's start and length
    // come from the absolute row yy, so a plate moved up or down gets a different pattern: at yy =
    // 2 a streak starts at x + 5 and is w - 14 wide.
    canvas.Rect(x, y, w, h, kMetal);
    // Brushed look: a few fixed lighter streaks, hard-edged.
    for (int yy = y + 2; yy < y + h - 2; yy += 3)
        canvas.Rect(x + 2 + (yy * 7) % 11, yy, w - 4 - (yy * 5) % 13, 1, Shade(kMetal, 112));
    canvas.Bevel(x, y, w, h, kMetalEdge, kMetalDark, 2);
}

void GlassScreen(Canvas& canvas, int x, int y, int w, int h)
{
    using namespace colour;
    canvas.Rect(x, y, w, h, kGlass);
    // The bevel colours are passed dark first, the reverse of MetalPlate's order.
    canvas.Bevel(x, y, w, h, kMetalDark, kMetalLight);
    // A one-pixel highlight runs along the inside of the top edge.
    canvas.Rect(x + 2, y + 2, w - 4, 1, kGlassLight);
}

void PorterBadge(Canvas& canvas, int cx, int cy, int r)
{
    using namespace colour;
    canvas.Disc(cx, cy, r, kOutline);
    // The skin disc, one smaller than the outline disc, leaves the outline showing as a rim.
    canvas.Disc(cx, cy, r - 1, kSkin);
    // Cap: a pillbox with a brass band and a small peak.
    int const capW = r * 3 / 2, capH = r * 2 / 3;
    canvas.Rect(cx - capW / 2 - 1, cy - r - capH / 2 - 1, capW + 2, capH + 2, kOutline);
    canvas.Rect(cx - capW / 2, cy - r - capH / 2, capW, capH, kJacket);
    canvas.Rect(cx - capW / 2, cy - r - capH / 2 + capH - std::max(1, capH / 4), capW, std::max(1, capH / 4), kBrass);
    // Eyes and smile.
    int const e = std::max(1, r / 5);
    // The eye size e is r / 5 but at least 1; each eye sits r / 3 to one side of centre and is e
    // wide and e + 1 tall.
    canvas.Rect(cx - r / 3 - e / 2, cy - r / 5, e, e + 1, kOutline);
    canvas.Rect(cx + r / 3 - e / 2, cy - r / 5, e, e + 1, kOutline);
    // The smile is two segments meeting at (cx, cy + r / 2), below their outer ends at cy + r / 3.
    canvas.Line(cx - r / 3, cy + r / 3, cx, cy + r / 2, kOutline);
    canvas.Line(cx, cy + r / 2, cx + r / 3, cy + r / 3, kOutline);
    // The cheeks have radius r / 6, at least 1, and sit two thirds of r out from centre.
    canvas.Disc(cx - r * 2 / 3, cy + r / 6, std::max(1, r / 6), 0xF0A090);
    canvas.Disc(cx + r * 2 / 3, cy + r / 6, std::max(1, r / 6), 0xF0A090);
}

} // namespace artgen::flat
