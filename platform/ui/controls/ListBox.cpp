// List boxes (single selection) and the drop-down list of combo boxes.

#include "platform/ui/controls/ListModel.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/ScrollBars.h"

#include <algorithm>
#include <cstring>

namespace ui {

// Shared by list boxes and combo boxes, with `combo` choosing which message ids apply. handled
// stays true for every message answered here and turns false otherwise, so the caller can handle
// the rest. Indices come in wParam and strings in lParam; a null lParam reads as empty text.
LRESULT ListModel::Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled, bool combo)
{
    handled = true;
    auto text = [&] { return std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""); };
    const auto count = static_cast<LRESULT>(items.size());
    const LRESULT err = -1;
    const UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
    const UINT insert = combo ? CB_INSERTSTRING : LB_INSERTSTRING;
    const UINT remove = combo ? CB_DELETESTRING : LB_DELETESTRING;
    const UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT;
    const UINT getCount = combo ? CB_GETCOUNT : LB_GETCOUNT;
    const UINT getSel = combo ? CB_GETCURSEL : LB_GETCURSEL;
    const UINT setSel = combo ? CB_SETCURSEL : LB_SETCURSEL;
    const UINT getText = combo ? CB_GETLBTEXT : LB_GETTEXT;
    const UINT getTextLen = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT getData = combo ? CB_GETITEMDATA : LB_GETITEMDATA;
    const UINT setData = combo ? CB_SETITEMDATA : LB_SETITEMDATA;
    const UINT findString = combo ? CB_FINDSTRING : LB_FINDSTRING;
    const UINT findExact = combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    const UINT selectString = combo ? CB_SELECTSTRING : LB_SELECTSTRING;
    if (message == add) {
        Item item { text(), 0 };
        std::size_t at = items.size();
        if (sorted)
            at = static_cast<std::size_t>(std::upper_bound(items.begin(), items.end(), item, [](const Item& a, const Item& b) {
                return lstrcmpi(a.text.c_str(), b.text.c_str()) < 0;
            }) - items.begin());
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
        // The selected row moves down when a row is inserted at or before it.
        if (selected >= static_cast<int>(at))
            ++selected;
        return static_cast<LRESULT>(at);
    }
    if (message == insert) {
        // wParam -1, or any index past the count, appends.
        const auto at = static_cast<INT_PTR>(wParam) < 0 || static_cast<LRESULT>(wParam) > count ? items.size() : wParam;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Item { text(), 0 });
        if (selected >= static_cast<int>(at))
            ++selected;
        return static_cast<LRESULT>(at);
    }
    if (message == remove) {
        if (static_cast<LRESULT>(wParam) >= count)
            return err;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Deleting the selected row clears the selection; deleting a row above it moves the
        // selection up.
        if (selected == static_cast<int>(wParam))
            selected = -1;
        else if (selected > static_cast<int>(wParam))
            --selected;
        // Returns the number of rows left.
        return static_cast<LRESULT>(items.size());
    }
    if (message == reset) {
        items.clear();
        selected = -1;
        top = 0;
        return 0;
    }
    if (message == getCount)
        return count;
    if (message == getSel)
        return selected;
    if (message == setSel) {
        const auto index = static_cast<INT_PTR>(wParam);
        // -1 clears the selection and succeeds; any other out-of-range index also clears it but
        // fails.
        if (index < 0 || index >= count) {
            selected = -1;
            return index == -1 ? 0 : err;
        }
        selected = static_cast<int>(index);
        return selected;
    }
    if (message == getText) {
        if (static_cast<LRESULT>(wParam) >= count || lParam == 0)
            return err;
        const std::string& t = items[wParam].text;
        // Copies the string with its terminator, so the buffer at lParam needs room for size + 1
        // bytes.
        std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    if (message == getTextLen)
        return static_cast<LRESULT>(wParam) < count ? static_cast<LRESULT>(items[wParam].text.size()) : err;
    if (message == getData)
        return static_cast<LRESULT>(wParam) < count ? items[wParam].data : err;
    if (message == setData) {
        if (static_cast<LRESULT>(wParam) >= count)
            return err;
        items[wParam].data = lParam;
        return 0;
    }
    if (message == findString || message == findExact || message == selectString) {
        const std::string want = text();
        const auto start = static_cast<INT_PTR>(wParam);
        for (std::size_t k = 0; k < items.size(); ++k) {
            // The search starts after wParam and wraps around. With 3 items and wParam 1, rows 2,
            // 0, 1 are tried; wParam -1 starts at row 0.
            const std::size_t i = (static_cast<std::size_t>(start + 1) + k) % items.size();
            const std::string& have = items[i].text;
            // The exact search compares whole strings case-insensitively. The others compare only
            // a prefix as long as want, so an empty want matches the first row tried.
            const bool match = message == findExact ? lstrcmpi(have.c_str(), want.c_str()) == 0
                                                    : have.size() >= want.size()
                    && lstrcmpi(have.substr(0, want.size()).c_str(), want.c_str()) == 0;
            if (match) {
                if (message == selectString)
                    selected = static_cast<int>(i);
                return static_cast<LRESULT>(i);
            }
        }
        return err;
    }
    // Messages not listed above are left to the caller.
    handled = false;
    return 0;
}

