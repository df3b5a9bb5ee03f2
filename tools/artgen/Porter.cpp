/*
 * Renders the porter mascot from a PorterPose. Pen scales design-unit coordinates by pose.scale
 * and rounds them onto a private canvas. Body, Head, Arm and Tool each paint one part in a fixed
 * order, so later parts cover earlier ones. DrawPorter fills that canvas with the key colour,
 * paints the parts, rings everything drawn with a one-pixel outline, then copies each non-key
 * pixel into the frame with a per-row lean shift and optional mirroring. Most parts add pose.bob
 * to their y values so the torso drops as one, but the hand position and the question bubble do
 * not.
 */
#include "tools/artgen/Porter.h"
#include "tools/artgen/Look.h"

#include <cmath>

namespace artgen::flat {

namespace {

using namespace colour;

// Draws in design units onto a canvas at a scale.
struct Pen {
    // The canvas being drawn on; it is held by reference, so it must outlive the Pen.
    Canvas& c;
    // Pixels per design unit, taken from pose.scale.
    double s;
    // Rounds a design coordinate to the nearest pixel; lround takes halves away from zero, so 23.5
    // at scale 1 becomes 24.
    int R(double v) const { return int(std::lround(v * s)); }
    void Rect(double x, double y, double w, double h, Rgb col) const
    {
        // Width and height are the difference of the rounded edges rather than the rounded size,
        // so parts that share an edge in design units also share it in pixels. The floor of 1
        // keeps thin parts, such as the 0.8-high blink lines, visible at small scales.
        c.Rect(R(x), R(y), std::max(1, R(x + w) - R(x)), std::max(1, R(y + h) - R(y)), col);
    }
    void Disc(double x, double y, double r, Rgb col) const { c.Disc(R(x), R(y), std::max(1, R(r)), col); }
    void Line(double x0, double y0, double x1, double y1, double t, Rgb col) const
    {
        c.Line(R(x0), R(y0), R(x1), R(y1), col, std::max(1, R(t)));
    }
    void Ellipse(double x, double y, double w, double h, Rgb col) const { c.Ellipse(R(x), R(y), R(w), R(h), col); }
    void Poly(std::initializer_list<Point> points, Rgb col) const
    {
        std::vector<Point> scaled;
        for (auto p : points)
            scaled.push_back({ R(p.x), R(p.y) });
        c.Polygon(scaled, col);
    }
};

void Body(Pen const& p, PorterPose const& pose)
{
    double const b = pose.bob;
    // Legs and shoes.
    double const swing[] = { 0, 2, 3, 0, -2, -3 };
    // Stride for the walk cycle: step 1 gives 2 and step 5 gives -3, and any negative step stands
    // still with 0. A positive value spreads the feet apart and a negative one crosses them, while
    // the hips stay at 21 and 27.
    double const a = pose.step < 0 ? 0 : swing[pose.step % 6];
    p.Line(21, 35 + b, 21 - a, 42, 3.2, kTrousers);
    p.Line(27, 35 + b, 27 + a, 42, 3.2, kTrousers);
    p.Ellipse(18 - a, 41, 6, 3, kOutline);
    p.Ellipse(25 + a, 41, 6, 3, kOutline);
    // The far arm hangs at the side (or holds the tool).
    if (pose.tool == PorterTool::None || pose.tool == PorterTool::Question) {
        p.Line(30, 22 + b, 32, 30 + b, 3, kJacketDark);
        p.Disc(32, 31 + b, 1.8, kGlove);
    }
    // Jacket with tails, brass buttons and a collar.
    p.Poly({ { 17, int(20 + b) }, { 31, int(20 + b) }, { 33, int(37 + b) }, { 15, int(37 + b) } }, kJacket);
    p.Rect(17, 34 + b, 14, 3, kJacketDark);
    p.Rect(23.5, 21 + b, 1, 15, kJacketDark);
    // Three buttons 4 units apart, at y 24, 28 and 32 plus bob.
    for (int i = 0; i < 3; ++i)
        p.Disc(25.5, 24 + b + 4 * i, 0.9, kBrass);
    p.Rect(20, 20 + b, 8, 1.5, kBrass);
}

void Head(Pen const& p, PorterPose const& pose)
{
    double const b = pose.bob;
    p.Disc(24, 13 + b, 7, kSkin);
    p.Disc(17.5, 14 + b, 1.5, kSkinDark); // ear
    // The helmet replaces the cap entirely; each branch draws its own brim.
    if (pose.hardHat) {
        p.Ellipse(16, 2 + b, 16, 11, 0xF0C020);
        p.Rect(14, 8 + b, 20, 2, 0xC89810);
    } else {
        p.Rect(18.5, 2 + b, 11, 6, kJacket);
        p.Rect(18.5, 6 + b, 11, 1.5, kBrass);
        p.Rect(17, 7.5 + b, 6, 1.2, kOutline); // the peak, to the front
    }
    // Face to the left: eyes, nose, smile.
    if (pose.blink) {
        p.Rect(20, 12 + b, 2, 0.8, kOutline);
        p.Rect(24.5, 12 + b, 2, 0.8, kOutline);
    } else {
        p.Rect(20.5, 11 + b, 1.2, 2, kOutline);
        p.Rect(25, 11 + b, 1.2, 2, kOutline);
    }
    p.Disc(22.5, 14.5 + b, 1, kSkinDark);
    if (pose.surprised)
        p.Disc(22.5, 18 + b, 1.2, kOutline);
    else
        p.Line(20.5, 17.5 + b, 24.5, 18 + b, 0.8, kOutline);
    p.Disc(27.5, 15.5 + b, 1, 0xF0A090);
}

void Arm(Pen const& p, PorterPose const& pose)
{
    double const b = pose.bob;
    // The arm runs from the shoulder, which bobs, to the hand, which does not, so the glove stays
    // put while the body drops.
    p.Line(18, 22 + b, pose.handX + 2, pose.handY, 3.2, kJacket);
    p.Disc(pose.handX + 1.5, pose.handY, 2, kGlove);
    if (pose.finger) {
        // The finger points away from the shoulder.
        double const dx = pose.handX - 18.0, dy = pose.handY - 22.0 - b;
        // Clamping the length to at least 1 avoids a division by zero when the hand sits on the
        // shoulder. With the default hand (6, 23) and no bob, dx = -12, dy = 1 and len ≈ 12.04, so
        // the finger reaches about 2.5 units further left.
        double const len = std::max(1.0, std::sqrt(dx * dx + dy * dy));
        p.Line(pose.handX + 1.5, pose.handY, pose.handX + 1.5 + 2.5 * dx / len, pose.handY + 2.5 * dy / len, 1.2, kGlove);
    }
}

void Tool(Pen const& p, PorterPose const& pose)
{
    double const b = pose.bob;
    switch (pose.tool) {
    case PorterTool::Bazooka:
        p.Rect(8, 17 + b, 30, 5, 0x3A5A2A);
        p.Rect(8, 17 + b, 3, 5, 0x222A18);
        p.Rect(33, 16 + b, 5, 7, 0x2A4020);
        p.Rect(26, 22 + b, 2, 4, 0x2A4020);
        break;
    case PorterTool::Drill:
        p.Rect(6, 26 + b, 14, 5, 0xE0B020);
        p.Rect(16, 31 + b, 4, 5, 0xE0B020);
        p.Rect(1, 27.5 + b, 6, 2, 0xA0A8B0);
        p.Disc(31, 29 + b, 1.8, kGlove);
        // The drill's arm comes from the far shoulder at (30, 22) down to the grip.
        p.Line(30, 22 + b, 20, 30 + b, 3, kJacketDark);
        break;
    case PorterTool::Wheel:
        // Pen has no ring, so the rim goes straight to the canvas, with each value rounded through
        // R.
        p.c.Ring(p.R(8), p.R(18 + b), p.R(6), std::max(1, p.R(1.5)), 0x8A5A30);
        p.Line(8, 12 + b, 8, 24 + b, 1, 0x8A5A30);
        p.Line(2, 18 + b, 14, 18 + b, 1, 0x8A5A30);
        break;
    case PorterTool::Question:
        // The bubble is placed without bob, so it stays still while the porter bobs.
        p.Disc(34, 6, 5, kWhite);
        // The glyph is kept at least 8 pixels high, however small the scale.
        p.c.Text(p.R(34), p.R(0), "?", Sans(std::max(8, p.R(11)), true), kNavy, Align::Centre);
        break;
    case PorterTool::Film:
        p.Rect(2, 26 + b, 16, 13, 0x2A2018);
        for (int i = 0; i < 4; ++i) {
            p.Rect(3.5 + 4 * i, 27 + b, 2, 1.5, kCream);
            p.Rect(3.5 + 4 * i, 36.5 + b, 2, 1.5, kCream);
        }
        p.Rect(4, 29 + b, 12, 7, 0x6AA8E0);
        break;
    default:
        break;
    }
}

} // namespace

void DrawPorter(Canvas& frame, int x, int y, PorterPose const& pose, Rgb key)
{
    // Drawn upright into a box of its own, outlined, then leaned and mirrored into the frame.
    int const w = int(std::lround(42 * pose.scale)), h = int(std::lround(46 * pose.scale));
    // The box starts as key throughout; any pixel still key afterwards counts as empty, both for
    // the outline and for the copy.
    Canvas box(w, h, key);
    Pen const p { box, pose.scale };
    Body(p, pose);
    Head(p, pose);
    // Drill and wheel poses skip the near arm here. The wheel draws it after the tool so the glove
    // lies over the rim, and the drill never draws it.
    if (pose.tool != PorterTool::Drill && pose.tool != PorterTool::Wheel)
        Arm(p, pose);
    Tool(p, pose);
    if (pose.tool == PorterTool::Wheel)
        Arm(p, pose);
    // Outline: every clear pixel beside a drawn one.
    Canvas outlined = box;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            if (box.At(xx, yy) != key)
                continue;
            bool edge = false;
            // Only the four direct neighbours count, so diagonal-only contact adds no outline.
            // Contains keeps the test inside the box at its borders.
            for (auto [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
                if (box.Contains(xx + dx, yy + dy) && box.At(xx + dx, yy + dy) != key)
                    edge = true;
            if (edge)
                outlined.Set(xx, yy, kOutline);
        }
    for (int yy = 0; yy < h; ++yy) {
        // Lean: the top row moves by lean, the feet stay.
        int const shift = -int(std::lround(pose.lean * pose.scale * double(h - 1 - yy) / double(h - 1)));
        for (int xx = 0; xx < w; ++xx) {
            Rgb const c = outlined.At(xx, yy);
            if (c == key)
                continue;
            // Mirroring flips each row and also negates the shift, so the lean direction flips
            // with the figure.
            int const tx = pose.faceRight ? w - 1 - xx : xx;
            frame.Set(x + tx + (pose.faceRight ? -shift : shift), y + yy, c);
        }
    }
}

} // namespace artgen::flat
