// The explorer's pane pictures: the drive pane's storeys (dark and lit), the shared wallpaper band,
// the folder outline's folders and boxes, the preview pane's notices and the clipboard board.
#include "tools/artgen/Look.h"
#include "tools/artgen/programs/ProgramArt.h"

namespace artgen::flat {

// Named, so that the unity build keeps these helpers apart from the other files' alike ones.
namespace korrel_panes {

using namespace colour;

constexpr Rgb kFolderKey = 0xFF00FF; // pictures drawn transparently: the top-left pixel's colour
constexpr Rgb kSky = 0xA0D0F8; // the roof's see-through sky
constexpr Rgb kPlaster = 0xE8D8B8;
constexpr Rgb kPlasterDark = 0xC8B490;
constexpr Rgb kFrameWood = 0x6A4424;
constexpr Rgb kWindowDark = 0x34405A;
constexpr Rgb kWindowLit = 0xFFD860;
constexpr Rgb kStone = 0x9A948A;
constexpr Rgb kBoardPaper = 0xD6D6D6;

// A sash window with its wooden frame and glazing bar.
void HotelWindow(Canvas& c, int x, int y, int w, int h, bool lit)
{
    c.Rect(x - 1, y - 1, w + 2, h + 2, kFrameWood);
    c.Rect(x, y, w, h, lit ? kWindowLit : kWindowDark);
    c.Rect(x, y + h / 2, w, 1, kFrameWood);
    c.Rect(x + w / 2, y, 1, h, kFrameWood);
    if (lit) // a figure's shadow behind the curtain in one pane
        c.Rect(x + 1, y + 1, 2, h / 2 - 1, 0xF0B040);
    c.Rect(x - 2, y + h + 1, w + 4, 1, kPlasterDark); // sill
}

// The plaster front of a storey with a cornice line on top.
Canvas Front(int h)
{
    Canvas c(100, h, kPlaster);
    for (int y = 4; y < h; y += 6)
        c.Rect(0, y, 100, 1, Shade(kPlaster, 96));
    c.Rect(0, 0, 100, 2, kPlasterDark);
    c.Rect(0, 0, 1, h, kPlasterDark);
    c.Rect(99, 0, 1, h, kPlasterDark);
    return c;
}

Canvas Floor(bool lit)
{
    Canvas c = Front(29);
    for (int w = 0; w < 4; ++w)
        HotelWindow(c, 9 + w * 23, 6, 13, 17, lit);
    c.Rect(0, 27, 100, 2, Shade(kPlaster, 85));
    return c;
}

Canvas GroundFloor(bool lit)
{
    Canvas c = Front(55);
    HotelWindow(c, 8, 14, 16, 24, lit);
    HotelWindow(c, 76, 14, 16, 24, lit);
    // The entrance: a canopy, a glazed double door and a step.
    c.Rect(30, 6, 40, 7, kNavy);
    c.Rect(30, 12, 40, 1, kBrass);
    PixelText(c, 50 - PixelTextWidth("HOTEL") / 2, 7, "HOTEL", kBrass);
    c.Rect(36, 15, 28, 35, kFrameWood);
    c.Rect(38, 17, 11, 33, lit ? 0xF8E0A0 : 0x4A3A30);
    c.Rect(51, 17, 11, 33, lit ? 0xF8E0A0 : 0x4A3A30);
    c.Rect(47, 32, 1, 4, kBrass);
    c.Rect(52, 32, 1, 4, kBrass);
    c.Rect(28, 50, 44, 2, 0x8A8A90);
    c.Rect(24, 52, 52, 3, 0x6A6A70);
    return c;
}

Canvas Basement(bool lit)
{
    Canvas c(100, 21, kStone);
    for (int y = 0; y < 21; y += 7)
        for (int x = (y / 7) % 2 * 10; x < 100; x += 20)
            c.Frame(x, y, 20, 7, Shade(kStone, 80));
    c.Rect(0, 0, 100, 2, 0x6A6A70);
    for (int w = 0; w < 4; ++w) {
        int const x = 10 + w * 23;
        c.Rect(x - 1, 6, 13, 9, 0x4A4A50);
        c.Rect(x, 7, 11, 7, lit ? kWindowLit : 0x22283A);
        for (int b = 2; b < 11; b += 3)
            c.Rect(x + b, 7, 1, 7, 0x4A4A50); // bars
    }
    return c;
}

Canvas Roof(bool lit)
{
    Canvas c(100, 66, kSky);
    // A mansard roof with two dormers, a chimney and the hotel's name board.
    c.Rect(74, 6, 10, 24, 0x8A4A3A);
    c.Rect(72, 4, 14, 3, 0x6A3A2A);
    c.Polygon({ { 0, 66 }, { 12, 22 }, { 88, 22 }, { 100, 66 } }, 0x5A3A3A);
    c.Polygon({ { 2, 66 }, { 13, 25 }, { 87, 25 }, { 98, 66 } }, 0x7A4A44);
    for (int y = 30; y < 64; y += 5)
        c.Rect(4, y, 92, 1, 0x6A403A); // slates
    c.Rect(10, 20, 80, 3, 0x3A2A2A);
    c.Rect(24, 8, 52, 12, kNavy);
    c.Frame(24, 8, 52, 12, kBrass);
    PixelText(c, 50 - PixelTextWidth("KORREL") / 2, 11, "KORREL", kBrass);
    for (int x : { 20, 66 }) {
        c.Polygon({ { x - 2, 38 }, { x + 7, 30 }, { x + 16, 38 } }, 0x3A2A2A);
        c.Rect(x, 38, 14, 16, kPlaster);
        HotelWindow(c, x + 3, 40, 8, 12, lit);
    }
    c.Rect(0, 64, 100, 2, kPlasterDark);
    return c;
}

// The wallpaper behind the panes: cream with fine stripes, cut by the folder outline into four
// bands of 18 rows, each with a small brass motif so that rows stay calm under their names.
Canvas Wallpaper()
{
    Canvas c(64, 72, 0xF2E8D0);
    for (int x = 0; x < 64; x += 16) {
        c.Rect(x, 0, 1, 72, 0xE4D6B8);
        c.Rect(x + 8, 0, 1, 72, 0xEADEC4);
    }
    for (int band = 0; band < 4; ++band) {
        int const y = band * 18 + 8, x = (band % 2) * 32 + 12;
        c.Set(x, y - 1, 0xD8C090);
        c.Rect(x - 1, y, 3, 1, 0xD8C090);
        c.Set(x, y + 1, 0xD8C090);
    }
    return c;
}

Canvas Folder(int w, bool open, Rgb face, Rgb edge)
{
    Canvas c(w, 13, kFolderKey);
    c.Rect(0, 1, 6, 2, edge);
    c.Rect(1, 2, 4, 1, face);
    c.Rect(0, 3, 14, 10, edge);
    c.Rect(1, 4, 12, 8, face);
    c.Rect(1, 4, 12, 1, Shade(face, 120));
    if (open) {
        c.Polygon({ { 2, 13 }, { 5, 6 }, { w, 6 }, { w - 3, 13 } }, edge);
        c.Polygon({ { 3, 12 }, { 6, 7 }, { w - 2, 7 }, { w - 4, 12 } }, Shade(face, 118));
    }
    return c;
}

// The outline's open and close boxes, in the panes' cream and brass with a navy sign.
Canvas PlusMinusBox(bool plus)
{
    Canvas sign(9, 9, kCream);
    sign.Frame(0, 0, 9, 9, kBrassDark);
    sign.Rect(2, 4, 5, 1, kNavy);
    if (plus)
        sign.Rect(4, 2, 1, 5, kNavy);
    sign.Set(1, 1, kWhite);
    return sign;
}

// A preview notice: a sheet of paper with a mark and a few words, on the pane's cream.
enum class NoticeMark { Magnifier,
    OldWindows,
    Picture };

Canvas PreviewNotice(NoticeMark mark, std::string_view heading, std::string_view text)
{
    Canvas c(256, 256, 0xF2E8D0);
    c.Frame(0, 0, 256, 256, kBrassDark, 2);
    c.Frame(3, 3, 250, 250, kBrass);
    // The page.
    c.Rect(80, 22, 80, 100, kOutline);
    c.Rect(81, 23, 78, 98, kWhite);
    c.Polygon({ { 140, 23 }, { 159, 23 }, { 159, 42 } }, 0xD0D0D0);
    for (int y = 36; y < 110; y += 8)
        c.Rect(90, y, y % 16 ? 50 : 60, 2, 0xB8C0D0);
    switch (mark) {
    case NoticeMark::Magnifier:
        c.Ring(150, 100, 22, 5, kOutline);
        c.Ring(150, 100, 20, 3, kBrass);
        c.Line(166, 116, 186, 136, kOutline, 7);
        c.Line(167, 117, 185, 135, kFrameWood, 4);
        c.Text(150, 84, "?", Sans(30, true), kNavy, Align::Centre);
        break;
    case NoticeMark::OldWindows:
        c.Rect(126, 78, 56, 44, kOutline);
        c.Rect(128, 80, 52, 8, kNavy);
        c.Rect(128, 88, 52, 32, 0xC0C0C0);
        c.Text(154, 89, "8", Sans(22, true), kJacket, Align::Centre);
        break;
    case NoticeMark::Picture:
        c.Rect(122, 74, 64, 50, kOutline);
        c.Rect(124, 76, 60, 46, 0x8CC0E8);
        c.Polygon({ { 124, 122 }, { 144, 96 }, { 160, 112 }, { 170, 102 }, { 184, 122 } }, 0x3A8A4A);
        c.Disc(170, 86, 5, 0xFFE070);
        break;
    }
    // A red bar across the mark: not available.
    c.Line(118, 132, 196, 70, 0xC02020, 5);
    c.Paragraph(20, 146, 216, heading, Sans(16, true), kNavy, Align::Centre);
    c.Paragraph(20, 188, 216, text, Sans(12), kInk, Align::Centre);
    return c;
}

// The clipboard board: an oak frame round the grey paper, with a pen tray along the top and
// down the right. The pieces have no variation along their tiling direction, so the tiles and
// the two pens lie over them without a seam.
constexpr Rgb kOakDark = 0x5A3418;
constexpr Rgb kOak = 0xA06A38;
constexpr Rgb kOakLight = 0xC08850;
constexpr Rgb kTray = 0x8A5A30;
constexpr Rgb kTrayShadow = 0x6A4422;

// One row (or column) of the frame across its depth, from the outside in: the colour at depth d.
Rgb TopBand(int d)
{
    if (d < 4)
        return kOakDark;
    if (d < 31)
        return d == 4 ? kTrayShadow : (d == 30 ? kOakLight : kTray);
    if (d < 45)
        return d == 31 ? kOakLight : kOak;
    return d == 50 ? 0x909090 : (d < 48 ? kOakDark : 0xB0B0B0);
}
Rgb SideBand(int d) // left edge, 24 deep
{
    if (d < 4)
        return kOakDark;
    if (d < 18)
        return d == 4 ? kOakLight : kOak;
    return d == 23 ? 0x909090 : (d < 21 ? kOakDark : 0xB0B0B0);
}
Rgb RightBand(int d) // right edge, 64 deep from the paper outwards
{
    if (d < 6)
        return d == 0 ? 0x909090 : (d < 3 ? 0xB0B0B0 : kOakDark);
    if (d < 20)
        return kOak;
    if (d < 47)
        return d == 20 ? kTrayShadow : (d == 46 ? kOakLight : kTray);
    if (d < 60)
        return d == 47 ? kOakLight : kOak;
    return kOakDark;
}
Rgb BottomBand(int d) // bottom edge, 20 deep from the paper outwards
{
    if (d < 6)
        return d == 0 ? 0x909090 : (d < 3 ? 0xB0B0B0 : kOakDark);
    if (d < 16)
        return d == 6 ? kOakLight : kOak;
    return kOakDark;
}

Canvas Horizontal(int w, int h, Rgb (*band)(int))
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        c.Rect(0, y, w, 1, band(y));
    return c;
}

Canvas Vertical(int w, int h, Rgb (*band)(int))
{
    Canvas c(w, h);
    for (int x = 0; x < w; ++x)
        c.Rect(x, 0, 1, h, band(x));
    return c;
}

// A corner, mitred: each pixel takes the band of the edge it lies nearer to, in proportion to
// the corner's sides. Side bands count from the outside (left) or from the paper (right); the
// top band from the outside, the bottom band from the paper.
Canvas Corner(int w, int h, bool right, bool bottom)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int const toSide = right ? w - 1 - x : x;
            int const toEnd = bottom ? h - 1 - y : y;
            bool const sideWins = (2 * toSide + 1) * h < (2 * toEnd + 1) * w; // by pixel centres
            Rgb colour;
            if (sideWins)
                colour = right ? RightBand(x) : SideBand(x);
            else
                colour = bottom ? BottomBand(y) : TopBand(y);
            c.Set(x, y, colour);
        }
    return c;
}

