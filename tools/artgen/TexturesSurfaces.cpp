// Wall papers, carpets and the building's materials.
#include "tools/artgen/Noise.h"
#include "tools/artgen/TextureNames.h"
#include "tools/artgen/Textures.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace artgen {

namespace {

// Calls f once per texel, passing texel-centre coordinates as well as the integer x and y for
// per-texel effects. u is (x + 0.5) / w, so for w = 256 it runs from about 0.00195 at x = 0 to
// about 0.998 at x = 255, and never reaches 0 or 1.
Image Paint(int w, int h, const std::function<Rgb(float u, float v, int x, int y)>& f)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = f((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h), x, y);
    return image;
}

// Small per-texel variation that survives 5:6:5 colour.
Rgb Grain(Rgb c, int x, int y, std::uint32_t seed, float amount)
{
    // Scales c by 1 + (hash - 0.5) * amount. With amount 0.04, a hash of 0.75 gives a factor of
    // 1.01. The hash depends only on x, y and seed, so the same texel always gets the same speck
    // and the output repeats exactly from run to run.
    return Shade(c, 1.0f + (HashUnit(std::uint32_t(x), std::uint32_t(y), seed) - 0.5f) * amount);
}

// ---- walls ----------------------------------------------------------------------------------

// The pattern band of a wall; (u, v) run 0..1 over one repeat of it.
using WallPattern = std::function<Rgb(float u, float v, int x, int y)>;

// Splits the square texture into three horizontal bands: the cornice rows at the top, the skirting
// rows at the bottom, and between them the pattern band, which is delegated to the caller's
// function.
Image Wall(const WallPattern& pattern, Rgb skirting, Rgb cornice, std::uint32_t seed)
{
    const int size = kWallTextureSize;
    const int top = kWallCorniceRows;
    // bottom is the first skirting row, so the pattern band covers rows top through bottom - 1.
    const int bottom = size - kWallSkirtingRows;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size);
            Rgb c;
            if (y < top) {
                // A moulded cornice: bands of light and shadow.
                static constexpr float kProfile[16] = { 0.80f, 0.95f, 1.0f, 1.0f, 0.9f, 0.75f, 0.95f, 1.0f, 1.0f, 0.92f,
                    0.85f, 0.95f, 1.0f, 0.8f, 0.6f, 0.45f }; // its shadow on the wall at the bottom
                // kProfile is indexed by y directly, so kWallCorniceRows must not exceed its 16
                // entries.
                c = Grain(Shade(cornice, kProfile[y]), x, y, seed + 1, 0.04f);
            } else if (y >= bottom) {
                // r counts rows from the top of the skirting. The first test that matches wins: r
                // 0 to 1 gives 0.5, r 2 to 4 gives 1.12, r 5 to 6 gives 0.85, and the last two
                // rows (r > kWallSkirtingRows - 3) give 0.7. Any other row stays at 1.0.
                const int r = y - bottom;
                float f = 1.0f;
                if (r < 2)
                    f = 0.5f; // shadow where the board meets the wall
                else if (r < 5)
                    f = 1.12f; // rounded top edge
                else if (r < 7)
                    f = 0.85f;
                else if (r > kWallSkirtingRows - 3)
                    f = 0.7f;
                // The noise is sampled with r / 32 as its second coordinate, so the skirting's
                // noise is laid out from the skirting's own first row rather than from the whole
                // texture.
                const float grain = FbmXY(u, float(r) / 32.0f, 2, 1, 3, seed + 2);
                c = Grain(Shade(skirting, f * (0.9f + 0.2f * grain)), x, y, seed + 3, 0.04f);
            } else {
                // v is renormalised over the pattern band alone, and the row passed on is y - top.
                // A pattern therefore sees 0..1 and row 0 starting at the first row below the
                // cornice, whatever the cornice height.
                const float v = (float(y - top) + 0.5f) / float(bottom - top);
                c = pattern(u, v, x, y - top);
            }
            image.At(x, y) = c;
        }
    }
    return image;
}

