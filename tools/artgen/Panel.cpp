// The control panel: a dark metal carousel in the bottom-left corner with its covers, the lid
// over the LCD, the slide-up swatch screen, buttons and their tiny labels, the face picker, the
// swatches, the frame-rate gauge and the clock's plate.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

#include <array>

namespace artgen::flat {

namespace {

using namespace colour;

constexpr int kBodyW = 236, kBodyH = 88;
constexpr int kPanelButtonW = 32, kPanelButtonH = 12;
constexpr int kLabelW = 32, kLabelH = 7;
constexpr int kTitleW = 58, kTitleH = 9;
constexpr int kSwatch = 48;

// Face titles and the widths the panel places them by.
constexpr std::array<char const*, 10> kFaceTitles = { "CATEGORY", "FILTER", "ERASE", "DISPLAY SETUP",
    "DECORATE", "OPTIONS", "NEW", "RENAME", "CLIPS", "WINDOWS" };
constexpr std::array<int, 10> kFaceTitleWidths = { 33, 29, 19, 57, 50, 36, 13, 24, 30, 31 };

// Labels under the buttons, by label frame.
constexpr std::array<char const*, 46> kButtonLabels = { "DARKER", "BRIGHTER", "CALC", "CARPETS", "GO",
    "HALLWAY", "DATE", "DELETE", "DESKTOP", "EXIT", "FIRST BY", "FLIP DN", "FLIP UP", "FPS", "HELP", "FILTER",
    "", "PICTURE", "NAME", "CORRIDOR", "FLOOR", "ROOM", "MAP", "PAGE DN", "PAGE UP", "POSTERS", "PROPS",
    "CORRIDOR", "FLOOR", "ROOM", "RESET", "SCREEN", "COPY", "CUT", "PASTE", "SPIN", "THEN BY", "START",
    "LESSONS", "TYPE", "UNDO", "", "LEVEL", "WALLS", "WINTIPS", "NEW DOC" };

void ButtonWell(Canvas& c, int x, int y)
{
    c.Rect(x - 1, y - 1, kPanelButtonW + 2, kPanelButtonH + kLabelH + 1, kMetalDark);
}

Canvas Body(bool flipPage)
{
    Canvas c(kBodyW, kBodyH, kKeyRed);
    c.RoundRect(0, 0, kBodyW, kBodyH, 6, kOutline);
    c.RoundRect(1, 1, kBodyW - 2, kBodyH - 2, 5, kMetal);
    MetalPlate(c, 4, 4, kBodyW - 8, kBodyH - 8);
    if (flipPage)
        c.Rect(8, 3, 150, 2, kBrass);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            ButtonWell(c, 17 + 36 * col, 7 + 19 * row);
    // The right-hand plate: title recess, the porter badge and a speaker grille.
    c.Rect(kBodyW - kTitleW - 2, 1, kTitleW + 1, kTitleH + 1, kMetalDark);
    c.Rect(172, 14, 58, 66, kMetalDark);
    c.Bevel(172, 14, 58, 66, kMetalDark, kMetalEdge);
    PorterBadge(c, 201, 36, 11);
    PixelText(c, 201 - PixelTextWidth("QUIB") / 2, 53, "QUIB", kBrass);
    for (int i = 0; i < 4; ++i)
        c.Rect(180, 63 + 4 * i, 42, 2, kOutline);
    return c;
}

// Shutters that close over the buttons: frame 0 open, frame 7 shut.
Canvas Cover(bool inner)
{
    Canvas sheet(kBodyW, kBodyH * 8, kKeyRed);
    for (int f = 0; f < 8; ++f) {
        int const top = f * kBodyH;
        if (f == 0)
            continue;
        if (!inner) {
            // Two leaves meeting in the middle.
            int const leaf = (kBodyW / 2) * f / 7;
            for (int side = 0; side < 2; ++side) {
                int const x = side == 0 ? 0 : kBodyW - leaf;
                sheet.Rect(x, top + 2, leaf, kBodyH - 4, kMetalDark);
                for (int yy = top + 6; yy < top + kBodyH - 6; yy += 8)
                    sheet.Rect(x + 2, yy, leaf - 4, 3, kMetal);
                sheet.Frame(x, top + 2, leaf, kBodyH - 4, kOutline);
            }
        } else {
            // Slats that turn shut.
            int const slat = kBodyH / 8;
            int const open = slat * f / 7;
            for (int s = 0; s < 8; ++s) {
                int const y = top + s * slat + (slat - open) / 2;
                sheet.Rect(4, y, kBodyW - 8, std::max(1, open), s % 2 ? kMetal : Shade(kMetal, 115));
                sheet.Rect(4, y, kBodyW - 8, 1, kMetalEdge);
            }
        }
    }
    return sheet;
}

// The drum rim around the body; its ribs move a step each frame. Drawn 5 pixels left of the body,
// it reaches only 4 past its right edge: the picker's titles begin 4 pixels into its housing there.
Canvas Carousel()
{
    int const w = kBodyW + 9, h = kBodyH + 11 + 6;
    Canvas sheet(w, h * 8, kKeyRed);
    for (int f = 0; f < 8; ++f) {
        int const top = f * h;
        sheet.RoundRect(0, top, w, 14, 6, kOutline);
        sheet.RoundRect(1, top + 1, w - 2, 12, 5, kMetalDark);
        sheet.Rect(0, top + h - 8, w, 8, kOutline);
        sheet.Rect(1, top + h - 7, w - 2, 6, kMetalDark);
        for (int x = (f * 4) % 16; x < w; x += 16) {
            sheet.Rect(x, top + 3, 6, 8, kMetal);
            sheet.Rect(x, top + 3, 6, 1, kMetalEdge);
            sheet.Rect(x, top + h - 6, 6, 4, kMetal);
        }
        // Side rails.
        sheet.Rect(0, top + 10, 5, h - 16, kMetalDark);
        sheet.Rect(w - 5, top + 10, 5, h - 16, kMetalDark);
        sheet.Rect(1, top + 10, 1, h - 16, kMetalEdge);
    }
    return sheet;
}

// The lid of a face's flip page, hinged at the body's top edge. Frame 0 is the lid folded away
// (nothing drawn: the front page shows); flipping, it lifts off the shut inner cover, turns
// edge-on and rises until, in the last frame, it stands above the body and shows its inside, the
// dark glass on which the panel writes its instructions.
Canvas FlipUp()
{
    int const w = kBodyW + 72, h = 99 + kBodyH;
    int const lidH = 94;
    int const x = 36;
    int const lw = 168;
    Canvas sheet(w, h * 8, kKeyRed);
    for (int f = 1; f < 8; ++f) {
        int const hinge = f * h + 99;
        // The lid seen turning about the hinge: below it for the first three frames, above it after.
        if (f < 4) {
            int const shown = std::max(kBodyH * (7 - 2 * f) / 7, 4);
            sheet.Rect(x, hinge, lw, shown, kOutline);
            sheet.Rect(x + 1, hinge, lw - 2, shown - 1, kMetalDark);
            for (int yy = hinge + 4; yy < hinge + shown - 4; yy += 6)
                sheet.Rect(x + 6, yy, lw - 12, 2, kMetal);
        } else {
            int const shown = std::max(lidH * (2 * f - 7) / 7, 4);
            int const y = hinge - shown;
            sheet.Rect(x, y, lw, shown, kOutline);
            sheet.Rect(x + 1, y + 1, lw - 2, shown - 1, kMetal);
            if (shown > 12)
                GlassScreen(sheet, x + 5, y + 5, lw - 10, shown - 9);
            sheet.Rect(x, hinge - 3, lw, 3, kMetalDark);
        }
    }
    return sheet;
}

Canvas LcdSlide()
{
    int const w = 58, h = 64;
    Canvas full(w, h, kKeyRed);
    full.RoundRect(0, 0, w, h, 4, kOutline);
    full.RoundRect(1, 1, w - 2, h - 2, 3, kMetal);
    full.Rect(4, 8, w - 8, kSwatch + 2, kGlass);
    full.Frame(4, 8, w - 8, kSwatch + 2, kMetalDark);
    full.Rect(3, 2, w - 6, 3, kBrass);
    Canvas sheet(w, h * 8, kKeyRed);
    for (int f = 0; f < 8; ++f) {
        int const visible = h * (f + 1) / 8;
        sheet.BlitPart(full, 0, 0, w, visible, 0, f * h + h - visible);
    }
    return sheet;
}

Canvas Titles(bool inverse)
{
    Canvas sheet(kTitleW, kTitleH * 10, kKeyBlack);
    for (int f = 0; f < 10; ++f) {
        int const w = kFaceTitleWidths[std::size_t(f)];
        int const top = f * kTitleH;
        // The picker draws the highlighted title without its key: beyond the title the frame
        // holds the picker window's glass, not a black bar.
        if (inverse)
            sheet.Rect(w, top, kTitleW - w, kTitleH, kGlass);
        sheet.Rect(0, top, w, kTitleH, inverse ? kAmber : kMetalDark);
        std::string_view const title = kFaceTitles[std::size_t(f)];
        int const tw = PixelTextWidth(title);
        PixelText(sheet, (w - tw) / 2, top + 2, title, inverse ? kOutline : kAmber);
    }
    return sheet;
}

// Eighteen button faces in normal and lit pairs: plain, square, warning, round and arrow
// buttons, then three program buttons with little pictures.
Canvas Buttons()
{
    Canvas sheet(kPanelButtonW, kPanelButtonH * 18, kKeyBlue);
    for (int f = 0; f < 18; ++f) {
        bool const lit = f % 2 == 1;
        int const kind = f / 2;
        int const top = f * kPanelButtonH;
        Rgb face = lit ? 0x60D060 : 0x9AA6B4;
        if (kind == 2)
            face = lit ? 0xFFD040 : 0xC08A30;
        if (kind == 5)
            face = lit ? 0xFF7060 : 0xA83A30;
        sheet.RoundRect(0, top, kPanelButtonW, kPanelButtonH, 3, kOutline);
        sheet.RoundRect(1, top + 1, kPanelButtonW - 2, kPanelButtonH - 2, 2, face);
        sheet.Rect(3, top + 2, kPanelButtonW - 6, 1, Shade(face, 135));
        sheet.Rect(3, top + kPanelButtonH - 3, kPanelButtonW - 6, 1, Shade(face, 70));
        Rgb const mark = lit ? 0x103010 : kOutline;
        int const cx = kPanelButtonW / 2, cy = top + kPanelButtonH / 2;
        switch (kind) {
        case 0:
            sheet.Disc(cx, cy, 2, lit ? 0xF0FFF0 : kMetalDark);
            break;
        case 1:
            sheet.Frame(cx - 3, cy - 3, 7, 6, mark);
            break;
        case 3:
            sheet.Rect(cx - 4, cy - 1, 9, 2, mark);
            break;
        case 4: // arrows for flip and spin
            sheet.Polygon({ { cx - 4, cy + 2 }, { cx + 5, cy + 2 }, { cx, cy - 3 } }, mark);
            break;
        case 6: // previewer: a little picture
            sheet.Rect(cx - 6, cy - 3, 12, 7, kWhite);
            sheet.Polygon({ { cx - 5, cy + 3 }, { cx - 1, cy - 1 }, { cx + 2, cy + 3 } }, 0x308030);
            sheet.Disc(cx + 3, cy - 1, 1, 0xE0A020);
            break;
        case 7: // explorer: a folder
            sheet.Rect(cx - 6, cy - 2, 12, 6, 0xE8C050);
            sheet.Rect(cx - 6, cy - 4, 5, 2, 0xE8C050);
            sheet.Frame(cx - 6, cy - 2, 12, 6, mark);
            break;
        case 8: // feedback: a letter
            sheet.Rect(cx - 6, cy - 3, 12, 7, kWhite);
            sheet.Line(cx - 6, cy - 3, cx, cy + 1, mark);
            sheet.Line(cx + 5, cy - 3, cx, cy + 1, mark);
            break;
        default:
            sheet.Rect(cx - 3, cy - 1, 6, 2, mark);
        }
    }
    return sheet;
}

Canvas ButtonLabels()
{
    Canvas sheet(kLabelW, kLabelH * int(kButtonLabels.size()), kKeyBlack);
    for (int f = 0; f < int(kButtonLabels.size()); ++f) {
        std::string_view const label = kButtonLabels[std::size_t(f)];
        int const w = PixelTextWidth(label);
        PixelText(sheet, (kLabelW - w) / 2, f * kLabelH + 1, label, 0xD8E0E8);
    }
    return sheet;
}

// The picker's housing: a header with two arrows above the window the face drum shows in.
Canvas Picker()
{
    int const w = 80, h = 86;
    Canvas c(w, h, kKeyBlack);
    c.RoundRect(0, 0, w, h, 5, kOutline);
    c.RoundRect(1, 1, w - 2, h - 2, 4, kMetal);
    c.Bevel(1, 1, w - 2, h - 2, kMetalEdge, kMetalDark);
    // The panel's rim covers the housing's left 4 columns even when it is out.
    PixelText(c, 10, 8, "FACES", kAmber);
    PixelText(c, 10, 16, "PICK", kAmber);
    // Back (up) at x 52-62, y 11-19; forward (down) at y 23-31.
    c.Rect(52, 11, 11, 9, kMetalDark);
    c.Polygon({ { 53, 18 }, { 62, 18 }, { 57, 12 } }, kBrass);
    c.Rect(52, 23, 11, 9, kMetalDark);
    c.Polygon({ { 53, 24 }, { 62, 24 }, { 57, 31 } }, kBrass);
    c.Rect(3, 35, w - 6, 47, kGlass);
    return c;
}

// Small pictures of the choices a list offers.

// The frame-rate gauge: eleven fill levels of a column of lamps.
Canvas Stack()
{
    int const w = 14, h = 46;
    Canvas sheet(w, h * 11, 0xFFFFFF);
    for (int f = 0; f < 11; ++f) {
        int const top = f * h;
        sheet.RoundRect(0, top, w, h, 3, kOutline);
        for (int lamp = 0; lamp < 10; ++lamp) {
            int const y = top + h - 5 - lamp * 4;
            Rgb const on = lamp < 5 ? 0x40E040 : lamp < 8 ? 0xF0D030
                                                          : 0xF04030;
            sheet.Rect(2, y, w - 4, 3, lamp < f ? on : Shade(on, 25));
        }
    }
    return sheet;
}

Canvas SoftMode()
{
    Canvas c(118, 16, kKeyBlack);
    c.RoundRect(0, 0, 118, 16, 3, kMetalDark);
    c.Frame(0, 0, 118, 16, kAmber);
    c.Text(59, 1, "Software mode", Sans(12, true), kAmber, Align::Centre);
    return c;
}

Canvas CalendarPlate()
{
    Canvas c(176, 20, kKeyBlack);
    c.RoundRect(0, 0, 176, 20, 4, kOutline);
    c.RoundRect(1, 1, 174, 18, 3, kMetalDark);
    c.Rect(4, 3, 168, 14, kGlass);
    c.Frame(4, 3, 168, 14, kMetal);
    return c;
}

} // namespace

Canvas FrameRateGaugeSheet()
{
    return Stack();
}

Canvas CalendarPlateSheet()
{
    return CalendarPlate();
}

void MakePanelArt(ArtOutput& out)
{
    Canvas panels(kBodyW, kBodyH * 2, kKeyRed);
    panels.Blit(Body(false), 0, 0);
    panels.Blit(Body(true), 0, kBodyH);
    out.Sheet("panel", "Artwork", "Panels.bmp", 2, kKeyRed, panels);
    out.Sheet("panel", "Artwork", "Carousel.bmp", 8, kKeyRed, Carousel());
    out.Sheet("panel", "Artwork", "panel_exterior_cover.bmp", 8, kKeyRed, Cover(false));
    out.Sheet("panel", "Artwork", "panel_interior_cover.bmp", 8, kKeyRed, Cover(true));
    out.Sheet("panel", "Artwork", "flip-up.bmp", 8, kKeyRed, FlipUp());
    out.Sheet("panel", "Artwork", "lcd_slide.bmp", 8, kKeyRed, LcdSlide());
    out.Sheet("panel", "Artwork", "labels_menu.bmp", 10, kKeyBlack, Titles(false));
    out.Sheet("panel", "Artwork", "labels_menu_inv.bmp", 10, kKeyBlack, Titles(true));
    out.Sheet("panel", "Artwork", "Buttons.bmp", 18, kKeyBlue, Buttons());
    out.Sheet("panel", "Artwork", "labels_button.bmp", int(kButtonLabels.size()), kKeyBlack, ButtonLabels());
    out.Sheet("panel", "Artwork", "panpick.bmp", 1, kKeyBlack, Picker());
    out.Sheet("panel", "Artwork", "stack.bmp", 11, 0xFFFFFF, Stack());
    out.Sheet("panel", "Artwork", "softmode.bmp", 1, kKeyBlack, SoftMode());
    out.Sheet("panel", "Artwork", "calendar_bkgnd_16bit.bmp", 1, kKeyBlack, CalendarPlate());
}

} // namespace artgen::flat
