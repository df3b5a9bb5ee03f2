// The demonstration program's slide, shown centred on the second display's 640 by 480 screen
// (black is its key), and its icon.
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"
#include "tools/artgen/programs/ProgramArt.h"
#include "tools/artgen/programs/ResourceScript.h"

namespace artgen::flat {

namespace mirrin_art {

using namespace colour;

Canvas Slide()
{
    int const w = 560, h = 400;
    Canvas c(w, h, kKeyBlack);
    c.Rect(4, 4, w - 8, h - 8, kNavy);
    c.Frame(4, 4, w - 8, h - 8, kBrass, 3);
    c.Frame(12, 12, w - 24, h - 24, kBrassDark);
    c.Text(w / 2, 30, "QUIB Zolt", Serif(48, true), kCream, Align::Centre);
    c.Rect(w / 2 - 150, 92, 300, 2, kBrass);
    c.Text(w / 2, 104, "on your second display", Sans(20, true), 0xF0D890, Align::Centre);
    // A screen beside a screen: the hotel on both.
    for (int s = 0; s < 2; ++s) {
        int const x = 90 + s * 210, y = 160;
        c.Rect(x, y, 170, 120, kOutline);
        c.Rect(x + 6, y + 6, 158, 108, 0x2A3A6A);
        c.Rect(x + 40, y + 40, 90, 74, 0xE8D8B8);
        c.Polygon({ { x + 34, y + 40 }, { x + 85, y + 18 }, { x + 136, y + 40 } }, 0x8A4A40);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                c.Rect(x + 48 + col * 20, y + 48 + row * 20, 10, 12, 0xFFD860);
        c.Rect(x + 70, y + 120, 30, 12, 0x505058);
        c.Rect(x + 50, y + 132, 70, 6, 0x505058);
    }
    c.Paragraph(40, 312, w - 80, "Press any key or click a mouse button to end the demonstration.", Sans(16), kCream,
        Align::Centre);
    PorterBadge(c, w - 40, h - 40, 16);
    return c;
}

} // namespace mirrin_art

void MakeMirrinArt(ArtOutput& out)
{
    out.ProgramFile("mirrin", "vexaslide.bmp", kKeyBlack, mirrin_art::Slide());
    ProgramIconResource(out, 128, IconMark::Slide);
    // No tables of its own, but the program reads its resources, the icon among them, through a script.
    WriteResourceScript(out, {});
}

} // namespace artgen::flat