Image WallPlaster()
{
    const Rgb base = MakeRgb(236, 220, 186);
    // The pattern lambda captures locals by reference. Wall calls it only while Wall itself is
    // running, before WallPlaster returns. The colours after the lambda are the skirting and then
    // the cornice, followed by the seed.
    return Wall([&](float u, float v, int x, int y) {
        const float n = Fbm(u, v, 4, 5, 11);
        const float fine = Fbm(u, v, 32, 2, 12);
        return Grain(Shade(base, 0.88f + 0.2f * n + 0.06f * fine), x, y, 13, 0.05f);
    },
        MakeRgb(238, 234, 224), MakeRgb(246, 242, 232), 10);
}

Image WallStripes()
{
    const Rgb sage = MakeRgb(120, 150, 110);
    const Rgb cream = MakeRgb(226, 220, 188);
    const Rgb gold = MakeRgb(190, 150, 70);
    return Wall([&](float u, float v, int x, int y) {
        // The stripe repeats every 64 texels. Columns 0 to 29 are sage and 30 to 63 are cream.
        // Gold lines sit at 31 and 62, and mixed pin lines sit at 40, 45 and 50. The gold and pin
        // columns never coincide, so the order of the two overrides does not change the result.
        const int band = x % 64;
        Rgb c = band < 30 ? sage : cream;
        if (band == 31 || band == 62)
            c = gold;
        if (band >= 40 && band < 54 && ((band - 40) % 5 == 0))
            c = Mix(cream, sage, 0.45f);
        const float paper = Fbm(u, v, 16, 3, 21);
        return Grain(Shade(c, 0.93f + 0.12f * paper), x, y, 22, 0.04f);
    },
        MakeRgb(92, 58, 34), MakeRgb(240, 236, 222), 20);
}

Image WallDamask()
{
    const Rgb ground = MakeRgb(118, 28, 42);
    const Rgb motif = MakeRgb(160, 62, 66);
    const Rgb gold = MakeRgb(184, 140, 72);
    return Wall([&](float u, float v, int x, int y) {
        // A medallion mirrored about its centre line, two across, offset rows.
        const float cellU = u * 2;
        const float cellV = v * 2;
        const float row = std::floor(cellV);
        float fu = cellU + (int(row) % 2 ? 0.5f : 0.0f);
        fu -= std::floor(fu);
        const float fv = cellV - row;
        // Folding fu about 0.5 makes dx run 0..1 from the cell's centre line outwards, so both
        // halves of the motif come from the same formula. dy is left signed, so the motif is not
        // mirrored top to bottom.
        const float dx = std::abs(fu - 0.5f) * 2; // mirrored
        const float dy = fv - 0.5f;
        const float petal = std::cos(dx * 5.5f) * std::cos(dy * 7.0f) + 0.5f * std::cos((dx + dy) * 9.0f);
        const float outline = std::abs(dx * dx * 1.4f + dy * dy * 2.2f - 0.18f);
        Rgb c = ground;
        // At the cell centre (dx = dy = 0), petal is 1 + 0.5 = 1.5 and the ellipse test is 0 <
        // 0.22, so the centre takes the motif colour. The gold outline, drawn after, traces the
        // ellipse dx²·1.4 + dy²·2.2 = 0.18 to within 0.012 and overrides the motif wherever they
        // overlap.
        if (petal > 0.55f && dx * dx + dy * dy * 1.6f < 0.22f)
            c = motif;
        if (outline < 0.012f)
            c = gold;
        return Grain(c, x, y, 31, 0.05f);
    },
        MakeRgb(70, 40, 26), MakeRgb(236, 226, 204), 30);
}

