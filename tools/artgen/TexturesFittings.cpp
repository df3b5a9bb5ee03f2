// Doors, lift fittings, signs, screens, map arrows and the animated fire and exit sign.
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/TextureNames.h"
#include "tools/artgen/Textures.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artgen {

namespace {

// Wood colour at one pixel of a 256-pixel tile. Noise gives the grain, and a sine across u, bent
// by that grain, gives about ten rings over the width. The average of grain and rings mixes a
// towards b, then a per-pixel hash seeded with seed + 1 varies the brightness slightly.
Rgb WoodAt(int x, int y, Rgb a, Rgb b, std::uint32_t seed)
{
    const float u = float(x) / 256.0f;
    const float v = float(y) / 256.0f;
    const float grain = FbmXY(u, v, 2, 12, 4, seed);
    const float rings = 0.5f + 0.5f * std::sin((u * 10 + grain * 4.0f) * std::numbers::pi_v<float> * 2);
    return Shade(Mix(a, b, 0.5f * grain + 0.5f * rings), 0.96f + 0.08f * HashUnit(std::uint32_t(x), std::uint32_t(y), seed + 1));
}

// A door texture: leaf face (160 px wide), frame wood, brass strip. With glass, the upper part of
// the leaf is a glazed pane.
Image Door(bool glazed)
{
    // Glazed doors use lighter browns and grain seed 201 instead of 202.
    const Rgb light = glazed ? MakeRgb(176, 118, 62) : MakeRgb(140, 80, 40);
    const Rgb dark = glazed ? MakeRgb(120, 72, 36) : MakeRgb(92, 50, 24);
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.At(x, y) = WoodAt(x, y, dark, light, glazed ? 201 : 202);
    // Both come to 160 and 224 here, so the leaf fills columns 0 to 159, frame wood 160 to 223 and
    // the brass strip the last 32.
    const int leafW = int(kDoorLeafU * 256);
    const int frameW = int(kDoorFrameU * 256);
    // Panels of the leaf.
    if (glazed) {
        // The pane covers rows 20 to 149, 20 pixels in from each side. |sin((x + y) * 0.05)|
        // passes 0.95 only near its peaks, which gives thin diagonal highlights.
        for (int y = 20; y < 150; ++y)
            for (int x = 20; x < leafW - 20; ++x) {
                const float streak = std::abs(std::sin(float(x + y) * 0.05f));
                image.At(x, y) = Mix(MakeRgb(70, 110, 120), MakeRgb(190, 220, 224), streak > 0.95f ? 0.9f : 0.15f);
            }
        // Glazing bars in the light wood, 6 pixels wide, one at the leaf's centre (77 to 83) and
        // one across rows 83 to 89, split the pane in four.
        image.FillRect(leafW / 2 - 3, 20, leafW / 2 + 3, 150, light);
        image.FillRect(20, 83, leafW - 20, 89, light);
        image.Bevel(16, 16, leafW - 16, 154, 4, 0.75f, 1.2f);
        image.Bevel(24, 170, leafW - 24, 236, 5, 1.2f, 0.7f);
    } else {
        // Four panels, two on each side of the centre with a 12-pixel gap between them, over rows
        // 18 to 110 and 126 to 236.
        image.Bevel(20, 18, leafW / 2 - 6, 110, 5, 1.2f, 0.7f);
        image.Bevel(leafW / 2 + 6, 18, leafW - 20, 110, 5, 1.2f, 0.7f);
        image.Bevel(20, 126, leafW / 2 - 6, 236, 5, 1.2f, 0.7f);
        image.Bevel(leafW / 2 + 6, 126, leafW - 20, 236, 5, 1.2f, 0.7f);
    }
    image.Bevel(0, 0, leafW, 256, 3, 1.15f, 0.6f);
    // Brass handle and escutcheon near the leaf's right edge; a kick plate.
    const Rgb brass = MakeRgb(222, 180, 84);
    // The back plate, lever and keyhole sit 12 to 34 pixels in from the leaf's right edge, and the
    // kick plate spans rows 240 to 252.
    image.FillRect(leafW - 22, 120, leafW - 14, 142, MakeRgb(160, 120, 50));
    image.FillRect(leafW - 34, 126, leafW - 12, 132, brass);
    image.Disc(float(leafW - 18), 150, 2.5f, MakeRgb(40, 30, 20));
    image.FillRect(6, 240, leafW - 6, 252, MakeRgb(196, 160, 84));
    // Frame wood: vertical grain, a moulded edge.
    for (int y = 0; y < 256; ++y)
        for (int x = leafW; x < frameW; ++x)
            image.At(x, y) = WoodAt(y, x, dark, light, 203);
    // The frame loop above passes (y, x) to WoodAt, turning its pattern a quarter turn against the
    // leaf's.
    image.Bevel(leafW, 0, frameW, 256, 6, 1.2f, 0.7f);
    // The brass strip.
    for (int y = 0; y < 256; ++y)
        for (int x = frameW; x < 256; ++x) {
            // One 32-pixel cosine period spans the 32-pixel strip, so the strip is brightest at
            // both edges and darkest near column 240.
            const float sheen = 0.5f + 0.5f * std::cos(float(x - frameW) / 32.0f * std::numbers::pi_v<float> * 2);
            image.At(x, y) = Mix(MakeRgb(150, 110, 40), MakeRgb(246, 210, 120), sheen);
        }
    return image;
}

Image LiftPanel()
{
    Image image(64, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x)
            image.At(x, y) = Shade(MakeRgb(170, 174, 180), 0.9f + 0.2f * FbmXY(float(x) / 64, float(y) / 128, 1, 16, 2, 211));
    image.Frame(0, 0, 64, 128, 2, MakeRgb(100, 100, 106));
    // Five buttons run down the centre at rows 20 to 100, each a dark ring round a pale face. Only
    // the second, at row 40, is lit.
    for (int i = 0; i < 5; ++i) {
        image.Disc(32, 20.0f + float(i) * 20, 7, MakeRgb(90, 90, 96));
        image.Disc(32, 20.0f + float(i) * 20, 5, i == 1 ? MakeRgb(255, 200, 80) : MakeRgb(220, 220, 210));
    }
    return image;
}

Image CallButton(bool lit)
{
    Image image(64, 64, MakeRgb(178, 182, 188));
    image.Bevel(0, 0, 64, 64, 3, 1.2f, 0.7f);
    image.Disc(32, 32, 20, MakeRgb(80, 80, 86));
    image.Disc(32, 32, 17, lit ? MakeRgb(255, 190, 60) : MakeRgb(110, 90, 60));
    const Rgb arrow = lit ? MakeRgb(255, 250, 220) : MakeRgb(60, 50, 40);
    // Each pass adds a row 2i + 1 wide to both arrows. The up arrow widens from its apex at row 18
    // down to row 26, and the down arrow widens from row 46 up to row 38.
    for (int i = 0; i < 9; ++i) {
        image.FillRect(32 - i, 18 + i, 32 + i + 1, 19 + i, arrow); // up
        image.FillRect(32 - i, 46 - i, 32 + i + 1, 47 - i, arrow); // down
    }
    return image;
}

// The 3-pixel frame is drawn first and the 2-pixel bevel goes over it.
Image Board(int w, int h, Rgb ground, Rgb edge)
{
    Image image(w, h, ground);
    image.Frame(0, 0, w, h, 3, edge);
    image.Bevel(0, 0, w, h, 2, 1.3f, 0.6f);
    return image;
}

Image DirectionSign(const char* text, bool arrowRight)
{
    Image image = Board(256, 64, MakeRgb(24, 52, 40), MakeRgb(200, 164, 80));
    TextStyle style;
    style.height = 34;
    style.bold = true;
    style.serif = true;
    style.colour = MakeRgb(236, 214, 150);
    DrawTextCentred(image, 110, 32, text, style, 170);
    // dir mirrors the arrow about ax. Pointing right from 212, the shaft runs from 194 to 226, and
    // both head strokes go from the tip at 228 back to 216.
    const int ax = arrowRight ? 212 : 28;
    const int dir = arrowRight ? 1 : -1;
    image.Line(float(ax - dir * 18), 32, float(ax + dir * 14), 32, 5, style.colour);
    image.Line(float(ax + dir * 16), 32, float(ax + dir * 4), 20, 5, style.colour);
    image.Line(float(ax + dir * 16), 32, float(ax + dir * 4), 44, 5, style.colour);
    return image;
}

// The floor display above the lift doors; white is its transparent colour.
Image LiftSign()
{
    // Everything outside the plate, an 8-pixel margin, stays white and so shows as transparent.
    Image image(128, 64, 0xFFFFFF);
    image.FillRect(8, 8, 120, 56, MakeRgb(40, 40, 44));
    image.Frame(8, 8, 120, 56, 3, MakeRgb(200, 170, 90));
    TextStyle style;
    style.height = 26;
    style.bold = true;
    style.colour = MakeRgb(255, 150, 40);
    DrawTextCentred(image, 64, 32, "LIFT", style, 100);
    return image;
}

// The map arrows: one arrow pointing up (models turn it for the other directions) or a centre
// button, on the key colour 0x8c8484 that the program makes transparent.
Image MapButton(bool centre, bool lit)
{
    const Rgb key = 0x8C8484;
    Image image(64, 64, key);
    const Rgb body = lit ? MakeRgb(255, 220, 90) : MakeRgb(60, 120, 200);
    const Rgb rim = lit ? MakeRgb(255, 255, 220) : MakeRgb(20, 40, 90);
    if (centre) {
        image.Disc(32, 32, 26, rim);
        image.Disc(32, 32, 20, body);
        image.Disc(32, 32, 8, rim);
    } else {
        // Rows 6 to 33 form the head, 2i wide at row 6 + i, with the first two and last two rows
        // in the rim colour. The stem is a 24-pixel square below the head.
        for (int i = 0; i < 28; ++i)
            image.FillRect(32 - i, 6 + i, 32 + i, 7 + i, i < 2 || i > 25 ? rim : body);
        image.FillRect(20, 34, 44, 58, body);
        image.Frame(20, 34, 44, 58, 2, rim);
    }
    return image;
}

// One frame of the fire: glowing embers and flames rising, moved on by the frame number.
Image Fire(int frame)
{
    Image image(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float u = float(x) / 128.0f;
            const float v = float(y) / 128.0f;
            // Adding a quarter per frame to v scrolls the noise upwards from one frame to the
            // next.
            const float rise = v + float(frame) * 0.25f;
            const float n = FbmXY(u, rise, 6, 3, 4, 221);
            // Shape peaks at the centre column, falls to zero near |u − 0.5| = 0.45, and grows
            // with v, so heat is greatest low and central. At u = 0.5, v = 1, shape is 1.4 and
            // heat is 0.9n + 0.85, which gives pale yellow for any n above −0.44; near the sides
            // the pixel stays near-black.
            const float shape = (1.0f - std::abs(u - 0.5f) * 2.2f) * v * 1.4f;
            const float heat = n * 0.9f + shape - 0.55f;
            Rgb c = MakeRgb(16, 8, 6);
            if (heat > 0.45f)
                c = MakeRgb(255, 240, 160);
            else if (heat > 0.3f)
                c = MakeRgb(255, 170, 40);
            else if (heat > 0.15f)
                c = MakeRgb(210, 70, 16);
            else if (heat > 0.05f)
                c = MakeRgb(110, 24, 8);
            // Rows 109 to 127 ignore heat. Each 3-pixel column is hashed with the frame number and
            // glows orange above 0.6, so the embers change every frame.
            if (y > 108) // logs and embers
                c = HashUnit(std::uint32_t(x / 3), std::uint32_t(frame), 222) > 0.6f ? MakeRgb(255, 120, 30) : MakeRgb(60, 30, 18);
            image.At(x, y) = c;
        }
    }
    return image;
}

