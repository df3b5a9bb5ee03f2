// Pictures that lie over the 3D view: the start-up splash, the walking hint, the name label's
// pieces, the poster-information and sponsor cards, the help box with its tabs, the
// walk-through panel, and the foyer's information-screen pages.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"

#include <array>

namespace artgen::flat {

namespace {

using namespace colour;

// The hotel at night: a lit facade, the revolving door, the name over it, the porter.
void Hotel(Canvas& c, int x, int y, int w, int h)
{
    c.VerticalBands(x, y, w, h, 0x0A1030, 0x2A3A70, 6);
    // Forty stars are scattered by stepping the index by 97 across and 53 down, wrapped to the
    // width and the upper half.
    for (int i = 0; i < 40; ++i)
        c.Set(x + (i * 97) % w, y + (i * 53) % (h / 2), 0xE0E0F0);
    // The building sits a sixth in from the left, two thirds wide, from a fifth down to the
    // bottom. For the 400 by 260 splash that is x 66, width 266, top 52.
    int const bx = x + w / 6, bw = w * 2 / 3, by = y + h / 5;
    c.Rect(bx, by, bw, y + h - by, 0x8A6A50);
    c.Rect(bx - 6, by - 8, bw + 12, 10, 0x5A4030);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            int const wx = bx + 12 + col * (bw - 24) / 7, wy = by + 14 + row * 26;
            // Every third window in reading order stays dark: 10 of the 28.
            bool const lit = (row * 7 + col) % 3 != 0;
            c.Rect(wx, wy, 16, 18, lit ? 0xF8D880 : 0x2A2A3A);
            c.Rect(wx + 7, wy, 2, 18, 0x5A4030);
        }
    // The 60-wide door is centred on the building and stands on the bottom edge; the name band
    // above it is 80 wide, 10 out each side.
    int const doorX = bx + bw / 2 - 30, doorY = y + h - 50;
    c.Rect(doorX - 10, doorY - 16, 80, 12, kNavy);
    c.Text(doorX + 30, doorY - 16, "HOTEL QUIB", Sans(10, true), kBrass, Align::Centre);
    c.Rect(doorX, doorY, 60, 50, 0xF8E0A0);
    c.Frame(doorX, doorY, 60, 50, kBrassDark, 2);
    c.Line(doorX + 30, doorY, doorX + 30, doorY + 49, kBrassDark, 2);
    c.Rect(x, y + h - 6, w, 6, 0x3A3A40);
}

Canvas Splash()
{
    int const w = 400, h = 260;
    Canvas c(w, h, kKeyBlack);
    Hotel(c, 0, 0, w, h);
    c.Frame(0, 0, w, h, kBrass, 2);
    c.Rect(10, 10, 220, 44, 0x101830);
    c.Frame(10, 10, 220, 44, kBrass);
    c.Text(20, 12, "QUIB Zolt", Serif(34, true), kCream);
    PorterBadge(c, 370, 40, 18);
    PorterPose p;
    p.scale = 2.0;
    p.handX = 4;
    p.handY = 14;
    DrawPorter(c, 300, h - 100, p, kKeyBlack);
    return c;
}

Canvas GetBusyHint()
{
    int const w = 236, h = 84;
    Canvas c(w, h, kCream);
    DialogCard(c, 0, 0, w, h, "Get moving!");
    // The arrow keys.
    auto key = [&](int x, int y, std::string_view label) {
        c.RoundRect(x, y, 20, 18, 3, kNavy);
        c.RoundRect(x + 1, y + 1, 18, 15, 2, kNavyLight);
        c.Text(x + 10, y + 2, label, Sans(11, true), kCream, Align::Centre);
    };
    key(32, 30, "^");
    key(10, 52, "<");
    key(32, 52, "v");
    key(54, 52, ">");
    c.Paragraph(84, 28, w - 92, "Walk with the arrow keys. A and Z look up and down. Try them all!", Sans(11), kInk);
    return c;
}

Canvas SignPiece(int piece)
{
    int const h = 18;
    // Piece 1 is the one-pixel middle column: navy in the top and bottom rows and brass in row 1,
    // matching the rim and stripe the end pieces draw.
    if (piece == 1) {
        Canvas c(1, h, kCream);
        c.Set(0, 0, kNavy);
        c.Set(0, h - 1, kNavy);
        c.Set(0, 1, kBrass);
        return c;
    }
    Canvas c(8, h, kKeyRed);
    // A rounded end: the half of a pill shape on the side away from the text.
    Canvas pill(16, h, kKeyRed);
    pill.RoundRect(0, 0, 16, h, 7, kNavy);
    pill.RoundRect(1, 2, 14, h - 3, 6, kCream);
    pill.Rect(2, 1, 12, 1, kBrass);
    // Piece 0 copies the pill's left half; any other piece copies its right half.
    c.BlitPart(pill, piece == 0 ? 0 : 8, 0, 8, h, 0, 0);
    return c;
}

// The card the poster's credits are written on from y 224 (the special publisher's from 158).
Canvas PosterCard(bool special)
{
    int const w = 260, h = 280;
    Canvas c(w, h, kKeyBlack);
    DialogCard(c, 0, 0, w, h, special ? "" : "About this poster");
    if (special) {
        c.Rect(4, 4, w - 8, 140, 0x1A3A4A);
        c.Disc(w / 2, 60, 34, 0xE8C860);
        c.Disc(w / 2, 60, 26, 0x1A3A4A);
        c.Polygon({ { w / 2 - 40, 110 }, { w / 2, 40 }, { w / 2 + 40, 110 } }, 0xE8C860);
        c.Text(w / 2, 112, "ORVANE PRINTS", Serif(20, true), kCream, Align::Centre);
    } else {
        // An empty gilt frame, a little picture in it.
        c.Rect(50, 36, 160, 170, 0x8A6420);
        c.Rect(56, 42, 148, 158, kBrass);
        c.Rect(62, 48, 136, 146, 0x6AA8E0);
        c.Rect(62, 140, 136, 54, 0x3A7A3A);
        c.Disc(160, 80, 14, 0xFFE060);
        c.Polygon({ { 70, 140 }, { 110, 90 }, { 150, 140 } }, 0x706070);
    }
    // The rule sits 8 above where the credits begin: 150 against 158, and 216 against 224.
    c.Rect(10, special ? 150 : 216, w - 20, 1, kCreamDark);
    return c;
}

Canvas ToolTipBox()
{
    int const w = 236, h = 312;
    Canvas c(w, h, kKeyBlue);
    DialogCard(c, 0, 0, w, h);
    c.Rect(4, 4, w - 8, 20, kNavy);
    c.Text(10, 6, "Quib Help", Sans(14, true), kCream);
    // Close box at x 217-232, y 6-19.
    c.Rect(217, 6, 16, 14, 0xB03A30);
    // The close box covers x 217 to 232 and y 6 to 19, and the two white lines cross inside it.
    c.Frame(217, 6, 16, 14, kInk);
    c.Line(220, 9, 229, 16, kWhite, 2);
    c.Line(229, 9, 220, 16, kWhite, 2);
    PorterPose p;
    p.scale = 2.0;
    p.handX = 8;
    p.handY = 12;
    DrawPorter(c, 10, 34, p, kKeyBlue);
    // Text window at (29, 150), 168 by 157, and the scroll arrows at x 200-211.
    c.Rect(27, 148, 172, 161, kNavy);
    c.Rect(29, 150, 168, 157, kInk);
    // There are four arrow buttons: the top two (y 146, 9 high, and y 158) point up, the bottom
    // two (y 285 and 297) point down. For y 158 and height 12 the tip is at 160 and the base at
    // 167.
    int const ys[] = { 146, 158, 285, 297 };
    int const hs[] = { 9, 12, 12, 12 };
    for (int a = 0; a < 4; ++a) {
        int const y = ys[a];
        c.Rect(200, y, 12, hs[a], kNavyLight);
        c.Frame(200, y, 12, hs[a], kInk);
        bool const up = a < 2;
        int const tip = up ? y + 2 : y + hs[a] - 3, base = up ? y + hs[a] - 3 : y + 2;
        c.Polygon({ { 202, base }, { 210, base }, { 206, tip } }, kCream);
    }
    return c;
}

Canvas ToolTipTabs()
{
    static constexpr std::array<char const*, 6> words = { "Walk-through", "What is it?", "Why use it?",
        "How do I...?", "Related", "Glossary" };
    int const w = 94, h = 17;
    Canvas sheet(w, h * 12, kKeyBlue);
    // Twelve frames hold six tabs as normal and lit pairs: f / 2 picks the tab's word, and odd
    // frames are lit.
    for (int f = 0; f < 12; ++f) {
        bool const lit = f % 2 == 1;
        int const top = f * h;
        // The first three tabs are placed 2 pixels further left than the others; their tabs start
        // 2 pixels into the frame, so all six stand in one column.
        int const left = f < 6 ? 2 : 0, tw = w - 2;
        sheet.RoundRect(left, top, tw, h - 1, 4, kInk);
        sheet.RoundRect(left + 1, top + 1, tw - 2, h - 3, 3, lit ? kBrass : kNavyLight);
        sheet.Text(left + tw / 2, top + 1, words[std::size_t(f / 2)], Sans(12, true), lit ? kInk : kCream, Align::Centre);
    }
    return sheet;
}

Canvas WalkPanel()
{
    int const w = 192, h = 178;
    Canvas c(w, h, kKeyBlack);
    c.RoundRect(0, 0, w, h, 8, kOutline);
    c.RoundRect(1, 1, w - 2, h - 2, 7, kMetal);
    c.Bevel(3, 3, w - 6, h - 6, kMetalEdge, kMetalDark);
    // The text window: rows at (9, 8), 145 wide and 159 high.
    c.Rect(7, 6, 151, 163, kMetalDark);
    c.Rect(8, 7, 149, 161, 0x101418);
    c.Rect(160, 6, 26, 163, kMetalDark);
    PixelText(c, 163, 20, "STEP", kAmber);
    PixelText(c, 165, 28, "BY", kAmber);
    // The second STEP lands at y 156, near the foot of the 163-high side strip.
    PixelText(c, 163, 36 - 20 + 140, "STEP", kAmber);
    return c;
}

Canvas WalkButtons()
{
    int const w = 24, h = 26;
    Canvas sheet(w, h * 6, kKeyRed);
    // Six frames in normal and lit pairs hold an up arrow, a down arrow, then a cross.
    for (int f = 0; f < 6; ++f) {
        bool const lit = f % 2 == 1;
        int const top = f * h;
        sheet.RoundRect(0, top, w, h, 4, kOutline);
        sheet.RoundRect(1, top + 1, w - 2, h - 2, 3, lit ? kAmber : kMetalLight);
        Rgb const ink = lit ? kOutline : kMetalDark;
        if (f / 2 == 0)
            sheet.Polygon({ { 5, top + 17 }, { 19, top + 17 }, { 12, top + 7 } }, ink);
        else if (f / 2 == 1)
            sheet.Polygon({ { 5, top + 8 }, { 19, top + 8 }, { 12, top + 18 } }, ink);
        else {
            sheet.Line(7, top + 8, 16, top + 17, ink, 3);
            sheet.Line(16, top + 8, 7, top + 17, ink, 3);
        }
    }
    return sheet;
}

// The foyer's information screen: a title page and one page per fact, each with room at the
// place the program writes the value.
Canvas InfoPage(int page)
{
    // Entry 0 is never read, because page 0 returns the title page first. page must lie in 0 to 5.
    static constexpr std::array<char const*, 6> labels = { "", "Processor:", "Memory:", "Screen size:", "Colours:",
        "Font size:" };
    static constexpr std::array<Point, 6> at = { Point { 0, 0 }, { 84, 42 }, { 82, 60 }, { 108, 78 }, { 125, 96 }, { 81, 115 } };
    Canvas c(256, 128, 0x0A1A3A);
    c.VerticalBands(0, 0, 256, 128, 0x0A1A3A, 0x1A3A6A, 4);
    c.Rect(0, 0, 256, 20, kNavy);
    c.Rect(0, 20, 256, 1, kBrass);
    c.Text(128, 3, "YOUR COMPUTER", Sans(14, true), kCream, Align::Centre);
    if (page == 0) {
        PorterBadge(c, 128, 74, 26);
        c.Text(128, 108, "Welcome to Hotel Quib", Sans(12, true), kBrass, Align::Centre);
        return c;
    }
    Point const p = at[std::size_t(page)];
    // The label is right-aligned 6 left of the value's place, and the rule 15 below runs from 2
    // left of it to x 247. For the Memory page at (82, 60), the label ends at 76 and the rule
    // spans x 80 to 247 at y 75.
    c.Text(p.x - 6, p.y, labels[std::size_t(page)], Sans(13, true), kBrass, Align::Right);
    c.Rect(p.x - 2, p.y + 15, 250 - p.x, 1, kNavyLight);
    return c;
}

} // namespace