Image WallTrellis()
{
    const Rgb blue = MakeRgb(138, 166, 204);
    const Rgb white = MakeRgb(236, 240, 244);
    const Rgb navy = MakeRgb(52, 72, 124);
    return Wall([&](float u, float v, int x, int y) {
        // a and b are diagonal coordinates with four repeats per band. A white line is drawn where
        // either one lies within 0.035 of an integer, which gives a diamond lattice.
        const float a = u * 4 + v * 4;
        const float b = u * 4 - v * 4;
        const float da = std::abs(a - std::round(a));
        const float db = std::abs(b - std::round(b));
        Rgb c = blue;
        if (da < 0.035f || db < 0.035f)
            c = white;
        // Navy dots are drawn where u*4 and v*4 are both near integers. Those points are lattice
        // crossings, but only half of them: the crossing at a = 1, b = 0 (u*4 = v*4 = 0.5) gets no
        // dot.
        const float cx = u * 4 - std::round(u * 4);
        const float cy = v * 4 - std::round(v * 4);
        if (cx * cx + cy * cy < 0.01f)
            c = navy;
        const float paper = Fbm(u, v, 8, 3, 41);
        return Grain(Shade(c, 0.94f + 0.1f * paper), x, y, 42, 0.04f);
    },
        MakeRgb(244, 244, 240), MakeRgb(244, 244, 240), 40);
}

Image WallPanels()
{
    return Wall([&](float u, float v, int x, int y) {
        // The boards are 32 texels wide. Each board shifts its noise by 0.37 per board, has its
        // own noise seed (51 + board) and has its own brightness from HashUnit(board, 0, 52), so
        // neighbouring boards do not match.
        const int board = x / 32;
        const float grain = FbmXY(u + float(board) * 0.37f, v, 2, 24, 4, 51 + std::uint32_t(board));
        const float rings = 0.5f + 0.5f * std::sin((u * 8 + grain * 3.0f) * std::numbers::pi_v<float> * 3);
        Rgb c = Mix(MakeRgb(168, 112, 58), MakeRgb(206, 152, 88), 0.6f * grain + 0.4f * rings);
        c = Shade(c, 0.92f + 0.16f * HashUnit(std::uint32_t(board), 0, 52));
        // The first column of each board is darkened and the second lightened, so every seam shows
        // a groove with a lit edge beside it.
        const int inBoard = x % 32;
        if (inBoard == 0)
            c = Shade(c, 0.45f); // the groove
        else if (inBoard == 1)
            c = Shade(c, 1.15f);
        return Grain(c, x, y, 53, 0.03f);
    },
        MakeRgb(86, 52, 28), MakeRgb(200, 160, 110), 50);
}

// ---- carpets --------------------------------------------------------------------------------

// The woven pile: a fine two-texel weave and fibre noise.
Rgb Pile(Rgb c, int x, int y, std::uint32_t seed)
{
    // weave alternates 1.04 and 0.96 in a one-texel chequer. With a hash of 0.5 the fibre term is
    // 1.0, so the texel is shaded by exactly its weave value.
    const float weave = ((x + y) % 2 == 0) ? 1.04f : 0.96f;
    const float fibre = 0.9f + 0.2f * HashUnit(std::uint32_t(x), std::uint32_t(y), seed);
    return Shade(c, weave * fibre);
}

Image CarpetTessary()
{
    // Red ground, gold octagon tessellation with small blue squares between.
    const Rgb red = MakeRgb(150, 26, 30);
    const Rgb gold = MakeRgb(206, 160, 64);
    const Rgb blue = MakeRgb(34, 52, 110);
    return Paint(256, 256, [&](float u, float v, int x, int y) {
        // fu and fv place the texel inside one of 4×4 cells, centred on 0 so they run from -0.5 to
        // 0.5.
        const float fu = u * 4 - std::floor(u * 4) - 0.5f;
        const float fv = v * 4 - std::floor(v * 4) - 0.5f;
        // oct is the larger of the diamond distance and 1.41 times the square distance, which
        // gives octagonal contours. On an axis, (0.3, 0) gives 0.423. On the diagonal, (0.3, 0.3)
        // gives 0.6, inside the gold ring. The corner (0.5, 0.5) gives 1.0, which is blue.
        const float oct = std::max(std::abs(fu) + std::abs(fv), 1.41f * std::max(std::abs(fu), std::abs(fv)));
        Rgb c = red;
        if (oct > 0.58f && oct < 0.66f)
            c = gold;
        if (oct >= 0.66f)
            c = blue;
        if (oct < 0.16f)
            c = gold;
        return Pile(c, x, y, 61);
    });
}