// The exit sign's four frames: the running figure's arrow moves along.
Image ExitSign(int frame)
{
    // x is 96, 101, 106 and 111 for frames 0 to 3, so the tip at x + 8 reaches at most 119, inside
    // the 128-pixel board.
    Image image = Board(128, 64, MakeRgb(10, 130, 60), MakeRgb(230, 240, 230));
    TextStyle style;
    style.height = 30;
    style.bold = true;
    style.colour = MakeRgb(250, 255, 250);
    DrawTextCentred(image, 50, 30, "EXIT", style, 80);
    const float x = 96.0f + float(frame) * 5;
    const Rgb white = MakeRgb(250, 255, 250);
    image.Line(x - 8, 32, x + 6, 32, 4, white);
    image.Line(x + 8, 32, x, 24, 4, white);
    image.Line(x + 8, 32, x, 40, 4, white);
    return image;
}

Image Screen(Rgb ground, Rgb line)
{
    Image image(64, 64, ground);
    for (int y = 0; y < 64; y += 4)
        image.FillRect(0, y, 64, y + 1, line);
    return image;
}

}

void PaintFittings(std::vector<TextureArt>& out)
{
    auto add = [&out](const char* store, std::string name, Image image) {
        out.push_back({ store, std::move(name), std::move(image) });
    };
    add("Artwork", tex::kDoorWood, Door(false));
    add("Artwork", tex::kDoorGlass, Door(true));
    add("Artwork", tex::kLiftPanel, LiftPanel());
    add("Artwork", tex::kLiftSign, LiftSign());
    add("Artwork", tex::kCallOff, CallButton(false));
    add("Artwork", tex::kCallOn, CallButton(true));
    add("Artwork", tex::kSignBlank, Board(256, 64, MakeRgb(24, 52, 40), MakeRgb(200, 164, 80)));
    add("Artwork", tex::kMapBlank, Screen(MakeRgb(16, 24, 60), MakeRgb(24, 36, 84)));
    add("Artwork", tex::kScreenOff, Screen(MakeRgb(20, 24, 30), MakeRgb(30, 36, 44)));
    add("Artwork", tex::kFoyerSign, DirectionSign("Foyer", true));
    add("Artwork", tex::kLiftsSign, DirectionSign("Lifts", false));
    add("Artwork", tex::kArrowOff, MapButton(false, false));
    add("Artwork", tex::kArrowOn, MapButton(false, true));
    add("Artwork", tex::kCentreOff, MapButton(true, false));
    add("Artwork", tex::kCentreOn, MapButton(true, true));
    // Four frames are named fireplace1a to fireplace1d, and tex::kFire names the first.
    for (int i = 0; i < 4; ++i)
        add("Artwork", "fireplace1" + std::string(1, char('a' + i)) + ".bmp", Fire(i));
    // mall_exit_1 to mall_exit_4 go to the Artwork1 store, and tex::kExitSign names the first.
    for (int i = 0; i < 4; ++i)
        add("Artwork1", "mall_exit_" + std::to_string(i + 1) + ".bmp", ExitSign(i));
}

}
