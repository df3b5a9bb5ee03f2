/*
 * Renders review pages from the sheets recorded in an ArtOutput. WriteContactSheets makes one PNG
 * per group, 1280 wide, shelf-packing each picture under its name and frame count. Shown prepares
 * each picture for that page: key pixels become a checker, long strips are folded into columns and
 * small sheets are doubled. WriteScenes draws chosen frames together at fixed positions on a
 * two-band backdrop through Sprites, which finds a sheet by name and draws one frame with or
 * without its key. It writes three scene PNGs.
 */
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

#include <algorithm>
#include <map>

namespace artgen::flat {

namespace {

// Clear pixels as a grey checker, so a stray key-coloured fringe stands out.
Canvas Shown(SheetRecord const& sheet, int maxWidth)
{
    // Works on a copy, so the recorded sheet is left unchanged.
    Canvas shown = sheet.picture;
    // Key pixels become 4x4 cells that alternate between two greys, so transparent areas show and
    // a stray key-coloured pixel stands out.
    if (sheet.key)
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.At(x, y) == *sheet.key)
                    shown.Set(x, y, ((x / 4 + y / 4) & 1) ? 0x9A9A9A : 0x6E6E6E);
    // Long strips of frames are laid out in columns of frames.
    int const frameH = shown.Height() / std::max(sheet.frames, 1);
    if (sheet.frames > 1 && shown.Height() > 400 && frameH > 0) {
        // Frames that fit in 400 rows, at least one: frameH=60 gives 6 per column, so 20 frames
        // need 4 columns.
        int const perColumn = std::max(1, 400 / frameH);
        int const columns = (sheet.frames + perColumn - 1) / perColumn;
        // Each column is the strip width plus a 2-pixel gap; if the columns would not fit, the
        // strip stays as it is.
        if ((shown.Width() + 2) * columns <= maxWidth) {
            // The dark fill shows in the gaps and below a short last column.
            Canvas laid((shown.Width() + 2) * columns, perColumn * frameH, 0x303030);
            for (int f = 0; f < sheet.frames; ++f)
                laid.BlitPart(shown, 0, f * frameH, shown.Width(), frameH, (f / perColumn) * (shown.Width() + 2),
                    (f % perColumn) * frameH);
            shown = laid;
        }
    }
    // Small sheets are shown at twice their size, pixel for pixel.
    if (shown.Width() <= 80 && shown.Height() <= 600) {
        // Nearest-neighbour doubling: each output pixel reads source pixel (x/2, y/2).
        Canvas big(shown.Width() * 2, shown.Height() * 2);
        for (int y = 0; y < big.Height(); ++y)
            for (int x = 0; x < big.Width(); ++x)
                big.Set(x, y, shown.At(x / 2, y / 2));
        shown = big;
    }
    return shown;
}

} // namespace

void WriteContactSheets(ArtOutput const& out, char const* folder)
{
    // std::map orders the pages by group name; within a group the sheets keep their recorded
    // order. Pointers into out.Sheets() are kept only while out is in use here.
    std::map<std::string, std::vector<SheetRecord const*>> groups;
    for (auto const& sheet : out.Sheets())
        groups[sheet.group].push_back(&sheet);
    int constexpr kWidth = 1280;
    for (auto const& [group, sheets] : groups) {
        // Shelf packing, each picture with its name above it.
        struct Placed {
            Canvas picture;
            std::string label;
            int x, y;
        };
        std::vector<Placed> placed;
        // Cursor with an 8-pixel margin; shelf holds the tallest item on the current row.
        int x = 8, y = 8, shelf = 0;
        for (auto const* sheet : sheets) {
            // kWidth - 16 keeps a folded strip inside the page margins.
            Canvas shown = Shown(*sheet, kWidth - 16);
            std::string const label = sheet->name + " [" + std::to_string(sheet->frames) + "]";
            // Each item is as wide as the larger of its picture and its label, and 14 rows taller
            // for the label.
            int const w = std::max(shown.Width(), TextWidth(label, Sans(11))), h = shown.Height() + 14;
            // Start a new shelf when the item would pass the right margin, but not when it is
            // already first on the shelf, so an overwide item is still placed.
            if (x + w > kWidth - 8 && x > 8) {
                x = 8;
                y += shelf + 10;
                shelf = 0;
            }
            placed.push_back({ std::move(shown), label, x, y });
            // 12 pixels between items; 514 above gives 10 between shelves.
            x += w + 12;
            shelf = std::max(shelf, h);
        }
        // Page height is known only after packing: the last shelf plus an 8-pixel bottom margin.
        Canvas page(kWidth, y + shelf + 8, 0x202428);
        for (auto const& p : placed) {
            page.Text(p.x, p.y, p.label, Sans(11), 0xE0E0E0);
            // The label is at the item's top, the picture 14 rows below it.
            page.Blit(p.picture, p.x, p.y + 14);
        }
        // Written as sheet_<group>.png in the folder.
        WritePng(std::filesystem::path(folder) / ("sheet_" + group + ".png"), page);
    }
}

} // namespace artgen::flat