Canvas Pen(int length, bool upright, Rgb body)
{
    // Drawn lying along x, turned for the upright one; the tray shows round it.
    int const w = length, h = 27;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        c.Rect(0, y, w, 1, TopBand(y + 4));
    int const top = 8, thick = 10;
    c.Rect(6, top + 2, w - 30, thick, kOutline);
    c.Rect(7, top + 3, w - 32, thick - 2, body);
    c.Rect(7, top + 4, w - 32, 2, Shade(body, 140));
    c.Rect(w - 24, top + 2, 8, thick, 0x303030); // grip
    c.Polygon({ { w - 16, top + 2 }, { w - 4, top + 7 }, { w - 16, top + 2 + thick } }, 0xE8D8B8);
    c.Polygon({ { w - 8, top + 5 }, { w - 4, top + 7 }, { w - 8, top + 9 } }, body);
    c.Rect(4, top + 3, 3, thick - 2, 0x505050); // cap end
    if (!upright)
        return c;
    // Turned a quarter; the tray behind it is the right edge's, columns 20 to 46.
    Canvas turned(h, w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) {
            Rgb const p = c.At(y, h - 1 - x);
            turned.Set(x, y, p == TopBand(h - 1 - x + 4) ? RightBand(x + 20) : p);
        }
    return turned;
}

