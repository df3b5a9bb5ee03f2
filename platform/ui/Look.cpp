#include "platform/ui/Look.h"

#include "platform/ui/WindowRecord.h"
#include "platform/ui/menus/MenuLook.h"
#include "platform/ui/menus/MenuLoop.h"

#include <string>

namespace ui {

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
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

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
    const std::string copy(text);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    RECT r { 0, 0, 0, 0 };
    DrawTextA(dc, copy.c_str(), static_cast<int>(copy.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE { r.right - r.left, r.bottom - r.top };
}

void DrawTextIn(HDC hdc, std::string_view text, RECT rect, UINT format, COLORREF color, HFONT font)
{
    const std::string copy(text);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    DrawTextA(hdc, copy.c_str(), static_cast<int>(copy.size()), &rect, format);
    SelectObject(hdc, old);
}

void DrawFrame(HDC hdc, const Window& w, bool active)
{
    const Frame f = FrameOf(w.style, w.exStyle, false);
    RECT r { 0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top };
    if (f.left >= 3) {
        RaisedEdge(hdc, r);
        for (int i = 2; i < f.left; ++i)
            Edge(hdc, r, kFace, kFace);
    } else if (f.left == 1) {
        Edge(hdc, r, kDarkShadow, kDarkShadow);
    }
    if (w.menu != nullptr) {
        const BarHighlight h = MenuBarHighlight(w.handle);
        DrawMenuBarStrip(hdc, w.menu, MenuBarRect(w), h.hot, h.pressed);
    }
    if (f.caption == 0)
        return;
    RECT bar { r.left, r.top, r.right, r.top + f.caption - 1 };
    FillSolid(hdc, bar, active ? kActiveCaption : kInactiveCaption);
    FillSolid(hdc, RECT { r.left, bar.bottom, r.right, bar.bottom + 1 }, kFace);
    int textRight = bar.right - 2;
    if (w.style & WS_SYSMENU) {
        // The close box: a small raised button with a cross.
        const int size = f.caption - 5;
        RECT box { bar.right - size - 4, bar.top + 2, bar.right - 2, bar.top + 2 + size };
        RECT inner = box;
        RaisedEdge(hdc, inner);
        FillSolid(hdc, inner, kFace);
        const int cx = (box.left + box.right) / 2 - 1;
        const int cy = (box.top + box.bottom) / 2 - 1;
        for (int d = -3; d <= 3; ++d) {
            FillSolid(hdc, RECT { cx + d, cy + d, cx + d + 2, cy + d + 1 }, kText);
            FillSolid(hdc, RECT { cx + d, cy - d, cx + d + 2, cy - d + 1 }, kText);
        }
        textRight = box.left - 2;
    }
    RECT text { bar.left + 4, bar.top, textRight, bar.bottom };
    DrawTextIn(hdc, w.title, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
        active ? kCaptionText : kInactiveCaptionText, DialogBoldFont());
}

} // namespace ui
