// What a window does with a message its own procedure leaves alone.

#include "platform/display/Display.h"
#include "platform/ui/Look.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/ui/menus/MenuLoop.h"
#include "platform/win32/WindowRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace ui;

namespace {

// Alt went down with no other key since: its release opens the menu bar.
thread_local bool g_altAlone = false;

// Classifies a screen point in a fixed order: outside, client, menu band, scroll bars, sizing
// edges and corners, caption band, then nowhere. An earlier answer shadows a later one, so a point
// in the client never reports a frame edge.
LRESULT HitTest(const WindowPtr& w, POINT screen)
{
    RECT windowRect;
    GetWindowRect(w->handle, &windowRect);
    if (!PtInRect(&windowRect, screen))
        return HTNOWHERE;
    // Window-relative: screen (110, 60) in a window starting at (100, 50) is (10, 10).
    POINT local { screen.x - windowRect.left, screen.y - windowRect.top };
    const RECT client = ClientInWindow(*w);
    if (PtInRect(&client, local))
        return HTCLIENT;
    const Frame f = FrameOf(w->style, w->exStyle, w->IsChild());
    // Only a top-level window with a menu has a menu band, the strip between the frame's top and
    // the client's top.
    if (!w->IsChild() && w->menu != nullptr && local.y >= f.top && local.y < client.top)
        return HTMENU;
    // The vertical bar is tried first, so a point in both bar rectangles reports HTVSCROLL.
    for (int bar : { SB_VERT, SB_HORZ }) {
        const RECT r = WindowScrollBarRect(*w, bar);
        if (PtInRect(&r, local))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    // A sizing frame's edges and corners (a corner reaches along its edges a caption's height).
    if (!w->IsChild() && (w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
        const int width = windowRect.right - windowRect.left;
        const int height = windowRect.bottom - windowRect.top;
        // A corner reaches the caption height along its edges, but never less than 16 pixels.
        const int reach = std::max(f.caption, 16);
        const bool left = local.x < f.left;
        const bool right = local.x >= width - f.right;
        const bool top = local.y < f.left;
        const bool bottom = local.y >= height - f.bottom;
        const bool nearLeft = local.x < reach;
        const bool nearRight = local.x >= width - reach;
        const bool nearTop = local.y < reach;
        const bool nearBottom = local.y >= height - reach;
        // Corners come before edges: with a left frame of 4 and reach 18, the point (2, 10) is on
        // the left edge near the top, so HTTOPLEFT.
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // The caption band is the f.caption pixels just above f.top; a window without a caption never
    // gets here.
    if (f.caption > 0 && local.y >= f.top - f.caption && local.y < f.top) {
        const CaptionButtons buttons = CaptionButtonsOf(*w);
        // The close area is the last caption-height of the band before the right frame, on any
        // window with WS_SYSMENU: width 300, right frame 4 and caption 18 put it at x 278 and
        // beyond.
        if ((w->style & WS_SYSMENU) && local.x >= (windowRect.right - windowRect.left) - f.right - f.caption)
            return HTCLOSE;
        if (PtInRect(&buttons.maximise, local))
            return HTMAXBUTTON;
        if (PtInRect(&buttons.minimise, local))
            return HTMINBUTTON;
        // The rest of the band is plain caption.
        return HTCAPTION;
    }
    return HTNOWHERE;
}

} // namespace

// A handle with no window record answers 0 to every message, as does any message not handled
// below.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(window);
    if (!w)
        return 0;
    switch (message) {
    // TRUE lets creation go on.
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT: {
        // A null lParam clears the title. A child only stores it, while a top-level window also
        // renames its registry entry and desktop window and redraws its frame.
        w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (!w->IsChild()) {
            win32::SetRegisteredWindowTitle(window, w->title);
            // The desktop's task bar names the window as its caption does.
            if (w->surface && w->surface->displayWindow != 0)
                display::Get().RetitleWindow(w->surface->displayWindow, w->title);
            if (w->surface)
                w->surface->frameDirty = true;
            w->queue->paintMaybe = true;
            InvalidateRect(window, nullptr, FALSE);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        // wParam is the buffer size including the NUL: title "Files" with wParam 4 gives "Fil" and
        // 3, and wParam 1 gives "" and 0.
        const std::size_t n = std::min<std::size_t>(w->title.size(), wParam - 1);
        std::memcpy(buffer, w->title.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    // The length leaves out the NUL.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->title.size());
    case WM_CLOSE:
        // Reached only when the window procedure left WM_CLOSE to the default, so closing means
        // destroying.
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass->background;
        // Without a class brush nothing is erased, and 0 says so.
        if (brush == nullptr)
            return 0;
        RECT client;
        GetClientRect(window, &client);
        // wParam carries the DC to fill, and the whole client rectangle is painted.
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn; the BeginPaint and EndPaint pair alone answers the message.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT:
        PaintFrameOf(w);
        return 0;
    case WM_NCACTIVATE:
        // The frame is marked for redraw, and painted at once only when no paint is already
        // pending for the window.
        if (w->surface) {
            w->surface->frameDirty = true;
            w->queue->paintMaybe = true;
            if (!w->needsPaint)
                PaintFrameOf(w);
        }
        return TRUE;
    case WM_ACTIVATE:
        // Focus follows only when the window is being activated and the high word of wParam is
        // clear.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(window);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off, so SC_CLOSE with any of them set still closes.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            // A restored window is also brought to the front.
            SetForegroundWindow(window);
            return 0;
        case SC_CLOSE:
            // Going through WM_CLOSE leaves the decision to a window procedure that handles it.
            SendMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        case SC_KEYMENU: {
            // The menu bar of the top-level window the key came to.
            HWND top = GetAncestorTopLevel(window);
            // The low byte of lParam is the menu key, lowered so "F" and "f" pick alike; the
            // Alt-release path sends 0.
            TrackMenuBarByKey(top, static_cast<char>(std::tolower(static_cast<int>(lParam & 0xFF))));
            return 0;
        }
        default:
            return 0;
        }
    case WM_SETCURSOR:
        // A parent's TRUE means it has set the cursor, and the child goes no further.
        if (w->IsChild() && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The class cursor is set only over the client area; FALSE lets the caller go on.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && w->windowClass->cursor != nullptr)
            SetCursor(w->windowClass->cursor);
        return FALSE;
    case WM_NCHITTEST:
        // The GET_ macros keep the sign, so points left of or above the screen's origin stay
        // negative.
        return HitTest(w, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
    case WM_MOUSEACTIVATE:
        // A child leaves the answer to its parents first.
        if (w->IsChild())
            if (const LRESULT answer = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam); answer != 0)
                return answer;
        // No parent gave an answer, so the window is activated.
        return MA_ACTIVATE;
    case WM_NCLBUTTONDOWN:
        // The caption buttons post their commands, which run after this handler returns; maximise
        // and minimise also need their box styles.
        if (wParam == static_cast<WPARAM>(HTCLOSE))
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (wParam == static_cast<WPARAM>(HTMAXBUTTON) && (w->style & WS_MAXIMIZEBOX))
            PostMessageA(window, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (wParam == static_cast<WPARAM>(HTMINBUTTON) && (w->style & WS_MINIMIZEBOX))
            PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The menu bar and scroll bars are tracked at once, from the screen point in lParam.
        if (wParam == static_cast<WPARAM>(HTMENU))
            TrackMenuBarAt(window, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
            TrackScrollBar(window, wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ,
                POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // A double click on the caption of a window that may be maximised maximises or restores it.
        if (wParam == static_cast<WPARAM>(HTCAPTION) && !w->IsChild() && (w->style & WS_MAXIMIZEBOX))
            PostMessageA(window, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    // Each system key other than Alt itself cancels the Alt-alone state.
    case WM_SYSKEYDOWN:
        // Alt pressed alone, then released, opens the menu bar; so does F10.
        g_altAlone = wParam == VK_MENU;
        // Alt+F4 closes the top-level window the key reached, through its window menu's Close.
        if (wParam == VK_F4 && (lParam & (1L << 29)) != 0) {
            SendMessageA(GetAncestorTopLevel(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        // Shift+F10 asks for the context menu with (-1, -1), a keyboard request, and stops its
        // release from opening the menu bar.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            g_altAlone = false;
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(-1, -1));
        }
        return 0;
    case WM_SYSKEYUP:
        // Alt alone, or F10 without Shift, opens the menu bar with no menu key.
        if ((wParam == VK_MENU && g_altAlone) || (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0)) {
            g_altAlone = false;
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        g_altAlone = false;
        // Alt with a character opens the menu bar at that key; Alt+Space is left alone.
        if (wParam != ' ')
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_KEYDOWN:
        // Any plain key ends the Alt-alone state; the Apps key asks for a context menu as
        // Shift+F10 does.
        g_altAlone = false;
        if (wParam == VK_APPS)
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(-1, -1));
        return 0;
    case WM_RBUTTONUP: {
        POINT screen { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // The point arrives in client coordinates and goes out in screen coordinates.
        ClientToScreen(window, &screen);
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(screen.x, screen.y));
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // A window with a vertical bar of its own scrolls by it, three lines a notch (a panel
        // that scrolls its contents); any other passes the wheel to its parent.
        int low = 0;
        int high = 0;
        // Only a window with WS_VSCROLL and a range wider than zero scrolls itself.
        const bool scrolls = (w->style & WS_VSCROLL) && GetScrollRange(window, SB_VERT, &low, &high) && high > low;
        if (scrolls) {
            const int delta = static_cast<short>(HIWORD(wParam));
            // Three lines per 120 of delta, never fewer than three: 240 gives 6 and 60 gives 3; a
            // positive delta scrolls up.
            const int lines = 3 * std::max(1, std::abs(delta) / 120);
            for (int i = 0; i < lines && delta != 0; ++i)
                SendMessageA(window, WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
            // SB_ENDSCROLL is sent even when delta is 0 and no line moved.
            SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            return 0;
        }
        // The parent's answer is passed back; a top-level window that does not scroll answers 0.
        if (w->IsChild())
            return SendMessageA(w->parent, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    }
    case WM_CONTEXTMENU:
        // A child that does not show a menu of its own lets its parent show one.
        if (w->IsChild())
            SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_SETFONT:
        // wParam is the font; a nonzero lParam also redraws with the background erased.
        w->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
        // wParam is not read, so the window keeps a single icon; the answer is the one it
        // replaces.
        HICON old = w->icon;
        w->icon = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // Dialogs, buttons, statics and scroll bars get the face colours, and edits and list boxes
        // below get the window colours. Each answer is the matching system brush.
        SetBkColor(hdc, kFace);
        SetTextColor(hdc, kText);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        SetBkColor(hdc, kWindowBack);
        SetTextColor(hdc, kText);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_QUERYDRAGICON:
        // The class icon answers, null when the class has none.
        return reinterpret_cast<LRESULT>(w->windowClass->icon);
    default:
        return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure is not called and answers 0.
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}
