// Posters and wall pictures, the video wall's sponsor pictures and the no-preview pictures.
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/TextureNames.h"
#include "tools/artgen/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace artgen {

namespace {

// Palettes for the pictures: sky, far, near, accent, light.
struct Palette {
    // Roles as the painters below use them: sky and light for skies and highlights, far and nearby
    // for ground and water, and accent for a contrasting detail.
    Rgb sky, far, nearby, accent, light;
};

constexpr std::array<Palette, 6> kPalettes { {
    { MakeRgb(120, 170, 220), MakeRgb(90, 130, 150), MakeRgb(60, 110, 60), MakeRgb(230, 120, 40), MakeRgb(255, 240, 190) },
    { MakeRgb(240, 160, 90), MakeRgb(150, 80, 110), MakeRgb(70, 40, 70), MakeRgb(250, 220, 90), MakeRgb(255, 236, 200) },
    { MakeRgb(60, 80, 150), MakeRgb(40, 60, 110), MakeRgb(20, 40, 60), MakeRgb(240, 240, 250), MakeRgb(200, 220, 255) },
    { MakeRgb(200, 220, 230), MakeRgb(160, 170, 160), MakeRgb(110, 130, 80), MakeRgb(200, 40, 40), MakeRgb(255, 255, 240) },
    { MakeRgb(250, 210, 150), MakeRgb(200, 150, 90), MakeRgb(140, 90, 50), MakeRgb(40, 90, 140), MakeRgb(255, 250, 220) },
    { MakeRgb(170, 210, 190), MakeRgb(100, 150, 140), MakeRgb(40, 90, 80), MakeRgb(240, 200, 60), MakeRgb(250, 250, 230) },
} };

// A sky in a few flat steps (no gradient that would band).
Rgb Sky(const Palette& p, float v)
{
    // v in [0, 1) gives steps 0 to 5, each an eighth further towards light, so the lowest band is
    // at most 5/8 light. For example, v = 0.5 gives step 3 and a mix of 0.375.
    const int step = int(v * 6);
    return Mix(p.sky, p.light, float(step) / 8.0f);
}

void Landscape(Image& image, const Palette& p, std::uint32_t seed)
{
    const int w = image.width;
    const int h = image.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = Sky(p, float(y) / float(h));
    image.Disc(float(w) * (0.2f + 0.6f * HashUnit(1, 2, seed)), float(h) * 0.25f, float(h) * 0.1f, p.light);
    for (int layer = 0; layer < 3; ++layer) {
        // Three ridges are drawn back to front: the first is far hazed 40% towards the sky, then
        // far, then nearby. Each later ridge overwrites the lower part of the one before.
        const Rgb c = layer == 0 ? Mix(p.far, p.sky, 0.4f) : layer == 1 ? p.far
                                                                        : p.nearby;
        const float base = 0.45f + 0.15f * float(layer);
        for (int x = 0; x < w; ++x) {
            const float n = Fbm(float(x) / float(w), float(layer) * 0.3f, 3, 4, seed + std::uint32_t(layer));
            // Ridge tops sit near 0.45, 0.6 and 0.75 of the height, shifted by 0.25 × (n − 0.5) of
            // the height. The max clamps any top above the image to row 0.
            const int top = int(float(h) * (base + 0.25f * (n - 0.5f)));
            for (int y = std::max(top, 0); y < h; ++y)
                image.At(x, y) = Shade(c, 0.95f + 0.1f * HashUnit(std::uint32_t(x), std::uint32_t(y), seed));
        }
    }
}

void Seascape(Image& image, const Palette& p, std::uint32_t seed)
{
    const int w = image.width;
    const int h = image.height;
    const int horizon = h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y < horizon) {
                image.At(x, y) = Sky(p, float(y) / float(h));
            } else {
                // Below the horizon, a sine of x, y and noise marks crests where it exceeds 0.85.
                // Elsewhere the water shades from far to nearby with depth below the horizon.
                const float wave = std::sin(float(x) * 0.2f + float(y) * 0.9f + Fbm(float(x) / float(w), float(y) / float(h), 4, 2, seed) * 6);
                image.At(x, y) = wave > 0.85f ? p.light : Mix(p.far, p.nearby, float(y - horizon) / float(h - horizon));
            }
        }
    // A boat. The sail is a stack of rows climbing a quarter of the height from by, each row 0.6
    // pixel wider than the one beneath, and the hull is an accent bar just below. With h = 128, by
    // is about 74 and the sail is 32 rows tall.
    const float bx = float(w) * (0.3f + 0.4f * HashUnit(3, 4, seed));
    const float by = float(horizon) + float(h) * 0.08f;
    for (int i = 0; i < int(float(h) * 0.25f); ++i)
        image.FillRect(int(bx), int(by) - i, int(bx + float(i) * 0.6f), int(by) - i + 1, p.light);
    image.FillRect(int(bx - float(h) * 0.08f), int(by), int(bx + float(h) * 0.2f), int(by + float(h) * 0.04f), p.accent);
}

