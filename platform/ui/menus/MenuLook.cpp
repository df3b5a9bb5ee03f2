// Menus drawn in the style of the time: a grey bar whose open item looks pressed, and raised
// popup boxes with a navy highlight, check marks, mnemonics underlined, accelerator texts on the
// right and an arrow on items that open another popup.

#include "platform/ui/menus/MenuLook.h"

#include "platform/ui/Look.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/menus/MenuModel.h"

#include <algorithm>

namespace ui {

namespace {

// Row heights for ordinary items and separators in a popup box; each popup item rectangle is one
// of these tall.
constexpr int kMenuItemHeight = 17;
constexpr int kMenuSeparatorHeight = 9;
constexpr int kMenuCheckColumn = 18; // the left margin where checks and radio dots go
constexpr int kMenuArrowColumn = 16;
// The gap between the widest label and the accelerator column, added only when some item has an
// accelerator.
constexpr int kMenuAccelGap = 20;
constexpr int kMenuBarItemPad = 7; // on each side of a bar item's text
// The border on every side of a popup box; item rectangles begin this far inside it.
constexpr int kMenuPopupEdge = 3;

// The label and the accelerator text of an item ("&Open\tCtrl+O").
std::pair<std::string, std::string> SplitLabel(const std::string& text)
{
    // The split is at the first tab only; anything after it, further tabs included, stays in the
    // accelerator text. Text without a tab has an empty accelerator.
    const auto tab = text.find('\t');
    if (tab == std::string::npos)
        return { text, "" };
    return { text.substr(0, tab), text.substr(tab + 1) };
}

void DrawLabel(HDC dc, const std::string& text, RECT r, UINT format, COLORREF color)
{
    // Always the dialog font, on one vertically centred line.
    DrawTextIn(dc, text, r, format | DT_SINGLELINE | DT_VCENTER, color, DialogFont());
}

// Grey text of a disabled item: white offset under grey, as the time drew it.
void DrawItemText(HDC dc, const std::string& text, RECT r, UINT format, bool grayed, bool hot)
{
    // A grayed item that is highlighted gets flat shadow-coloured text over the selection colour,
    // without the white offset copy.
    if (grayed && !hot) {
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        DrawLabel(dc, text, shadow, format, kHighlight);
        DrawLabel(dc, text, r, format, kShadow);
        return;
    }
    DrawLabel(dc, text, r, format, grayed ? kShadow : hot ? kCaptionText
                                                          : kText);
}

void DrawCheck(HDC dc, const RECT& item, bool radio, COLORREF color)
{
    // The mark is centred in the check column and on the item's middle row.
    const int cx = item.left + kMenuCheckColumn / 2;
    const int cy = (item.top + item.bottom) / 2;
    if (radio) {
        // The radio dot has rows -2 to 2 with widths 3, 5, 5, 5, 3: half is 1 on the outer rows
        // and 2 on the others.
        for (int dy = -2; dy <= 2; ++dy) {
            const int half = dy == -2 || dy == 2 ? 1 : 2;
            FillSolid(dc, RECT { cx - half, cy + dy, cx + half + 1, cy + dy + 1 }, color);
        }
        return;
    }
    // A tick: down three, up four, two pixels thick.
    for (int i = 0; i < 7; ++i) {
        const int x = cx - 3 + i;
        // For i = 0 to 2 the column tops go down: cy-1, cy, cy+1. For i = 3 to 6 they go up: cy,
        // cy-1, cy-2, cy-3. Each column is 3 pixels tall.
        const int y = i < 3 ? cy - 1 + i : cy + 1 - (i - 2);
        FillSolid(dc, RECT { x, y, x + 1, y + 3 }, color);
    }
}

void DrawArrow(HDC dc, const RECT& item, COLORREF color)
{
    // The arrow has four columns of heights 7, 5, 3 and 1, narrowing to the right, placed in the
    // arrow column.
    const int x = item.right - kMenuArrowColumn / 2 - 2;
    const int cy = (item.top + item.bottom) / 2;
    for (int i = 0; i < 4; ++i)
        FillSolid(dc, RECT { x + i, cy - 3 + i, x + i + 1, cy + 4 - i }, color);
}

} // namespace

RECT MenuBarRect(const Window& w)
{
    // The strip sits inside the frame at its top. Its right edge is clamped so it never ends left
    // of its start when the window is narrower than the frame.
    const Frame f = FrameOf(w.style, w.exStyle, false);
    const int width = w.rect.right - w.rect.left;
    return RECT { f.left, f.top, std::max(f.left, width - f.right), f.top + kMenuBarHeight };
}

std::vector<RECT> MenuBarItemRects(HMENU bar, const RECT& strip)
{
    std::vector<RECT> rects;
    const auto menu = MenuCopy(bar);
    if (!menu)
        return rects;
    // Items start 2 pixels in, each as wide as its label plus kMenuBarItemPad on both sides, and
    // inset 1 pixel from the strip's top and bottom.
    int x = strip.left + 2;
    for (const auto& item : menu->items) {
        const int w = DialogTextSize(SplitLabel(item.text).first).cx + 2 * kMenuBarItemPad;
        rects.push_back(RECT { x, strip.top + 1, x + w, strip.bottom - 1 });
        x += w;
    }
    return rects;
}

void DrawMenuBarStrip(HDC dc, HMENU bar, const RECT& strip, int hot, bool pressed)
{
    FillSolid(dc, strip, kFace);
    const auto menu = MenuCopy(bar);
    if (!menu)
        return;
    const std::vector<RECT> rects = MenuBarItemRects(bar, strip);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MenuItemRecord& item = menu->items[i];
        RECT r = rects[i];
        const bool isHot = static_cast<int>(i) == hot;
        if (isHot) {
            // Pressed while its popup is open, raised while chosen by keyboard.
            RECT edge = r;
            if (pressed)
                Edge(dc, edge, kShadow, kHighlight);
            else
                Edge(dc, edge, kHighlight, kShadow);
        }
        RECT text = r;
        if (isHot && pressed)
            OffsetRect(&text, 1, 1);
        // Bar items are never drawn in the highlight text colour; the hot item shows only through
        // its edge and offset text.
        DrawItemText(dc, SplitLabel(item.text).first, text, DT_CENTER, item.Grayed(), false);
    }
}

