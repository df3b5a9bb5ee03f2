// Input from the display becomes messages: mouse messages for the window under the pointer (or
// the one holding the capture), keys for the window with the focus, activation for the program.

#include "platform/display/Display.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalEnd.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"

#include <algorithm>
#include <atomic>

namespace ui {

namespace {

std::atomic<DWORD> g_displayThread { 0 };

// A caption being dragged: the window and where in it the pointer took hold.
HWND g_moving = nullptr;
POINT g_grip {};
// A sizing frame being dragged: the window, the edge or corner held, where it started.
HWND g_sizing = nullptr;
LRESULT g_sizingEdge = 0;
RECT g_sizingStart {};
POINT g_sizingFrom {};
constexpr int kSmallestSizedWindow = 40;

// The window's rectangle with the held edges moved by the pointer's travel.
RECT SizedRect(POINT screen)
{
    RECT r = g_sizingStart;
    const int dx = screen.x - g_sizingFrom.x;
    const int dy = screen.y - g_sizingFrom.y;
    const LRESULT e = g_sizingEdge;
    if (e == HTLEFT || e == HTTOPLEFT || e == HTBOTTOMLEFT)
        r.left = std::min<LONG>(r.left + dx, r.right - kSmallestSizedWindow);
    if (e == HTRIGHT || e == HTTOPRIGHT || e == HTBOTTOMRIGHT)
        r.right = std::max<LONG>(r.right + dx, r.left + kSmallestSizedWindow);
    if (e == HTTOP || e == HTTOPLEFT || e == HTTOPRIGHT)
        r.top = std::min<LONG>(r.top + dy, r.bottom - kSmallestSizedWindow);
    if (e == HTBOTTOM || e == HTBOTTOMLEFT || e == HTBOTTOMRIGHT)
        r.bottom = std::max<LONG>(r.bottom + dy, r.top + kSmallestSizedWindow);
    return r;
}

void Post(const WindowPtr& w, UINT message, WPARAM wParam, LPARAM lParam, const display::Event& e, POINT screen)
{
    if (IsQueuedInput(message))
        w->queue->PostInput(MSG { w->handle, message, wParam, lParam, e.time, screen });
    else
        w->queue->Post(MSG { w->handle, message, wParam, lParam, e.time, screen });
}

// The top-level window a display event belongs to, and the event's point in screen pixels.
POINT ScreenPoint(const display::Event& e)
{
    POINT p { e.x, e.y };
    if (e.window != 0)
        for (const auto& top : TopLevelWindows())
            if (top->surface && top->surface->displayWindow == e.window) {
                p.x += top->rect.left;
                p.y += top->rect.top;
                break;
            }
    return p;
}

WindowPtr ModalBlocker(const WindowPtr& top)
{
    // A disabled window's input goes to its last active popup (a modal dialog), which comes forward.
    HWND popup = GetLastActivePopup(top->handle);
    return popup != top->handle ? Find(popup) : nullptr;
}

UINT MouseMessage(const display::Event& e, bool doubleClicks)
{
    const bool dbl = e.type == display::EventType::DoubleClick && doubleClicks;
    const bool down = e.type == display::EventType::ButtonDown || e.type == display::EventType::DoubleClick;
    switch (e.button) {
    case display::Button::Left:
        return dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN
                                             : WM_LBUTTONUP;
    case display::Button::Right:
        return dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN
                                             : WM_RBUTTONUP;
    default:
        return dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN
                                             : WM_MBUTTONUP;
    }
}

// Where the pointer is while it drags a window: its own place on the screen, kept on the desktop.
// An event's place counts from its window's corner where the server stood it then, and the window
// has moved since (a quick drag's events queue up): added to its new corner it would overshoot.
POINT DraggingPointer(POINT fromEvent)
{
    const POINT p = display::Get().PointerOnScreen().value_or(fromEvent);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    return { std::clamp<LONG>(p.x, desktop.left, desktop.right - 1), std::clamp<LONG>(p.y, desktop.top, desktop.bottom - 1) };
}

void RouteMouse(const display::Event& e)
{
    const POINT screen = ScreenPoint(e);
    if (g_moving != nullptr) {
        if (e.type == display::EventType::MouseMove) {
            const POINT pointer = DraggingPointer(screen);
            if (WindowPtr m = Find(g_moving))
                SetWindowPos(g_moving, nullptr, pointer.x - g_grip.x, pointer.y - g_grip.y, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        if (e.type == display::EventType::ButtonUp) {
            g_moving = nullptr;
            return;
        }
    }
    if (g_sizing != nullptr) {
        if (e.type == display::EventType::MouseMove || e.type == display::EventType::ButtonUp) {
            const RECT r = SizedRect(DraggingPointer(screen));
            if (Find(g_sizing))
                SetWindowPos(g_sizing, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (e.type == display::EventType::ButtonUp)
                g_sizing = nullptr;
            return;
        }
    }
    WindowPtr target = Find(GetCapture());
    const bool captured = target != nullptr;
    if (!target)
        target = Find(WindowFromPoint(screen));
    if (!target) {
        // A full-screen picture belongs to the window that holds the screen.
        const DWORD owner = display::Get().ScreenOwner();
        if (owner != 0)
            target = Find(win32::WindowFromId(owner));
    }
    if (!target)
        return;
    WindowPtr top = TopLevelOf(target);
    const bool press = e.type == display::EventType::ButtonDown || e.type == display::EventType::DoubleClick;
    // A window manager raises the window a click lands on by itself: what it owns comes back above it
    // (activation does that too, but the window may be active already, or disabled by a box).
    if (!captured && (!top->Enabled() || !target->Enabled())) {
        if (press) {
            SurfaceRaised(*top);
            if (WindowPtr blocker = ModalBlocker(top)) {
                SetActiveWindow(blocker->handle);
                // The window manager gave the owner its focus with the click and may have raised it
                // over the box (i3 does, where both float): the box is brought forward through it.
                if (blocker->surface && blocker->surface->displayWindow != 0 && !blocker->Iconic())
                    display::Get().ActivateWindow(blocker->surface->displayWindow);
            }
        }
        return;
    }
    POINT local = screen;
    ScreenToClient(target->handle, &local);
    const LRESULT hit = captured ? HTCLIENT
                                 : SendMessageA(target->handle, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (press && !captured) {
        // The window under the pointer is asked first (a child asks its parents, so a view can make
        // itself the active pane), then its top-level window is activated and takes the focus, and
        // only then comes the button message.
        const UINT button = MouseMessage(e, (target->windowClass->style & CS_DBLCLKS) != 0);
        const LRESULT answer = SendMessageA(target->handle, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
            MAKELPARAM(static_cast<int>(hit), static_cast<int>(button)));
        if (!Find(target->handle))
            return;
        if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
            if (GetActiveWindow() != top->handle)
                SetActiveWindow(top->handle);
            else
                SurfaceRaised(*top);
            // The desktop's focus follows the window the user clicked, as the program's does.
            if (top->surface && top->surface->displayWindow != 0 && GetActiveWindow() == top->handle)
                display::Get().FollowClick(top->surface->displayWindow);
        }
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
            return;
    }
    UINT message = 0;
    WPARAM wParam = e.keyFlags;
    LPARAM lParam = MAKELPARAM(local.x, local.y);
    switch (e.type) {
    case display::EventType::MouseMove:
        message = WM_MOUSEMOVE;
        break;
    case display::EventType::Wheel:
        message = WM_MOUSEWHEEL;
        wParam = MAKEWPARAM(e.keyFlags, e.wheelDelta);
        lParam = MAKELPARAM(screen.x, screen.y);
        break;
    default:
        message = MouseMessage(e, (target->windowClass->style & CS_DBLCLKS) != 0);
        break;
    }
    if (hit != HTCLIENT && message != WM_MOUSEWHEEL) {
        if (e.type == display::EventType::DoubleClick && e.button == display::Button::Left && hit == HTCAPTION) {
            Post(target, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), e, screen);
        } else if (message == WM_LBUTTONDOWN && hit == HTCAPTION && !top->IsChild() && !(top->style & WS_MAXIMIZE)) {
            g_moving = top->handle;
            g_grip = POINT { screen.x - top->rect.left, screen.y - top->rect.top };
        } else if (message == WM_LBUTTONDOWN && hit >= HTLEFT && hit <= HTBOTTOMRIGHT && !top->IsChild()) {
            g_sizing = top->handle;
            g_sizingEdge = hit;
            g_sizingStart = top->rect;
            g_sizingFrom = screen;
        } else if (message == WM_LBUTTONDOWN && hit != HTNOWHERE) {
            Post(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), e, screen);
        }
        return;
    }
    SendMessageA(target->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle),
        MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
    Post(target, message, wParam, lParam, e, screen);
}

void RouteKey(const display::Event& e)
{
    WindowPtr target = Find(GetFocus());
    if (!target)
        target = Find(GetActiveWindow());
    if (!target) {
        const DWORD owner = display::Get().ScreenOwner();
        if (owner != 0)
            target = Find(win32::WindowFromId(owner));
    }
    if (!target)
        return;
    const POINT screen = display::Get().PointerPosition();
    if (e.type == display::EventType::Char) {
        Post(target, WM_CHAR, e.character, 1, e, screen);
        return;
    }
    const bool alt = display::Get().KeyDown(VK_MENU);
    const bool down = e.type == display::EventType::KeyDown;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    if (alt || e.virtualKey == VK_MENU || e.virtualKey == VK_F10)
        message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    LPARAM lParam = 1;
    if (down && e.repeat)
        lParam |= 1L << 30;
    if (!down)
        lParam |= (1L << 30) | (1UL << 31);
    if (alt)
        lParam |= 1L << 29;
    Post(target, message, e.virtualKey, lParam, e, screen);
}

// The window the host's last request to end went to, and whether it was disabled then (behind a
// modal box).
HWND g_hostQuitTarget = nullptr;
bool g_hostQuitTargetDisabled = false;

// The window that stands for the program: the one that holds the screen, else its topmost window
// of its own (no owner), shown ones before hidden ones.
WindowPtr MainWindowForQuit()
{
    const DWORD owner = display::Get().ScreenOwner();
    if (WindowPtr w = owner != 0 ? Find(win32::WindowFromId(owner)) : nullptr)
        return w;
    WindowPtr hidden;
    for (const auto& top : TopLevelWindows()) {
        if (top->owner != nullptr)
            continue;
        if (top->Visible())
            return top;
        if (!hidden)
            hidden = top;
    }
    return hidden;
}

void Route(const display::Event& e)
{
    switch (e.type) {
    case display::EventType::MouseMove:
    case display::EventType::ButtonDown:
    case display::EventType::ButtonUp:
    case display::EventType::DoubleClick:
    case display::EventType::Wheel:
        RouteMouse(e);
        break;
    case display::EventType::KeyDown:
    case display::EventType::KeyUp:
    case display::EventType::Char:
        RouteKey(e);
        break;
    case display::EventType::Activate:
        ApplicationActivated(true);
        break;
    case display::EventType::Deactivate:
        ApplicationActivated(false);
        break;
    case display::EventType::Minimise:
    case display::EventType::Restore: {
        WindowPtr w;
        for (const auto& top : TopLevelWindows())
            if (top->surface && top->surface->displayWindow == e.window && e.window != 0)
                w = top;
        if (!w)
            w = Find(GetActiveWindow());
        if (!w) {
            const DWORD owner = display::Get().ScreenOwner();
            w = owner != 0 ? Find(win32::WindowFromId(owner)) : nullptr;
        }
        // A window already as the desktop reports it (the program minimised it itself) needs no
        // command: arriving late, one would undo what the program did since.
        const bool minimise = e.type == display::EventType::Minimise;
        if (w && w->Iconic() != minimise)
            Post(w, WM_SYSCOMMAND, minimise ? SC_MINIMIZE : SC_RESTORE, 0, e, {});
        break;
    }
    case display::EventType::Close: {
        WindowPtr w;
        for (const auto& top : TopLevelWindows())
            if (top->surface && top->surface->displayWindow == e.window && e.window != 0)
                w = top;
        if (!w) {
            const DWORD owner = display::Get().ScreenOwner();
            w = owner != 0 ? Find(win32::WindowFromId(owner)) : Find(GetActiveWindow());
        }
        // A window waiting behind a question closes once the question is answered as Cancel.
        if (w && !HoldClose(w->handle, !w->Enabled()))
            Post(w, WM_SYSCOMMAND, SC_CLOSE, 0, e, {});
        break;
    }
    case display::EventType::Placed:
    case display::EventType::Maximise:
    case display::EventType::Unmaximise:
        for (const auto& top : TopLevelWindows()) {
            if (!top->surface || top->surface->displayWindow != e.window || e.window == 0)
                continue;
            const RECT place { e.x, e.y, e.x + e.width, e.y + e.height };
            if (e.type == display::EventType::Placed)
                FollowDesktopPlace(top->handle, place);
            else
                FollowDesktopMaximised(top->handle, e.type == display::EventType::Maximise, place);
        }
        break;
    case display::EventType::DropFiles:
        DeliverDroppedFiles(e.files, ScreenPoint(e));
        break;
    case display::EventType::PopupDisplaced:
        // The screen may show the program's window where the pop-up stands, and a click there would
        // reach a menu's hidden item: the menu, dropped list or tip closes as a click elsewhere
        // closes it. Posted, it comes to the pop-up's loop before any click that came after.
        for (const auto& top : TopLevelWindows())
            if (top->surface && top->surface->displayWindow == e.window && e.window != 0 && top->IsPopupBox()
                && top->Visible())
                Post(top, WM_CANCELMODE, 0, 0, e, {});
        break;
    case display::EventType::Quit:
        // Closed as the window system ends a program: its main window is told to close, whether
        // or not it is shown or active, and a window menu that refuses to close is not asked;
        // once any question up now is answered as Cancel and the code that asked it has returned.
        if (WindowPtr w = MainWindowForQuit()) {
            if (HoldHostQuit(w->handle))
                break;
            g_hostQuitTarget = w->handle;
            g_hostQuitTargetDisabled = !w->Enabled();
            PostMessageA(w->handle, WM_CLOSE, 0, 0);
        }
        break;
    }
}

// The window that holds a full-screen picture covers the screen, so the picture's points are its own.
// That holds as well where the picture is shown in a window of the desktop instead. It is painted at
// its new size: its picture shows again on the desktop once the mode is restored.
void FollowScreenOwner(display::Display& d)
{
    static DWORD lastOwner = 0;
    static display::Mode lastMode {};
    const DWORD owner = d.ScreenOwner();
    if (owner == lastOwner && (owner == 0 || d.CurrentMode() == lastMode))
        return;
    lastOwner = owner;
    lastMode = d.CurrentMode();
    if (WindowPtr w = owner != 0 ? Find(win32::WindowFromId(owner)) : nullptr; w && !w->IsChild()) {
        const Frame f = FrameOf(w->style, w->exStyle, false);
        SetWindowPos(w->handle, nullptr, -f.left, -f.top, lastMode.width + f.left + f.right,
            lastMode.height + f.top + f.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

bool TakeHostQuitHeldUpBy(HWND box, HWND owner)
{
    if (g_hostQuitTarget == nullptr
        || (g_hostQuitTarget != box && (g_hostQuitTarget != owner || !g_hostQuitTargetDisabled)))
        return false;
    g_hostQuitTarget = nullptr;
    return true;
}

bool IsDisplayThread()
{
    DWORD expected = 0;
    const DWORD self = GetCurrentThreadId();
    if (g_displayThread.load() == 0)
        g_displayThread.compare_exchange_strong(expected, self);
    return g_displayThread.load() == self;
}

void RoutePressAgain(const MSG& press)
{
    display::Event e;
    e.type = display::EventType::ButtonDown;
    switch (press.message) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        e.type = display::EventType::DoubleClick;
        break;
    default:
        break;
    }
    e.button = press.message == WM_LBUTTONDOWN || press.message == WM_LBUTTONDBLCLK ? display::Button::Left
        : press.message == WM_RBUTTONDOWN || press.message == WM_RBUTTONDBLCLK      ? display::Button::Right
                                                                                    : display::Button::Middle;
    e.x = press.pt.x;
    e.y = press.pt.y;
    e.keyFlags = static_cast<UINT>(press.wParam);
    e.time = press.time;
    RouteMouse(e);
}

void PumpDisplay()
{
    display::Display& d = display::Get();
    FollowScreenOwner(d);
    auto own = CurrentQueue();
    // One piece of input at a time: the next is read once this thread has taken what it made.
    for (int i = 0; i < 64; ++i) {
        bool pending = false;
        {
            std::lock_guard lock(own->mutex);
            pending = own->inputPending > 0;
        }
        if (pending) {
            // Read off the connection all the same, so that keys take their characters while the
            // layout they were typed with still stands.
            d.ReadHostAhead();
            return;
        }
        auto e = d.NextEvent();
        if (!e)
            break;
        Route(*e);
    }
}

UINT CharacterForKey(UINT vk, bool shift, bool control)
{
    if (vk >= 'A' && vk <= 'Z') {
        if (control)
            return vk - 'A' + 1;
        return shift ? vk : vk - 'A' + 'a';
    }
    if (control)
        return 0;
    if (vk >= '0' && vk <= '9') {
        static constexpr char kShifted[] = ")!@#$%^&*(";
        return shift ? static_cast<UINT>(kShifted[vk - '0']) : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return ' ';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    default:
        return 0;
    }
}

} // namespace ui

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const display::Display& d = display::Get();
    const bool control = d.KeyDown(VK_CONTROL) && !d.KeyDown(VK_MENU);
    const UINT ch = ui::CharacterForKey(static_cast<UINT>(msg->wParam), d.KeyDown(VK_SHIFT), control);
    if (ch == 0)
        return FALSE;
    const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    if (ui::WindowPtr w = ui::Find(msg->hwnd)) {
        // The character comes next, before anything posted later. It is input waiting like its key:
        // the display is read no further until it is taken, so the next key's character takes the
        // Shift state of its own moment (uncounted, its taking let the display read a key ahead).
        std::lock_guard lock(w->queue->mutex);
        w->queue->posted.push_front(MSG { msg->hwnd, message, ch, msg->lParam, msg->time, msg->pt });
        ++w->queue->inputPending;
    }
    return TRUE;
}
