// The clip camera that drops in from the top of the screen, its buttons and counter, and the film
// strip along the bottom with its tabs and scroll buttons.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

#include <array>
#include <cmath>

namespace artgen::flat {

namespace {

using namespace colour;

constexpr Rgb kCameraBody = 0x34363C;
constexpr Rgb kCameraTrim = 0xC0C4CC;

Canvas Body()
{
    int const w = 270, h = 160;
    Canvas c(w, h, kKeyRed);
    c.RoundRect(0, 8, w, h - 8, 12, kOutline);
    c.RoundRect(2, 10, w - 4, h - 12, 10, kCameraBody);
    c.Rect(2, 40, w - 4, 70, 0x2A2C30); // leatherette band
    for (int y = 42; y < 108; y += 3)
        for (int x = 4 + (y % 2) * 2; x < w - 4; x += 4)
            c.Set(x, y, 0x222428);
    c.RoundRect(70, 0, 70, 16, 4, kOutline); // the viewfinder hump
    c.RoundRect(72, 2, 66, 14, 3, kCameraTrim);
    c.Rect(84, 5, 42, 7, 0x182028);
    // The lens barrel around the shutter at (69, 57), 64 across.
    c.Disc(101, 89, 42, kOutline);
    c.Disc(101, 89, 40, kCameraTrim);
    c.Disc(101, 89, 35, 0x585C64);
    c.Disc(101, 89, 33, kOutline);
    // The lens is see-through: the view behind the camera shows in it, and so the camera is aimed.
    c.Disc(101, 89, 24, kKeyRed);
    // Name plate, lamp window, counter window and the snap button's well.
    c.Text(180, 16, "QUIB CLIP", Sans(13, true), kCameraTrim);
    c.Rect(195, 79, 60, 24, 0x1A1C20);
    c.Rect(195, 106, 60, 24, 0x1A1C20);
    c.Rect(229, 130, 26, 20, kOutline);
    c.Rect(230, 131, 24, 18, 0x102418);
    c.Text(228, 134, "No.", Sans(11), kCameraTrim, Align::Right);
    c.Rect(12, 128, 44, 22, 0x1A1C20);
    return c;
}

// Frame 1, at rest: a glass ring round the clear middle through which the view shows, with
// cross-hairs at the lens' centre, where the picture is taken. Frame 0, while the picture is
// taken: the iris blades closing over it.
Canvas Shutters()
{
    int const s = 64;
    Canvas sheet(s, s * 2, kKeyRed);
    for (int f = 0; f < 2; ++f) {
        int const top = f * s;
        sheet.Ring(32, top + 32, 31, 6, 0x1A2A3A);
        sheet.Ring(32, top + 32, 25, 1, 0x5A8AB0);
        if (f == 0) {
            sheet.Disc(32, top + 32, 25, 0x2A2C30);
            for (int b = 0; b < 6; ++b) {
                double const a = b * 3.14159265 / 3;
                sheet.Line(32, top + 32, 32 + int(24 * std::cos(a)), top + 32 + int(24 * std::sin(a)), 0x4A4C54);
            }
        } else {
            sheet.Rect(31, top + 22, 2, 7, kWhite);
            sheet.Rect(31, top + 35, 2, 7, kWhite);
            sheet.Rect(22, top + 31, 7, 2, kWhite);
            sheet.Rect(35, top + 31, 7, 2, kWhite);
        }
    }
    return sheet;
}

Canvas Numbers()
{
    Canvas sheet(24, 18 * 10, kKeyRed);
    for (int f = 0; f < 10; ++f) {
        sheet.Rect(0, f * 18, 24, 18, 0x102418);
        std::string const n = std::to_string(f + 1);
        PixelText(sheet, 12 - PixelTextWidth(n, 2) / 2, f * 18 + 4, n, kLcdGreen, 2);
    }
    return sheet;
}

// A push button with a word on it: frames in off/on pairs.
void Key(Canvas& sheet, int top, int w, int h, std::string_view word, bool lit, Rgb face)
{
    sheet.RoundRect(0, top, w, h, 4, kOutline);
    sheet.RoundRect(1, top + 1, w - 2, h - 2, 3, lit ? Shade(face, 150) : face);
    sheet.Rect(4, top + 2, w - 8, 1, Shade(face, lit ? 180 : 130));
    int const tw = PixelTextWidth(word);
    PixelText(sheet, (w - tw) / 2 + (lit ? 1 : 0), top + (h - 5) / 2 + (lit ? 1 : 0), word, lit ? kOutline : kWhite);
}

Canvas StatusButtons()
{
    int const w = 56, h = 20;
    static constexpr std::array<char const*, 9> words = { "COPY", "COPY", "PASTE", "PASTE", "CUT", "CUT", "CUT", "SNAP", "SNAP" };
    static constexpr std::array<bool, 9> lit = { false, true, false, true, true, false, true, false, true };
    Canvas sheet(w, h * 9, kKeyBlack);
    for (int f = 0; f < 9; ++f) {
        Rgb const face = f >= 7 ? 0x2A6AB0 : f >= 4 ? 0xB03A30
            : f >= 2                                ? 0x8A6A20
                                                    : 0x2A8A4A;
        Key(sheet, f * h, w, h, words[std::size_t(f)], lit[std::size_t(f)], face);
    }
    return sheet;
}

Canvas Pairs(int w, int h, std::string_view word, Rgb face, Rgb key)
{
    Canvas sheet(w, h * 2, key);
    Key(sheet, 0, w, h, word, false, face);
    Key(sheet, h, w, h, word, true, face);
    return sheet;
}

Canvas ShutterButton()
{
    Canvas sheet(30, 32, kKeyRed);
    for (int f = 0; f < 2; ++f) {
        int const top = f * 16;
        sheet.Ellipse(0, top + 2, 30, 14, kOutline);
        sheet.Ellipse(1, top + (f ? 4 : 2), 28, 11, f ? 0xE0E4EC : kCameraTrim);
        sheet.Ellipse(8, top + (f ? 6 : 4), 14, 5, f ? 0xF04040 : 0xB02020);
    }
    return sheet;
}

// Centre, up, right, down, left in off/on pairs, 17 pixels apart in the maps' cross. The centre
// button sits at (21, 21) of the cross, so its picture is small and in its frame's corner.
Canvas ScrollControls()
{
    int const s = 17;
    Canvas sheet(s, s * 10, kKeyRed);
    for (int f = 0; f < 10; ++f) {
        int const top = f * s;
        bool const lit = f % 2 == 1;
        Rgb const ink = lit ? kOutline : kWhite;
        if (f / 2 == 0) {
            sheet.Disc(4, top + 4, 4, kOutline);
            sheet.Disc(4, top + 4, 3, lit ? kBrass : kMetal);
            sheet.Disc(4, top + 4, 1, ink);
            continue;
        }
        sheet.Disc(8, top + 8, 8, kOutline);
        sheet.Disc(8, top + 8, 7, lit ? kBrass : kMetal);
        switch (f / 2) {
        case 1: // up
            sheet.Polygon({ { 3, top + 11 }, { 14, top + 11 }, { 8, top + 4 } }, ink);
            break;
        case 2: // right
            sheet.Polygon({ { 5, top + 3 }, { 5, top + 14 }, { 12, top + 8 } }, ink);
            break;
        case 3: // down
            sheet.Polygon({ { 3, top + 6 }, { 14, top + 6 }, { 8, top + 13 } }, ink);
            break;
        default: // left
            sheet.Polygon({ { 12, top + 3 }, { 12, top + 14 }, { 5, top + 8 } }, ink);
        }
    }
    return sheet;
}

// One exposure of film: sprocket holes (red, see-through on the strip), the picture window
// and the dark band the clip's name is written on.
Canvas Film()
{
    int const w = 90, h = 112;
    Canvas c(w, h, 0x2A2018);
    c.Rect(0, 0, w, 1, 0x1A140E);
    c.Rect(0, h - 1, w, 1, 0x1A140E);
    for (int x = 4; x < w; x += 15) {
        c.Rect(x, 2, 8, 5, kKeyRed);
        c.Rect(x, h - 7, 8, 5, kKeyRed);
    }
    c.Rect(5, 9, 72, 64, 0x1A140E);
    c.Rect(6, 10, 70, 62, 0x5A5048);
    c.Rect(86, 9, 1, 94, 0x1A140E);
    return c;
}

} // namespace

void MakeCameraArt(ArtOutput& out)
{
    std::string const A = "Artwork";
    out.Sheet("camera", A, "Camera.bmp", 1, kKeyRed, Body());
    out.Sheet("camera", A, "CameraShutters.bmp", 2, kKeyRed, Shutters());
    out.Sheet("camera", A, "CameraClipNumbers.bmp", 10, kKeyRed, Numbers());
    out.Sheet("camera", A, "ClipStatusButtons.bmp", 9, kKeyBlack, StatusButtons());
    out.Sheet("camera", A, "CameraOffButtons.bmp", 2, kKeyBlack, Pairs(40, 20, "OFF", 0x5A5C64, kKeyBlack));
    out.Sheet("camera", A, "CameraButtons.bmp", 2, kKeyRed, ShutterButton());
    out.Sheet("camera", A, "ScrollControls.bmp", 10, kKeyRed, ScrollControls());
    out.Sheet("camera", A, "ClipRemoveButtons.bmp", 2, kKeyBlack, Pairs(60, 20, "REMOVE", 0x6A3A30, kKeyBlack));
    out.Sheet("camera", A, "CameraFilm.bmp", 1, kKeyRed, Film());
}

} // namespace artgen::flat
