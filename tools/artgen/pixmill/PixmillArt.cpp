// The preview generator's dialog: the tile behind it, the dark strip its yellow status and
// counter lines are written on, its six button faces and its icon.
#include "tools/artgen/Look.h"
#include "tools/artgen/programs/ProgramArt.h"

namespace artgen::flat {

namespace pixmill_art {

using namespace colour;

// Deep blue with a faint film-strip pattern: the scan's pictures running past.
Canvas Tile()
{
    Canvas c(64, 64, 0x1A2650);
    for (int y = 0; y < 64; y += 8) {
        c.Rect(2, y + 2, 4, 4, 0x22305E);
        c.Rect(58, y + 2, 4, 4, 0x22305E);
    }
    c.Rect(8, 0, 1, 64, 0x243262);
    c.Rect(55, 0, 1, 64, 0x243262);
    c.Rect(12, 6, 40, 24, 0x1E2C58);
    c.Rect(12, 38, 40, 24, 0x1E2C58);
    return c;
}

// The strip behind the status and counter lines (276 wide from x 210, each line 14 high).
Canvas Backdrop()
{
    Canvas c(276, 15, 0x101418);
    c.Rect(0, 0, 276, 1, 0x303840);
    c.Rect(0, 14, 276, 1, 0x303840);
    return c;
}

} // namespace pixmill_art

void MakePixmillArt(ArtOutput& out)
{
    using namespace pixmill_art;
    out.BitmapResource(138, Tile());
    out.BitmapResource(165, Backdrop());
    out.BitmapResource(150, DialogButtonFace(44, 14, "Font...", FaceStyle::Grey));
    out.BitmapResource(156, DialogButtonFace(44, 14, "Zoom In", FaceStyle::Grey));
    out.BitmapResource(149, DialogButtonFace(44, 14, "Zoom Out", FaceStyle::Grey));
    out.BitmapResource(152, DialogButtonFace(82, 42, "Scan", FaceStyle::Brass));
    out.BitmapResource(158, DialogButtonFace(82, 42, "Abort", FaceStyle::Red));
    out.BitmapResource(151, DialogButtonFace(191, 42, "Quit", FaceStyle::Navy));
    ProgramIconResource(out, 128, IconMark::Mill);
    // The page the viewer shows before the first scan.
    std::string const page = "Quib Pixmill\r\n\r\nPixmill makes the previews that QUIB Zolt shows on its doors and "
                             "signs. Push Scan to bring them up to date: Pixmill looks at every file of your fixed "
                             "drives whose type is on the inclusion list and makes a preview of each one that is new "
                             "or has changed.\r\n";
    WriteFile(out.ResourceFolder().parent_path() / "zy_tn.txt", std::vector<std::uint8_t>(page.begin(), page.end()));
}

} // namespace artgen::flat