Image CarpetFleur()
{
    // Navy with small gold four-petal flowers on a diagonal grid.
    const Rgb navy = MakeRgb(26, 36, 92);
    const Rgb gold = MakeRgb(210, 170, 80);
    const Rgb light = MakeRgb(46, 62, 130);
    return Paint(256, 256, [&](float u, float v, int x, int y) {
        Rgb c = navy;
        // A second lattice, shifted by half a cell, puts a flower between each four of the first.
        // Its pass runs after the first, so it overrides wherever the two overlap.
        for (int k = 0; k < 2; ++k) {
            const float off = k * 0.5f;
            const float fu = (u * 4 + off) - std::floor(u * 4 + off) - 0.5f;
            const float fv = (v * 4 + off) - std::floor(v * 4 + off) - 0.5f;
            const float r = std::sqrt(fu * fu + fv * fv);
            const float a = std::atan2(fv, fu);
            // The petal radius is 0.20 along the axes and 0.06 on the diagonals, which shapes the
            // four petals. The thin band 0.22 < r < 0.24 outside each flower becomes a light ring.
            const float petal = 0.13f + 0.07f * std::cos(a * 4);
            if (r < petal)
                c = gold;
            else if (r < 0.24f && r > 0.22f)
                c = light;
        }
        return Pile(c, x, y, 71);
    });
}

Image CarpetTweed()
{
    const Rgb dark = MakeRgb(30, 72, 42);
    const Rgb light = MakeRgb(74, 120, 70);
    return Paint(256, 256, [&](float u, float v, int x, int y) {
        const float n = Fbm(u, v, 8, 4, 81);
        // Blocks of 4×4 texels alternate. On the off blocks the noise is scaled by 0.7, so they
        // stay nearer the dark colour.
        const bool warp = ((x / 4) + (y / 4)) % 2 == 0;
        Rgb c = Mix(dark, light, n * (warp ? 1.0f : 0.7f));
        // With 256 texels this draws four two-texel grid lines each way, at 0, 64, 128 and 192.
        if (x % 64 < 2 || y % 64 < 2)
            c = MakeRgb(140, 128, 70); // a thin ochre grid every half metre
        return Pile(c, x, y, 82);
    });
}

Image CarpetPaisley()
{
    const Rgb wine = MakeRgb(96, 30, 36);
    const Rgb rust = MakeRgb(170, 84, 40);
    const Rgb cream = MakeRgb(214, 190, 140);
    return Paint(256, 256, [&](float u, float v, int x, int y) {
        const float warp = Fbm(u, v, 4, 3, 91);
        // The argument grows by 8π across u, so there are four bands along u, bent by the noise.
        const float s = std::sin((u * 2 + v * 2 + warp * 1.2f) * std::numbers::pi_v<float> * 4);
        Rgb c = wine;
        // A band becomes rust where s > 0.55. Its edge from 0.55 up to 0.62 is then overwritten
        // with cream.
        if (s > 0.55f)
            c = rust;
        if (s > 0.55f && s < 0.62f)
            c = cream;
        // Each sine has 16 periods across the texture. Their product exceeds 0.85 only near peaks
        // where both sines share a sign. Those peaks become cream dots, but only in the troughs of
        // the bands (s < -0.3).
        const float dots = std::sin(u * std::numbers::pi_v<float> * 32) * std::sin(v * std::numbers::pi_v<float> * 32);
        if (s < -0.3f && dots > 0.85f)
            c = cream;
        return Pile(c, x, y, 92);
    });
}