void Abstract(Image& image, const Palette& p, std::uint32_t seed)
{
    // Rectangles split from the whole, black lines between, a few filled in colour.
    image.FillRect(0, 0, image.width, image.height, MakeRgb(244, 240, 228));
    struct Box {
        int x0, y0, x1, y1;
    };
    // One box plus seven splits leaves eight boxes. Each split takes the largest box by area (the
    // first one on a tie) and cuts across its longer side at 0.3 plus 0.4 times a hash.
    std::vector<Box> boxes { { 0, 0, image.width, image.height } };
    for (int i = 0; i < 7; ++i) {
        // Split the largest box.
        const auto largest = std::max_element(boxes.begin(), boxes.end(), [](const Box& p, const Box& q) {
            return (p.x1 - p.x0) * (p.y1 - p.y0) < (q.x1 - q.x0) * (q.y1 - q.y0);
        });
        Box b = *largest;
        boxes.erase(largest);
        const float t = 0.3f + 0.4f * HashUnit(std::uint32_t(i), 7, seed);
        if ((b.x1 - b.x0) > (b.y1 - b.y0)) {
            const int m = b.x0 + int(float(b.x1 - b.x0) * t);
            boxes.push_back({ b.x0, b.y0, m, b.y1 });
            boxes.push_back({ m, b.y0, b.x1, b.y1 });
        } else {
            const int m = b.y0 + int(float(b.y1 - b.y0) * t);
            boxes.push_back({ b.x0, b.y0, b.x1, m });
            boxes.push_back({ b.x0, m, b.x1, b.y1 });
        }
    }
    const Rgb colours[] = { p.accent, MakeRgb(30, 60, 160), MakeRgb(240, 200, 40), MakeRgb(200, 30, 30) };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const float pick = HashUnit(std::uint32_t(i), 9, seed);
        // A pick below 0.5 fills the box from the four colours, and a pick below 0.75 fills it
        // with a pale sky tint; otherwise the cream ground stays. Every box then gets a 3-pixel
        // dark frame, and because neighbours share edges, those frames become the lines between
        // them.
        if (pick < 0.5f)
            image.FillRect(b.x0, b.y0, b.x1, b.y1, colours[Hash(std::uint32_t(i), 10, seed) % 4]);
        else if (pick < 0.75f)
            image.FillRect(b.x0, b.y0, b.x1, b.y1, Mix(p.sky, MakeRgb(244, 240, 228), 0.5f));
        image.Frame(b.x0, b.y0, b.x1, b.y1, 3, MakeRgb(20, 20, 24));
    }
}

void Circles(Image& image, const Palette& p, std::uint32_t seed)
{
    image.FillRect(0, 0, image.width, image.height, p.nearby);
    for (int i = 0; i < 9; ++i) {
        const float x = float(image.width) * HashUnit(std::uint32_t(i), 1, seed);
        const float y = float(image.height) * HashUnit(std::uint32_t(i), 2, seed);
        // Nine discs anywhere in the image, each with a radius of 0.08 plus 0.2 times a hash of
        // the shorter side. The darker outer 20% of the radius forms each disc's rim.
        const float r = float(std::min(image.width, image.height)) * (0.08f + 0.2f * HashUnit(std::uint32_t(i), 3, seed));
        const Rgb c = i % 3 == 0 ? p.accent : i % 3 == 1 ? p.light
                                                         : p.sky;
        image.Disc(x, y, r, Shade(c, 0.7f));
        image.Disc(x, y, r * 0.8f, c);
    }
}