void MakeOverlayArt(ArtOutput& out)
{
    std::string const A = "Artwork", A1 = "Artwork1";
    // The frame count passed with each sheet matches the frames its canvas stacks: 12 for the
    // tabs, 6 for the walk buttons, one elsewhere. A nullopt key passes no key colour.
    out.Sheet("overlays", A1, "splash.bmp", 1, kKeyBlack, Splash());
    out.Sheet("overlays", A, "getbusy_p1.png", 1, std::nullopt, GetBusyHint());
    out.Sheet("overlays", A, "2dsign_l.bmp", 1, kKeyRed, SignPiece(0));
    out.Sheet("overlays", A, "2dsign_c.bmp", 1, kKeyBlack, SignPiece(1));
    out.Sheet("overlays", A, "2dsign_r.bmp", 1, kKeyRed, SignPiece(2));
    out.Sheet("overlays", A, "backgnd_tvk.bmp", 1, kKeyBlack, PosterCard(false));
    out.Sheet("overlays", A, "bckgnd_orvane.bmp", 1, kKeyBlack, PosterCard(true));
    out.Sheet("help", A, "Tooltip.bmp", 1, kKeyBlue, ToolTipBox());
    out.Sheet("help", A, "Tooltiptext.bmp", 12, kKeyBlue, ToolTipTabs());
    out.Sheet("help", A, "walk_lcd.bmp", 1, kKeyBlack, WalkPanel());
    out.Sheet("help", A, "walk_buttons.bmp", 6, kKeyRed, WalkButtons());
    // Pages 0 to 5 give the title page and the five facts.
    for (int page = 0; page < 6; ++page)
        out.Sheet("overlays", A, "Foyvid_" + std::to_string(page) + ".bmp", 1, std::nullopt, InfoPage(page));
}

} // namespace artgen::flat