// The sign over the paper: two tabs, MOVE on the left and COPY on the right, the shown one bold.
Canvas Sign(int w, int h, bool copyShown)
{
    Canvas c(w, h, kBoardPaper);
    int const half = w / 2;
    auto tab = [&](int x, int tw, std::string_view word, bool active) {
        c.Rect(x, 0, tw, h, kOutline);
        c.Rect(x + 1, 1, tw - 2, h - 1, active ? kCream : 0xB8B8B8);
        if (active)
            c.Rect(x + 1, 1, tw - 2, 2, kBrass);
        TextStyle const font = Sans(13, active);
        c.Text(x + tw / 2, (h - LineHeight(font)) / 2 + 1, word, font, active ? kNavy : 0x505050, Align::Centre);
    };
    tab(0, half - 1, "MOVE", !copyShown);
    tab(half + 1, w - half - 1, "COPY", copyShown);
    return c;
}

} // namespace korrel_panes

using namespace korrel_panes;

void MakeKorrelPaneArt(ArtOutput& out)
{
    out.BitmapResource(136, Floor(false));
    out.BitmapResource(133, Floor(true));
    out.BitmapResource(137, Roof(false), kSky);
    out.BitmapResource(134, Roof(true), kSky);
    out.BitmapResource(150, GroundFloor(false));
    out.BitmapResource(151, GroundFloor(true));
    out.BitmapResource(135, Basement(false));
    out.BitmapResource(132, Basement(true));
    out.BitmapResource(159, Wallpaper());

    out.BitmapResource(138, Folder(15, false, 0xF0C848, 0x8A6A20), kFolderKey);
    out.BitmapResource(224, Folder(16, true, 0xF89030, 0x9A4A10), kFolderKey);
    out.BitmapResource(226, Folder(15, false, 0xC0C0C0, 0x707070), kFolderKey);
    out.BitmapResource(227, Folder(16, true, 0xB0B0B0, 0x606060), kFolderKey);
    out.BitmapResource(143, PlusMinusBox(true));
    out.BitmapResource(144, PlusMinusBox(false));

    out.BitmapResource(167, PreviewNotice(NoticeMark::Magnifier, "No preview", "Korrel has no viewer for this kind of file. Double-click it to open it."));
    out.BitmapResource(299, PreviewNotice(NoticeMark::OldWindows, "Cannot preview", "Word 8 documents cannot be previewed on this version of Windows."));
    out.BitmapResource(305, PreviewNotice(NoticeMark::Picture, "Picture preview not installed", "The picture preview add-on is missing, so pictures cannot be shown here."));

    out.BitmapResource(170, Horizontal(14, 20, BottomBand));
    out.BitmapResource(171, Corner(24, 20, false, true));
    out.BitmapResource(172, Corner(64, 20, true, true));
    out.BitmapResource(173, Pen(272, true, 0x2050C0));
    out.BitmapResource(174, Pen(143, false, 0xC02828));
    out.BitmapResource(175, Horizontal(14, 51, TopBand));
    out.BitmapResource(176, Corner(24, 51, false, false));
    out.BitmapResource(177, Corner(64, 51, true, false));
    out.BitmapResource(179, Vertical(24, 20, SideBand));
    out.BitmapResource(180, Vertical(64, 20, RightBand));
    out.BitmapResource(181, Sign(171, 21, true));
    out.BitmapResource(182, Sign(173, 20, false));
}

} // namespace artgen::flat
