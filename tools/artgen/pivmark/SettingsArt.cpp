// The settings program's dialog: its background with the words beside the small controls, and
// its five button faces.
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"
#include "tools/artgen/programs/ProgramArt.h"

#include <algorithm>
#include <filesystem>

namespace artgen::flat {

namespace settings_art {

using namespace colour;

// A control's caption drawn on the background, right-aligned just left of the control.
struct Caption {
    int x, y; // the control's place in dialog units
    int cy; // its height in dialog units
    char const* text;
};

Canvas Background()
{
    DialogUnits const du = DialogBase();
    int const w = du.X(300), h = du.Y(249);
    Canvas c(w, h, kCream);
    c.Rect(0, 0, w, 52, kNavy);
    c.Rect(0, 52, w, 3, kBrass);
    c.Text(16, 6, "QUIB 3D Pivmark", Serif(28, true), kCream);
    c.Text(18, 38, "Display settings for QUIB Zolt", Sans(11, true), 0xF0D890);
    PorterBadge(c, w - 40, 30, 16);
    // The device list's heading and the two groups of choices.
    c.Text(du.X(52), du.Y(74) - 16, "Display device:", Sans(12, true), kNavy);
    auto group = [&](int y0, int y1, char const* title) {
        c.Frame(10, y0, w - 20, y1 - y0, kCreamDark);
        c.Rect(16, y0 - 7, TextWidth(title, Sans(12, true)) + 8, 14, kCream);
        c.Text(20, y0 - 7, title, Sans(12, true), kNavy);
    };
    group(du.Y(122), du.Y(158), "Picture size");
    group(du.Y(160), du.Y(216), "Options");
    Caption const captions[] = { { 155, 130, 8, "800 x 600 pixels" }, { 155, 144, 8, "640 x 480 pixels" },
        { 151, 163, 9, "Hardware 3D" }, { 133, 185, 9, "Bilinear Filtering" }, { 118, 204, 9, "Sound Effects" } };
    for (Caption const& cap : captions) {
        TextStyle const font = Sans(12);
        int const cy = du.Y(cap.y) + (du.Y(cap.cy) - LineHeight(font)) / 2;
        c.Text(du.X(cap.x) - 6, cy, cap.text, font, kInk, Align::Right);
    }
    // The buttons stand on a metal strip along the bottom.
    c.Rect(0, du.Y(216), w, h - du.Y(216), 0xD8CCA8);
    c.Rect(0, du.Y(216), w, 1, kBrassDark);
    PorterPose pose;
    pose.handX = 4;
    pose.handY = 18;
    DrawPorter(c, w - 64, du.Y(122) + 10, pose, kCream);
    return c;
}

} // namespace settings_art

void MakeSettingsArt(ArtOutput& out)
{
    out.BitmapResource(132, settings_art::Background());
    out.BitmapResource(136, DialogButtonFace(53, 14, "Look", FaceStyle::Grey));
    out.BitmapResource(130, DialogButtonFace(53, 14, "Launch Overview", FaceStyle::Grey));
    out.BitmapResource(135, DialogButtonFace(85, 16, "Auto", FaceStyle::Brass));
    out.BitmapResource(131, DialogButtonFace(86, 16, "OK", FaceStyle::Navy));
    out.BitmapResource(129, DialogButtonFace(53, 16, "Quit", FaceStyle::Red));
}

void WriteSettingsScene(ArtOutput const& out, char const* folder)
{
    // The background with the faces and the small controls where the dialog puts them.
    DialogUnits const du = DialogBase();
    auto picture = [&](int id) -> Canvas const& {
        std::string const name = "bitmap_" + std::to_string(id) + ".bmp";
        for (auto const& sheet : out.Sheets())
            if (sheet.name == name)
                return sheet.picture;
        return out.Sheets().front().picture;
    };
    Canvas c = picture(132);
    struct Face {
        int id, x, y, cx, cy;
    };
    for (Face f : { Face { 136, 6, 218, 53, 14 }, { 130, 6, 234, 53, 14 }, { 135, 65, 232, 85, 16 }, { 131, 150, 232, 86, 16 },
             { 129, 242, 232, 53, 16 } }) {
        Canvas const& p = picture(f.id);
        c.Blit(p, du.X(f.x) + (du.X(f.cx) - p.Width()) / 2, du.Y(f.y) + (du.Y(f.cy) - p.Height()) / 2);
    }
    struct Box {
        int x, y, cx, cy;
    };
    for (Box b : { Box { 155, 130, 9, 8 }, { 155, 144, 9, 8 }, { 151, 163, 9, 9 }, { 133, 185, 9, 9 }, { 118, 204, 9, 9 } }) {
        int const s = std::min(du.X(b.cx), du.Y(b.cy));
        c.Rect(du.X(b.x), du.Y(b.y), s, s, 0xFFFFFF);
        c.Bevel(du.X(b.x), du.Y(b.y), s, s, 0x808080, 0xFFFFFF);
    }
    c.Rect(du.X(52), du.Y(74), du.X(195), 21, 0xFFFFFF);
    c.Bevel(du.X(52), du.Y(74), du.X(195), 21, 0x808080, 0xFFFFFF);
    c.Text(du.X(52) + 4, du.Y(74) + 4, "Primary Display Driver", Sans(11), 0x000000);
    WritePng(std::filesystem::path(folder) / "scene_settings.png", c);
}

} // namespace artgen::flat
