/*
 * Paints a fixed test picture on a DirectDraw surface, mixing blits with GDI drawing through the
 * surface's device context. Draw runs in three phases whose order matters: colour-fill blits for
 * the background, bars and grey ramp; then one GetDC to ReleaseDC span for text, DrawText layouts
 * and shapes; then blits from the sheet MakeSpriteSheet builds, so no blit is issued while the DC
 * is held. Colours are COLORREFs turned into the surface's own pixel value by PixelOf before each
 * fill or colour key. Every GDI object the code selects is selected out again before it is
 * deleted.
 */
#include "platform/ddraw/tools/TestCard.h"

#include <cstdio>
#include <cstring>

namespace testcard {
namespace {

// Left to right in the order the test probes: on a 640-wide card bar 0 (white) covers x 5 and bar
// 5 (red) covers x 405.
constexpr COLORREF kBars[] = { RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0),
    RGB(255, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0) };

// Fills and colour keys take the surface's raw pixel value, not a COLORREF; this converts through
// the surface's format and palette.
DWORD PixelOf(IDirectDrawSurface4* surface, COLORREF color)
{
    return gdi::PixelFromColor(surface->View().format, surface->View().palette, color);
}

// Colour-fills `area`, or the whole surface when `area` is null, and reports only whether the Blt
// succeeded.
bool FillArea(IDirectDrawSurface4* surface, COLORREF color, const RECT* area)
{
    DDBLTFX fx {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = PixelOf(surface, color);
    return SUCCEEDED(surface->Blt(area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
}

// A negative height asks for that character height in pixels and a positive one for the cell
// height, so the 32 px title and the -14 body text are measured differently. The caller deletes
// the font.
HFONT Font(int height, int weight, const char* face, bool italic = false)
{
    return CreateFont(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH, face);
}

// Puts the previous font back afterwards so the font is no longer selected when Draw deletes it;
// the background mode stays as the caller set it.
void Write(HDC dc, HFONT font, int x, int y, COLORREF color, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, color);
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
}

} // namespace

// Creates a 32 x 128 system-memory surface of kFrames 32 px squares stacked vertically, frame n on
// rows n * 32 to n * 32 + 31. Returns null if CreateSurface or GetDC fails, otherwise a surface
// the caller must Release.
IDirectDrawSurface4* MakeSpriteSheet(IDirectDraw4* dd)
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kFrameSize;
    desc.dwHeight = kFrameSize * kFrames;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface4* sheet = nullptr;
    if (FAILED(dd->CreateSurface(&desc, &sheet, nullptr)))
        return nullptr;
    // Pure blue first, so every pixel the discs do not cover carries the key colour.
    FillArea(sheet, RGB(0, 0, 255), nullptr);
    HDC dc = nullptr;
    if (FAILED(sheet->GetDC(&dc))) {
        // The surface is released before the null return so nothing leaks.
        sheet->Release();
        return nullptr;
    }
    const COLORREF colours[kFrames] = { RGB(255, 200, 0), RGB(0, 200, 80), RGB(230, 40, 40), RGB(250, 250, 250) };
    for (int frame = 0; frame < kFrames; ++frame) {
        const int top = frame * kFrameSize;
        HBRUSH brush = CreateSolidBrush(colours[frame]);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(40, 40, 40));
        HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
        // The disc is inset 2 px, so the square's corners stay key blue.
        Ellipse(dc, 2, top + 2, kFrameSize - 2, top + kFrameSize - 2);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
        // frame + 1 dots across the middle
        for (int dot = 0; dot <= frame; ++dot) {
            // 3 x 3 black squares 5 px apart on rows 14 to 16 of the frame; frame 3 gets 4 dots,
            // the last on x 23 to 25.
            RECT r { 8 + dot * 5, top + 14, 11 + dot * 5, top + 17 };
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    // The DC goes back before the sheet is used as a blit source.
    sheet->ReleaseDC(dc);
    // Low and high bounds are the same value, so only the exact blue pixel is skipped by a
    // source-keyed blit.
    DDCOLORKEY key { PixelOf(sheet, RGB(0, 0, 255)), PixelOf(sheet, RGB(0, 0, 255)) };
    sheet->SetColorKey(DDCKEY_SRCBLT, &key);
    return sheet;
}

// Returns false if the background fill, GetDC, the sprite sheet or any sprite blit fails; failed
// bars, ramp steps, text or shapes go unreported.
bool Draw(IDirectDraw4* dd, IDirectDrawSurface4* target)
{
    const int width = target->Width(), height = target->Height();
    // Background: dark slate, then the colour bars along the top.
    if (!FillArea(target, RGB(36, 44, 60), nullptr))
        return false;
    // The last bar runs to the right edge and takes the remainder: width 650 gives 81 px bars 0 to
    // 6 and an 83 px bar 7.
    const int barWidth = width / 8;
    for (int i = 0; i < 8; ++i) {
        RECT bar { i * barWidth, kBarsTop, i == 7 ? width : (i + 1) * barWidth, kBarsTop + kBarsHeight };
        FillArea(target, kBars[i], &bar);
    }
    // A grey ramp under the bars.
    for (int i = 0; i < 32; ++i) {
        // Edges at i * width / 32 tile without gaps; grey i * 255 / 31 runs 0 at step 0, 131 at
        // step 16, 255 at step 31.
        RECT step { i * width / 32, kBarsHeight, (i + 1) * width / 32, kBarsHeight + 8 };
        FillArea(target, RGB(i * 255 / 31, i * 255 / 31, i * 255 / 31), &step);
    }

    HDC dc = nullptr;
    if (FAILED(target->GetDC(&dc)))
        return false;
    // Text is drawn without filling a box behind it, so the fills stay visible between glyphs.
    SetBkMode(dc, TRANSPARENT);
    HFONT title = Font(32, FW_BOLD, "Arial");
    HFONT arial = Font(-14, FW_NORMAL, "Arial");
    HFONT arialBold = Font(-14, FW_BOLD, "Arial");
    // 8 points at 96 dots per inch: MulDiv rounds 10.67 to 11, asking for an 11 px character
    // height.
    HFONT small = Font(-MulDiv(8, 96, 72), FW_NORMAL, "Arial");
    HFONT times = Font(-18, FW_NORMAL, "Times New Roman");
    HFONT timesItalic = Font(-18, FW_NORMAL, "Times New Roman", true);
    HFONT courier = Font(-14, FW_NORMAL, "Courier New");
    HFONT symbol = Font(-14, FW_NORMAL, "Symbol");
    Write(dc, title, 20, 40, RGB(255, 255, 255), "Tarvik graphics test card");
    Write(dc, arial, 20, 82, RGB(225, 217, 31), "Arial 14 px: The quick brown fox jumps over the lazy dog.");
    Write(dc, arialBold, 20, 100, RGB(155, 255, 155), "Arial 14 px bold: QUIB Zolt\x99 1.3b  12.5 fps");
    Write(dc, times, 20, 118, RGB(230, 230, 230), "Times New Roman 18 px: Hotel lobby, floor 3");
    Write(dc, timesItalic, 400, 118, RGB(230, 200, 160), "and in italics");
    Write(dc, courier, 20, 140, RGB(140, 220, 255), "Courier New 14 px: C:\\Program Files\\Tarvik");
    Write(dc, symbol, 20, 158, RGB(255, 180, 255), "Symbol stand-in: \xCE\xB1\xCE\xB2\xCE\xB3 \xE2\x86\x90\xE2\x86\x92 \xE2\x88\x9E");
    Write(dc, small, 20, 178, RGB(200, 200, 200), "Arial 8 pt: small print for tool tips and labels");

    // DrawText: a word-wrapped paragraph in a frame, and the two ellipses.
    RECT box { 360, 180, 620, 290 };
    HBRUSH frame = CreateSolidBrush(RGB(120, 130, 150));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    RECT inner = box;
    // Inset 4 px sideways and 3 px vertically so wrapped text keeps clear of the frame line.
    InflateRect(&inner, -4, -3);
    HGDIOBJ old = SelectObject(dc, arial);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc,
        "Each folder is a corridor and each file a room behind a door. This paragraph is wrapped between "
        "words by DrawText and kept inside its frame.",
        -1, &inner, DT_WORDBREAK);
    RECT line { 20, 200, 330, 216 };
    SetTextColor(dc, RGB(255, 220, 120));
    // A length of -1 has DrawText measure the null-terminated string; the line is cut to the 310
    // px box and ends in an ellipsis.
    DrawText(dc, "End ellipsis: a very long line of text that cannot fit in its box", -1, &line,
        DT_SINGLELINE | DT_END_ELLIPSIS);
    char path[] = "C:\\Program Files\\Tarvik\\Common Files\\Thumbs.zydb";
    RECT pathLine { 20, 218, 330, 234 };
    // The path is shortened in the middle, not at its end.
    DrawText(dc, path, -1, &pathLine, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    RECT centred { 20, 238, 330, 270 };
    HBRUSH panel = CreateSolidBrush(RGB(60, 70, 95));
    FillRect(dc, &centred, panel);
    DeleteObject(panel);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, "Centred in its box", -1, &centred, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(dc, old);

    // Lines and shapes.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 160, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush makes Rectangle and Ellipse draw outlines only.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 400, 310, 480, 370);
    Ellipse(dc, 500, 310, 600, 370);
    // Nine lines from (400, 380) down to y 460, their ends 25 px apart from x 400 to 600.
    for (int i = 0; i <= 8; ++i) {
        MoveToEx(dc, 400, 380, nullptr);
        LineTo(dc, 400 + i * 25, 460);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    Write(dc, small, kSpriteX, kSpriteY - 16, RGB(200, 200, 200), "Sprite frames (BltFast, colour key)");
    Write(dc, small, kSpriteX, kSpriteY + 40, RGB(200, 200, 200), "Stretched x2 (Blt, colour key) and unkeyed");
    // Deleted only now, after every font has been selected out again.
    for (HFONT f : { title, arial, arialBold, small, times, timesItalic, courier, symbol })
        DeleteObject(f);
    // The DC must be back before the sprite blits below.
    target->ReleaseDC(dc);

    // The sprite sheet: every frame with its colour key, then frame 2 stretched twice its size.
    IDirectDrawSurface4* sheet = MakeSpriteSheet(dd);
    if (sheet == nullptr)
        return false;
    bool ok = true;
    // Frames land at x 20, 60, 100 and 140, y 300, blue keyed out; once one blit fails, && skips
    // the rest.
    for (int frame = 0; frame < kFrames; ++frame) {
        RECT source { 0, frame * kFrameSize, kFrameSize, (frame + 1) * kFrameSize };
        ok = ok && SUCCEEDED(target->BltFast(kSpriteX + frame * (kFrameSize + 8), kSpriteY, sheet, &source, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
    }
    RECT source { 0, 2 * kFrameSize, kFrameSize, 3 * kFrameSize };
    // Frame 2 (sheet rows 64 to 95) stretched into 64 x 64 at (20, 356), keyed.
    RECT big { kSpriteX, kSpriteY + 56, kSpriteX + 2 * kFrameSize, kSpriteY + 56 + 2 * kFrameSize };
    ok = ok && SUCCEEDED(target->Blt(&big, sheet, &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr));
    // The same frame unscaled and unkeyed at (100, 356): its top-left pixel stays blue, which the
    // test reads.
    RECT plain { kSpriteX + 80, kSpriteY + 56, kSpriteX + 80 + kFrameSize, kSpriteY + 56 + kFrameSize };
    ok = ok && SUCCEEDED(target->Blt(&plain, sheet, &source, DDBLT_WAIT, nullptr));
    // Released whether or not the blits succeeded.
    sheet->Release();
    (void)height;
    return ok;
}

} // namespace testcard