// Every row of a plain list is one dialog base unit tall.
int ListItemHeight()
{
    return DialogBaseUnits().cy;
}

void PaintListItems(HWND window, HDC hdc, const ListModel& list, RECT area, bool focused)
{
    const int height = ListItemHeight();
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    int y = area.top;
    // Starts at the first scrolled-to row and stops at the bottom of the area or the end of the
    // list.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, list.top)); i < list.items.size() && y < area.bottom; ++i) {
        RECT row { area.left, y, area.right, y + height };
        const bool isSelected = static_cast<int>(i) == list.selected;
        if (isSelected)
            FillSolid(hdc, row, kSelection);
        RECT text = row;
        text.left += 2;
        DrawTextIn(hdc, list.items[i].text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
            isSelected ? kHighlight : kText, FontOf(window));
        if (isSelected && focused)
            FocusDots(hdc, row);
        y += height;
    }
    // Restores the font that was selected before.
    SelectObject(hdc, old);
}

namespace {

// The list box's window: its rows, how they are drawn, and how far they are scrolled.
struct ListBoxState {
    ListModel list;
    // Taken from LBS_OWNERDRAWFIXED: the parent draws the rows and is asked for their height once,
    // at creation.
    bool ownerDraw { false };
    // False only for owner-drawn lists without LBS_HASSTRINGS, whose add and insert messages carry
    // item data instead of text.
    bool hasStrings { true };
    bool vertical { false }; // asked for a vertical bar (WS_VSCROLL)
    bool horizontal { false }; // asked for a horizontal bar (WS_HSCROLL)
    // 0 until measured or set, which means the default row height.
    int itemHeight { 0 };
    int extent { 0 }; // the horizontal extent in pixels
    // Pixels scrolled to the right; rows are drawn shifted left by this amount.
    int xOffset { 0 };
};

// A set or measured height wins over the default.
int RowHeight(const ListBoxState& s)
{
    return s.itemHeight > 0 ? s.itemHeight : ListItemHeight();
}

int VisibleRows(HWND window, const ListBoxState& s)
{
    const RECT r = ClientOf(window);
    // Counts whole rows only, and at least 1: a 100-pixel client with 16-pixel rows shows 6.
    return std::max(1, static_cast<int>((r.bottom - r.top) / RowHeight(s)));
}

int Count(const ListBoxState& s)
{
    return static_cast<int>(s.list.items.size());
}

// The window's own bars follow the rows and the extent (each only if the style asked for it).
void UpdateBars(HWND window, ListBoxState& s)
{
    if (s.vertical) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // The range covers the row indices and the page is the visible rows, so the thumb shows
        // how much of the list is in view.
        info.nMax = std::max(0, Count(s) - 1);
        info.nPage = static_cast<UINT>(VisibleRows(window, s));
        info.nPos = s.list.top;
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    if (s.horizontal) {
        const RECT r = ClientOf(window);
        // Keeps the offset within 0..extent - width: with extent 300 and width 200, the view may
        // scroll 100 pixels.
        s.xOffset = std::max(0, std::min(s.xOffset, s.extent - static_cast<int>(r.right)));
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = std::max(0, s.extent - 1);
        info.nPage = static_cast<UINT>(std::max(0, static_cast<int>(r.right)));
        info.nPos = s.xOffset;
        SetScrollInfo(window, SB_HORZ, &info, TRUE);
    }
}

void ClampTop(HWND window, ListBoxState& s)
{
    // Keeps top within 0..count - visible rows: 10 rows with 4 visible allow top 0 to 6, and fewer
    // rows than fit pin it at 0.
    s.list.top = std::max(0, std::min(s.list.top, Count(s) - VisibleRows(window, s)));
}

void KeepInView(HWND window, ListBoxState& s)
{
    // Scrolls by the least amount that brings the selected row into view. With no selection, top
    // only gets clamped.
    const int rows = VisibleRows(window, s);
    if (s.list.selected >= 0) {
        if (s.list.selected < s.list.top)
            s.list.top = s.list.selected;
        else if (s.list.selected >= s.list.top + rows)
            s.list.top = s.list.selected - rows + 1;
    }
    ClampTop(window, s);
}

RECT RowRect(HWND window, const ListBoxState& s, int index)
{
    const RECT r = ClientOf(window);
    // Rows above top get a negative y. The rectangle is as wide as the client area or the extent,
    // whichever is larger.
    const int y = (index - s.list.top) * RowHeight(s);
    return RECT { -s.xOffset, y, std::max(static_cast<int>(r.right), s.extent) - s.xOffset, y + RowHeight(s) };
}

// The parent draws each visible row. The handler may change the list (even delete rows), so the
// count is read again before every row and nothing is held across the call.
void PaintOwnerDrawn(HWND window, HDC hdc, ListBoxState& s, RECT client)
{
    const bool focused = GetFocus() == window;
    const HWND parent = GetParent(window);
    int y = client.top;
    for (int i = std::max(0, s.list.top); i < Count(s) && y < client.bottom; ++i) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_LISTBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
        draw.itemID = static_cast<UINT>(i);
        draw.itemAction = ODA_DRAWENTIRE;
        // The focus flag goes only on the selected row, and only while the list has the keyboard
        // focus.
        draw.itemState = (i == s.list.selected ? ODS_SELECTED : 0) | (i == s.list.selected && focused ? ODS_FOCUS : 0);
        draw.hwndItem = window;
        draw.hDC = hdc;
        draw.rcItem = RowRect(window, s, i);
        draw.itemData = static_cast<ULONG_PTR>(s.list.items[static_cast<std::size_t>(i)].data);
        const int before = Count(s);
        SendMessageA(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        // The handler may destroy the window and this state with it, so nothing more is read.
        if (!IsWindow(window))
            return;
        // A row deleted by the handler: the next row has moved into this place.
        if (Count(s) < before) {
            --i;
            continue;
        }
        y += RowHeight(s);
    }
}

void Paint(HWND window, ListBoxState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    const RECT r = ClientOf(window);
    FillRect(hdc, &r, ControlColours(window, hdc, WM_CTLCOLORLISTBOX));
    if (s.ownerDraw)
        PaintOwnerDrawn(window, hdc, s, r);
    else
        PaintListItems(window, hdc, s.list, r, GetFocus() == window);
    // EndPaint runs only if the window outlived the owner-draw handlers.
    if (IsWindow(window))
        EndPaint(window, &ps);
}

void Select(HWND window, ListBoxState& s, int index)
{
    // Clamped into the rows, so a step past either end stays on the first or last row.
    index = std::max(0, std::min(index, Count(s) - 1));
    // Choosing the row already selected causes no repaint and no LBN_SELCHANGE.
    if (s.list.items.empty() || index == s.list.selected)
        return;
    s.list.selected = index;
    KeepInView(window, s);
    UpdateBars(window, s);
    InvalidateRect(window, nullptr, TRUE);
    // Only mouse clicks and keys come through Select, so LB_SETCURSEL sends no notification.
    if (GetWindowLongPtrA(window, GWL_STYLE) & LBS_NOTIFY)
        Notify(window, LBN_SELCHANGE);
}

bool WantsDeleteCallback(const ListBoxState& s, LPARAM data)
{
    // Owner-drawn lists report every row; others only report rows that carry nonzero item data.
    return s.ownerDraw || data != 0;
}

// Tells the parent that a row has gone, after it has left the list (so the handler sees the list
// as it now is and may change it again).
void SendDeleteItem(HWND window, UINT index, LPARAM data)
{
    DELETEITEMSTRUCT del;
    del.CtlType = ODT_LISTBOX;
    del.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    del.itemID = index;
    del.hwndItem = window;
    del.itemData = static_cast<ULONG_PTR>(data);
    if (HWND parent = GetParent(window))
        SendMessageA(parent, WM_DELETEITEM, del.CtlID, reinterpret_cast<LPARAM>(&del));
}

// Empties the list, telling the parent about every row that goes.
void RemoveAll(HWND window, ListBoxState& s)
{
    std::vector<ListModel::Item> gone;
    // The list is emptied before any handler runs, so rows a handler adds go into the new, empty
    // list. Each itemID is the row's index in the old list.
    gone.swap(s.list.items);
    s.list.selected = -1;
    s.list.top = 0;
    for (std::size_t i = 0; i < gone.size(); ++i)
        if (WantsDeleteCallback(s, gone[i].data))
            SendDeleteItem(window, static_cast<UINT>(i), gone[i].data);
}

void MeasureRows(HWND window, ListBoxState& s)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    // Offers the default height and the client width; whatever height the parent leaves is kept,
    // at least 1.
    measure.itemHeight = static_cast<UINT>(ListItemHeight());
    measure.itemWidth = static_cast<UINT>(ClientOf(window).right);
    if (HWND parent = GetParent(window))
        SendMessageA(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    s.itemHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

// Moves the view by one bar's code, then clamps it, updates the bars and repaints.
void Scroll(HWND window, ListBoxState& s, int bar, UINT code, int thumb)
{
    if (bar == SB_VERT) {
        const int rows = VisibleRows(window, s);
        int top = s.list.top;
        switch (code) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= rows;
            break;
        case SB_PAGEDOWN:
            top += rows;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // thumb is the signed 16-bit position taken from the scroll message.
            top = thumb;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            // Past the end on purpose; ClampTop brings it back to the last full page.
            top = Count(s);
            break;
        default:
            return;
        }
        s.list.top = top;
        ClampTop(window, s);
    } else {
        const int width = static_cast<int>(ClientOf(window).right);
        // One horizontal line step is one dialog base unit wide.
        const int step = DialogBaseUnits().cx;
        int x = s.xOffset;
        switch (code) {
        case SB_LINELEFT:
            x -= step;
            break;
        case SB_LINERIGHT:
            x += step;
            break;
        case SB_PAGELEFT:
            x -= width;
            break;
        case SB_PAGERIGHT:
            x += width;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            x = thumb;
            break;
        case SB_LEFT:
            x = 0;
            break;
        case SB_RIGHT:
            x = s.extent;
            break;
        default:
            return;
        }
        // UpdateBars clamps this when the window has a horizontal bar.
        s.xOffset = x;
    }
    UpdateBars(window, s);
    InvalidateRect(window, nullptr, TRUE);
}

// The item messages of an owner-drawn list box without strings carry the item data in place of
// a string; the row's text stays empty.
LRESULT AddDataRow(HWND window, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    // Handle sees a null string, so the row's text stays empty.
    const LRESULT at = s.list.Handle(message, wParam, 0, handled, false);
    // When the returned index names a row, that row gets the caller's value as its item data.
    if (at >= 0 && at < Count(s))
        s.list.items[static_cast<std::size_t>(at)].data = lParam;
    UpdateBars(window, s);
    InvalidateRect(window, nullptr, TRUE);
    return at;
}

} // namespace

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ManageState<ListBoxState>(window, message)) {
        // The styles are read once, here, so later style changes never reach the state.
        if (message == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            auto* s = StateOf<ListBoxState>(window);
            s->list.sorted = (cs->style & LBS_SORT) != 0;
            s->ownerDraw = (cs->style & LBS_OWNERDRAWFIXED) != 0;
            // A list that is not owner-drawn always keeps its strings.
            s->hasStrings = !s->ownerDraw || (cs->style & LBS_HASSTRINGS) != 0;
            s->vertical = (cs->style & WS_VSCROLL) != 0;
            s->horizontal = (cs->style & WS_HSCROLL) != 0;
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return 0;
    }
    auto* s = StateOf<ListBoxState>(window);
    if (s == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    if (!s->hasStrings && (message == LB_ADDSTRING || message == LB_INSERTSTRING))
        return AddDataRow(window, *s, message, wParam, lParam);
    if (message == LB_DELETESTRING) {
        if (static_cast<LRESULT>(wParam) >= Count(*s))
            return LB_ERR;
        // Read before the row is removed, because the parent is told about it afterwards.
        const LPARAM data = s->list.items[wParam].data;
        bool handled = false;
        const LRESULT left = s->list.Handle(message, wParam, lParam, handled, false);
        ClampTop(window, *s);
        UpdateBars(window, *s);
        InvalidateRect(window, nullptr, TRUE);
        // By the time the parent hears of the row, the list, top row and bars already reflect its
        // removal.
        if (WantsDeleteCallback(*s, data))
            SendDeleteItem(window, static_cast<UINT>(wParam), data);
        return left;
    }
    if (message == LB_RESETCONTENT) {
        RemoveAll(window, *s);
        UpdateBars(window, *s);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    bool handled = false;
    const LRESULT result = s->list.Handle(message, wParam, lParam, handled, false);
    if (handled) {
        if (message == LB_SETCURSEL)
            KeepInView(window, *s);
        // Messages that only read or search leave the view alone; every other handled message
        // updates the bars and repaints.
        if (message != LB_GETCOUNT && message != LB_GETCURSEL && message != LB_GETTEXT && message != LB_GETTEXTLEN
            && message != LB_GETITEMDATA && message != LB_FINDSTRING && message != LB_FINDSTRINGEXACT) {
            UpdateBars(window, *s);
            InvalidateRect(window, nullptr, TRUE);
        }
        return result;
    }
    switch (message) {
    case WM_CREATE:
        if (s->ownerDraw)
            MeasureRows(window, *s);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
        RemoveAll(window, *s);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SIZE:
        ClampTop(window, *s);
        UpdateBars(window, *s);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so the background is not erased separately.
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(window, *s, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case LB_GETTOPINDEX:
        return s->list.top;
    case LB_SETTOPINDEX:
        // Any index below the count is accepted, and 0 is accepted even in an empty list; ClampTop
        // may then lower it.
        if (static_cast<INT_PTR>(wParam) < 0 || static_cast<int>(wParam) >= std::max(1, Count(*s)))
            return LB_ERR;
        s->list.top = static_cast<int>(wParam);
        ClampTop(window, *s);
        UpdateBars(window, *s);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case LB_GETITEMHEIGHT:
        return RowHeight(*s);
    case LB_SETITEMHEIGHT:
        // The height comes from LOWORD(lParam) and must be 1 to 255 pixels.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        s->itemHeight = LOWORD(lParam);
        ClampTop(window, *s);
        UpdateBars(window, *s);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case LB_GETSEL:
        // 1 only for the selected row.
        return static_cast<int>(wParam) == s->list.selected ? 1 : 0;
    case LB_GETHORIZONTALEXTENT:
        return s->extent;
    case LB_SETHORIZONTALEXTENT:
        s->extent = static_cast<int>(std::max<WPARAM>(0, wParam));
        UpdateBars(window, *s);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case LB_GETITEMRECT: {
        // The rectangle is in client coordinates and may lie outside the client area for rows not
        // in view.
        if (static_cast<LRESULT>(wParam) >= Count(*s) || lParam == 0)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = RowRect(window, *s, static_cast<int>(wParam));
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        // LOWORD the nearest row, HIWORD 1 when the point lies outside the rows.
        const RECT r = ClientOf(window);
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        if (s->list.items.empty())
            return MAKELONG(0, 1);
        // A y above 0 maps to the row above top. Example: top 5, 16-pixel rows and y 40 give row
        // 7; in a list of 6 rows the nearest is 5, and HIWORD is 1.
        const int row = s->list.top + (y < 0 ? -1 : y / RowHeight(*s));
        const int nearest = std::max(0, std::min(row, Count(*s) - 1));
        const bool outside = x < r.left || x >= r.right || y < r.top || y >= r.bottom || row != nearest;
        return MAKELONG(nearest, outside ? 1 : 0);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        const int y = GET_Y_LPARAM(lParam);
        // A click below the last row selects nothing.
        const int index = s->list.top + y / RowHeight(*s);
        if (index < Count(*s)) {
            Select(window, *s, index);
            if (message == WM_LBUTTONDBLCLK && (GetWindowLongPtrA(window, GWL_STYLE) & LBS_NOTIFY))
                Notify(window, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Each 40 units of wheel delta is one row, so a standard notch of 120 moves 3 rows; a
        // positive delta scrolls toward the start.
        s->list.top -= static_cast<short>(HIWORD(wParam)) / 40;
        ClampTop(window, *s);
        UpdateBars(window, *s);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            // With no selection (-1), both Down and Up end on row 0, because Select clamps.
            Select(window, *s, s->list.selected - 1);
            break;
        case VK_DOWN:
            Select(window, *s, s->list.selected + 1);
            break;
        case VK_HOME:
            Select(window, *s, 0);
            break;
        case VK_END:
            Select(window, *s, Count(*s) - 1);
            break;
        case VK_PRIOR:
            // The page keys move by the number of visible rows, clamped in Select.
            Select(window, *s, s->list.selected - VisibleRows(window, *s));
            break;
        case VK_NEXT:
            Select(window, *s, s->list.selected + VisibleRows(window, *s));
            break;
        default:
            break;
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Repaints so the focus dots follow the focus.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
