// The tab control ("SysTabControl32"): one row of tabs along the top over a raised page. A click
// or an arrow key moves to another tab, asking the parent first (TCN_SELCHANGING, which may
// refuse) and telling it after (TCN_SELCHANGE); TCM_SETCURSEL changes quietly.

#include "platform/ui/CommCtrl.h"
#include "platform/ui/controls/ControlKit.h"

#include "platform/display/VirtualKeys.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ui {

namespace {

// The selected tab stands this much taller and wider than the others.
constexpr int kTabLift = 2;
// Room on either side of a tab's text.
constexpr int kTabPadding = 6;

// One tab's record. An image of -1 means no icon: PaintTab draws one only for image >= 0, and
// TabRect adds icon width only then. The param is stored by ReadItem and handed back only through
// TCM_GETITEMA.
struct TabItem {
    std::string text;
    int image { -1 };
    LPARAM param { 0 };
};

// Per-window state reached through StateOf. selected is -1 when no tab is selected, and the insert
// and delete handlers keep it inside the tab range. images is only held: TCM_SETIMAGELIST swaps
// the handle and returns the old one without destroying it.
struct TabState {
    std::vector<TabItem> tabs;
    int selected { -1 };
    HIMAGELIST images { nullptr };
};

int TabCount(const TabState& s)
{
    return static_cast<int>(s.tabs.size());
}

// The row height is the taller of the dialog text ("Ag") and the image list's icon height, plus 6.
// For example, text 13 high and icons 16 high give a row of 22.
int TabHeight(const TabState& s)
{
    int cy = 0;
    if (s.images != nullptr)
        ImageList_GetIconSize(s.images, nullptr, &cy);
    return std::max(DialogTextSize("Ag").cy, cy) + 6;
}

// The tab's rectangle when it is not selected; the selected one grows by kTabLift.
RECT TabRect(const TabState& s, int index)
{
    // Starting at kTabLift leaves room for the selected tab, which grows kTabLift to the left, so
    // the first tab still begins at x = 0 when selected.
    int x = kTabLift;
    int cx = 0;
    if (s.images != nullptr)
        ImageList_GetIconSize(s.images, &cx, nullptr);
    for (int i = 0; i < TabCount(s); ++i) {
        const TabItem& tab = s.tabs[static_cast<std::size_t>(i)];
        // Width is the text width plus padding on both sides, plus the icon width and a 3-pixel
        // gap when the tab has an image and the list reports a nonzero width. For example, text 40
        // and icons 16 give 40 + 12 + 19 = 71.
        const int width = DialogTextSize(tab.text).cx + 2 * kTabPadding + (tab.image >= 0 && cx > 0 ? cx + 3 : 0);
        if (i == index)
            return RECT { x, kTabLift, x + width, kTabLift + TabHeight(s) };
        x += width;
    }
    // An index outside the tabs yields an empty rectangle.
    return RECT {};
}

// The page below the tabs (larger: the window around a page).
void AdjustRect(const TabState& s, bool larger, RECT& r)
{
    // Both branches use the same amounts, so shrinking and then enlarging a rectangle restores it.
    // For example, a row height of 22 gives top = 24, so the page starts 26 below the window's top
    // and is inset 4 on the left, right and bottom.
    const int top = kTabLift + TabHeight(s);
    if (larger) {
        r.left -= 4;
        r.right += 4;
        r.bottom += 4;
        r.top -= top + 2;
    } else {
        r.left += 4;
        r.right -= 4;
        r.bottom -= 4;
        r.top += top + 2;
    }
}

LRESULT SendTabNotify(HWND window, UINT code)
{
    // The header lives on the stack, so the parent may use the pointer only while SendMessageA is
    // running.
    NMHDR header;
    header.hwndFrom = window;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    header.code = code;
    HWND parent = GetParent(window);
    // Without a parent the answer is 0, which ChooseTab takes as consent.
    return parent != nullptr ? SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// A move by the user: the parent may refuse it while the old page is still shown.
void ChooseTab(HWND window, TabState& s, int index)
{
    // Out-of-range indexes and a click on the tab already selected change nothing and send no
    // notifications.
    if (index < 0 || index >= TabCount(s) || index == s.selected)
        return;
    // A nonzero answer refuses the move. The parent may also destroy the control while answering,
    // and s belongs to that window, so nothing more is touched then.
    if (SendTabNotify(window, TCN_SELCHANGING) != 0 || !IsWindow(window))
        return;
    // The selection changes only after the parent agreed, and before TCN_SELCHANGE, so the
    // parent's handler already reads the new tab through TCM_GETCURSEL.
    s.selected = index;
    InvalidateRect(window, nullptr, TRUE);
    SendTabNotify(window, TCN_SELCHANGE);
}

void PaintTab(HWND window, HDC hdc, const TabState& s, int index)
{
    // The selected tab grows kTabLift on the left, top and right. Its bottom grows by only 1, so
    // it paints over the page's top line beneath it and looks joined to the page. That only works
    // because Paint draws it last.
    RECT r = TabRect(s, index);
    const bool selected = index == s.selected;
    if (selected)
        r = RECT { r.left - kTabLift, r.top - kTabLift, r.right + kTabLift, r.bottom + 1 };
    FillSolid(hdc, r, kFace);
    // Light left and top, dark right; the bottom stays open onto the page.
    FillSolid(hdc, RECT { r.left, r.top + 2, r.left + 1, r.bottom }, kHighlight);
    FillSolid(hdc, RECT { r.left + 2, r.top, r.right - 2, r.top + 1 }, kHighlight);
    // A single pixel rounds the top-left corner between the left and top highlight lines.
    FillSolid(hdc, RECT { r.left + 1, r.top + 1, r.left + 2, r.top + 2 }, kHighlight);
    FillSolid(hdc, RECT { r.right - 2, r.top + 1, r.right - 1, r.bottom }, kShadow);
    FillSolid(hdc, RECT { r.right - 1, r.top + 2, r.right, r.bottom }, kDarkShadow);
    RECT text = r;
    text.left += kTabPadding;
    // The right inset is one less than the left one.
    text.right -= kTabPadding - 1;
    const TabItem& tab = s.tabs[static_cast<std::size_t>(index)];
    if (s.images != nullptr && tab.image >= 0) {
        int cx = 0;
        int cy = 0;
        ImageList_GetIconSize(s.images, &cx, &cy);
        // The icon is centred vertically in the tab: (top + bottom - cy) / 2.
        ImageList_Draw(s.images, tab.image, hdc, text.left, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
        text.left += cx + 3;
    }
    DrawTextIn(hdc, tab.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kText, FontOf(window));
    // Focus dots appear only on the selected tab while the control has the focus. WM_SETFOCUS and
    // WM_KILLFOCUS repaint the control so the dots appear and disappear.
    if (selected && GetFocus() == window) {
        RECT focus = text;
        focus.left -= 3;
        focus.top += 3;
        focus.bottom -= 2;
        FocusDots(hdc, focus);
    }
}

// Paint fills the whole client area here, because WM_ERASEBKGND erases nothing. It draws the page,
// then the unselected tabs, then the selected tab, whose enlarged rectangle overlaps its
// neighbours and the page edge.
void Paint(HWND window, TabState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    const RECT client = ClientOf(window);
    FillSolid(hdc, client, kFace);
    RECT page { client.left, kTabLift + TabHeight(s), client.right, client.bottom };
    RECT edge = page;
    RaisedEdge(hdc, edge);
    FillSolid(hdc, edge, kFace);
    for (int i = 0; i < TabCount(s); ++i)
        if (i != s.selected)
            PaintTab(window, hdc, s, i);
    // With no selection (-1), no tab is drawn raised.
    if (s.selected >= 0 && s.selected < TabCount(s))
        PaintTab(window, hdc, s, s.selected);
    EndPaint(window, &ps);
}

// The selected tab is tested with InflateRect, which grows it kTabLift on all four sides. Tabs are
// tested in order, so where the selected tab overlaps a neighbour the lower index wins. For
// selected tab 2, a point in its overlap with tab 1 hits 1, and a point in its overlap with tab 3
// hits 2. Returns -1 when no tab is hit.
int HitTab(const TabState& s, POINT p)
{
    for (int i = 0; i < TabCount(s); ++i) {
        RECT r = TabRect(s, i);
        if (i == s.selected)
            InflateRect(&r, kTabLift, kTabLift);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return i;
    }
    return -1;
}

// Only the fields named in mask change. TCIF_TEXT with a null pszText leaves the old text.
void ReadItem(TabItem& tab, const TCITEMA& item)
{
    if ((item.mask & TCIF_TEXT) && item.pszText != nullptr)
        tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.param = item.lParam;
}

} // namespace

LRESULT TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When ManageState takes the message, only WM_NCCREATE is passed on to DefWindowProcA; the
    // others answer 0.
    if (ManageState<TabState>(window, message))
        return message == WM_NCCREATE ? DefWindowProcA(window, message, wParam, lParam) : 0;
    auto* s = StateOf<TabState>(window);
    // Messages arriving while the window has no state get default handling.
    if (s == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // wParam is read as a signed value, so (WPARAM)-1 becomes -1 and fails every range check
    // below.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        // DLGC_WANTARROWS keeps a dialog from using the arrow keys for its own navigation, so they
        // reach WM_KEYDOWN here.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        const int hit = HitTab(*s, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        if (hit >= 0) {
            // The control takes the focus only if it has WS_TABSTOP. Focus is set before ChooseTab
            // so the repaint shows the dots.
            if (GetWindowLongPtrA(window, GWL_STYLE) & WS_TABSTOP)
                SetFocus(window);
            ChooseTab(window, *s, hit);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        // The parent hears every key first.
        struct {
            NMHDR hdr;
            WORD wVKey;
            UINT flags;
        } note { { window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), TCN_KEYDOWN }, static_cast<WORD>(wParam), 0 };
        if (HWND parent = GetParent(window))
            SendMessageA(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
        // The parent may have destroyed the control while handling TCN_KEYDOWN.
        if (!IsWindow(window))
            return 0;
        // There is no wraparound: Left on tab 0 asks for -1 and ChooseTab ignores it. With nothing
        // selected, Right asks for 0 and selects the first tab. End with no tabs asks for -1,
        // which is ignored.
        if (wParam == VK_LEFT)
            ChooseTab(window, *s, s->selected - 1);
        else if (wParam == VK_RIGHT)
            ChooseTab(window, *s, s->selected + 1);
        else if (wParam == VK_HOME)
            ChooseTab(window, *s, 0);
        else if (wParam == VK_END)
            ChooseTab(window, *s, TabCount(*s) - 1);
        return 0;
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s->images);
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = s->images;
        s->images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT:
        return TabCount(*s);
    // An index past the end appends. For example, inserting at 10 among 3 tabs puts the tab at 3,
    // and 3 is returned. A negative index or a null item fails with -1.
    case TCM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (item == nullptr || index < 0)
            return -1;
        const int at = std::min(index, TabCount(*s));
        TabItem tab;
        ReadItem(tab, *item);
        s->tabs.insert(s->tabs.begin() + at, tab);
        // The first tab is selected; the others keep the selected tab where it is.
        if (s->selected < 0)
            s->selected = 0;
        else if (s->selected >= at && TabCount(*s) > 1)
            ++s->selected;
        InvalidateRect(window, nullptr, TRUE);
        return at;
    }
    // Both messages share the null and range checks and return FALSE when either check fails.
    case TCM_SETITEMA:
    case TCM_GETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lParam);
        if (item == nullptr || index < 0 || index >= TabCount(*s))
            return FALSE;
        TabItem& tab = s->tabs[static_cast<std::size_t>(index)];
        if (message == TCM_SETITEMA) {
            ReadItem(tab, *item);
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        // At most cchTextMax - 1 bytes are copied, then a terminator. For example, "Hello" with
        // cchTextMax 4 gives "Hel". A cchTextMax of 0 or less leaves the buffer untouched.
        if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
            const std::size_t n = std::min(tab.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
            std::memcpy(item->pszText, tab.text.data(), n);
            item->pszText[n] = '\0';
        }
        if (item->mask & TCIF_IMAGE)
            item->iImage = tab.image;
        if (item->mask & TCIF_PARAM)
            item->lParam = tab.param;
        return TRUE;
    }
    // Deleting the selected tab leaves no selection (-1) and sends no notification. A selection
    // after the deleted tab moves down one.
    case TCM_DELETEITEM:
        if (index < 0 || index >= TabCount(*s))
            return FALSE;
        s->tabs.erase(s->tabs.begin() + index);
        if (s->selected == index)
            s->selected = -1;
        else if (s->selected > index)
            --s->selected;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->selected = -1;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    // The rectangle returned is the unselected size, even for the selected tab.
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r == nullptr || index < 0 || index >= TabCount(*s))
            return FALSE;
        *r = TabRect(*s, index);
        return TRUE;
    }
    case TCM_GETCURSEL:
        return s->selected;
    // Changes the selection without notifying the parent. It returns the previous selection (-1 if
    // there was none). An out-of-range index returns -1 and leaves the selection as it was.
    case TCM_SETCURSEL: {
        if (index < 0 || index >= TabCount(*s))
            return -1;
        const int old = s->selected;
        s->selected = index;
        InvalidateRect(window, nullptr, TRUE);
        return old;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (info == nullptr)
            return -1;
        const int hit = HitTab(*s, info->pt);
        // Only TCHT_ONITEM or TCHT_NOWHERE is ever reported.
        info->flags = hit >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
        return hit;
    }
    // A nonzero wParam turns a page rectangle into the window rectangle around it; zero does the
    // reverse.
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r != nullptr)
            AdjustRect(*s, wParam != 0, *r);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
