// The explorer's pictures put together as its panes draw them, for a person to judge: the drive
// pane's building over the wallpaper, the folder outline's rows, the clipboard board and the
// toolbar with its score panel.
#include "tools/artgen/Look.h"
#include "tools/artgen/programs/ProgramArt.h"

#include <filesystem>

namespace artgen::flat {

namespace korrel_scenes {

// The search looks through out.Sheets() for the name "bitmap_<id>.bmp", so a scene can only show a
// picture that has already been added. An id that is not found gives one shared 8 by 8 red canvas,
// so the gap shows up in the scene. The returned reference points into out.
Canvas const& Picture(ArtOutput const& out, int id)
{
    std::string const name = "bitmap_" + std::to_string(id) + ".bmp";
    for (auto const& sheet : out.Sheets())
        if (sheet.name == name)
            return sheet.picture;
    static Canvas const missing(8, 8, 0xFF0000);
    return missing;
}

// The transparent form uses the picture's own top-left pixel as its key.
void Draw(Canvas& c, ArtOutput const& out, int id, int x, int y, bool transparent = false)
{
    Canvas const& p = Picture(out, id);
    if (transparent)
        c.BlitKeyed(p, x, y, p.At(0, 0));
    else
        c.Blit(p, x, y);
}

void Tile(Canvas& c, Canvas const& tile, int x0, int y0, int x1, int y1)
{
    // The last tile in each row and column is cut to fit. For example, a 64-wide tile from 250 to
    // 500 is drawn at 250, 314, 378 and 442, and the last one is 58 wide.
    for (int y = y0; y < y1; y += tile.Height())
        for (int x = x0; x < x1; x += tile.Width())
            c.BlitPart(tile, 0, 0, std::min(tile.Width(), x1 - x), std::min(tile.Height(), y1 - y), x, y);
}

} // namespace korrel_scenes

void WriteKorrelScenes(ArtOutput const& out, char const* folder)
{
    using namespace korrel_scenes;
    Canvas c(800, 420, 0xC0C0C0);
    // Drive pane: roof, floors, ground floor, basement from y 10, names beside them.
    Tile(c, Picture(out, 159), 0, 0, 240, 420);
    struct Storey {
        int normal, selected;
        char const* name;
        bool transparent;
    };
    // Only the roof is keyed; it is the one picture with sky round it. The third storey, i = 2, is
    // drawn in its selected picture.
    Storey const storeys[] = { { 137, 134, "My Virtual Drive", true }, { 136, 133, "Work (D:)", false },
        { 136, 133, "Letters (E:)", false }, { 150, 151, "Local Disk (C:)", false }, { 135, 132, "By Year", false } };
    int y = 10;
    for (int i = 0; i < 5; ++i) {
        bool const selected = i == 2;
        Draw(c, out, selected ? storeys[i].selected : storeys[i].normal, 10, y, storeys[i].transparent);
        // The row advances by the height of the normal picture, whichever picture was drawn.
        int const h = Picture(out, storeys[i].normal).Height();
        c.Text(120, y + h / 2 - 7, storeys[i].name, Sans(13, selected), selected ? 0x9C1C2C : 0x000000);
        y += h;
    }
    // Folder outline, upside down over the wallpaper's 18-row bands.
    Canvas const& band = Picture(out, 159);
    char const* names[] = { "Holiday", "Letters", "Photos", "My Documents", "C:\\" };
    // Five 18-row rows fill the bottom 90 pixels, so top is 330.
    int const rows = 5, top = 420 - rows * 18;
    for (int r = 0; r < rows; ++r) {
        int const ry = top + r * 18;
        for (int x = 250; x < 500; x += band.Width())
            c.BlitPart(band, 0, (r % 4) * 18, std::min(band.Width(), 500 - x), 18, x, ry);
        // Rows 0 to 2 are indented twice, row 3 once and row 4 not at all, 20 pixels per level.
        // The root is therefore at the bottom.
        int const depth = r < 3 ? 2 : (r == 3 ? 1 : 0);
        int const x0 = 250 + depth * 20;
        if (r == 3)
            Draw(c, out, 144, x0 + 6, ry + 4);
        // Row 1 gets picture 224 and row 2 gets 226; rows 0 and 3 get 138, and row 4 gets no
        // folder.
        if (r < 4)
            Draw(c, out, r == 1 ? 224 : (r == 2 ? 226 : 138), x0 + 25, ry + 2, true);
        c.Text(x0 + 25 + 20, ry + 2, names[r], Sans(13, r == 1), 0x000000);
    }
    // The wallpaper above the outline rows is tiled separately, from the top down to the first
    // row.
    Tile(c, band, 250, 0, 500, top);
    c.Text(260, 10, "Folder outline", Sans(12, true), 0x1C2C6C);
    // Clipboard board, 290 by 300, with two entries.
    int const bx = 505, bw = 290, bh = 300, W = bw - 10;
    Canvas b(bw, bh, 0xFFFFFF);
    Draw(b, out, 176, 0, 0);
    for (int yy = 51; yy < bh - 20; yy += 20)
        Draw(b, out, 179, 0, yy);
    int xx = 24;
    // Top edge pieces, 14 wide, are placed while xx + 64 < W. With W 280 the loop stops at xx 220,
    // and the 64-wide corner at 220 still fits in the 290-wide board.
    for (; xx + 64 < W; xx += 14)
        Draw(b, out, 175, xx, 0);
    b.Rect(24, 51, W - 14 - 24, 20, 0xD6D6D6);
    Draw(b, out, 181, 24, 51);
    Draw(b, out, 177, xx, 0);
    // The flat pen lies in the top tray, and the upright one is placed in the right edge's tray at
    // xx + 20.
    Draw(b, out, 174, 24, 4);
    for (int yy = 51; yy < bh - 20; yy += 20)
        Draw(b, out, 180, xx, yy);
    Draw(b, out, 173, xx + 20, 56);
    int bx2 = 24;
    Draw(b, out, 171, 0, bh - 20);
    // The bottom edge repeats the top's stopping rule, so bx2 also ends at 220 and the two corners
    // line up.
    for (; bx2 + 64 < W; bx2 += 14)
        Draw(b, out, 170, bx2, bh - 20);
    Draw(b, out, 172, bx2, bh - 20);
    b.Rect(24, 71, bx2 - 24, bh - 20 - 71, 0xD6D6D6);
    b.Text(50, 90, "Holiday letter.txt", Sans(13), 0x000000);
    b.Text(50, 124, "Photos", Sans(13), 0x000000);
    c.Blit(b, bx, 10);
    WritePng(std::filesystem::path(folder) / "scene_korrel_panes.png", c);

    // The toolbar: the buttons in their slots with the score panel, one row showing the second
    // pictures.
    Canvas t(820, 70, 0xC0C0C0);
    struct Slot {
        int x, w, normal, second;
    };
    Slot const slots[] = { { 0, 25, 200, 201 }, { 25, 25, 210, 211 }, { 50, 25, 214, 215 }, { 83, 25, 218, 219 },
        { 108, 25, 220, 221 }, { 133, 25, 202, 203 }, { 166, 25, 265, 264 }, { 191, 25, 198, 199 }, { 216, 25, 216, 217 },
        { 241, 25, 208, 209 }, { 266, 25, 212, 213 }, { 291, 25, 204, 205 }, { 324, 25, 257, 256 }, { 357, 25, 206, 207 },
        { 686, 25, 274, 273 }, { 711, 25, 292, 291 }, { 736, 68, 294, 293 } };
    for (int row = 0; row < 2; ++row)
        for (Slot const& s : slots) {
            int const top = 2 + row * 34;
            t.Bevel(s.x, top, s.w, 25, 0xFFFFFF, 0x808080);
            Canvas const& p = Picture(out, row ? s.second : s.normal);
            // Each picture is centred in its 25-high slot. The second row shows each button's
            // second picture.
            t.Blit(p, s.x + (s.w - p.Width()) / 2, top + (25 - p.Height()) / 2);
        }
    for (int row = 0; row < 2; ++row) {
        int const top = 2 + row * 34;
        Draw(t, out, row ? 240 : 248, 390, top);
        // The badge picture is shrunk to 18 by 18 to fit the score panel.
        Canvas badge = Shrink(Picture(out, row ? 241 : 246), 18, 18);
        t.Blit(badge, 392, top + 2);
        t.Text(411, top + 7, row ? "Grand Master. 120/120 (100.0%)" : "Beginner. 0/120 (0.0%)", Sans(9), 0x000000);
        t.Text(540, top + 7, "Timer: 0 days, 01 hrs, 25 mins", Sans(9), 0x000000);
    }
    WritePng(std::filesystem::path(folder) / "scene_korrel_toolbar.png", t);

    // The splash over its black client with the version written at (5, height - 18), and the
    // guardian's white dialog with its banner at (25, 3) and the warning from y 75.
    Canvas const& splash = Picture(out, 238);
    // The canvas holds the splash, a 20-pixel gap and the guardian's 256-wide dialog, and is at
    // least 240 high.
    Canvas d(splash.Width() + 20 + 256, std::max(splash.Height(), 240), 0x000000);
    Draw(d, out, 238, 0, 0, true);
    d.Text(5, splash.Height() - 18, " v1.3b Release", Sans(11), 0xFFFFFF);
    int const gx = splash.Width() + 20;
    d.Rect(gx, 0, 256, 240, 0xFFFFFF);
    Draw(d, out, 287, gx + 25, 3, true);
    d.Paragraph(gx + 10, 75, 236,
        "The 'Windows' folder and its content, including any sub-folders and files thereof, is critical to Windows or one "
        "of its supporting programs. This operation will change the content and could therefore have a negative effect on "
        "your PC.",
        Sans(11), 0x000000);
    WritePng(std::filesystem::path(folder) / "scene_korrel_notices.png", d);
}

} // namespace artgen::flat
