// The watchdog's monitor dialog: its picture (tiled at its own size, so one dialog's worth) with
// room left for the question title it writes at (200, 70) to (500, 110) and the buttons along
// the bottom, and its icon.
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"
#include "tools/artgen/programs/ProgramArt.h"

namespace artgen::flat {

namespace ostrel_art {

using namespace colour;

Canvas MonitorPicture()
{
    DialogUnits const du = DialogBase();
    int const w = du.X(340), h = du.Y(201);
    Canvas c(w, h, kCream);
    c.Rect(0, 0, w, 48, kNavy);
    c.Rect(0, 48, w, 3, kBrass);
    c.Text(16, 8, "QUIB OVMonitor", Serif(26, true), kCream);
    // The porter with a big stopwatch, on the left under the band.
    c.Disc(100, 130, 44, kOutline);
    c.Disc(100, 130, 41, kBrass);
    c.Disc(100, 130, 36, kWhite);
    c.Rect(96, 80, 8, 8, kBrassDark);
    for (int tick = 0; tick < 12; ++tick) {
        static constexpr int kDx[12] = { 0, 15, 26, 30, 26, 15, 0, -15, -26, -30, -26, -15 };
        static constexpr int kDy[12] = { -30, -26, -15, 0, 15, 26, 30, 26, 15, 0, -15, -26 };
        c.Rect(100 + kDx[tick] - 1, 130 + kDy[tick] - 1, 3, 3, kOutline);
    }
    c.Line(100, 130, 100, 102, kOutline, 3);
    c.Line(100, 130, 120, 142, kJacket, 2);
    // The porter beside it, pointing at the watch.
    PorterPose pose;
    pose.scale = 1.5;
    pose.surprised = true;
    DrawPorter(c, 144, 112, pose, kCream);
    // A calm panel where the title is written.
    c.Rect(196, 62, w - 206, 56, 0xFBF6EA);
    c.Frame(196, 62, w - 206, 56, kCreamDark);
    return c;
}

} // namespace ostrel_art

void MakeOstrelArt(ArtOutput& out)
{
    out.BitmapResource(129, ostrel_art::MonitorPicture());
    ProgramIconResource(out, 128, IconMark::Watch);
}

} // namespace artgen::flat
