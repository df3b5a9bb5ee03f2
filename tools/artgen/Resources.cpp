// The 3D browser's own bitmap and icon resources: the name boards, the no-preview picture, the
// "Back to Quib" box, the views' paper and façade pictures, the folder tree's pictures and the
// icons of the program and of its special drives and folders.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

namespace artgen::flat {

namespace {

using namespace colour;

// Pictures drawn transparently take their key from the top-left pixel.
constexpr Rgb kMask = 0xFF00FF;

// The two plaque looks share a layout. Dark stacks 2-row stripes every 5 rows under a 3-pixel
// frame. Light uses four vertical bands under a double frame. Both end with the same four screw
// heads.
Canvas NameBoard(bool dark)
{
    Canvas c(256, 64);
    if (dark) {
        c.Fill(0x3A2414);
        for (int y = 0; y < 64; y += 5)
            c.Rect(0, y, 256, 2, 0x4A3020);
        c.Frame(0, 0, 256, 64, kBrass, 3);
    } else {
        c.VerticalBands(0, 0, 256, 64, 0xF0D890, 0xB08838, 4);
        c.Frame(0, 0, 256, 64, kBrassDark, 2);
        c.Frame(4, 4, 248, 56, 0xC8A048);
    }
    // The screw heads sit 9 pixels in from each corner (246 = 255 - 9, 54 = 63 - 9), and the disc
    // and slot colours swap between the two variants.
    for (auto [x, y] : { std::pair { 9, 9 }, { 246, 9 }, { 9, 54 }, { 246, 54 } }) {
        c.Disc(x, y, 3, dark ? kBrass : kBrassDark);
        c.Rect(x - 2, y, 5, 1, dark ? kBrassDark : kBrass);
    }
    return c;
}

Canvas NoPreview()
{
    // Frames are layered inward: a 6-pixel outer frame, a 2-pixel one just inside it, then a fill
    // over the remaining 112 square from (8, 8), so the text is drawn on the inner fill.
    Canvas c(128, 128, 0xD8D4C8);
    c.Frame(0, 0, 128, 128, 0x8A6420, 6);
    c.Frame(6, 6, 116, 116, kBrass, 2);
    c.Rect(8, 8, 112, 112, 0xE8E4D8);
    c.Text(64, 22, "?", Sans(48, true), 0xA8A49A, Align::Centre);
    c.Text(64, 86, "No preview", Sans(14, true), 0x5A5650, Align::Centre);
    return c;
}

Canvas BackBackground()
{
    Canvas c(193, 76, kNavy);
    c.Frame(0, 0, 193, 76, kBrass);
    PorterBadge(c, 34, 40, 18);
    c.Text(120, 8, "Back to Quib", Sans(16, true), kCream, Align::Centre);
    // A darker panel, from x 84 to 163 and y 39 to 64, sits to the right of the badge and below
    // the title.
    c.Rect(84, 39, 79, 25, 0x101838);
    return c;
}

Canvas BackButton(bool pressed)
{
    Canvas c(75, 21, kNavy);
    c.Rect(0, 0, 75, 21, pressed ? kBrass : kNavyLight);
    if (pressed)
        c.Bevel(0, 0, 75, 21, kBrassDark, 0xF0D890, 2);
    else
        c.Bevel(0, 0, 75, 21, 0x8AA0E0, kInk, 2);
    // When pressed, the label moves one pixel right and down and the button uses the brass face
    // and bevel colours.
    int const d = pressed ? 1 : 0;
    c.Text(37 + d, 3 + d, "Go back", Sans(13, true), pressed ? kInk : kCream, Align::Centre);
    return c;
}

Canvas Paper()
{
    // Fibres on a period of the tile, so the tiles meet without a seam.
    Canvas c(64, 72, 0xF2EAD6);
    for (int i = 0; i < 60; ++i) {
        // Sixty fibres are scattered by stepping x by 37 and y by 53 modulo the tile size; for
        // example, i = 1 puts a 3-pixel fibre at (37, 53). Fibre lengths run from 2 to 5.
        int const x = (i * 37) % 64, y = (i * 53) % 72, len = 2 + i % 4;
        for (int k = 0; k < len; ++k)
            c.Set((x + k) % 64, y, i % 3 ? 0xE6DCC4 : 0xFAF4E6);
    }
    return c;
}

// One storey of the hotel front, 100 wide.
Canvas Storey(int height, bool lit, int kind)
{
    Rgb const brick = lit ? 0xB0805A : 0x8A6A50;
    Rgb const window = lit ? 0xFFE070 : 0x3A4050;
    Canvas c(100, height, brick);
    // Mortar lines every 4 rows from row 3, then a darker band over the top two rows.
    for (int y = 3; y < height; y += 4)
        c.Rect(0, y, 100, 1, Shade(brick, 88));
    c.Rect(0, 0, 100, 2, Shade(brick, 70));
    // Five 12-wide windows 18 apart, spanning x 8 to 92.
    if (kind == 0) { // basement: a row of low windows
        for (int w = 0; w < 5; ++w)
            c.Rect(8 + w * 18, 7, 12, 8, window);
    } else if (kind == 1) { // a middle floor
        for (int w = 0; w < 5; ++w) {
            // Each window gets a dark mullion 5 pixels in from its left edge.
            c.Rect(7 + w * 18, 6, 12, 17, window);
            c.Rect(12 + w * 18, 6, 2, 17, Shade(brick, 60));
        }
    } else { // ground floor with the entrance
        // Only the outer two of four window slots are drawn, at x 6 and 78, leaving the middle for
        // the door. The door is centred on the 100-wide storey at x 38 to 62, with a step below
        // it. Any kind other than 0 or 1 lands in this branch.
        for (int w = 0; w < 4; ++w)
            if (w != 1 && w != 2)
                c.Rect(6 + w * 24, 14, 16, 26, window);
        c.Rect(36, 8, 28, 8, kNavy);
        c.Rect(38, 18, 24, 40, lit ? 0xF8E0A0 : 0x5A4030);
        c.Frame(38, 18, 24, 40, kBrassDark);
        c.Rect(30, 54, 40, 4, 0x6A6A70);
    }
    return c;
}

Canvas TopStorey(bool lit)
{
    // The canvas starts as the mask colour, so the corners beside the gable stay transparent. A
    // 36-high middle storey fills it from y 30 down, and a triangle rising to (50, 4) sits on top.
    Canvas c(100, 66, kMask);
    Canvas body = Storey(36, lit, 1);
    c.Blit(body, 0, 30);
    c.Polygon({ { 0, 30 }, { 50, 4 }, { 99, 30 } }, 0x5A4A4A);
    // The gable's round window uses the same lit and unlit colours as the storey windows.
    c.Disc(50, 20, 5, lit ? 0xFFE070 : 0x3A4050);
    return c;
}

Canvas Roof()
{
    Canvas c(103, 58, kMask);
    // Two nested triangles give the roof a darker rim. The chimney is drawn after them and so
    // covers the slope, and the board with its lettering lies over the eaves.
    c.Polygon({ { 0, 57 }, { 51, 10 }, { 102, 57 } }, 0x6A3A3A);
    c.Polygon({ { 10, 57 }, { 51, 20 }, { 92, 57 } }, 0x8A4A40);
    c.Rect(70, 14, 10, 26, 0x7A5040); // chimney
    c.Rect(22, 50, 59, 8, 0x6A3A3A);
    c.Rect(34, 44, 36, 10, kNavy);
    PixelText(c, 36, 47, "QUIB", kBrass);
    return c;
}

Canvas Folder(int w, bool open, bool selected)
{
    // The folder body is always 14 wide; w only sets where the open flap ends. For a closed
    // folder, columns past 14 stay mask.
    Canvas c(w, 13, kMask);
    Rgb const face = selected ? 0xFF9830 : 0xE8C050;
    Rgb const edge = selected ? 0xA05010 : 0x8A6A20;
    c.Rect(0, 1, 6, 2, face);
    c.Rect(0, 3, 14, 10, face);
    c.Frame(0, 3, 14, 10, edge);
    if (open)
        c.Polygon({ { 2, 12 }, { 5, 6 }, { w, 6 }, { w - 3, 12 } }, Shade(face, 115));
    return c;
}

Canvas Drive(bool lit)
{
    Canvas c(16, 9, 0xC0C0C0);
    c.Frame(0, 0, 16, 9, kOutline);
    c.Rect(1, 1, 14, 7, 0xA8ACB4);
    // The indicator is brighter when lit.
    c.Rect(11, 5, 3, 2, lit ? 0x30E030 : 0x208020);
    return c;
}

Canvas Box(bool plus)
{
    Canvas c(9, 9, kWhite);
    c.Frame(0, 0, 9, 9, 0x808080);
    // The minus bar is always drawn; the plus adds a vertical bar crossing it at (4, 4).
    c.Rect(2, 4, 5, 1, kOutline);
    if (plus)
        c.Rect(4, 2, 1, 5, kOutline);
    return c;
}

// Icons at 32 and 16: a drive or folder with a mark.
enum class IconKind { Program,
    CategorisedRoot,
    VirtualRoot,
    VirtualFolder,
    CategorisedFolder };

Canvas IconPicture(IconKind kind, int s)
{
    Canvas c(s, s, kMask);
    // The icons are designed on a 32-pixel grid. u scales by s/32 with integer division, so at s =
    // 16, u(7) = 3 and u(9) = 4, which truncates odd values.
    auto u = [s](int v) { return v * s / 32; };
    if (kind == IconKind::Program) {
        PorterBadge(c, u(16), u(18), u(12));
        return c;
    }
    // Both root kinds draw a drive and both folder kinds draw a folder; the mark drawn afterwards
    // tells virtual from categorised.
    bool const drive = kind == IconKind::CategorisedRoot || kind == IconKind::VirtualRoot;
    if (drive) {
        c.Rect(u(2), u(12), u(28), u(14), kOutline);
        c.Rect(u(3), u(13), u(26), u(12), 0xB0B4BC);
        c.Rect(u(22), u(20), u(4), u(3), 0x30C030);
    } else {
        c.Rect(u(2), u(6), u(11), u(4), 0xD8A838);
        c.Rect(u(2), u(9), u(28), u(19), kOutline);
        c.Rect(u(3), u(10), u(26), u(17), 0xE8C050);
    }
    bool const virt = kind == IconKind::VirtualRoot || kind == IconKind::VirtualFolder;
    if (virt) {
        // A star: your own.
        int const cx = u(21), cy = u(8), r = std::max(3, u(7));
        c.Polygon({ { cx, cy - r }, { cx + r / 3, cy - r / 3 }, { cx + r, cy - r / 4 }, { cx + r / 2, cy + r / 4 },
                      { cx + r * 2 / 3, cy + r }, { cx, cy + r / 2 }, { cx - r * 2 / 3, cy + r }, { cx - r / 2, cy + r / 4 },
                      { cx - r, cy - r / 4 }, { cx - r / 3, cy - r / 3 } },
            0x3060E0);
    } else {
        // Coloured tags: sorted.
        static constexpr Rgb tags[] = { 0xE04040, 0x40A040, 0x4060E0 };
        // Three tags 5 units apart. Their width is kept at least 1; at 16 pixels, u(4) = 2.
        for (int t = 0; t < 3; ++t)
            c.Rect(u(16 + t * 5), u(2), std::max(1, u(4)), u(9), tags[t]);
    }
    return c;
}

void Icon(ArtOutput& out, int id, IconKind kind)
{
    // Each icon resource pairs the 32 and 16 pictures of the same kind, with kMask as the
    // transparent colour.
    out.IconResource(id, IconPicture(kind, 32), IconPicture(kind, 16), kMask);
}

} // namespace

void MakeResourceArt(ArtOutput& out)
{
    // Each picture is registered under a fixed resource number. Lit and unlit, pressed and
    // released, and open and closed variants are separate entries.
    out.BitmapResource(147, NameBoard(false));
    out.BitmapResource(186, NameBoard(true));
    out.BitmapResource(175, NoPreview());
    out.BitmapResource(199, BackBackground());
    out.BitmapResource(200, BackButton(true));
    out.BitmapResource(201, BackButton(false));
    out.BitmapResource(171, Paper());
    out.BitmapResource(177, Storey(21, false, 0));
    out.BitmapResource(181, Storey(21, true, 0));
    out.BitmapResource(178, Storey(58, false, 2));
    out.BitmapResource(182, Storey(58, true, 2));
    out.BitmapResource(179, Storey(29, false, 1));
    out.BitmapResource(183, Storey(29, true, 1));
    out.BitmapResource(180, TopStorey(false));
    out.BitmapResource(184, TopStorey(true));
    out.BitmapResource(185, Roof());
    out.BitmapResource(138, Drive(false));
    out.BitmapResource(140, Drive(true));
    out.BitmapResource(139, Folder(15, false, false));
    out.BitmapResource(141, Folder(16, true, false));
    out.BitmapResource(187, Folder(15, false, true));
    out.BitmapResource(188, Folder(16, true, true));
    out.BitmapResource(142, Box(true));
    out.BitmapResource(143, Box(false));
    Icon(out, 128, IconKind::Program);
    Icon(out, 172, IconKind::CategorisedRoot);
    Icon(out, 173, IconKind::VirtualRoot);
    // The two folder icons come from MakeLibraryFolderIcons, which is also callable on its own.
    MakeLibraryFolderIcons(out);
}

void MakeLibraryFolderIcons(ArtOutput& out)
{
    Icon(out, 156, IconKind::VirtualFolder);
    Icon(out, 157, IconKind::CategorisedFolder);
}

} // namespace artgen::flat