void StillLife(Image& image, const Palette& p, std::uint32_t seed)
{
    const int w = image.width;
    const int h = image.height;
    image.FillRect(0, 0, w, h * 2 / 3, Shade(p.far, 0.7f));
    image.FillRect(0, h * 2 / 3, w, h, Shade(p.accent, 0.6f));
    const float cx = float(w) * 0.5f;
    for (int y = 0; y < h / 2; ++y) {
        const float t = float(y) / float(h / 2);
        // A vase built row by row over h/2 rows from h/6 downwards. Its half-width w × (0.08 + 0.1
        // sin(3.1 t)) is about 0.08w at top and bottom and 0.18w at mid-height, and it shades
        // lighter towards the top.
        const float r = float(w) * (0.08f + 0.1f * std::sin(t * 3.1f));
        image.FillRect(int(cx - r), h / 6 + y, int(cx + r), h / 6 + y + 1, Shade(p.sky, 0.8f + 0.3f * (1 - t)));
    }
    for (int i = 0; i < 3; ++i)
        image.Disc(cx + float(i - 1) * float(w) * 0.1f, float(h) * 0.14f, float(w) * 0.06f, i == 1 ? p.light : p.accent);
    (void)seed;
}

void Skyline(Image& image, const Palette& p, std::uint32_t seed)
{
    const int w = image.width;
    const int h = image.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = Sky(p, float(y) / float(h));
    int x = 0;
    for (int i = 0; x < w; ++i) {
        // Buildings are laid left to right with a 1-pixel gap until x passes w. Each is 10 plus a
        // hash modulo max(w/8, 12) wide (10 to 41 for w = 256), with its top between h/3 and h/3 +
        // h/2 − 1.
        const int bw = 10 + int(Hash(std::uint32_t(i), 1, seed) % std::uint32_t(std::max(w / 8, 12)));
        const int top = h / 3 + int(Hash(std::uint32_t(i), 2, seed) % std::uint32_t(h / 2));
        image.FillRect(x, top, x + bw, h, Shade(p.nearby, 0.5f));
        // Window slots sit on a 6 by 7 pixel grid inside each block and are lit where the hash of
        // their position is divisible by 3.
        for (int wy = top + 4; wy < h - 4; wy += 7)
            for (int wx = x + 3; wx < x + bw - 3; wx += 6)
                if (Hash(std::uint32_t(wx), std::uint32_t(wy), seed) % 3 == 0)
                    image.FillRect(wx, wy, wx + 3, wy + 4, p.light);
        x += bw + 1;
    }
}

Image Picture(int w, int h, int number, bool portrait)
{
    Image image(w, h);
    // Portraits add 1000 to the seed, so a landscape and a portrait with the same number get
    // different noise.
    const std::uint32_t seed = std::uint32_t(number * 31 + (portrait ? 1000 : 0));
    // Every picture of a shape differs in its kind or its palette.
    const Palette& p = kPalettes[std::size_t(number / 6 * 2 + number * 5 + (portrait ? 1 : 0)) % kPalettes.size()];
    // The kind is the number, plus 3 for portraits, modulo 6. The palette is number/6 × 2 + 5 ×
    // number, plus 1 for portraits, modulo 6. Landscapes 1 and 7 are both seascapes but on
    // palettes 5 and 1, and portrait 1 is a still life on palette 0.
    switch ((number + (portrait ? 3 : 0)) % 6) {
    case 0:
        Landscape(image, p, seed);
        break;
    case 1:
        Seascape(image, p, seed);
        break;
    case 2:
        Abstract(image, p, seed);
        break;
    case 3:
        Circles(image, p, seed);
        break;
    case 4:
        StillLife(image, p, seed);
        break;
    default:
        Skyline(image, p, seed);
        break;
    }
    image.Frame(0, 0, w, h, 4, MakeRgb(240, 236, 224)); // the mount
    return image;
}

