// The porter's pointer pictures and the animations the sprite player runs: hovering, leaning,
// pointing, the delete sequence's walker, blast and workman, and the tarpaulin.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"
#include "tools/artgen/Synth.h"

#include <cmath>
#include <functional>

namespace artgen::flat {

namespace {

using namespace colour;

// The resting pointer's finger tip is at (4, 23), its hot spot.
constexpr int kPointerW = 40, kPointerH = 46;

// A sheet of frames drawn by a function of the frame number.
Canvas Frames(int w, int h, int count, Rgb key, std::function<void(Canvas&, int)> const& draw)
{
    // Frames stack vertically: frame f occupies rows f * h through f * h + h - 1 of the sheet.
    Canvas sheet(w, h * count, key);
    for (int f = 0; f < count; ++f) {
        // Each frame starts from a fresh key-coloured canvas, so nothing drawn in one frame
        // carries into the next.
        Canvas frame(w, h, key);
        draw(frame, f);
        sheet.Blit(frame, 0, f * h);
    }
    return sheet;
}

// Frames of the pointer porter, posed by frame.
Canvas Pointer(int count, Rgb key, std::function<PorterPose(int)> const& pose)
{
    // Every pointer frame is 40 by 46, with the porter drawn at the frame's origin.
    return Frames(kPointerW, kPointerH, count, key, [&](Canvas& c, int f) { DrawPorter(c, 0, 0, pose(f), key); });
}

// A damped sway back to upright, for the stop animations.
int Sway(int f, int count, int from)
{
    // t runs from 0 at the first frame to 1 at the last, so count must be at least 2. The cosine
    // makes one and a half swings, and (1 - t) damps them to 0: with from = -5 and count 14, frame
    // 0 gives -5, frame 7 gives about -0.82, rounded to -1, and frame 13 gives 0.
    double const t = double(f) / (count - 1);
    return int(std::lround(from * std::cos(t * 3 * synth::kPi) * (1 - t)));
}

// The hand raised from the resting point (4, 23) to the pointing-up place (7, 10).
PorterPose Raised(double t)
{
    PorterPose p;
    // Runs linearly from hand (6, 23) at t = 0 to (8, 12) at t = 1, rounded: t = 0.5 gives (7,
    // 18).
    p.handX = int(std::lround(6 + (8 - 6) * t));
    p.handY = int(std::lround(23 + (12 - 23) * t));
    return p;
}

Canvas Target()
{
    Canvas c(53, 53, kKeyRed);
    Rgb const ink = 0x30F040;
    // Centred on (26, 26); each ink ring is drawn over a dark ring whose radius is one larger.
    c.Ring(26, 26, 22, 3, kOutline);
    c.Ring(26, 26, 21, 1, ink);
    c.Ring(26, 26, 11, 3, kOutline);
    c.Ring(26, 26, 10, 1, ink);
    // Four 18-pixel arms, 3 thick, run left, right, up and down, leaving a gap from 20 to 32
    // around the centre. Each arm's ink line runs along its middle row or column.
    for (auto [x, y, w, h] : { std::array { 2, 25, 18, 3 }, { 33, 25, 18, 3 }, { 25, 2, 3, 18 }, { 25, 33, 3, 18 } }) {
        c.Rect(x, y, w, h, kOutline);
        c.Rect(x + (w > h ? 0 : 1), y + (w > h ? 1 : 0), w > h ? w : 1, w > h ? 1 : h, ink);
    }
    // A white 3 by 3 dot covers the centre pixel (26, 26).
    c.Rect(25, 25, 3, 3, kWhite);
    return c;
}

Canvas DeletePointer()
{
    Canvas c(26, 24, kKeyRed);
    // A black-handled eraser cross centred on (12, 11).
    c.Line(4, 3, 20, 19, kOutline, 5);
    c.Line(20, 3, 4, 19, kOutline, 5);
    // Light strokes go over the dark ones along the same diagonals, each end one pixel further in.
    c.Line(5, 4, 19, 18, 0xE8E8E8, 3);
    c.Line(19, 4, 5, 18, 0xE8E8E8, 3);
    // A red dot sits on the crossing point, the midpoint of both diagonals.
    c.Disc(12, 11, 2, 0xC82030);
    return c;
}

Canvas SnapPaste()
{
    Canvas c(48, 48, kKeyRed);
    PorterPose p;
    p.tool = PorterTool::Film;
    p.handX = 10;
    p.handY = 30;
    p.finger = false;
    DrawPorter(c, 4, 0, p, kKeyRed);
    return c;
}

// A fireball that swells and turns to smoke.
Canvas Explosion()
{
    return Frames(64, 64, 31, kKeyDarkGrey, [](Canvas& c, int f) {
        // Seeding by frame number gives each frame its own puff layout, the same on every run. The
        // three Unit draws per puff must stay in this order to reproduce it.
        synth::Noise noise(1234 + unsigned(f) * 7919u);
        double const t = f / 30.0;
        // t runs from 0 to 1 over the 31 frames. The radius grows as 6 + 100 t to just under 31 at
        // t = 0.25 (26 at frame 6), then shrinks by 4 per unit of t to 28 at the last frame.
        double const radius = t < 0.25 ? 6 + 100 * t : 31 - 4 * (t - 0.25);
        int const puffs = 14;
        // Puffs and middle use fire colours until t = 0.3, browns until 0.6 and then greys; the
        // core is white until 0.2, yellow until 0.45 and then grey.
        Rgb const outer = t < 0.3 ? 0xE05010 : t < 0.6 ? 0x8A4A30
                                                       : 0x8A8A8A;
        Rgb const mid = t < 0.3 ? 0xF8A020 : t < 0.6 ? 0xC87830
                                                     : 0xB0B0B0;
        Rgb const core = t < 0.2 ? 0xFFFFFF : t < 0.45 ? 0xFFE060
                                                       : 0xD0D0D0;
        // Full size until t = 0.6, then a linear fade that reaches 1 - 0.4 / 0.45, about 0.11, at
        // the last frame.
        double const fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.45;
        for (int i = 0; i < puffs; ++i) {
            double const angle = 2 * synth::kPi * (i + noise.Unit() * 0.5) / puffs;
            double const d = radius * (0.45 + 0.25 * noise.Unit());
            int const r = int(radius * (0.35 + 0.2 * noise.Unit()) * fade);
            // Puffs that have faded below one pixel are skipped.
            if (r < 1)
                continue;
            // The whole cloud rises by up to 8 pixels as t grows.
            c.Disc(32 + int(d * std::cos(angle)), 32 + int(d * std::sin(angle)) - int(t * 8), r, outer);
        }
        // The middle and core discs go on top of the puffs, at 60% and 33% of the radius.
        int const rm = int(radius * 0.6 * fade), rc = int(radius * 0.33 * fade);
        if (rm > 0)
            c.Disc(32, 32 - int(t * 8), rm, mid);
        if (rc > 0)
            c.Disc(32, 32 - int(t * 8), rc, core);
    });
}

// The backdrop under the blast: dust thrown up along the bottom and the sides of the screen.
Canvas DustBackdrop()
{
    Canvas c(640, 480, kKeyBlack);
    // A fixed seed gives the same backdrop on every run.
    synth::Noise noise(77);
    for (int i = 0; i < 140; ++i) {
        double const u = noise.Unit();
        int x = 0, y = 0;
        // 60% of the clouds go along the bottom, within 120 pixels of it; the rest split evenly
        // between the left and right edges, within 90 pixels. Multiplying two Unit draws biases
        // the distance towards the edge.
        if (u < 0.6) {
            x = int(noise.Unit() * 640);
            y = 480 - int(noise.Unit() * noise.Unit() * 120);
        } else {
            x = u < 0.8 ? int(noise.Unit() * noise.Unit() * 90) : 640 - int(noise.Unit() * noise.Unit() * 90);
            y = int(noise.Unit() * 480);
        }
        // The radius is 8 plus up to 26.
        int const r = 8 + int(noise.Unit() * 26);
        Rgb const dust = Mix(0x6A5A48, 0xB8A890, int(noise.Unit() * 256));
        c.Disc(x, y, r, dust);
        // A smaller disc, offset up and left of each cloud's centre, is drawn in a shade of the
        // cloud's colour.
        c.Disc(x - r / 4, y - r / 4, r / 2, Shade(dust, 112));
    }
    return c;
}

// The tarpaulin: a striped canvas tile, an edge tile with a scalloped hem, a plain tile.
Canvas TarpTiles(bool second)
{
    int const w = 64, h = 32;
    // The first sheet holds two tiles, plain then edge; the second holds a single shaded tile.
    Canvas sheet(w, h * (second ? 1 : 2), kKeyRed);
    for (int f = 0; f < (second ? 1 : 2); ++f) {
        int const top = f * h;
        bool const edge = !second && f == 1;
        for (int x = 0; x < w; ++x) {
            // The stripes alternate every 16 columns.
            Rgb const stripe = (x / 16) % 2 ? 0x2A6A3A : 0xE8E0C8;
            Rgb const shade = second ? Shade(stripe, 88) : stripe;
            // The edge tile's hem is 20 rows at each stripe boundary and 24 in mid-stripe, from
            // round(4 sin(pi (x mod 16) / 16)), which gives one scallop per stripe. Other tiles
            // fill all 32 rows.
            int const hem = edge ? 20 + int(std::lround(4 * std::sin((x % 16) * synth::kPi / 16))) : h;
            sheet.Rect(x, top, 1, hem, shade);
            // A 2-row outline runs along the bottom of the hem.
            if (edge)
                sheet.Rect(x, top + hem - 2, 1, 2, kOutline);
        }
        // Fold lines sit at rows 6, 18 and 30 of the tiles without a hem.
        if (!edge)
            for (int y = 6; y < h; y += 12)
                sheet.Rect(0, top + y, w, 1, Shade(0x2A6A3A, 70)); // folds
        if (edge)
            sheet.Rect(0, top, w, 3, 0x8A5A30); // the pole it hangs from
    }
    return sheet;
}

} // namespace

void MakeMascotArt(ArtOutput& out)
{
    std::string const A = "Artwork", A1 = "Artwork1";
    auto rest = [](int) { return PorterPose {}; };

    // Each call passes Sheet the same frame count the sheet was drawn with. In the first hover
    // sheet, bob is 1 on frame 2 only.
    out.Sheet("pointer", A, "Hov_0.bmp", 4, kKeyRed, Pointer(4, kKeyRed, [](int f) {
        PorterPose p;
        p.bob = f == 2 ? 1 : 0;
        return p;
    }));
    // A blink on frame 6, and bob 1 on frames 3 and 4.
    out.Sheet("pointer", A, "Hov_1.bmp", 8, kKeyRed, Pointer(8, kKeyRed, [](int f) {
        PorterPose p;
        p.blink = f == 6;
        p.bob = (f == 3 || f == 4) ? 1 : 0;
        return p;
    }));
    // Two leaning frames, 4 and 5; the next sheet leans the other way, -4 and -5.
    out.Sheet("pointer", A, "Hov_2.bmp", 2, kKeyRed, Pointer(2, kKeyRed, [](int f) {
        PorterPose p;
        p.lean = 4 + f;
        return p;
    }));
    out.Sheet("pointer", A, "Hov_3.bmp", 2, kKeyRed, Pointer(2, kKeyRed, [](int f) {
        PorterPose p;
        p.lean = -4 - f;
        return p;
    }));
    // The leans build from -1 to -4, then Hov_4b sways from -5 back to 0; Hov_5a and Hov_5b mirror
    // this with positive leans.
    out.Sheet("pointer", A, "Hov_4a.bmp", 4, kKeyRed, Pointer(4, kKeyRed, [](int f) {
        PorterPose p;
        p.lean = -(f + 1);
        return p;
    }));
    out.Sheet("pointer", A, "Hov_4b.bmp", 14, kKeyRed, Pointer(14, kKeyRed, [](int f) {
        PorterPose p;
        p.lean = Sway(f, 14, -5);
        return p;
    }));
    out.Sheet("pointer", A, "Hov_5a.bmp", 4, kKeyRed, Pointer(4, kKeyRed, [](int f) {
        PorterPose p;
        p.lean = f + 1;
        return p;
    }));
    out.Sheet("pointer", A, "Hov_5b.bmp", 14, kKeyRed, Pointer(14, kKeyRed, [](int f) {
        PorterPose p;
        p.lean = Sway(f, 14, 5);
        return p;
    }));
    // t steps through 0, 1/3, 2/3 and 1, holds at 1 for frame 4, then returns through 2/3, 1/3 and
    // 0.
    out.Sheet("pointer", A, "Pnt_1.bmp", 8, kKeyRed, Pointer(8, kKeyRed, [](int f) {
        return Raised(f < 4 ? f / 3.0 : (7 - f) / 3.0);
    }));
    // Rises in quarters over frames 0 to 4, then returns in thirds.
    out.Sheet("pointer", A1, "Pnt_2.bmp", 8, kKeyRed, Pointer(8, kKeyRed, [](int f) {
        return Raised(f <= 4 ? f / 4.0 : (7 - f) / 3.0);
    }));
    // The hand is at the fully raised place, holding the question tool.
    out.Sheet("pointer", A1, "Tip1.bmp", 1, kKeyRed, Pointer(1, kKeyRed, [](int) {
        PorterPose p = Raised(1.0);
        p.tool = PorterTool::Question;
        return p;
    }));
    out.Sheet("pointer", A1, "Pilot1.bmp", 1, kKeyRed, Pointer(1, kKeyRed, [](int) {
        PorterPose p;
        p.tool = PorterTool::Wheel;
        p.handX = 2;
        p.handY = 18;
        p.finger = false;
        return p;
    }));
    out.Sheet("pointer", A, "Target.bmp", 1, kKeyRed, Target());
    out.Sheet("pointer", A, "Del_pointer.bmp", 1, kKeyRed, DeletePointer());
    out.Sheet("pointer", A, "Snap_paste.bmp", 1, kKeyRed, SnapPaste());

    // The flutter and the zoom: a spin on the spot, then shrinking away.
    out.Sheet("mascot", A, "Prs_1.bmp", 16, kKeyGrey, Pointer(16, kKeyGrey, [](int f) {
        // The porter changes facing every 2 frames, while lean cycles -4, -2, 0, 2 and bob cycles
        // 0, -1, -2.
        PorterPose p;
        p.faceRight = (f / 2) % 2 == 1;
        p.lean = (f % 4 - 2) * 2;
        p.bob = -(f % 3);
        p.surprised = true;
        return p;
    }));
    out.Sheet("mascot", A, "Prs_2.bmp", 7, kKeyGrey, Frames(kPointerW, kPointerH, 7, kKeyGrey, [](Canvas& c, int f) {
        PorterPose p;
        // Scale falls by 0.13 a frame to 0.22 at frame 6. The full size of 42 by 46 keeps him
        // centred and standing on the bottom of the frame: at frame 6, w = 9 and he is drawn at
        // (15, 36).
        p.scale = 1.0 - f * 0.13;
        int const w = int(42 * p.scale);
        DrawPorter(c, (kPointerW - w) / 2, kPointerH - int(46 * p.scale), p, kKeyGrey);
    }));
    // The flight frames are 64 by 64 at scale 1.3; the speed lines drawn after the porter start
    // between x 48 and 61, moving 3 pixels a frame and wrapping every 14.
    out.Sheet("mascot", A1, "Fly_1.bmp", 14, kKeyRed, Frames(64, 64, 14, kKeyRed, [](Canvas& c, int f) {
        PorterPose p;
        p.scale = 1.3;
        p.lean = 6;
        // int truncates, so bob stays between -1 and 1.
        p.bob = int(2 * std::sin(f * 0.9));
        p.handX = 4;
        p.handY = 10;
        DrawPorter(c, 4, 4, p, kKeyRed);
        // Speed lines behind him.
        for (int i = 0; i < 3; ++i)
            c.Rect(48 + (f * 3 + i * 5) % 14, 20 + i * 10, 10, 1, kWhite);
    }));
    out.Sheet("mascot", A1, "Fly_2.bmp", 3, kKeyRed, Frames(64, 64, 3, kKeyRed, [](Canvas& c, int f) {
        PorterPose p;
        p.scale = 1.3;
        // Lean eases through 6, 3 and 0.
        p.lean = 6 - 3 * f;
        DrawPorter(c, 4, 4, p, kKeyRed);
    }));

    // The walker with his launcher: walking in, the shot, walking off.
    auto walker = [](int step, bool right, PorterTool tool) {
        // The shared pose for the launcher frames; callers vary step, facing and tool.
        PorterPose p;
        p.scale = 1.35;
        p.step = step;
        p.faceRight = right;
        p.tool = tool;
        p.finger = false;
        p.handX = 14;
        p.handY = 26;
        return p;
    };
    out.Sheet("mascot", A1, "Baz_1.bmp", 6, kKeyRed, Frames(64, 64, 6, kKeyRed, [&](Canvas& c, int f) {
        DrawPorter(c, 4, 2, walker(f, true, PorterTool::Bazooka), kKeyRed);
    }));
    out.Sheet("mascot", A1, "Baz_2.bmp", 31, kKeyRed, Frames(64, 64, 31, kKeyRed, [&](Canvas& c, int f) {
        PorterPose p = walker(-1, true, PorterTool::Bazooka);
        // The recoil leans -6 at frame 14, easing to -1 at frame 19, and is upright otherwise.
        p.lean = f >= 14 && f < 20 ? -(20 - f) : 0; // recoil
        DrawPorter(c, 4, 2, p, kKeyRed);
        // The muzzle flash shows on frames 12 to 15, its radius growing from 3 to 6, so it starts
        // two frames before the recoil.
        if (f >= 12 && f < 16) // the flash at the muzzle
            c.Disc(60, 26, 3 + (f - 12), 0xFFE060);
    }));
    out.Sheet("mascot", A1, "Baz_3.bmp", 17, kKeyRed, Frames(64, 64, 17, kKeyRed, [&](Canvas& c, int f) {
        // 17 frames cycle through the 6 walking steps facing left.
        DrawPorter(c, 4, 2, walker(f % 6, false, PorterTool::Bazooka), kKeyRed);
    }));
    out.Sheet("mascot", A1, "Bazquib2.bmp", 1, kKeyRed, Frames(64, 64, 1, kKeyRed, [](Canvas& c, int) {
        PorterPose p;
        p.scale = 1.35;
        p.surprised = true;
        p.handX = 10;
        p.handY = 8;
        DrawPorter(c, 4, 2, p, kKeyRed);
    }));

    // The workman: hard hat and drill.
    auto workman = [](int step, bool right) {
        PorterPose p;
        p.scale = 1.35;
        p.hardHat = true;
        p.step = step;
        p.faceRight = right;
        p.tool = PorterTool::Drill;
        p.finger = false;
        return p;
    };
    out.Sheet("mascot", A1, "Wrk_1.bmp", 6, kKeyRed, Frames(64, 64, 6, kKeyRed, [&](Canvas& c, int f) {
        DrawPorter(c, 4, 2, workman(f, true), kKeyRed);
    }));
    out.Sheet("mascot", A1, "Wrk_2.bmp", 6, kKeyRed, Frames(40, 40, 6, kKeyRed, [&](Canvas& c, int f) {
        PorterPose p = workman(f, true);
        // A smaller 40 by 40 sheet at scale 0.85.
        p.scale = 0.85;
        DrawPorter(c, 2, 0, p, kKeyRed);
    }));
    out.Sheet("mascot", A1, "Wrk_3.bmp", 54, kKeyRed, Frames(64, 64, 54, kKeyRed, [&](Canvas& c, int f) {
        // Pulling the rope (0-17), resting (18-29), drilling (30-53).
        PorterPose p = workman(-1, true);
        // Rope pulling: the hand's y cycles from 4 to 9 every 6 frames, with lean 0, 0, -1, -1,
        // -2, -2. The rope is drawn at x = int(4 + 20 * 1.35) = 31, from the top down to y = int(2
        // + handY * 1.35), which runs from 7 to 14.
        if (f < 18) {
            p.tool = PorterTool::None;
            p.handX = 22;
            p.handY = 4 + (f % 6);
            p.finger = false;
            p.lean = -(f % 6) / 2;
            DrawPorter(c, 4, 2, p, kKeyRed);
            c.Line(int(4 + (42 - 22) * 1.35), 0, int(4 + (42 - 22) * 1.35), int(2 + (4 + f % 6) * 1.35), 0xC8A060, 2);
        } else if (f < 30) {
            p.tool = PorterTool::None;
            // Blinks on frames 18 and 24.
            p.blink = f % 6 == 0;
            DrawPorter(c, 4, 2, p, kKeyRed);
        } else {
            // Drilling: bob alternates between 0 and 1, with three light specks at x 60, 58 and 56
            // on even frames.
            p.bob = f % 2;
            DrawPorter(c, 4, 2, p, kKeyRed);
            if (f % 2 == 0)
                for (int i = 0; i < 3; ++i)
                    c.Set(60 - i * 2, 38 + (f + i) % 5, 0xF0F0F0);
        }
    }));
    out.Sheet("mascot", A1, "Wrk_4.bmp", 18, kKeyRed, Frames(64, 64, 18, kKeyRed, [&](Canvas& c, int f) {
        DrawPorter(c, 4, 2, workman(f % 6, false), kKeyRed);
    }));
    out.Sheet("mascot", A, "Wrk_sh.bmp", 6, kKeyGrey, Frames(64, 16, 6, kKeyGrey, [](Canvas& c, int f) {
        // The shadow's width cycles through 36, 34 and 32, and its x alternates between 14 and 15.
        c.Ellipse(14 + f % 2, 4, 36 - 2 * (f % 3), 8, 0x303030);
    }));

    out.Sheet("mascot", A, "Tarp1.bmp", 2, kKeyRed, TarpTiles(false));
    out.Sheet("mascot", A, "Tarp2.bmp", 1, kKeyRed, TarpTiles(true));
    // The key passed to Sheet matches the colour the canvas was filled with: dark grey for the
    // explosion and black for the backdrop.
    out.Sheet("mascot", A, "Expl_lo_8bit.bmp", 31, kKeyDarkGrey, Explosion());
    out.Sheet("backdrop", A, "Expl_screen.bmp", 1, kKeyBlack, DustBackdrop());
    (void)rest;
}

} // namespace artgen::flat
