// Drop-down lists: the chosen item in a sunken box with a drop button; clicking opens the list in
// a small window of its own below (or above, near the bottom of the screen).

#include "platform/ui/controls/ListModel.h"

#include "platform/display/VirtualKeys.h"
#include "platform/gdi/FontFace.h"

#include <algorithm>

namespace ui {

namespace {

// State the combo keeps for each window; the dropped list reads and changes it through its combo's
// handle.
struct ComboState {
    ListModel list;
    // The open popup list, or null while the box is closed; every close goes through CloseUp,
    // which clears it.
    HWND dropped { nullptr };
    bool focused { false };
};

constexpr int kMaxDropRows = 8;

void Paint(HWND window, ComboState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    RECT r = ClientOf(window);
    // The drawn box is one list row plus eight pixels high, less if the window is shorter.
    RECT box { r.left, r.top, r.right, std::min<LONG>(r.bottom, r.top + ListItemHeight() + 8) };
    FillRect(hdc, &r, ControlColours(window, hdc, WM_CTLCOLORSTATIC));
    SunkenEdge(hdc, box);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    FillSolid(hdc, box, enabled ? kWindowBack : kFace);
    // The drop button fills the right 16 pixels of the box and looks pressed while the list is
    // open.
    RECT button { box.right - 16, box.top, box.right, box.bottom };
    RECT face = button;
    if (s.dropped != nullptr)
        Edge(hdc, face, kShadow, kShadow);
    else
        RaisedEdge(hdc, face);
    FillSolid(hdc, face, kFace);
    // The arrow: a small black triangle pointing down.
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2 - 1;
    // Four rows, each one pixel shorter at both ends: 7, 5, 3, then 1 pixel wide.
    for (int i = 0; i < 4; ++i)
        FillSolid(hdc, RECT { cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1 }, enabled ? kText : kShadow);
    RECT text { box.left, box.top, button.left - 1, box.bottom };
    if (s.list.selected >= 0) {
        // The choice is highlighted only while the box has focus and its list is closed.
        const bool highlight = s.focused && s.dropped == nullptr;
        if (highlight)
            FillSolid(hdc, RECT { text.left + 1, text.top + 1, text.right - 1, text.bottom - 1 }, kSelection);
        RECT label = text;
        label.left += 3;
        DrawTextIn(hdc, s.list.items[static_cast<std::size_t>(s.list.selected)].text, label,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, !enabled ? kGrayText : highlight ? kHighlight
                                                                                                 : kText,
            FontOf(window));
        if (highlight)
            FocusDots(hdc, RECT { text.left + 1, text.top + 1, text.right - 1, text.bottom - 1 });
    }
    EndPaint(window, &ps);
}

void Choose(HWND combo, ComboState& s, int index)
{
    // Clamps into range first: -1 becomes 0, and one past the end becomes the last item. With an
    // empty list the result is 0, and the empty check then returns.
    index = std::max(0, std::min(index, static_cast<int>(s.list.items.size()) - 1));
    if (s.list.items.empty() || index == s.list.selected)
        return;
    s.list.selected = index;
    InvalidateRect(combo, nullptr, TRUE);
    // Choosing the item already chosen returns before this, so the parent hears CBN_SELCHANGE only
    // on a real change.
    Notify(combo, CBN_SELCHANGE);
}

// A letter in either case: the lower case of the Latin, Greek and Cyrillic capitals.
char32_t FoldedLetter(char32_t c)
{
    // Example: 'A' gives 'a'; characters outside these ranges come back unchanged.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// A typed character chooses the next item (after the chosen one, round to the top) starting with it.
void ChooseByLetter(HWND combo, ComboState& s, char32_t letter)
{
    const auto count = static_cast<int>(s.list.items.size());
    const char32_t wanted = FoldedLetter(letter);
    for (int k = 1; k <= count; ++k) {
        // Starts just after the choice and wraps round, the chosen item coming last: with 5 items
        // and choice 2, k = 1..5 gives 3, 4, 0, 1, 2. With no choice (-1) the search starts at
        // item 0; an empty list skips the loop.
        const int i = (std::max(s.list.selected, -1) + k + count) % count;
        const std::string& text = s.list.items[static_cast<std::size_t>(i)].text;
        // Only the first few bytes are decoded, as only the first character is compared.
        const std::u32string first = gdi::DecodeText(std::string_view(text).substr(0, 4));
        if (!first.empty() && FoldedLetter(first[0]) == wanted) {
            Choose(combo, s, i);
            return;
        }
    }
}

void CloseUp(HWND combo, ComboState& s, bool accept)
{
    if (s.dropped == nullptr)
        return;
    HWND dropped = s.dropped;
    // Cleared before the window is destroyed, so messages sent while it goes find no list and a
    // second CloseUp returns at once.
    s.dropped = nullptr;
    if (GetCapture() == dropped)
        ReleaseCapture();
    DestroyWindow(dropped);
    InvalidateRect(combo, nullptr, TRUE);
    // The parent always hears CBN_CLOSEUP, and hears CBN_SELENDOK only when the close accepts the
    // choice.
    Notify(combo, CBN_CLOSEUP);
    if (accept)
        Notify(combo, CBN_SELENDOK);
}

void DropDown(HWND combo, ComboState& s)
{
    // Nothing opens while a list is already open, nor for an empty list.
    if (s.dropped != nullptr || s.list.items.empty())
        return;
    Notify(combo, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(combo, &r);
    const int rows = std::min<int>(kMaxDropRows, static_cast<int>(s.list.items.size()));
    const int height = rows * ListItemHeight() + 2;
    // The list opens just under the closed box, or above the combo if it would run past the
    // desktop bottom.
    int y = r.top + ListItemHeight() + 8;
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    if (y + height > desk.bottom)
        y = r.top - height;
    // Scrolls so the choice shows with a full page below it where possible: 20 items, 8 rows and
    // choice 17 give top min(17, 12) = 12; no choice gives top 0.
    s.list.top = std::max(0, std::min(s.list.selected, static_cast<int>(s.list.items.size()) - rows));
    s.dropped = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER, r.left, y,
        r.right - r.left, height, GetAncestorTopLevel(combo), nullptr, nullptr, combo);
    if (s.dropped != nullptr) {
        ShowWindow(s.dropped, SW_SHOWNA);
        // Capture sends every click to the list, even clicks outside it.
        SetCapture(s.dropped);
    }
    InvalidateRect(combo, nullptr, TRUE);
}

} // namespace

// The dropped list: it holds the capture, so a click anywhere else closes it.
LRESULT ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return TRUE;
    }
    // The owning combo, kept at WM_NCCREATE; once that combo is destroyed the state is null and
    // most messages do nothing.
    auto combo = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWL_USERDATA));
    auto* s = IsWindow(combo) ? StateOf<ComboState>(combo) : nullptr;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(window, &ps);
        if (hdc != nullptr && s != nullptr) {
            RECT r = ClientOf(window);
            FillSolid(hdc, r, kWindowBack);
            PaintListItems(combo, hdc, s->list, r, false);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (s == nullptr)
            return 0;
        const RECT r = ClientOf(window);
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // A point outside the list is ignored here; with capture, a press outside closes the list
        // through WM_LBUTTONDOWN instead.
        if (!PtInRect(&r, p))
            return 0;
        // Rows from the top of the list: with top 3 and 16-pixel rows, y 40 gives item 3 + 2 = 5.
        // Points past the last item choose nothing.
        const int index = s->list.top + p.y / ListItemHeight();
        if (index < static_cast<int>(s->list.items.size())) {
            if (message == WM_LBUTTONUP) {
                Choose(combo, *s, index);
                // A release over an item chooses it and then closes with acceptance, so
                // CBN_SELCHANGE comes before CBN_CLOSEUP and CBN_SELENDOK.
                CloseUp(combo, *s, true);
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const RECT r = ClientOf(window);
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (!PtInRect(&r, p) && s != nullptr)
            CloseUp(combo, *s, false);
        return 0;
    }
    case WM_CANCELMODE:
        // Closed as a click elsewhere closes it, nothing chosen.
        if (s != nullptr)
            CloseUp(combo, *s, false);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ManageState<ComboState>(window, message)) {
        if (message == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            StateOf<ComboState>(window)->list.sorted = (cs->style & CBS_SORT) != 0;
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return 0;
    }
    auto* s = StateOf<ComboState>(window);
    bool handled = false;
    // The list model answers the list messages first; for any message it handles, the combo
    // returns its result right away.
    const LRESULT result = s->list.Handle(message, wParam, lParam, handled, true);
    if (handled) {
        // Every handled message except these four queries may change the items or the choice, so
        // the box is redrawn.
        if (message != CB_GETCOUNT && message != CB_GETCURSEL && message != CB_GETLBTEXT && message != CB_GETLBTEXTLEN)
            InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    switch (message) {
    case WM_CREATE: {
        // A template gives the height with the list dropped; closed, the box is one row high and
        // what lies below it stays visible.
        RECT r = ClientOf(window);
        const int closed = ListItemHeight() + 8;
        // Only shrinks the window, never grows one already shorter than a row.
        if (r.bottom - r.top > closed)
            SetWindowPos(window, nullptr, 0, 0, r.right - r.left, closed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE: {
        // While the list is open, Enter and Escape close the list, not the dialog around it.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // lParam may be null, and then no closing key is seen.
        const bool closingKey = msg != nullptr && msg->message == WM_KEYDOWN
            && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN);
        if (s->dropped != nullptr && closingKey)
            return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        // A click on the box toggles the list; closing this way accepts nothing.
        if (s->dropped != nullptr)
            CloseUp(window, *s, false);
        else
            DropDown(window, *s);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            // Up and Down move the choice one step, clamped by Choose, whether or not the list is
            // open.
            Choose(window, *s, s->list.selected - 1);
            break;
        case VK_DOWN:
            Choose(window, *s, s->list.selected + 1);
            break;
        case VK_F4:
            if (s->dropped != nullptr)
                CloseUp(window, *s, true);
            else
                DropDown(window, *s);
            break;
        case VK_ESCAPE:
            // Escape and Enter do nothing while the list is closed, since CloseUp returns when
            // nothing is dropped.
            CloseUp(window, *s, false);
            break;
        case VK_RETURN:
            CloseUp(window, *s, true);
            break;
        default:
            break;
        }
        return 0;
    case WM_CHAR:
        // Control characters and space are ignored; only printable characters search.
        if (wParam > ' ')
            ChooseByLetter(window, *s, static_cast<char32_t>(wParam));
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(window, *s);
        else
            CloseUp(window, *s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped != nullptr ? TRUE : FALSE;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        // Closes any open list before the combo goes, so no popup outlives it.
        CloseUp(window, *s, false);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
