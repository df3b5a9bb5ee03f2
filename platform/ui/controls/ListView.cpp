// The report list view ("SysListView32"): a header of columns over rows that come from a model
// (the control's own ListViewItems, filled by the LVM_ messages). Clicks and keys select rows
// (Shift extends from the anchor, Ctrl toggles), state-image check boxes toggle with
// LVS_EX_CHECKBOXES, and the parent hears of it through WM_NOTIFY.

#include "platform/ui/CommCtrl.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/controls/ControlKit.h"
#include "platform/ui/controls/ListModel.h"
#include "platform/ui/controls/ListViewModel.h"

#include "platform/display/Events.h"
#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ui {

namespace {

// A pointer held down on a row becomes a drag once it has moved this far.
constexpr int kListDragDistance = 4;
// Room left of a column's text.
constexpr int kListTextIndent = 6;

// A report column: its header text, its pixel width, its LVCFMT_ alignment, and which sub-item of
// each row it shows. Columns are laid out left to right in vector order, so the on-screen position
// and `subItem` are separate numbers.
struct ListColumn {
    std::string text;
    int width { 0 };
    int fmt { LVCFMT_LEFT };
    int subItem { 0 };
};

// All per-window state. ListViewProc creates it on WM_NCCREATE, keeps it in window slot 0, and
// deletes it on WM_NCDESTROY. The sort order is fixed at creation from the window style.
struct ListViewState {
    explicit ListViewState(ListViewItems::Order order)
        : items(order)
    {
    }
    ListViewItems items;
    std::vector<ListColumn> columns;
    // Image lists for LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE. They are destroyed with the
    // window unless the style has LVS_SHAREIMAGELISTS.
    HIMAGELIST normal { nullptr };
    HIMAGELIST small { nullptr };
    HIMAGELIST stateImages { nullptr };
    // LVS_EX_ bits. Only LVS_EX_FULLROWSELECT and LVS_EX_CHECKBOXES change behaviour here.
    DWORD exStyle { 0 };
    // First visible row. UpdateBars keeps it within 0..count-page.
    int top { 0 };
    // Horizontal scroll in pixels. Every x position is shifted left by it.
    int xOffset { 0 };
    // The row that has LVIS_FOCUSED, or -1. SetFocusRow keeps this index and the state bit in
    // step.
    int focus { -1 };
    // Where a Shift range selection starts, or -1. A plain click, a plain key or a Ctrl+click sets
    // it.
    int anchor { -1 };
    // The pointer pressed on a row, until it is let go or the drag begins.
    int pressRow { -1 };
    // Client point of the press, used for the drag distance and reported with LVN_BEGINDRAG.
    POINT pressAt { 0, 0 };
    bool pressed { false };
};

DWORD ListStyle(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

// The width of the list's icons, or 0 when there is no list. This lets the layout treat a missing
// image list as taking no room.
int IconWidth(HIMAGELIST list)
{
    int cx = 0;
    ImageList_GetIconSize(list, &cx, nullptr);
    return list != nullptr ? cx : 0;
}

int IconHeight(HIMAGELIST list)
{
    int cy = 0;
    ImageList_GetIconSize(list, nullptr, &cy);
    return list != nullptr ? cy : 0;
}

// Zero with LVS_NOCOLUMNHEADER. Hit testing, layout and PaintHeader then all treat the rows as
// starting at y = 0.
int HeaderHeight(HWND window)
{
    return (ListStyle(window) & LVS_NOCOLUMNHEADER) ? 0 : ListItemHeight() + 4;
}

// Tall enough for a line of text plus one pixel and for either kind of icon. For example, text
// height 16 and 20-pixel small icons give 20.
int RowHeight(const ListViewState& s)
{
    return std::max({ ListItemHeight() + 1, IconHeight(s.small), IconHeight(s.stateImages) });
}

// Whole rows that fit below the header, never less than 1. This keeps page scrolling and clamping
// from dividing the view into zero rows.
int PageRows(HWND window, const ListViewState& s)
{
    const RECT r = ClientOf(window);
    return std::max(1, static_cast<int>(r.bottom - HeaderHeight(window)) / RowHeight(s));
}

int TotalWidth(const ListViewState& s)
{
    int width = 0;
    for (const ListColumn& c : s.columns)
        width += c.width;
    return width;
}

// Clamps `top` and `xOffset` first, then sets the bars from the clamped values. Example: 10 rows,
// 4 per page and top 8 becomes 6. When every row fits, count - page is negative and top becomes 0.
// Every change to rows, columns, icons, size or scrolling goes through here.
void UpdateBars(HWND window, ListViewState& s)
{
    const RECT r = ClientOf(window);
    const int count = s.items.RowCount();
    s.top = std::max(0, std::min(s.top, count - PageRows(window, s)));
    s.xOffset = std::max(0, std::min(s.xOffset, TotalWidth(s) - static_cast<int>(r.right)));
    SCROLLINFO v;
    v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    v.nMax = std::max(0, count - 1);
    v.nPage = static_cast<UINT>(PageRows(window, s));
    v.nPos = s.top;
    SetScrollInfo(window, SB_VERT, &v, TRUE);
    SCROLLINFO h;
    h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    h.nMax = std::max(0, TotalWidth(s) - 1);
    h.nPage = static_cast<UINT>(std::max(0, static_cast<int>(r.right)));
    h.nPos = s.xOffset;
    SetScrollInfo(window, SB_HORZ, &h, TRUE);
}

// ---- where things are ----

struct RowPlaces {
    RECT bounds {}; // the whole row
    RECT stateIcon {};
    RECT icon {};
    RECT label {}; // the first column after the icons
};

// Client rectangles for `row`, built left to right from -xOffset. Example: xOffset 0, 16-pixel
// state and small icons, first column 100 wide gives state icon 2..18, icon 18..34, and label
// 36..100. A first column narrower than the icons leaves the label zero wide at x.
RowPlaces PlacesOf(HWND window, const ListViewState& s, int row)
{
    RowPlaces p;
    const int y = HeaderHeight(window) + (row - s.top) * RowHeight(s);
    const int left = -s.xOffset;
    const int first = s.columns.empty() ? 0 : s.columns.front().width;
    p.bounds = RECT { left, y, left + TotalWidth(s), y + RowHeight(s) };
    int x = left + 2;
    const int stateWidth = IconWidth(s.stateImages);
    p.stateIcon = RECT { x, y, x + stateWidth, y + RowHeight(s) };
    x += stateWidth;
    const int iconWidth = IconWidth(s.small);
    p.icon = RECT { x, y, x + iconWidth, y + RowHeight(s) };
    x += iconWidth + (iconWidth > 0 ? 2 : 0);
    p.label = RECT { x, y, std::max(x, left + first), y + RowHeight(s) };
    return p;
}

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Fills iItem, iSubItem and flags for info.pt. Example: header 17, row height 17, top 5 and y 60
// give row 5 + 43/17 = 7. The state icon is checked before the icon, then the label. The whole row
// counts only with LVS_EX_FULLROWSELECT. A point past the label on a row still reports iItem -1
// with LVHT_NOWHERE.
void HitTest(HWND window, const ListViewState& s, LVHITTESTINFO& info)
{
    info.iItem = -1;
    info.iSubItem = 0;
    info.flags = LVHT_NOWHERE;
    const int header = HeaderHeight(window);
    if (info.pt.y < header)
        return;
    const int row = s.top + (info.pt.y - header) / RowHeight(s);
    if (row >= s.items.RowCount()) {
        info.flags = LVHT_NOWHERE | LVHT_BELOW;
        return;
    }
    const RowPlaces p = PlacesOf(window, s, row);
    if (s.stateImages != nullptr && Inside(p.stateIcon, info.pt))
        info.flags = LVHT_ONITEMSTATEICON;
    else if (s.small != nullptr && Inside(p.icon, info.pt))
        info.flags = LVHT_ONITEMICON;
    else if (Inside(p.label, info.pt) || ((s.exStyle & LVS_EX_FULLROWSELECT) && Inside(p.bounds, info.pt)))
        info.flags = LVHT_ONITEMLABEL;
    else
        return;
    info.iItem = row;
}

// ---- telling the parent ----

LRESULT SendNotify(HWND window, NMLISTVIEW& note, UINT code)
{
    // Fills the header every notification shares. It returns the parent's answer, or 0 with no
    // parent; DeleteAll reads that answer.
    note.hdr.hwndFrom = window;
    note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    note.hdr.code = code;
    HWND parent = GetParent(window);
    return parent != nullptr ? SendMessageA(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note)) : 0;
}

void Redraw(HWND window)
{
    // Every change repaints the whole client rather than one row.
    InvalidateRect(window, nullptr, TRUE);
}

// Changes the masked bits of a row's state and tells the parent what changed.
void ChangeState(HWND window, ListViewState& s, int row, UINT state, UINT mask)
{
    // Changing nothing sends nothing. Example: old SELECTED|FOCUSED, state 0, mask SELECTED gives
    // now FOCUSED, and one LVN_ITEMCHANGED with both values.
    if (!s.items.Valid(row))
        return;
    const UINT old = s.items.State(row);
    const UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return;
    s.items.SetState(row, now);
    Redraw(window);
    NMLISTVIEW note;
    note.iItem = row;
    note.uChanged = LVIF_STATE;
    note.uOldState = old;
    note.uNewState = now;
    note.lParam = s.items.Param(row);
    SendNotify(window, note, LVN_ITEMCHANGED);
}

// Updates `focus` before either notification, so a parent reading the focus while handling
// LVN_ITEMCHANGED sees the new row. The old row loses the bit before the new row gains it. Either
// may be -1.
void SetFocusRow(HWND window, ListViewState& s, int row)
{
    if (s.focus == row)
        return;
    const int old = s.focus;
    s.focus = row;
    if (s.items.Valid(old))
        ChangeState(window, s, old, 0, LVIS_FOCUSED);
    if (s.items.Valid(row))
        ChangeState(window, s, row, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Selects the rows from `first` to `last` (either order) and no others.
void SelectRange(HWND window, ListViewState& s, int first, int last, bool keepOthers)
{
    // Walks every row. ChangeState skips rows already in the wanted state, so only real changes
    // notify. With `keepOthers` (Ctrl+Shift) rows outside the range keep their selection.
    const int low = std::min(first, last);
    const int high = std::max(first, last);
    for (int row = 0; row < s.items.RowCount(); ++row) {
        const bool inRange = row >= low && row <= high;
        if (inRange)
            ChangeState(window, s, row, LVIS_SELECTED, LVIS_SELECTED);
        else if (!keepOthers && (s.items.State(row) & LVIS_SELECTED))
            ChangeState(window, s, row, 0, LVIS_SELECTED);
    }
}

// Scrolls the least needed. Example: page 5, top 0, row 7 sets top to 3. A row above the view
// becomes the top row.
void EnsureVisible(HWND window, ListViewState& s, int row)
{
    if (!s.items.Valid(row))
        return;
    const int page = PageRows(window, s);
    if (row < s.top)
        s.top = row;
    else if (row >= s.top + page)
        s.top = row - page + 1;
    UpdateBars(window, s);
    Redraw(window);
}

// A click or a key moved to `row`: selection by the modifiers as the time's lists did it.
void MoveTo(HWND window, ListViewState& s, int row, bool shift, bool control, bool byKey)
{
    // LVS_SINGLESEL ignores the modifiers and always selects just `row`. Shift without a valid
    // anchor starts the range at `row`. The anchor is left alone by Shift so repeated Shift moves
    // grow from the same row. Ctrl with a key changes no selection; the focus still moves below.
    if (!s.items.Valid(row))
        return;
    const bool single = (ListStyle(window) & LVS_SINGLESEL) != 0;
    if (single || (!shift && !control)) {
        SelectRange(window, s, row, row, false);
        s.anchor = row;
    } else if (shift) {
        if (!s.items.Valid(s.anchor))
            s.anchor = row;
        SelectRange(window, s, s.anchor, row, control);
    } else if (!byKey) {
        // Ctrl+click toggles one row; Ctrl+arrow only moves the focus.
        ChangeState(window, s, row, s.items.State(row) & LVIS_SELECTED ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        s.anchor = row;
    }
    SetFocusRow(window, s, row);
    EnsureVisible(window, s, row);
}

void ToggleCheck(HWND window, ListViewState& s, int row)
{
    // The state image index sits in the bits selected by LVIS_STATEIMAGEMASK, from bit 12. Index 2
    // becomes 1; any other index, 0 included, becomes 2.
    const UINT image = (s.items.State(row) & LVIS_STATEIMAGEMASK) >> 12;
    ChangeState(window, s, row, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// ---- drawing ----

void PaintHeader(HWND window, HDC hdc, const ListViewState& s)
{
    // No header, nothing drawn.
    const int height = HeaderHeight(window);
    if (height == 0)
        return;
    const RECT client = ClientOf(window);
    int x = -s.xOffset;
    for (const ListColumn& c : s.columns) {
        RECT r { x, 0, x + c.width, height };
        RECT face = r;
        RaisedEdge(hdc, face);
        FillSolid(hdc, face, kFace);
        face.left += kListTextIndent - 2;
        face.right -= 2;
        const UINT align = c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER
                                                                                     : DT_LEFT;
        DrawTextIn(hdc, c.text, face, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, kText, FontOf(window));
        x += c.width;
    }
    // The strip right of the last column is drawn as an empty header face so the header always
    // spans the client.
    if (x < client.right) {
        RECT rest { x, 0, client.right, height };
        RaisedEdge(hdc, rest);
        FillSolid(hdc, rest, kFace);
    }
}

void PaintRow(HWND window, HDC hdc, const ListViewState& s, const ListViewModel& model, int row, bool focused)
{
    const RowPlaces p = PlacesOf(window, s, row);
    const UINT state = model.State(row);
    // State image index 0 means none, so image list entry `stateImage - 1` is drawn. Icons are
    // centred vertically in the row.
    const int stateImage = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
    if (s.stateImages != nullptr && stateImage > 0)
        ImageList_Draw(s.stateImages, stateImage - 1, hdc, p.stateIcon.left,
            p.stateIcon.top + (RowHeight(s) - IconHeight(s.stateImages)) / 2, ILD_TRANSPARENT);
    if (s.small != nullptr && model.Image(row) >= 0)
        ImageList_Draw(s.small, model.Image(row), hdc, p.icon.left, p.icon.top + (RowHeight(s) - IconHeight(s.small)) / 2,
            ILD_TRANSPARENT);
    const HFONT font = FontOf(window);
    const bool selected = (state & LVIS_SELECTED) != 0;
    // A selection shows while the control has focus, or always with LVS_SHOWSELALWAYS. Unfocused,
    // it is filled with the face colour instead of kSelection.
    const bool showSelection = selected && (focused || (ListStyle(window) & LVS_SHOWSELALWAYS));
    const bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
    const std::string_view label = s.columns.empty() ? model.Text(row, 0) : model.Text(row, s.columns.front().subItem);
    RECT mark = p.label;
    // Without full-row select the mark hugs the label text plus 4 pixels, but never past the first
    // column's edge.
    if (!fullRow)
        mark.right = std::min(p.label.right, p.label.left + DialogTextSize(label).cx + 4);
    else
        mark.right = p.bounds.right;
    const COLORREF markColour = focused ? kSelection : kFace;
    if (showSelection)
        FillSolid(hdc, mark, markColour);
    int x = -s.xOffset;
    for (std::size_t c = 0; c < s.columns.size(); ++c) {
        const ListColumn& column = s.columns[c];
        RECT cell { x + kListTextIndent, p.bounds.top, x + column.width - 2, p.bounds.bottom };
        // Column 0's text goes in the label rectangle so it sits right of the icons.
        if (c == 0) {
            cell.left = p.label.left + 2;
            cell.right = p.label.right - 2;
        }
        // Highlight text colour only on the focused selection fill: column 0, or every column with
        // full-row select.
        const bool light = showSelection && focused && (c == 0 || fullRow);
        const UINT align = column.fmt == LVCFMT_RIGHT ? DT_RIGHT : column.fmt == LVCFMT_CENTER ? DT_CENTER
                                                                                               : DT_LEFT;
        DrawTextIn(hdc, model.Text(row, column.subItem), cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
            light ? kHighlight : kText, font);
        x += column.width;
    }
    // The focus dots go around the same rectangle as the selection mark.
    if (focused && row == s.focus)
        FocusDots(hdc, mark);
}

void Paint(HWND window, ListViewState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    const RECT client = ClientOf(window);
    // Fills the whole client itself, which is why WM_ERASEBKGND returns TRUE.
    FillSolid(hdc, client, kWindowBack);
    const bool focused = GetFocus() == window;
    const ListViewModel& model = s.items;
    const int bottom = static_cast<int>(client.bottom);
    // Stops at the last row or the bottom of the client, whichever comes first.
    for (int row = s.top, y = HeaderHeight(window); row < model.RowCount() && y < bottom; ++row, y += RowHeight(s))
        PaintRow(window, hdc, s, model, row, focused);
    PaintHeader(window, hdc, s);
    EndPaint(window, &ps);
}

// ---- the messages ----

void CopyText(std::string_view text, LPSTR out, int size)
{
    // Truncates to size-1 and always terminates. Example: size 5 and "abcdefg" give "abcd". A null
    // buffer or size 0 writes nothing.
    if (out == nullptr || size <= 0)
        return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

LRESULT InsertItem(HWND window, ListViewState& s, const LVITEMA* item)
{
    if (item == nullptr || item->iItem < 0)
        return -1;
    // Missing fields default to empty text, image 0, lParam 0 and no state.
    const char* text = (item->mask & LVIF_TEXT) && item->pszText != nullptr ? item->pszText : "";
    const UINT state = (item->mask & LVIF_STATE) ? (item->state & item->stateMask) : 0;
    // The focus bit is stripped here and applied by SetFocusRow after the shift below, so the old
    // focused row is found at its new index. The returned row, not item->iItem, is the index used
    // from here on.
    const int row = s.items.Insert(item->iItem, text, (item->mask & LVIF_IMAGE) ? item->iImage : 0,
        (item->mask & LVIF_PARAM) ? item->lParam : 0, state & ~LVIS_FOCUSED);
    // Rows after the new one moved down.
    if (s.focus >= row)
        ++s.focus;
    if (s.anchor >= row)
        ++s.anchor;
    if (state & LVIS_FOCUSED)
        SetFocusRow(window, s, row);
    UpdateBars(window, s);
    Redraw(window);
    return row;
}

BOOL SetItem(HWND window, ListViewState& s, const LVITEMA* item)
{
    // Text may go to any sub-item. Image, lParam and state only apply when iSubItem is 0.
    if (item == nullptr || !s.items.Valid(item->iItem))
        return FALSE;
    if ((item->mask & LVIF_TEXT) && item->pszText != nullptr)
        s.items.SetText(item->iItem, item->iSubItem, item->pszText);
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE)
            s.items.SetImage(item->iItem, item->iImage);
        if (item->mask & LVIF_PARAM)
            s.items.SetParam(item->iItem, item->lParam);
        if (item->mask & LVIF_STATE) {
            // Only setting focus is done here, through SetFocusRow so one row keeps the focus. The
            // focus bit is then masked out of ChangeState.
            if (item->stateMask & item->state & LVIS_FOCUSED)
                SetFocusRow(window, s, item->iItem);
            ChangeState(window, s, item->iItem, item->state, item->stateMask & ~LVIS_FOCUSED);
        }
    }
    Redraw(window);
    return TRUE;
}

BOOL GetItem(const ListViewState& s, LVITEMA* item)
{
    if (item == nullptr || !s.items.Valid(item->iItem))
        return FALSE;
    if (item->mask & LVIF_TEXT)
        CopyText(s.items.Text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    if (item->mask & LVIF_IMAGE)
        item->iImage = s.items.Image(item->iItem);
    if (item->mask & LVIF_PARAM)
        item->lParam = s.items.Param(item->iItem);
    if (item->mask & LVIF_STATE)
        item->state = s.items.State(item->iItem) & item->stateMask;
    return TRUE;
}

// Keeps the indices valid after a row is removed. A field on the removed row becomes -1; one after
// it moves up. Example: focus 5 and row 2 removed gives 4.
void RowGone(ListViewState& s, int row)
{
    s.focus = s.focus == row ? -1 : s.focus > row ? s.focus - 1
                                                  : s.focus;
    s.anchor = s.anchor == row ? -1 : s.anchor > row ? s.anchor - 1
                                                     : s.anchor;
    if (s.pressRow == row)
        s.pressed = false;
}

BOOL DeleteItem(HWND window, ListViewState& s, int row)
{
    if (!s.items.Valid(row))
        return FALSE;
    // The parent hears before removal, with the row's lParam, while the row still exists.
    NMLISTVIEW note;
    note.iItem = row;
    note.lParam = s.items.Param(row);
    SendNotify(window, note, LVN_DELETEITEM);
    // The parent's handler may destroy the window or change the rows, so both are checked again
    // before removing.
    if (!IsWindow(window) || !s.items.Valid(row))
        return FALSE;
    s.items.Remove(row);
    RowGone(s, row);
    UpdateBars(window, s);
    Redraw(window);
    return TRUE;
}

void DeleteAll(HWND window, ListViewState& s)
{
    NMLISTVIEW all;
    all.iItem = -1;
    // A parent answering TRUE wants no note per row.
    const bool quiet = SendNotify(window, all, LVN_DELETEALLITEMS) != 0;
    if (!quiet)
        for (int row = 0; row < s.items.RowCount(); ++row) {
            NMLISTVIEW note;
            note.iItem = row;
            note.lParam = s.items.Param(row);
            SendNotify(window, note, LVN_DELETEITEM);
        }
    s.items.Clear();
    // Every saved index is dropped together with the rows, and any pending press is cancelled.
    s.focus = s.anchor = -1;
    s.pressed = false;
    s.top = 0;
    UpdateBars(window, s);
    Redraw(window);
}

LRESULT GetNextItem(const ListViewState& s, int start, UINT flags)
{
    // Searches after `start`, so -1 starts at row 0. Both LVNI_SELECTED and LVNI_FOCUSED must
    // match when both are given. With neither, it returns start+1 if that row exists.
    for (int row = std::max(0, start + 1); row < s.items.RowCount(); ++row) {
        const UINT state = s.items.State(row);
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED))
            continue;
        return row;
    }
    return -1;
}

BOOL ItemRect(HWND window, const ListViewState& s, int row, RECT* rect)
{
    if (rect == nullptr || !s.items.Valid(row))
        return FALSE;
    const RowPlaces p = PlacesOf(window, s, row);
    // On input rect->left carries the LVIR_ code. It is overwritten with the rectangle. Any code
    // other than LVIR_ICON or LVIR_LABEL gives the whole row.
    switch (rect->left) {
    case LVIR_ICON:
        *rect = p.icon;
        break;
    case LVIR_LABEL:
        *rect = p.label;
        break;
    default:
        *rect = p.bounds;
        break;
    }
    return TRUE;
}

void Scroll(HWND window, ListViewState& s, bool vertical, UINT code, int thumb)
{
    // Vertical scrolling counts rows; horizontal counts pixels, a line being one dialog base unit
    // wide.
    const int page = vertical ? PageRows(window, s) : static_cast<int>(ClientOf(window).right);
    const int line = vertical ? 1 : DialogBaseUnits().cx;
    int& at = vertical ? s.top : s.xOffset;
    switch (code) {
    case SB_LINEUP:
        at -= line;
        break;
    case SB_LINEDOWN:
        at += line;
        break;
    case SB_PAGEUP:
        at -= page;
        break;
    case SB_PAGEDOWN:
        at += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        at = thumb;
        break;
    case SB_TOP:
        at = 0;
        break;
    case SB_BOTTOM:
        // Deliberately past the end; UpdateBars clamps it back to the last full page.
        at = vertical ? s.items.RowCount() : TotalWidth(s);
        break;
    default:
        return;
    }
    UpdateBars(window, s);
    Redraw(window);
}

void KeyDown(HWND window, ListViewState& s, WPARAM key)
{
    // Every key is reported with LVN_KEYDOWN before it acts. The parent may destroy the window,
    // hence the check.
    NMLVKEYDOWN note;
    note.hdr.hwndFrom = window;
    note.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    note.hdr.code = LVN_KEYDOWN;
    note.wVKey = static_cast<WORD>(key);
    if (HWND parent = GetParent(window))
        SendMessageA(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
    if (!IsWindow(window))
        return;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int count = s.items.RowCount();
    if (count == 0)
        return;
    const int from = s.items.Valid(s.focus) ? s.focus : 0;
    int to = from;
    switch (key) {
    case VK_UP:
        to = from - 1;
        break;
    case VK_DOWN:
        // Down with no focused row goes to row 0 rather than row 1.
        to = s.items.Valid(s.focus) ? from + 1 : 0;
        break;
    case VK_PRIOR:
        to = from - PageRows(window, s);
        break;
    case VK_NEXT:
        to = from + PageRows(window, s);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count - 1;
        break;
    // Space never moves. With check boxes it toggles the focused row's check. Otherwise, only
    // Ctrl+Space toggles the focused row's selection.
    case VK_SPACE:
        if (s.exStyle & LVS_EX_CHECKBOXES) {
            if (s.items.Valid(s.focus))
                ToggleCheck(window, s, s.focus);
        } else if (control && s.items.Valid(s.focus)) {
            ChangeState(window, s, s.focus, s.items.State(s.focus) & LVIS_SELECTED ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        }
        return;
    default:
        return;
    }
    // Clamped into the rows. Example: Page Up from row 2 with 10 rows per page gives -8, which
    // becomes 0.
    MoveTo(window, s, std::clamp(to, 0, count - 1), shift, control, true);
}

void ButtonDown(HWND window, ListViewState& s, UINT message, WPARAM keys, LPARAM lParam)
{
    // Takes the focus first, so the repaint from the selection change shows the focused colours.
    SetFocus(window);
    const POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    if (at.y < HeaderHeight(window)) {
        if (message != WM_LBUTTONDOWN)
            return;
        int x = -s.xOffset;
        for (std::size_t c = 0; c < s.columns.size(); ++c) {
            // LVN_COLUMNCLICK reports the column's position in iSubItem, not its `subItem` field.
            if (at.x >= x && at.x < x + s.columns[c].width) {
                NMLISTVIEW note;
                note.iItem = -1;
                note.iSubItem = static_cast<int>(c);
                note.ptAction = at;
                SendNotify(window, note, LVN_COLUMNCLICK);
                return;
            }
            x += s.columns[c].width;
        }
        return;
    }
    LVHITTESTINFO hit;
    hit.pt = at;
    HitTest(window, s, hit);
    if (hit.iItem < 0) {
        // A click on no row clears every selection unless Shift or Ctrl is held.
        if (!(keys & (display::MK_SHIFT | display::MK_CONTROL)))
            for (int row = GetNextItem(s, -1, LVNI_SELECTED); row >= 0; row = GetNextItem(s, row, LVNI_SELECTED))
                ChangeState(window, s, row, 0, LVIS_SELECTED);
    } else if ((hit.flags & LVHT_ONITEMSTATEICON) && (s.exStyle & LVS_EX_CHECKBOXES)) {
        // A check box click toggles the check without moving focus or selection.
        ToggleCheck(window, s, hit.iItem);
    } else {
        MoveTo(window, s, hit.iItem, (keys & display::MK_SHIFT) != 0, (keys & display::MK_CONTROL) != 0, false);
    }
    if (!IsWindow(window))
        return;
    NMLISTVIEW note;
    note.iItem = hit.iItem;
    note.ptAction = at;
    const bool twice = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
    // Only a plain single left click on a row arms a possible drag, with the pointer captured
    // until release or drag.
    if (!right && !twice && hit.iItem >= 0) {
        s.pressRow = hit.iItem;
        s.pressAt = at;
        s.pressed = true;
        SetCapture(window);
    }
    // The click note goes out after the selection has changed, with iItem -1 for empty space.
    SendNotify(window, note, right ? (twice ? NM_RDBLCLK : NM_RCLICK) : (twice ? NM_DBLCLK : NM_CLICK));
}

void MouseMove(HWND window, ListViewState& s, WPARAM keys, LPARAM lParam)
{
    if (!s.pressed)
        return;
    // The button was let go without WM_LBUTTONUP reaching here, so the press ends.
    if (!(keys & display::MK_LBUTTON)) {
        s.pressed = false;
        return;
    }
    const POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    // Both axes must stay under the distance. Example: moving 3 and 3 keeps the press; moving 4
    // and 0 starts the drag.
    if (std::abs(at.x - s.pressAt.x) < kListDragDistance && std::abs(at.y - s.pressAt.y) < kListDragDistance)
        return;
    // The press is spent before the note, so LVN_BEGINDRAG goes out once per press.
    s.pressed = false;
    if (GetCapture() == window)
        ReleaseCapture();
    NMLISTVIEW note;
    note.iItem = s.pressRow;
    note.ptAction = s.pressAt;
    note.lParam = s.items.Valid(s.pressRow) ? s.items.Param(s.pressRow) : 0;
    SendNotify(window, note, LVN_BEGINDRAG);
}

LRESULT InsertColumn(HWND window, ListViewState& s, int at, const LVCOLUMNA* column)
{
    if (column == nullptr || at < 0)
        return -1;
    // Positions past the end append. Negative widths become 0. Without LVCF_SUBITEM the column
    // shows the sub-item equal to its position.
    at = std::min(at, static_cast<int>(s.columns.size()));
    ListColumn c;
    c.text = (column->mask & LVCF_TEXT) && column->pszText != nullptr ? column->pszText : "";
    c.width = (column->mask & LVCF_WIDTH) ? std::max(0, column->cx) : 0;
    c.fmt = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
    c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : at;
    s.columns.insert(s.columns.begin() + at, c);
    UpdateBars(window, s);
    Redraw(window);
    return at;
}

LRESULT SortItems(HWND window, ListViewState& s, LPARAM sortParam, PFNLVCOMPARE compare)
{
    if (compare == nullptr)
        return FALSE;
    // The focus and the anchor follow their rows.
    const bool hadFocus = s.items.Valid(s.focus);
    // The callback compares the rows' lParams with the caller's sortParam. Focus is found again
    // afterwards from the LVIS_FOCUSED bit that moved with its row.
    s.items.Sort([&](LPARAM a, LPARAM b) { return compare(a, b, sortParam); });
    s.anchor = -1;
    s.focus = hadFocus ? GetNextItem(s, -1, LVNI_FOCUSED) : -1;
    Redraw(window);
    return TRUE;
}

} // namespace

LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        const auto order = (cs->style & LVS_SORTASCENDING) ? ListViewItems::Order::Ascending
            : (cs->style & LVS_SORTDESCENDING)             ? ListViewItems::Order::Descending
                                                           : ListViewItems::Order::Unsorted;
        // The sort order comes from LVS_SORTASCENDING or LVS_SORTDESCENDING at creation only;
        // later style changes do not reach it.
        auto* state = new ListViewState(order);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto* s = StateOf<ListViewState>(window);
    if (s == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Image lists are destroyed only when the style does not share them. The slot is cleared
        // after delete so later messages fall through to DefWindowProcA.
        if (!(ListStyle(window) & LVS_SHAREIMAGELISTS))
            for (HIMAGELIST list : { s->normal, s->small, s->stateImages })
                ImageList_Destroy(list);
        delete s;
        SetWindowLongPtrA(window, 0, 0);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto* item = reinterpret_cast<LVITEMA*>(lParam);
    // wParam read as a signed index, so -1 arrives as -1 for GETNEXTITEM, FINDITEM and
    // SETITEMSTATE.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_DESTROY:
        // Rows are deleted here, while the window and parent still exist, so the parent gets its
        // LVN_DELETEITEM notes.
        DeleteAll(window, *s);
        return 0;
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SIZE:
        UpdateBars(window, *s);
        return 0;
    case WM_GETDLGCODE:
        // Asks dialogs to pass arrow keys and characters on, so KeyDown sees them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(window);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(window, *s, message == WM_VSCROLL, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel delta is divided by 40 and whole rows are taken. Example: a delta of 120 moves
        // top up 3 rows. UpdateBars then clamps it.
        s->top -= static_cast<short>(HIWORD(wParam)) / 40;
        UpdateBars(window, *s);
        Redraw(window);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        ButtonDown(window, *s, message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(window, *s, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        s->pressed = false;
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
        KeyDown(window, *s, wParam);
        return 0;
    case LVM_GETIMAGELIST:
        // Any wParam other than small or state means the normal list.
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? s->small : wParam == LVSIL_STATE ? s->stateImages
                                                                                                  : s->normal);
    case LVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == LVSIL_SMALL ? s->small : wParam == LVSIL_STATE ? s->stateImages
                                                                                    : s->normal;
        // The old list is returned to the caller, not destroyed. The row height depends on the
        // small and state lists, so the bars are redone.
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        UpdateBars(window, *s);
        Redraw(window);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT:
        return s->items.RowCount();
    case LVM_INSERTITEMA:
        return InsertItem(window, *s, item);
    case LVM_SETITEMA:
        return SetItem(window, *s, item);
    case LVM_GETITEMA:
        return GetItem(*s, item);
    case LVM_DELETEITEM:
        return DeleteItem(window, *s, index);
    case LVM_DELETEALLITEMS:
        DeleteAll(window, *s);
        return TRUE;
    case LVM_GETNEXTITEM:
        return GetNextItem(*s, index, static_cast<UINT>(lParam));
    case LVM_FINDITEMA: {
        const auto* find = reinterpret_cast<const LVFINDINFOA*>(lParam);
        if (find == nullptr)
            return -1;
        // LVFI_PARAM matches lParam. Otherwise column 0's text must equal psz ignoring case. Both
        // search after `index`, so -1 searches from row 0.
        if (find->flags & LVFI_PARAM)
            return s->items.FindParam(index + 1, find->lParam);
        for (int row = std::max(0, index + 1); find->psz != nullptr && row < s->items.RowCount(); ++row)
            if (lstrcmpi(std::string(s->items.Text(row, 0)).c_str(), find->psz) == 0)
                return row;
        return -1;
    }
    case LVM_GETITEMRECT:
        return ItemRect(window, *s, index, reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return -1;
        HitTest(window, *s, *hit);
        return hit->iItem;
    }
    case LVM_ENSUREVISIBLE:
        EnsureVisible(window, *s, index);
        return s->items.Valid(index);
    case LVM_REDRAWITEMS:
        Redraw(window);
        return TRUE;
    case LVM_GETCOLUMNA: {
        auto* column = reinterpret_cast<LVCOLUMNA*>(lParam);
        if (column == nullptr || index < 0 || index >= static_cast<int>(s->columns.size()))
            return FALSE;
        const ListColumn& c = s->columns[static_cast<std::size_t>(index)];
        if (column->mask & LVCF_TEXT)
            CopyText(c.text, column->pszText, column->cchTextMax);
        // Width, format and sub-item are always filled, whatever the mask says.
        column->cx = c.width;
        column->fmt = c.fmt;
        column->iSubItem = c.subItem;
        return TRUE;
    }
    case LVM_INSERTCOLUMNA:
        return InsertColumn(window, *s, index, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= static_cast<int>(s->columns.size()))
            return FALSE;
        s->columns.erase(s->columns.begin() + index);
        UpdateBars(window, *s);
        Redraw(window);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < static_cast<int>(s->columns.size()) ? s->columns[static_cast<std::size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= static_cast<int>(s->columns.size()))
            return FALSE;
        // The low word is read as signed, so a negative width becomes 0.
        s->columns[static_cast<std::size_t>(index)].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
        UpdateBars(window, *s);
        Redraw(window);
        return TRUE;
    case LVM_GETTOPINDEX:
        return s->top;
    case LVM_GETCOUNTPERPAGE:
        return PageRows(window, *s);
    case LVM_SETITEMSTATE:
        if (item == nullptr)
            return FALSE;
        // Index -1 applies the state to every row. The focus bit is ignored there, since one row
        // holds the focus.
        if (index == -1) {
            for (int row = 0; row < s->items.RowCount(); ++row)
                ChangeState(window, *s, row, item->state, item->stateMask & ~LVIS_FOCUSED);
            return TRUE;
        }
        if (!s->items.Valid(index))
            return FALSE;
        // Setting focus moves it here. Clearing it only takes effect when `index` is the focused
        // row.
        if (item->stateMask & LVIS_FOCUSED)
            SetFocusRow(window, *s, (item->state & LVIS_FOCUSED) ? index : (s->focus == index ? -1 : s->focus));
        // Under LVS_SINGLESEL, selecting a row first deselects every other row.
        if ((item->stateMask & item->state & LVIS_SELECTED) && (ListStyle(window) & LVS_SINGLESEL))
            for (int row = GetNextItem(*s, -1, LVNI_SELECTED); row >= 0; row = GetNextItem(*s, row, LVNI_SELECTED))
                if (row != index)
                    ChangeState(window, *s, row, 0, LVIS_SELECTED);
        ChangeState(window, *s, index, item->state, item->stateMask & ~LVIS_FOCUSED);
        return TRUE;
    case LVM_GETITEMSTATE:
        return s->items.Valid(index) ? static_cast<LRESULT>(s->items.State(index) & static_cast<UINT>(lParam)) : 0;
    case LVM_GETITEMTEXTA: {
        if (item == nullptr || !s->items.Valid(index))
            return 0;
        const std::string_view text = s->items.Text(index, item->iSubItem);
        CopyText(text, item->pszText, item->cchTextMax);
        // Returns the number of characters copied, not counting the terminator.
        return item->cchTextMax > 0 ? static_cast<LRESULT>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(item->cchTextMax - 1)))
                                    : 0;
    }
    case LVM_SETITEMTEXTA:
        if (item == nullptr || !s->items.Valid(index))
            return FALSE;
        s->items.SetText(index, item->iSubItem, item->pszText != nullptr ? item->pszText : "");
        Redraw(window);
        return TRUE;
    case LVM_SORTITEMS:
        return SortItems(window, *s, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETSELECTEDCOUNT: {
        int count = 0;
        for (int row = 0; row < s->items.RowCount(); ++row)
            count += (s->items.State(row) & LVIS_SELECTED) ? 1 : 0;
        return count;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s->exStyle;
        // wParam 0 means every bit. Example: old 0x5, mask 0x1 and lParam 0 give 0x4.
        const DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : ~DWORD { 0 };
        s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        Redraw(window);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return s->exStyle;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