Image CarpetCheck()
{
    const Rgb taupe = MakeRgb(150, 136, 116);
    const Rgb brown = MakeRgb(98, 80, 62);
    const Rgb cream = MakeRgb(206, 194, 170);
    return Paint(256, 256, [&](float, float, int x, int y) {
        // The check repeats every 64 texels with 24-texel bands. Where the two bands cross the
        // texel is brown, where only one band lies it is a half mix, and elsewhere it is taupe.
        // The cream line at 44 each way is drawn last and overrides all three.
        const bool bx = x % 64 < 24;
        const bool by = y % 64 < 24;
        Rgb c = taupe;
        if (bx && by)
            c = brown;
        else if (bx || by)
            c = Mix(taupe, brown, 0.5f);
        if (x % 64 == 44 || y % 64 == 44)
            c = cream;
        return Pile(c, x, y, 101);
    });
}

// ---- materials ------------------------------------------------------------------------------

Image Wood(Rgb a, Rgb b, std::uint32_t seed)
{
    return Paint(128, 128, [&](float u, float v, int x, int y) {
        const float grain = FbmXY(u, v, 2, 16, 4, seed);
        // Before the noise bends it, the sine completes six ring periods across u. The ring value
        // is mixed half and half with the raw grain.
        const float rings = 0.5f + 0.5f * std::sin((u * 6 + grain * 4.0f) * std::numbers::pi_v<float> * 2);
        return Grain(Mix(a, b, 0.5f * grain + 0.5f * rings), x, y, seed + 1, 0.04f);
    });
}

Image Brass()
{
    return Paint(64, 64, [](float u, float v, int x, int y) {
        const float n = FbmXY(u, v, 1, 8, 3, 111);
        // The sheen peaks at u = 0.35, where the cosine is 1, and falls to 0 at u = 0.85. Its
        // period is exactly 1, so the highlight matches across the left and right edges.
        const float sheen = 0.5f + 0.5f * std::cos((u - 0.35f) * std::numbers::pi_v<float> * 2);
        return Grain(Mix(MakeRgb(150, 110, 40), MakeRgb(244, 206, 110), 0.6f * sheen + 0.4f * n), x, y, 112, 0.05f);
    });
}

Image BrushedSteel(int w, int h, bool vertical, std::uint32_t seed)
{
    return Paint(w, h, [&](float u, float v, int x, int y) {
        // The vertical flag only swaps the order of the first two integer arguments passed to
        // FbmXY.
        const float n = vertical ? FbmXY(u, v, 32, 1, 3, seed) : FbmXY(u, v, 1, 32, 3, seed);
        return Grain(Mix(MakeRgb(150, 154, 160), MakeRgb(210, 214, 220), n), x, y, seed + 1, 0.08f);
    });
}

Image LiftDoor()
{
    // The dark strip is drawn after the frame, so it covers the frame's top rows.
    Image image = BrushedSteel(128, 256, true, 121);
    image.Frame(0, 0, 128, 256, 3, MakeRgb(110, 114, 120));
    image.FillRect(0, 0, 128, 3, MakeRgb(90, 92, 96));
    return image;
}

Image Marble(Rgb ground, Rgb vein, std::uint32_t seed)
{
    return Paint(128, 128, [&](float u, float v, int x, int y) {
        const float n = Fbm(u, v, 4, 5, seed);
        // s is |sin| and lies in 0..1. pow(s, 0.35) lifts most values toward 1: 0.1 becomes about
        // 0.447 and 0.5 about 0.785. Only texels with s near 0 lie near the first colour, vein.
        const float s = std::abs(std::sin((u * 3 + v * 2 + n * 3.0f) * std::numbers::pi_v<float>));
        Rgb c = Mix(vein, ground, std::pow(s, 0.35f));
        return Grain(c, x, y, seed + 1, 0.03f);
    });
}