namespace artgen::flat {

namespace {

struct Sprites {
    ArtOutput const& out;
    SheetRecord const& Find(std::string const& name) const
    {
        // Linear search by name; a name that is not found falls back to the first sheet.
        for (auto const& s : out.Sheets())
            if (s.name == name)
                return s;
        return out.Sheets().front();
    }
    // Draws a frame as the programs do: keyed or not.
    void Draw(Canvas& c, std::string const& name, int frame, int x, int y, bool keyed = true) const
    {
        auto const& s = Find(name);
        // Height of one frame in the vertical strip; frame selects the block of rows.
        int const fh = s.picture.Height() / s.frames;
        for (int yy = 0; yy < fh; ++yy)
            for (int xx = 0; xx < s.picture.Width(); ++xx) {
                Rgb const p = s.picture.At(xx, frame * fh + yy);
                // A pixel is drawn unless keyed drawing is asked for, the sheet has a key, and the
                // pixel equals it.
                if (!keyed || !s.key || p != *s.key)
                    c.Set(x + xx, y + yy, p);
            }
    }
    int Height(std::string const& name) const
    {
        auto const& s = Find(name);
        return s.picture.Height() / s.frames;
    }
};

// A stand-in for the 3D view behind the overlays.
Canvas Scene(int w, int h)
{
    // Upper half in light bands, lower half in red ones; h - h/2 also covers an odd height.
    Canvas c(w, h);
    c.VerticalBands(0, 0, w, h / 2, 0xD8CCB0, 0xB8AC90, 3);
    c.VerticalBands(0, h / 2, w, h - h / 2, 0x5A1820, 0x7A1E2A, 3);
    return c;
}

} // namespace

// The pieces put together the way the programs draw them, for judging them in place.
void WriteScenes(ArtOutput const& out, char const* folder)
{
    Sprites const sp { out };
    Canvas c = Scene(640, 480);
    // The panel on page 9 (the frame-rate button lit), with the raised lid of a flip page behind an
    // LCD text.
    int const px = 10, py = 480 - sp.Height("Panels.bmp") - 10;
    sp.Draw(c, "Panels.bmp", 0, px, py);
    struct B {
        int col, row, frame, label;
    };
    // Each entry gives a grid column and row, a button frame and a label frame (-1 for none);
    // buttons sit on a 36x19 grid from (17, 7), with the label 12 rows lower.
    for (auto b : { B { 0, 0, 4, 9 }, { 1, 0, 6, 37 }, { 3, 0, 8, 12 }, { 3, 1, 0, 14 }, { 0, 2, 1, 13 }, { 3, 2, 2, 22 },
             { 0, 3, 12, -1 }, { 1, 3, 14, -1 }, { 2, 3, 16, -1 }, { 3, 3, 8, 35 } }) {
        sp.Draw(c, "Buttons.bmp", b.frame, px + 17 + 36 * b.col, py + 7 + 19 * b.row);
        if (b.label >= 0)
            sp.Draw(c, "labels_button.bmp", b.label, px + 17 + 36 * b.col, py + 7 + 19 * b.row + 12);
    }
    sp.Draw(c, "labels_menu.bmp", 5, px + 236 - 36 - 1, py + 1);
    sp.Draw(c, "Carousel.bmp", 0, px - 5, py - 11);
    sp.Draw(c, "flip-up.bmp", 7, px - 36, py - 99);
    int lx = 0, ly = 0;
    // Words are wrapped by hand at 150 pixels with a 12-row step and a 4-pixel gap.
    for (std::string_view word : { "Please", "click", "on", "a", "poster.", "Press", "the", "ESC", "button", "to", "cancel." }) {
        int const w = TextWidth(word, Sans(12));
        if (lx + w > 150) {
            lx = 0;
            ly += 12;
        }
        c.Text(px + 10 + lx, py - 80 + ly, word, Sans(12), 0xFFFFFF);
        lx += w + 4;
    }
    // The slide's bottom rests on the panel's top; the swatch is drawn unkeyed inside it.
    sp.Draw(c, "lcd_slide.bmp", 7, px + 178, py - sp.Height("lcd_slide.bmp"));
    sp.Draw(c, "CarpetSwatches.bmp", 2, px + 178 + 5, py - sp.Height("lcd_slide.bmp") + 9, false);
    sp.Draw(c, "calendar_bkgnd_16bit.bmp", 0, 640 - 176 - 10, 480 - 20 - 9);
    c.Text(640 - 176 - 1 + 4, 480 - 20 - 3 + 1, "Tue, Mar 07, 2000 : 9:05 AM", Sans(11), 0x00FF00);
    // A generic question with its four lines, and the pointer beside it.
    sp.Draw(c, "DialogGenericBack.bmp", 0, 170, 60, false);
    char const* lines[] = { "", "You are about to delete", "Holiday letter.txt", "Do you wish to go ahead?" };
    // Lines start at x + 60, the room TextBackground leaves beside its badge, 14 rows apart; the
    // first line is empty.
    for (int i = 0; i < 4; ++i)
        c.Text(170 + 60, 60 + 6 + 14 * i, lines[i], Sans(11), 0x000000);
    sp.Draw(c, "DialogButtons.bmp", 4, 170 + 22, 60 + 69);
    sp.Draw(c, "DialogButtons.bmp", 6, 170 + 121, 60 + 69);
    sp.Draw(c, "Hov_1.bmp", 1, 330, 150);
    sp.Draw(c, "Target.bmp", 0, 420, 140);
    sp.Draw(c, "2dsign_l.bmp", 0, 480, 230);
    // The sign's middle piece is drawn once per column across the text width plus 2, then the
    // right end is drawn after it.
    int const nameW = TextWidth("My Documents", Sans(11)) + 2;
    for (int i = 0; i < nameW; ++i)
        sp.Draw(c, "2dsign_c.bmp", 0, 488 + i, 230, false);
    sp.Draw(c, "2dsign_r.bmp", 0, 488 + nameW, 230);
    c.Text(482, 232, "My Documents", Sans(11), 0x000000);
    WritePng(std::filesystem::path(folder) / "scene_panel.png", c);

    // The camera dropped in and the film strip with three exposures.
    Canvas f = Scene(640, 480);
    // The camera is placed left of centre, 20 rows down; its parts are drawn at offsets from (cx,
    // cy).
    int const cx = 320 - 135, cy = 20;
    sp.Draw(f, "Camera.bmp", 0, cx, cy);
    sp.Draw(f, "CameraShutters.bmp", 1, cx + 69, cy + 57);
    sp.Draw(f, "CameraClipNumbers.bmp", 6, cx + 232, cy + 132);
    sp.Draw(f, "ClipStatusButtons.bmp", 1, cx + 197, cy + 108, false);
    sp.Draw(f, "ClipStatusButtons.bmp", 7, cx + 197, cy + 81);
    sp.Draw(f, "CameraButtons.bmp", 0, cx + 215, cy + 28);
    sp.Draw(f, "CameraOffButtons.bmp", 0, cx + 14, cy + 130);
    int const fy = 480 - 180;
    // Eight film frames 90 apart; the first three get a blue picture and a centred caption in a
    // 78-wide Paragraph.
    for (int i = 0; i < 8; ++i) {
        sp.Draw(f, "CameraFilm.bmp", 0, i * 90, fy);
        if (i < 3) {
            f.Rect(i * 90 + 6, fy + 10, 70, 62, 0x6AA8E0);
            f.Paragraph(i * 90 + 6, fy + 76, 78, i == 0 ? "Letter to Gran" : i == 1 ? "Photos"
                                                                                    : "Budget.xls",
                Sans(11), 0xFFFFFF, Align::Centre);
        }
    }
    // A red 3-pixel Frame over the second picture.
    f.Frame(90 + 6, fy + 10, 70, 62, 0xFA0000, 3);
    sp.Draw(f, "ClipStatusButtons.bmp", 0, 2, fy + 112 + 4);
    sp.Draw(f, "ClipStatusButtons.bmp", 5, 56 + 6, fy + 112 + 4);
    sp.Draw(f, "ClipRemoveButtons.bmp", 0, 320 - 30, fy + 112 + 6);
    sp.Draw(f, "ScrollControls.bmp", 8, 320 - 30 - 25, fy + 112 + 2);
    sp.Draw(f, "ScrollControls.bmp", 4, 320 + 30 + 4, fy + 112 + 2);
    sp.Draw(f, "CameraOffButtons.bmp", 0, 2, fy + 112 + 24);
    WritePng(std::filesystem::path(folder) / "scene_camera.png", f);

    // A tutorial page on its background with its buttons.
    Canvas t = Scene(640, 480);
    // The page background is drawn unkeyed, and then the page is drawn keyed over it.
    sp.Draw(t, "mouse_bkgnd.png", 0, 70, 70, false);
    sp.Draw(t, "mouse_p1_plain.png", 0, 70, 70);
    sp.Draw(t, "TutorialButtons.bmp", 2, 70 + 328, 70 + 309, false);
    sp.Draw(t, "TutorialButtons.bmp", 0, 70 + 422, 70 + 309, false);
    WritePng(std::filesystem::path(folder) / "scene_tutorial.png", t);
}

} // namespace artgen::flat