Image Sponsor(int index, std::string_view name)
{
    static constexpr std::array<Rgb, 9> kGrounds { MakeRgb(24, 40, 110), MakeRgb(150, 20, 40), MakeRgb(20, 110, 70),
        MakeRgb(90, 30, 120), MakeRgb(200, 110, 20), MakeRgb(20, 100, 130), MakeRgb(60, 60, 70), MakeRgb(130, 90, 20),
        MakeRgb(30, 80, 40) };
    // index must be 0 to 8 because it indexes the nine grounds directly, and index % 3 below picks
    // the logo.
    const Rgb ground = kGrounds[std::size_t(index)];
    Image image(256, 256, ground);
    for (int y = 0; y < 256; y += 8)
        image.FillRect(0, y, 256, y + 4, Shade(ground, 1.15f));
    const Rgb light = MakeRgb(250, 240, 200);
    // A logo: a ring, a diamond or a square, by the index.
    switch (index % 3) {
    case 0:
        image.Disc(128, 92, 50, light);
        image.Disc(128, 92, 36, ground);
        break;
    case 1:
        // Two triangles of 50 rows meet near row 92, forming a diamond about 100 pixels across
        // over rows 42 to 142.
        for (int i = 0; i < 50; ++i) {
            image.FillRect(128 - i, 42 + i, 128 + i, 43 + i, light);
            image.FillRect(128 - i, 142 - i, 128 + i, 143 - i, light);
        }
        break;
    default:
        image.FillRect(82, 46, 174, 138, light);
        image.FillRect(98, 62, 158, 122, ground);
        break;
    }
    TextStyle style;
    style.height = 44;
    style.bold = true;
    style.colour = light;
    // The brand is the name up to its first space, so "Quib video wall.bmp" shows "Quib". When
    // there is no space, find returns npos and substr keeps the whole name.
    const std::string brand(name.substr(0, name.find(' ')));
    DrawTextCentred(image, 128, 176, brand, style, 230);
    TextStyle small;
    small.height = 18;
    small.colour = MakeRgb(255, 255, 255);
    DrawTextCentred(image, 128, 222, "Proud to sponsor the lobby", small, 236);
    return image;
}

Image NoPreview(const char* line1, const char* line2)
{
    Image image(128, 128, MakeRgb(214, 212, 204));
    image.Bevel(0, 0, 128, 128, 3, 1.2f, 0.7f);
    // A small picture with a red stroke through it.
    image.FillRect(36, 14, 92, 56, MakeRgb(140, 180, 220));
    image.FillRect(36, 42, 92, 56, MakeRgb(70, 130, 70));
    image.Frame(36, 14, 92, 56, 2, MakeRgb(60, 60, 60));
    // The red stroke runs from (32, 60) to (96, 10), past the framed picture's lower-left and
    // upper-right corners.
    image.Line(32, 60, 96, 10, 5, MakeRgb(200, 30, 30));
    TextStyle style;
    style.height = 17;
    style.bold = true;
    style.colour = MakeRgb(40, 40, 48);
    DrawTextCentred(image, 64, 80, line1, style, 120);
    style.bold = false;
    style.height = 14;
    DrawTextCentred(image, 64, 102, line2, style, 120);
    return image;
}

}

void PaintPictures(std::vector<TextureArt>& out)
{
    // Posters are numbered from 1, matching the swatch lists' numbering. Landscapes are 256 by 128
    // and portraits 128 by 256.
    for (int i = 1; i <= kLandscapePosters; ++i)
        out.push_back({ "Artwork", "pic_l" + std::to_string(i) + ".bmp", Picture(256, 128, i, false) });
    for (int i = 1; i <= kPortraitPosters; ++i)
        out.push_back({ "Artwork", "pic_p" + std::to_string(i) + ".bmp", Picture(128, 256, i, true) });
    // Each sponsor gets its position in kVideoWallPictures, which picks its ground and logo, and
    // its file name, whose first word becomes the brand.
    for (std::size_t i = 0; i < kVideoWallPictures.size(); ++i)
        out.push_back({ "Artwork", kVideoWallPictures[i], Sponsor(int(i), kVideoWallPictures[i]) });
    out.push_back({ "Artwork", tex::kNoPreview, NoPreview("No preview", "for this file") });
    out.push_back({ "Artwork", tex::kNoPreviewQuib, NoPreview("No preview", "QUIB cannot show it") });
    // Of the three no-preview pictures, only the preview-pack one goes to the Artwork1 store.
    out.push_back({ "Artwork1", tex::kPreviewPack, NoPreview("Preview pack", "is not installed") });
}

}