Image LobbyTiles()
{
    // Four 62.5 cm tiles per repeat: cream and green marble in a chequer, dark grout.
    Image cream = Marble(MakeRgb(232, 222, 198), MakeRgb(150, 136, 116), 131);
    Image green = Marble(MakeRgb(40, 84, 64), MakeRgb(150, 180, 160), 132);
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool dark = ((x / 128) + (y / 128)) % 2 == 1;
            Rgb c = (dark ? green : cream).At(x % 128, y % 128);
            // Grout is drawn only on the first two rows and columns of each tile. Because every
            // tile, including the one beside the wrap point, starts with grout, the 256 repeat
            // tiles with single two-texel joints.
            if (x % 128 < 2 || y % 128 < 2)
                c = MakeRgb(70, 66, 60);
            image.At(x, y) = c;
        }
    return image;
}

Image CeilingTiles()
{
    return Paint(128, 128, [](float u, float v, int x, int y) {
        Rgb c = MakeRgb(236, 234, 226);
        // Specks are chosen by hash alone, and the fissure colour is then shaded along with the
        // rest of the tile.
        if (HashUnit(std::uint32_t(x), std::uint32_t(y), 141) > 0.93f)
            c = MakeRgb(196, 192, 184); // fissures
        c = Shade(c, 0.95f + 0.08f * Fbm(u, v, 4, 3, 142));
        // The grid is applied after shading, so its colour stays exactly the same everywhere.
        if (x % 64 < 2 || y % 64 < 2)
            c = MakeRgb(170, 170, 168); // the suspended grid
        return c;
    });
}

Image CeilingLight()
{
    return Paint(64, 128, [](float, float, int x, int y) {
        Rgb c = MakeRgb(255, 252, 236);
        if ((x % 8 == 0) || (y % 8 == 0))
            c = MakeRgb(236, 232, 214); // the diffuser's prisms
        // The frame is tested last and is 3 texels on every side: x 0 to 2 and 61 to 63, y 0 to 2
        // and 125 to 127. It overrides the prism lines.
        if (x < 3 || y < 3 || x > 60 || y > 124)
            c = MakeRgb(190, 190, 186); // the frame
        return c;
    });
}

Image NightWindow()
{
    // A night garden behind a white frame with glazing bars: dark blue sky, stars, a moon, trees.
    Image image = Paint(128, 256, [](float u, float v, int x, int y) {
        // The sky has three bands that lighten downwards. Stars appear only above v = 0.6.
        Rgb c = v < 0.35f ? MakeRgb(14, 22, 58) : v < 0.6f ? MakeRgb(22, 34, 80)
                                                           : MakeRgb(30, 46, 96);
        if (HashUnit(std::uint32_t(x), std::uint32_t(y), 151) > 0.992f && v < 0.6f)
            c = MakeRgb(230, 230, 200);
        // The hill line sits near v = 0.72, raised or lowered by two noise terms. Texels below it
        // are filled with foliage, which also covers any star.
        const float hill = 0.72f + 0.08f * Fbm(u, 0.0f, 3, 3, 152) + 0.12f * Fbm(u, 0.5f, 8, 3, 153);
        if (v > hill)
            c = Mix(MakeRgb(10, 26, 18), MakeRgb(20, 44, 28), Fbm(u, v, 16, 2, 154));
        return c;
    });
    // The second disc is drawn slightly up and to the left over the first, leaving a crescent
    // along the moon's right side.
    image.Disc(88, 60, 12, MakeRgb(240, 236, 200));
    image.Disc(84, 57, 11, MakeRgb(16, 24, 62));
    const Rgb frame = MakeRgb(240, 238, 230);
    // The frame, the two glazing bars and the bevel are drawn after the scene, so they cover it.
    // The bevel goes last so it shades the frame as well.
    image.Frame(0, 0, 128, 256, 8, frame);
    image.FillRect(60, 0, 68, 256, frame);
    image.FillRect(0, 124, 128, 132, frame);
    image.Bevel(0, 0, 128, 256, 3, 1.0f, 0.7f);
    return image;
}

