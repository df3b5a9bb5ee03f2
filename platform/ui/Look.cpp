/*
 * Draws the classic window look with GDI: two fonts made once and shared, solid fills, two-colour
 * edges and text drawing and measuring, up to the caption buttons and the whole frame. Edge
 * shrinks its rect by a pixel on every side, so successive Edge calls nest rings inward, and the
 * order of the calls decides which ring is outer. DrawFrame asks FrameOf for the border widths,
 * draws the rings and the menu bar, then lays out the caption buttons through CaptionButtonsOf and
 * draws them and the title.
 */
#include "platform/ui/Look.h"

#include "platform/ui/WindowRecord.h"
#include "platform/ui/menus/MenuLook.h"
#include "platform/ui/menus/MenuLoop.h"

#include <string>

namespace ui {

// Each font is made on the first call, kept in a function-local static and never deleted, so every
// caller shares one handle.
HFONT DialogFont()
{
    // 8 points at 96 dots per inch is 11 pixels of character height.
    static HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    return font;
}

HFONT DialogBoldFont()
{
    static HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    return font;
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color)
{
    // A new brush is made for each fill and deleted at once, so nothing is kept between calls.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// The top and left lines stop a pixel short, so the bottom and right colour owns the corners.
// Example: {0,0,10,10} draws {0,0,9,1}, {0,0,1,9}, {0,9,10,10} and {9,0,10,10}, and leaves r as
// {1,1,9,9}. A rect narrower or shorter than 2 is left unchanged and undrawn.
void Edge(HDC hdc, RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    FillSolid(hdc, RECT { r.left, r.top, r.right - 1, r.top + 1 }, topLeft);
    FillSolid(hdc, RECT { r.left, r.top, r.left + 1, r.bottom - 1 }, topLeft);
    FillSolid(hdc, RECT { r.left, r.bottom - 1, r.right, r.bottom }, bottomRight);
    FillSolid(hdc, RECT { r.right - 1, r.top, r.right, r.bottom }, bottomRight);
    InflateRect(&r, -1, -1);
}

void RaisedEdge(HDC hdc, RECT& r)
{
    // The outer ring is drawn first; the pair shrinks r by 2 on every side.
    Edge(hdc, r, kLight, kDarkShadow);
    Edge(hdc, r, kHighlight, kShadow);
}

void SunkenEdge(HDC hdc, RECT& r)
{
    Edge(hdc, r, kShadow, kHighlight);
    Edge(hdc, r, kDarkShadow, kLight);
}

void FocusDots(HDC hdc, const RECT& rect)
{
    DrawFocusRect(hdc, &rect);
}

SIZE DialogTextSize(std::string_view text)
{
    // The memory DC is only for measuring: DT_CALCRECT sets r's right and bottom and draws
    // nothing.
    const std::string copy(text);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    RECT r { 0, 0, 0, 0 };
    DrawTextA(dc, copy.c_str(), static_cast<int>(copy.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE { r.right - r.left, r.bottom - r.top };
}

// The rect is taken by value, so the caller's rect is never changed. The font is restored
// afterwards, but the transparent background mode and the text colour stay set on hdc.
void DrawTextIn(HDC hdc, std::string_view text, RECT rect, UINT format, COLORREF color, HFONT font)
{
    const std::string copy(text);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    DrawTextA(hdc, copy.c_str(), static_cast<int>(copy.size()), &rect, format);
    SelectObject(hdc, old);
}

CaptionButtons CaptionButtonsOf(const Window& w)
{
    CaptionButtons buttons;
    const Frame f = FrameOf(w.style, w.exStyle, false);
    // Without a caption or a system menu all three rects stay empty.
    if (f.caption == 0 || !(w.style & WS_SYSMENU))
        return buttons;
    const int width = w.rect.right - w.rect.left;
    const RECT bar { f.left, f.top - f.caption, width - f.right, f.top - 1 };
    // Example: a caption of 18 gives size 13, a close box 15 wide and 13 tall, 2 pixels in from
    // the bar's right.
    const int size = f.caption - 5;
    buttons.close = { bar.right - size - 4, bar.top + 2, bar.right - 2, bar.top + 2 + size };
    // Tool windows, and windows with neither box style, get only the close button.
    if ((w.exStyle & WS_EX_TOOLWINDOW) || !(w.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        return buttons;
    const int boxWidth = buttons.close.right - buttons.close.left;
    // Maximise sits 2 pixels left of close; minimise touches maximise with no gap.
    buttons.maximise = { buttons.close.left - 2 - boxWidth, buttons.close.top, buttons.close.left - 2, buttons.close.bottom };
    buttons.minimise = { buttons.maximise.left - boxWidth, buttons.close.top, buttons.maximise.left, buttons.close.bottom };
    return buttons;
}

namespace {

// A caption button's glyph: the cross, the window, two windows, the bar of an icon.
enum class Glyph { Close,
    Maximise,
    Restore,
    Minimise };

void DrawCaptionButton(HDC hdc, RECT box, Glyph glyph, bool enabled)
{
    RECT inner = box;
    RaisedEdge(hdc, inner);
    FillSolid(hdc, inner, kFace);
    const COLORREF ink = enabled ? kText : kShadow;
    // The glyph centre is one pixel up and left of the box's middle.
    const int cx = (box.left + box.right) / 2 - 1;
    const int cy = (box.top + box.bottom) / 2 - 1;
    switch (glyph) {
    case Glyph::Close:
        // Each step draws a 2-pixel dot on both diagonals, giving a cross 8 pixels wide and 7
        // tall.
        for (int d = -3; d <= 3; ++d) {
            FillSolid(hdc, RECT { cx + d, cy + d, cx + d + 2, cy + d + 1 }, ink);
            FillSolid(hdc, RECT { cx + d, cy - d, cx + d + 2, cy - d + 1 }, ink);
        }
        break;
    case Glyph::Maximise: {
        RECT frame { cx - 4, cy - 4, cx + 5, cy + 4 };
        Edge(hdc, frame, ink, ink);
        FillSolid(hdc, RECT { frame.left, frame.top, frame.right, frame.top + 1 }, ink);
        break;
    }
    case Glyph::Restore: {
        RECT back { cx - 2, cy - 5, cx + 5, cy + 1 };
        Edge(hdc, back, ink, ink);
        FillSolid(hdc, RECT { back.left, back.top, back.right, back.top + 1 }, ink);
        RECT front { cx - 4, cy - 2, cx + 3, cy + 4 };
        // The front window is filled with the face colour first, hiding the back window's lines
        // under it.
        FillSolid(hdc, front, kFace);
        Edge(hdc, front, ink, ink);
        FillSolid(hdc, RECT { front.left, front.top, front.right, front.top + 1 }, ink);
        break;
    }
    case Glyph::Minimise:
        FillSolid(hdc, RECT { cx - 3, cy + 2, cx + 3, cy + 4 }, ink);
        break;
    }
}

} // namespace

void DrawFrame(HDC hdc, const Window& w, bool active)
{
    const Frame f = FrameOf(w.style, w.exStyle, false);
    // r is in window coordinates, starting at 0.
    RECT r { 0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top };
    // Thick frames get the 2-pixel raised edge and then face rings up to f.left (4 gives 2 face
    // rings); a width of 1 is a single black line; any other width draws no border.
    if (f.left >= 3) {
        RaisedEdge(hdc, r);
        for (int i = 2; i < f.left; ++i)
            Edge(hdc, r, kFace, kFace);
    } else if (f.left == 1) {
        Edge(hdc, r, kDarkShadow, kDarkShadow);
    }
    // The menu bar is drawn before the caption check, so a window with no caption still gets it.
    if (w.menu != nullptr) {
        const BarHighlight h = MenuBarHighlight(w.handle);
        DrawMenuBarStrip(hdc, w.menu, MenuBarRect(w), h.hot, h.pressed);
    }
    if (f.caption == 0)
        return;
    // The caption is one pixel shorter than f.caption; its last row becomes a face-coloured line.
    RECT bar { r.left, r.top, r.right, r.top + f.caption - 1 };
    FillSolid(hdc, bar, active ? kActiveCaption : kInactiveCaption);
    FillSolid(hdc, RECT { r.left, bar.bottom, r.right, bar.bottom + 1 }, kFace);
    int textRight = bar.right - 2;
    const CaptionButtons buttons = CaptionButtonsOf(w);
    if (!IsRectEmpty(&buttons.close)) {
        DrawCaptionButton(hdc, buttons.close, Glyph::Close, true);
        textRight = buttons.close.left - 2;
    }
    // A non-empty maximise rect means minimise was laid out too. A button drawn for a window that
    // lacks its own box style is shown disabled.
    if (!IsRectEmpty(&buttons.maximise)) {
        DrawCaptionButton(hdc, buttons.maximise, (w.style & WS_MAXIMIZE) ? Glyph::Restore : Glyph::Maximise,
            (w.style & WS_MAXIMIZEBOX) != 0);
        DrawCaptionButton(hdc, buttons.minimise, Glyph::Minimise, (w.style & WS_MINIMIZEBOX) != 0);
        textRight = buttons.minimise.left - 2;
    }
    // The title ends left of the leftmost button; DT_END_ELLIPSIS cuts a long title and
    // DT_NOPREFIX keeps '&' literal.
    RECT text { bar.left + 4, bar.top, textRight, bar.bottom };
    DrawTextIn(hdc, w.title, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
        active ? kCaptionText : kInactiveCaptionText, DialogBoldFont());
}

} // namespace ui
