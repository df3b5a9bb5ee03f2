// List boxes (single selection) and the drop-down list of combo boxes.

#include "platform/ui/controls/ListModel.h"

#include "platform/display/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace ui {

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
        if (selected >= static_cast<int>(at))
            ++selected;
        return static_cast<LRESULT>(at);
    }
    if (message == insert) {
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
        if (selected == static_cast<int>(wParam))
            selected = -1;
        else if (selected > static_cast<int>(wParam))
            --selected;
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
            const std::size_t i = (static_cast<std::size_t>(start + 1) + k) % items.size();
            const std::string& have = items[i].text;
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
    handled = false;
    return 0;
}

int ListItemHeight()
{
    return DialogBaseUnits().cy;
}

void PaintListItems(HWND window, HDC hdc, const ListModel& list, RECT area, bool focused)
{
    const int height = ListItemHeight();
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    int y = area.top;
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
    SelectObject(hdc, old);
}

namespace {

struct ListBoxState {
    ListModel list;
};

int VisibleRows(HWND window)
{
    const RECT r = ClientOf(window);
    return std::max(1, static_cast<int>((r.bottom - r.top) / ListItemHeight()));
}

bool HasBar(HWND window, const ListModel& list)
{
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VSCROLL) && static_cast<int>(list.items.size()) > VisibleRows(window);
}

void KeepInView(HWND window, ListModel& list)
{
    const int rows = VisibleRows(window);
    if (list.selected >= 0) {
        if (list.selected < list.top)
            list.top = list.selected;
        else if (list.selected >= list.top + rows)
            list.top = list.selected - rows + 1;
    }
    list.top = std::max(0, std::min(list.top, static_cast<int>(list.items.size()) - rows));
}

void Paint(HWND window, ListBoxState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    RECT r = ClientOf(window);
    FillRect(hdc, &r, ControlColours(window, hdc, WM_CTLCOLORLISTBOX));
    RECT items = r;
    if (HasBar(window, s.list)) {
        // A plain scroll bar: arrows at the ends, the thumb where the top row is.
        items.right -= 16;
        RECT bar { items.right, r.top, r.right, r.bottom };
        FillSolid(hdc, bar, kLight);
        RECT up { bar.left, bar.top, bar.right, bar.top + 16 };
        RECT down { bar.left, bar.bottom - 16, bar.right, bar.bottom };
        for (RECT* arrow : { &up, &down }) {
            RECT e = *arrow;
            RaisedEdge(hdc, e);
            FillSolid(hdc, e, kFace);
        }
        const int span = std::max(1, static_cast<int>(s.list.items.size()) - VisibleRows(window));
        const int track = (bar.bottom - bar.top) - 48;
        const int y = bar.top + 16 + (track > 0 ? track * s.list.top / span : 0);
        RECT thumb { bar.left, y, bar.right, y + 16 };
        RaisedEdge(hdc, thumb);
        FillSolid(hdc, thumb, kFace);
    }
    PaintListItems(window, hdc, s.list, items, GetFocus() == window);
    EndPaint(window, &ps);
}

void Select(HWND window, ListBoxState& s, int index)
{
    index = std::max(0, std::min(index, static_cast<int>(s.list.items.size()) - 1));
    if (s.list.items.empty() || index == s.list.selected)
        return;
    s.list.selected = index;
    KeepInView(window, s.list);
    InvalidateRect(window, nullptr, TRUE);
    if (GetWindowLongPtrA(window, GWL_STYLE) & LBS_NOTIFY)
        Notify(window, LBN_SELCHANGE);
}

} // namespace

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ManageState<ListBoxState>(window, message)) {
        if (message == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            StateOf<ListBoxState>(window)->list.sorted = (cs->style & LBS_SORT) != 0;
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return 0;
    }
    auto* s = StateOf<ListBoxState>(window);
    bool handled = false;
    const LRESULT result = s->list.Handle(message, wParam, lParam, handled, false);
    if (handled) {
        if (message == LB_SETCURSEL)
            KeepInView(window, s->list);
        if (message != LB_GETCOUNT && message != LB_GETCURSEL && message != LB_GETTEXT && message != LB_GETTEXTLEN
            && message != LB_GETITEMDATA && message != LB_FINDSTRING && message != LB_FINDSTRINGEXACT)
            InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    switch (message) {
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_GETTOPINDEX:
        return s->list.top;
    case LB_SETTOPINDEX:
        s->list.top = static_cast<int>(wParam);
        KeepInView(window, s->list);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case LB_GETITEMHEIGHT:
        return ListItemHeight();
    case LB_GETSEL:
        return static_cast<int>(wParam) == s->list.selected ? 1 : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        const RECT r = ClientOf(window);
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        if (HasBar(window, s->list) && x >= r.right - 16) {
            const int rows = VisibleRows(window);
            s->list.top += y < (r.bottom / 2) ? -1 : 1;
            s->list.top = std::max(0, std::min(s->list.top, static_cast<int>(s->list.items.size()) - rows));
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        }
        const int index = s->list.top + y / ListItemHeight();
        if (index < static_cast<int>(s->list.items.size())) {
            Select(window, *s, index);
            if (message == WM_LBUTTONDBLCLK && (GetWindowLongPtrA(window, GWL_STYLE) & LBS_NOTIFY))
                Notify(window, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const int rows = VisibleRows(window);
        s->list.top -= static_cast<short>(HIWORD(wParam)) / 40;
        s->list.top = std::max(0, std::min(s->list.top, static_cast<int>(s->list.items.size()) - rows));
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            Select(window, *s, s->list.selected - 1);
            break;
        case VK_DOWN:
            Select(window, *s, s->list.selected + 1);
            break;
        case VK_HOME:
            Select(window, *s, 0);
            break;
        case VK_END:
            Select(window, *s, static_cast<int>(s->list.items.size()) - 1);
            break;
        case VK_PRIOR:
            Select(window, *s, s->list.selected - VisibleRows(window));
            break;
        case VK_NEXT:
            Select(window, *s, s->list.selected + VisibleRows(window));
            break;
        default:
            break;
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