SIZE MenuPopupSize(HMENU popup)
{
    const auto menu = MenuCopy(popup);
    if (!menu)
        return SIZE { 0, 0 };
    int labels = 0;
    int accels = 0;
    int height = 0;
    for (const auto& item : menu->items) {
        if (item.Separator()) {
            height += kMenuSeparatorHeight;
            continue;
        }
        const auto [label, accel] = SplitLabel(item.text);
        labels = std::max<int>(labels, DialogTextSize(label).cx);
        if (!accel.empty())
            accels = std::max<int>(accels, DialogTextSize(accel).cx);
        height += kMenuItemHeight;
    }
    // Width is check column + widest label + (gap + widest accelerator, if any) + arrow column.
    // For example, labels 60 and accelerators 40 give 18 + 60 + 20 + 40 + 16 = 154, plus 6 for the
    // edges = 160. Three items and one separator give a height of 3*17 + 9 + 6 = 66.
    const int width = kMenuCheckColumn + labels + (accels > 0 ? kMenuAccelGap + accels : 0) + kMenuArrowColumn;
    return SIZE { width + 2 * kMenuPopupEdge, height + 2 * kMenuPopupEdge };
}

std::vector<RECT> MenuPopupItemRects(HMENU popup)
{
    std::vector<RECT> rects;
    const auto menu = MenuCopy(popup);
    if (!menu)
        return rects;
    const SIZE size = MenuPopupSize(popup);
    int y = kMenuPopupEdge;
    for (const auto& item : menu->items) {
        const int h = item.Separator() ? kMenuSeparatorHeight : kMenuItemHeight;
        // Each item spans the box's full inner width, with rectangles relative to the box's
        // top-left corner.
        rects.push_back(RECT { kMenuPopupEdge, y, size.cx - kMenuPopupEdge, y + h });
        y += h;
    }
    return rects;
}

void DrawMenuPopup(HDC dc, HMENU popup, int hot)
{
    const SIZE size = MenuPopupSize(popup);
    RECT box { 0, 0, size.cx, size.cy };
    Edge(dc, box, kLight, kDarkShadow);
    Edge(dc, box, kHighlight, kShadow);
    FillSolid(dc, box, kFace);
    const auto menu = MenuCopy(popup);
    if (!menu)
        return;
    const std::vector<RECT> rects = MenuPopupItemRects(popup);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MenuItemRecord& item = menu->items[i];
        const RECT& r = rects[i];
        if (item.Separator()) {
            // The separator is a shadow line over a highlight line near the middle. For example, a
            // row from 20 to 29 puts the lines at y = 23 and y = 24.
            const int y = (r.top + r.bottom) / 2 - 1;
            FillSolid(dc, RECT { r.left + 1, y, r.right - 1, y + 1 }, kShadow);
            FillSolid(dc, RECT { r.left + 1, y + 1, r.right - 1, y + 2 }, kHighlight);
            continue;
        }
        const bool isHot = static_cast<int>(i) == hot;
        if (isHot)
            FillSolid(dc, r, kSelection);
        // This ink colours the check and the arrow; the text gets its colours from DrawItemText.
        const COLORREF ink = item.Grayed() ? kShadow : isHot ? kCaptionText
                                                             : kText;
        if (item.Checked())
            DrawCheck(dc, r, (item.flags & MFT_RADIOCHECK) != 0, ink);
        const auto [label, accel] = SplitLabel(item.text);
        // Label and accelerator share one rectangle between the check and arrow columns: the label
        // aligned left, the accelerator aligned right. DT_NOPREFIX keeps an "&" in the accelerator
        // from being drawn as an underline.
        RECT text { r.left + kMenuCheckColumn, r.top, r.right - kMenuArrowColumn, r.bottom };
        DrawItemText(dc, label, text, DT_LEFT, item.Grayed(), isHot);
        if (!accel.empty())
            DrawItemText(dc, accel, text, DT_RIGHT | DT_NOPREFIX, item.Grayed(), isHot);
        if (item.popup != nullptr)
            DrawArrow(dc, r, ink);
    }
}

// The first rectangle containing the point wins; returns -1 when none does.
int MenuItemAt(const std::vector<RECT>& rects, POINT p)
{
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p))
            return static_cast<int>(i);
    return -1;
}

} // namespace ui