Image Glass()
{
    return Paint(128, 128, [](float u, float v, int x, int y) {
        const float streak = std::abs(std::sin((u + v * 0.6f) * std::numbers::pi_v<float> * 3));
        // A streak only reaches the light colour where |sin| > 0.93. Everywhere else the mix
        // weight is at most 0.2 × 0.93 = 0.186, so the glass stays close to the darker tint.
        Rgb c = Mix(MakeRgb(60, 100, 110), MakeRgb(150, 190, 196), streak > 0.93f ? 1.0f : 0.2f * streak);
        if (x < 3 || y < 3 || x > 124 || y > 124)
            c = MakeRgb(90, 90, 96);
        return c;
    });
}

Image FireBrick()
{
    return Paint(128, 128, [](float u, float v, int x, int y) {
        const int row = y / 16;
        // Bricks are 32 by 16 texels, and odd rows are shifted by 16. For y = 20 (row 1) and x =
        // 10, col is (10 + 16) / 32 = 0. The same shifted x decides where the mortar goes.
        const int col = (x + (row % 2) * 16) / 32;
        // The hash of col and row is the same for every texel of a brick, so each brick gets one
        // flat colour.
        Rgb c = Mix(MakeRgb(70, 30, 22), MakeRgb(120, 52, 34), HashUnit(std::uint32_t(col), std::uint32_t(row), 161));
        c = Shade(c, 0.6f + 0.4f * v); // soot above the fire
        // The mortar covers the top two rows of each course and the first two shifted columns of
        // each brick. It overrides the sooted brick colour.
        if (y % 16 < 2 || (x + (row % 2) * 16) % 32 < 2)
            c = MakeRgb(40, 34, 30);
        return Grain(Shade(c, 0.9f + 0.2f * Fbm(u, v, 8, 2, 162)), x, y, 163, 0.05f);
    });
}

Image Concrete()
{
    return Paint(64, 64, [](float u, float v, int x, int y) {
        return Grain(Shade(MakeRgb(120, 118, 112), 0.85f + 0.3f * Fbm(u, v, 4, 4, 171)), x, y, 172, 0.1f);
    });
}

}

void PaintSurfaces(std::vector<TextureArt>& out)
{
    // Each texture is appended with "Artwork" as its first field, and the image is moved in. The
    // output order follows the order of the add calls below.
    auto add = [&out](const char* name, Image image) { out.push_back({ "Artwork", name, std::move(image) }); };
    // Indices 0 to 4 of both name tables are used, so kWallTextures and kCarpetTextures must each
    // hold at least five names.
    add(kWallTextures[0], WallPlaster());
    add(kWallTextures[1], WallStripes());
    add(kWallTextures[2], WallDamask());
    add(kWallTextures[3], WallTrellis());
    add(kWallTextures[4], WallPanels());
    add(kCarpetTextures[0], CarpetTessary());
    add(kCarpetTextures[1], CarpetFleur());
    add(kCarpetTextures[2], CarpetTweed());
    add(kCarpetTextures[3], CarpetPaisley());
    add(kCarpetTextures[4], CarpetCheck());
    add(tex::kWood, Wood(MakeRgb(74, 40, 20), MakeRgb(124, 72, 38), 181));
    add(tex::kOak, Wood(MakeRgb(160, 110, 60), MakeRgb(210, 160, 96), 182));
    add(tex::kBrass, Brass());
    add(tex::kSteel, BrushedSteel(128, 128, false, 183));
    add(tex::kLiftDoor, LiftDoor());
    add(tex::kTiles, LobbyTiles());
    add(tex::kMarble, Marble(MakeRgb(236, 228, 212), MakeRgb(140, 130, 120), 184));
    add(tex::kCeiling, CeilingTiles());
    add(tex::kCeilingLight, CeilingLight());
    add(tex::kWindow, NightWindow());
    add(tex::kGlass, Glass());
    add(tex::kBrick, FireBrick());
    add(tex::kConcrete, Concrete());
}

std::vector<TextureArt> PaintBuildingTextures()
{
    // The surfaces, fittings and pictures are all appended to one vector in that order.
    std::vector<TextureArt> out;
    PaintSurfaces(out);
    PaintFittings(out);
    PaintPictures(out);
    return out;
}

}
