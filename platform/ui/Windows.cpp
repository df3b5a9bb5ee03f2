// Windows: classes, creation and destruction, showing, placing, activation, focus and capture.

#include "platform/ui/Windows.h"

#include "platform/display/Display.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/scroll/ScrollBarParts.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Process.h"
#include "platform/win32/Text.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ui {

namespace {

// Activation, focus and capture of this program.
std::recursive_mutex g_stateMutex;
// The active top-level window. It stays set while the program is inactive, so the user can come
// back to it; GetActiveWindow reports it only while g_appActive is true.
HWND g_active = nullptr;
HWND g_focus = nullptr;
HWND g_capture = nullptr;
bool g_appActive = false;
// Counts the top-level windows placed by CW_USEDEFAULT, for the cascade in CreateWindowExA.
int g_cascade = 0;
HCURSOR g_cursor = nullptr;
// Called with each new window's handle before WM_NCCREATE, from the thread that creates the
// window.
std::atomic<CreationHook> g_creationHook { nullptr };

// Never stored in the table. As a parent in CreateWindowExA it means no parent and no owner, and
// the rectangle and top-window queries answer for it with the display's size.
const HWND kDesktop = win32::WindowFromId(1);

std::once_flag g_sinkOnce;

// Messages from other programs arrive on the registry's listener thread.
void InstallRegistrySink()
{
    // Installed once, on the first top-level window's creation. The sink runs on the listener
    // thread, so it calls no window procedure; it posts to the queue of the window's own thread.
    std::call_once(g_sinkOnce, [] {
        win32::SetWindowMessageSink([](const win32::WindowMessage& m) {
            WindowPtr w = Find(m.window);
            if (!w)
                return;
            if (m.message == WM_BRING_FORWARD_REQUEST) {
                // The program that asks had the user and hands it over: the window may come over
                // the one the user was at.
                display::Get().UserHandedOver();
                // A request to come forward reaches the program as a restore command, which its
                // window procedure handles like the caption's own.
                w->queue->Post(MSG { m.window, WM_SYSCOMMAND, SC_RESTORE, 0, 0, {} });
                return;
            }
            w->queue->Post(MSG { m.window, m.message, m.wParam, m.lParam, 0, {} });
        });
    });
}

// Asks for new handles until one names no live window.
HWND NewHandle()
{
    for (;;) {
        HWND h = win32::NewWindowHandle();
        if (!Find(h))
            return h;
    }
}

// Follows only child-to-parent links, so an owned pop-up is never a descendant. A window is not
// its own descendant, and a null window gives false.
bool IsDescendant(HWND parent, HWND window)
{
    WindowPtr w = Find(window);
    while (w && w->IsChild()) {
        if (w->parent == parent)
            return true;
        w = Find(w->parent);
    }
    return false;
}

// WM_SIZE carries the client size, and WM_MOVE carries the client origin: in the parent's client
// area for a child, on the screen for a top-level window. A top-level window at (100, 50) with
// frame 4 and caption 19 reports (104, 73).
void SendSizeAndMove(const WindowPtr& w)
{
    RECT client;
    GetClientRect(w->handle, &client);
    const WPARAM kind = w->Iconic() ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                                                : SIZE_RESTORED;
    CallWindow(w, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    POINT origin { 0, 0 };
    if (w->IsChild()) {
        const RECT c = ClientInWindow(*w);
        origin = { w->rect.left + c.left, w->rect.top + c.top };
    } else {
        ClientToScreen(w->handle, &origin);
    }
    CallWindow(w, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

} // namespace

void FollowDesktopPlace(HWND window, const RECT& rect)
{
    WindowPtr w = Find(window);
    // Children and minimised windows are left alone, and so is an unchanged place.
    if (!w || w->IsChild() || w->Iconic() || EqualRect(&w->rect, &rect))
        return;
    const bool sized = (rect.right - rect.left) != (w->rect.right - w->rect.left)
        || (rect.bottom - rect.top) != (w->rect.bottom - w->rect.top);
    w->rect = rect;
    // A maximised window keeps the place it is restored to.
    if (!(w->style & WS_MAXIMIZE))
        w->restoreRect = rect;
    // A move alone keeps the picture; only a new size rebuilds it and repaints the tree.
    if (sized) {
        ResizeSurface(*w);
        InvalidateTree(w, true);
    }
    SendSizeAndMove(w);
}

void FollowDesktopMaximised(HWND window, bool maximised, const RECT& rect)
{
    WindowPtr w = Find(window);
    if (!w || w->IsChild() || w->Iconic())
        return;
    // No change of state: the window manager only moved or sized it.
    if (maximised == ((w->style & WS_MAXIMIZE) != 0)) {
        FollowDesktopPlace(window, rect);
        return;
    }
    if (maximised) {
        w->restoreRect = w->rect;
        w->style |= WS_MAXIMIZE;
    } else {
        w->style &= ~WS_MAXIMIZE;
        // The place the window manager restored it to is also the one used for later restores.
        w->restoreRect = rect;
    }
    w->rect = rect;
    ResizeSurface(*w);
    InvalidateTree(w, true);
    SendSizeAndMove(w);
}

namespace {

// Why the active window stops being it: it goes (hidden or destroyed), or it is minimised.
enum class Leaving { Goes,
    Minimised };

// The next window to activate when `leaving` stops being active: its owner, else the topmost
// visible window that is not minimised. A window that goes gives the user back to its owner even
// while the owner is minimised (a box the program showed while it stepped aside): the program keeps
// the user, and the owner takes the keyboard once restored.
WindowPtr NextToActivate(HWND leaving, Leaving why = Leaving::Goes)
{
    WindowPtr gone = Find(leaving);
    if (gone && gone->owner != nullptr) {
        WindowPtr owner = Find(gone->owner);
        if (owner && owner->Visible() && !owner->destroying && (!owner->Iconic() || why == Leaving::Goes))
            return owner;
    }
    // The windows come topmost first, so the first that qualifies is the topmost. The window that
    // leaves is still in the table, so it is skipped by its handle.
    for (const auto& w : TopLevelWindows())
        if (w->handle != leaving && w->Visible() && !w->Iconic() && w->Enabled() && !w->destroying)
            return w;
    return nullptr;
}

void SendActivateApp(bool active)
{
    // On activation, windows being destroyed are skipped; on deactivation every window is told.
    for (const auto& w : TopLevelWindows())
        if (!w->destroying || !active)
            CallWindow(w, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void Deactivate(HWND leaving, HWND next)
{
    if (WindowPtr old = Find(leaving)) {
        // WM_NCACTIVATE goes first, then WM_ACTIVATE with the minimised flag in the high word and
        // the window taking over, or null, in lParam.
        CallWindow(old, WM_NCACTIVATE, FALSE, 0);
        CallWindow(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->Iconic() ? 1 : 0), reinterpret_cast<LPARAM>(next));
    }
}

// Makes a top-level window the active one, telling the old and the new one.
void Activate(WindowPtr target, WPARAM how)
{
    // The mutex is recursive because the window procedures called below may call SetFocus or other
    // functions that lock it again on the same thread.
    std::lock_guard lock(g_stateMutex);
    if (target)
        target = TopLevelOf(target);
    const HWND old = g_active;
    // Only a window that is already active while the program holds the user returns early. After
    // the program has lost the user, the same window is activated again with all its messages.
    if (target && target->handle == old && g_appActive)
        return;
    if (old != nullptr && (!target || target->handle != old))
        Deactivate(old, target ? target->handle : nullptr);
    if (!target) {
        g_active = nullptr;
        if (g_appActive) {
            g_appActive = false;
            SendActivateApp(false);
        }
        return;
    }
    // The program's activation is announced before the new window's own messages, and after the
    // old one was told.
    if (!g_appActive) {
        g_appActive = true;
        SendActivateApp(true);
    }
    g_active = target->handle;
    // Reorders the table first; SurfaceRaised then follows the table's new order on the screen.
    RaiseTopLevel(target->handle);
    SurfaceRaised(*target);
    if (target->owner != nullptr)
        if (WindowPtr owner = Find(target->owner))
            owner->lastActivePopup = target->handle;
    target->lastActivePopup = target->handle;
    // The screen's keyboard focus follows, else closing a focused window leaves it nowhere.
    if (target->surface && target->surface->displayWindow != 0)
        display::Get().FocusWindow(target->surface->displayWindow);
    // A minimised window takes no keyboard, so the one the focus was in keeps none either.
    if (target->Iconic() && g_focus != nullptr && g_focus != target->handle && !IsDescendant(target->handle, g_focus)) {
        const HWND focus = g_focus;
        g_focus = nullptr;
        if (WindowPtr f = Find(focus))
            CallWindow(f, WM_KILLFOCUS, 0, 0);
    }
    // WM_ACTIVATE's lParam names the window that was active before, or null.
    CallWindow(target, WM_NCACTIVATE, TRUE, 0);
    CallWindow(target, WM_ACTIVATE, MAKEWPARAM(how, target->Iconic() ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

RECT DesktopRect()
{
    const display::Mode mode = display::Get().CurrentMode();
    return RECT { 0, 0, mode.width, mode.height };
}

} // namespace

void ApplicationActivated(bool active)
{
    std::lock_guard lock(g_stateMutex);
    if (active) {
        if (g_appActive)
            return;
        // The user comes back to the window that was active, or, where it is minimised or held by a
        // box, to the topmost shown window (the box it shows while it stepped aside).
        WindowPtr target = Find(g_active);
        // A missing, hidden, minimised or disabled window gives way to the topmost shown one. When
        // none is shown, a visible but minimised or disabled window is still taken. Trace: the
        // active window is minimised and nothing else is shown, so NextToActivate returns null and
        // the minimised window is activated again.
        if (!target || !target->Visible() || target->Iconic() || !target->Enabled()) {
            WindowPtr shown = NextToActivate(nullptr);
            if (shown || !target || !target->Visible())
                target = shown;
        }
        if (target) {
            Activate(target, WA_ACTIVE);
        } else {
            // With no window to take, the program is still marked active and every window is told.
            g_appActive = true;
            SendActivateApp(true);
        }
        return;
    }
    if (!g_appActive)
        return;
    // g_active is kept, so the next activation returns to the same window. The focus is dropped
    // and its window gets WM_KILLFOCUS.
    Deactivate(g_active, nullptr);
    if (g_focus != nullptr) {
        const HWND focus = g_focus;
        g_focus = nullptr;
        if (WindowPtr f = Find(focus))
            CallWindow(f, WM_KILLFOCUS, 0, 0);
    }
    g_appActive = false;
    SendActivateApp(false);
}

bool ApplicationActive()
{
    // Read without the lock.
    return g_appActive;
}

void SetCreationHook(CreationHook hook)
{
    g_creationHook = hook;
}

} // namespace ui

using namespace ui;

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    // A missing or empty class name fails before anything is registered.
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpszClassName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The built-in classes are registered first, so a program class with one of their names, in
    // any case, fails as already existing.
    EnsureBuiltinClasses();
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    // A class without a procedure gets DefWindowProcA.
    c->proc = wc->lpfnWndProc != nullptr ? wc->lpfnWndProc : DefWindowProcA;
    c->background = wc->hbrBackground;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->windowExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    if (!AddClass(c)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The atom counts up from 0xC000 for each registration that succeeds. It is not stored with
    // the class: every lookup here goes by name.
    static std::atomic<ATOM> next { 0xC000 };
    return next++;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    // The instance is ignored. Windows of a removed class keep using it.
    if (className == nullptr || !RemoveClass(className)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out)
{
    EnsureBuiltinClasses();
    auto c = className ? FindClass(className) : nullptr;
    if (!c || out == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = WNDCLASSA { c->style, c->proc, 0, c->windowExtra, c->instance ? c->instance : instance, c->icon, c->cursor,
        c->background, nullptr, className };
    return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int size)
{
    // Other programs' windows are answered from the window registry.
    WindowPtr w = Find(window);
    std::string name;
    if (w) {
        name = w->windowClass->name;
    } else if (auto info = win32::FindRegisteredWindowInfo(window)) {
        name = info->className;
    } else {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (buffer == nullptr || size <= 0)
        return 0;
    // Copies at most size - 1 bytes and returns the count without the terminator. "Button" into a
    // buffer of 4 gives "But" and returns 3.
    const int n = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

DWORD GetClassLongA(HWND window, int index)
{
    WindowPtr w = Find(window);
    if (!w)
        return 0;
    // Only the class style is answered; every other index gives 0.
    return index == GCL_STYLE ? w->windowClass->style : 0;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    EnsureBuiltinClasses();
    auto windowClass = className ? FindClass(className) : nullptr;
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    WindowPtr parentWindow;
    // The desktop handle as a parent counts as no parent. Any other parent must be a live window,
    // and a child needs one.
    if (parent != nullptr && parent != kDesktop) {
        parentWindow = Find(parent);
        if (!parentWindow) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }

    auto w = std::make_shared<Window>();
    w->handle = NewHandle();
    w->windowClass = windowClass;
    w->proc = windowClass->proc;
    // WS_VISIBLE is held back here, so that the ShowWindow call at the end shows the window with
    // WM_SHOWWINDOW and the surface, as a later show would.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->title = title ? title : "";
    w->instance = instance;
    w->threadId = GetCurrentThreadId();
    w->queue = CurrentQueue();
    // Pointer-sized slots for the class's extra bytes, plus two. A class with 16 extra bytes gets
    // 4 slots, which GetWindowLongPtrA reaches as index / 8.
    w->extra.assign(static_cast<std::size_t>(std::max(0, windowClass->windowExtra) / 8 + 2), 0);
    // For a child the menu argument is its control id. For a top-level window it is the menu bar,
    // and a parent given becomes the owner through its top-level window.
    if (style & WS_CHILD) {
        w->parent = parentWindow->handle;
        w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
    } else {
        if (parentWindow)
            w->owner = TopLevelOf(parentWindow)->handle;
        w->menu = menuOrId;
    }
    // The cascade steps 24 pixels for each window placed by default and starts again after 8: the
    // first window goes to (16, 16), the ninth back to (16, 16). A default width takes three
    // quarters of the desktop each way, 768x576 on a 1024x768 screen.
    if (!(style & WS_CHILD) && x == CW_USEDEFAULT) {
        const RECT desk = DesktopRect();
        x = 24 * (g_cascade % 8) + 16;
        y = 24 * (g_cascade % 8) + 16;
        ++g_cascade;
        if (width == CW_USEDEFAULT) {
            width = (desk.right * 3) / 4;
            height = (desk.bottom * 3) / 4;
        }
    }
    // A size left to default that the cascade did not set becomes 0.
    if (width == CW_USEDEFAULT)
        width = 0;
    if (height == CW_USEDEFAULT)
        height = 0;
    w->rect = RECT { x, y, x + std::max(0, width), y + std::max(0, height) };
    w->restoreRect = w->rect;
    // The surface is made before AddWindow, so the record is complete once the table holds it.
    if (!w->IsChild()) {
        w->surface = std::make_unique<Surface>();
        ResizeSurface(*w);
    }
    AddWindow(w);
    if (parentWindow)
        parentWindow->children.push_back(w->handle);
    if (!w->IsChild()) {
        InstallRegistrySink();
        win32::RegisterTopLevelWindow(w->handle, windowClass->name, w->title);
    }

    if (CreationHook hook = g_creationHook.load())
        hook(w->handle);
    // The structure carries the style as the caller gave it, WS_VISIBLE included.
    CREATESTRUCTA cs { param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), title,
        className, exStyle };
    // ncCreated is set before WM_NCCREATE is sent.
    w->ncCreated = true;
    // The procedure can refuse creation or destroy the window during either message; in both cases
    // the window is destroyed here and null is returned.
    if (CallWindow(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE || w->dead) {
        DestroyWindow(w->handle);
        return nullptr;
    }
    if (CallWindow(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || w->dead) {
        DestroyWindow(w->handle);
        return nullptr;
    }
    // WM_SIZE and WM_MOVE are sent after WM_CREATE and before the first show.
    SendSizeAndMove(w);
    if (w->dead)
        return nullptr;
    if (style & WS_MAXIMIZE)
        ShowWindow(w->handle, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(w->handle, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return w->dead ? nullptr : w->handle;
}

namespace {

void SendDestroy(const WindowPtr& w)
{
    CallWindow(w, WM_DESTROY, 0, 0);
    // WM_DESTROY goes to the parent before its children. Each list is copied because handlers may
    // create or destroy children while it is walked.
    for (HWND child : std::vector<HWND>(w->children))
        if (WindowPtr c = Find(child)) {
            c->destroying = true;
            SendDestroy(c);
        }
}

void SendNcDestroy(const WindowPtr& w)
{
    // Unlike WM_DESTROY, WM_NCDESTROY reaches the children before their parent.
    for (HWND child : std::vector<HWND>(w->children))
        if (WindowPtr c = Find(child))
            SendNcDestroy(c);
    RemoveTimersOf(w->handle);
    CallWindow(w, WM_NCDESTROY, 0, 0);
    // A window's menu bar goes with it.
    if (!w->IsChild() && w->menu != nullptr) {
        HMENU bar = w->menu;
        w->menu = nullptr;
        DestroyMenu(bar);
    }
    // Marked dead before it leaves the table. Holders of the shared pointer can still read the
    // record, and Find already returns null for it.
    w->dead = true;
    RemoveWindow(w->handle);
}

} // namespace

BOOL DestroyWindow(HWND window)
{
    WindowPtr w = Find(window);
    // A second call while the window is being destroyed fails, which also stops the recursion
    // through owned windows.
    if (!w || w->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    w->destroying = true;
    // Owned windows go first.
    if (!w->IsChild())
        for (const auto& other : TopLevelWindows())
            if (other->owner == window && !other->destroying)
                DestroyWindow(other->handle);
    {
        std::lock_guard lock(g_stateMutex);
        // Capture, activation and focus are handed on under the state lock, before any destroy
        // message.
        if (g_capture == window || IsDescendant(window, g_capture))
            ReleaseCapture();
        if (g_active == window) {
            WindowPtr next = NextToActivate(window);
            if (next) {
                Activate(next, WA_ACTIVE);
            } else {
                Deactivate(window, nullptr);
                g_active = nullptr;
                if (g_appActive) {
                    g_appActive = false;
                    // With no window left to take the user, only the window being destroyed hears
                    // that the program lost it.
                    CallWindow(w, WM_ACTIVATEAPP, FALSE, 0);
                }
            }
        }
        if (g_focus == window || IsDescendant(window, g_focus)) {
            const HWND focus = g_focus;
            g_focus = nullptr;
            if (WindowPtr f = Find(focus))
                CallWindow(f, WM_KILLFOCUS, 0, 0);
        }
    }
    const bool wasVisible = w->Visible();
    // The window is hidden without WM_SHOWWINDOW. A top-level window's screen window goes, and so
    // does its registry entry; a visible child leaves a hole its parent repaints.
    w->style &= ~WS_VISIBLE;
    if (!w->IsChild()) {
        SurfaceHidden(*w);
        win32::UnregisterTopLevelWindow(window);
    } else if (wasVisible) {
        if (WindowPtr parent = Find(w->parent))
            InvalidateTree(parent, true);
    }
    SendDestroy(w);
    SendNcDestroy(w);
    // The child leaves its parent's list only after its destroy messages, so GetParent and its
    // parent's list still work inside them.
    if (w->IsChild())
        if (WindowPtr parent = Find(w->parent))
            std::erase(parent->children, window);
    // Windows whose last active pop-up this was point back to themselves.
    for (const auto& other : TopLevelWindows())
        if (other->lastActivePopup == window)
            other->lastActivePopup = other->handle;
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return Find(window) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command)
{
    WindowPtr w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The return value is always the visibility before the call, not whether anything changed.
    const BOOL wasVisible = w->Visible() ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        CallWindow(w, WM_SHOWWINDOW, FALSE, 0);
        w->style &= ~WS_VISIBLE;
        if (w->IsChild()) {
            if (WindowPtr parent = Find(w->parent))
                InvalidateTree(parent, true);
            // Hiding the focused child drops the focus; hiding the active top-level window hands
            // activation on.
            if (g_focus == window)
                SetFocus(nullptr);
        } else {
            SurfaceHidden(*w);
            if (g_active == window)
                Activate(NextToActivate(window), WA_ACTIVE);
        }
        return TRUE;
    }

    const bool minimise = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    const bool maximise = command == SW_SHOWMAXIMIZED;
    const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    // SW_SHOWNA, SW_SHOWNOACTIVATE, SW_MINIMIZE and SW_SHOWMINNOACTIVE show without activating,
    // and so does every command for a child window.
    const bool activate = !w->IsChild()
        && (command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWMAXIMIZED
            || command == SW_SHOWDEFAULT || command == SW_SHOWMINIMIZED);

    if (!wasVisible) {
        // WM_SHOWWINDOW comes before WS_VISIBLE is set, and its handler may destroy the window.
        CallWindow(w, WM_SHOWWINDOW, TRUE, 0);
        if (w->dead)
            return FALSE;
        w->style |= WS_VISIBLE;
        if (w->IsChild()) {
            InvalidateTree(w, true);
        } else {
            InvalidateTree(w, true);
            SurfaceShown(*w, minimise ? display::Opening::Minimised : activate && w->Enabled() ? display::Opening::Active
                                                                                               : display::Opening::Inactive);
        }
    }
    bool resized = false;
    const bool wasMinimised = w->Iconic();
    // Minimising keeps the current place as the one to restore to, unless the window is maximised
    // and already holds one.
    if (minimise && !w->Iconic()) {
        if (!(w->style & WS_MAXIMIZE))
            w->restoreRect = w->rect;
        w->style |= WS_MINIMIZE;
        resized = true;
    } else if (maximise && (w->Iconic() || !(w->style & WS_MAXIMIZE))) {
        // A minimised window that was maximised comes back maximised.
        if (!w->Iconic())
            w->restoreRect = w->rect;
        w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        // Within the work area: a task bar along an edge stays in sight, and so does the window's.
        w->rect = w->IsChild() ? w->rect : display::Get().WorkArea();
        resized = true;
    } else if (restore && (w->Iconic() || (w->style & WS_MAXIMIZE))) {
        // A window that was maximised before it was minimised comes back maximised. Trace: style
        // WS_MAXIMIZE | WS_MINIMIZE with SW_RESTORE clears only WS_MINIMIZE and keeps the
        // work-area rectangle, because minimising never changed w->rect.
        w->style &= ~WS_MINIMIZE;
        if (!wasMinimised || !(w->style & WS_MAXIMIZE)) {
            w->style &= ~WS_MAXIMIZE;
            w->rect = w->restoreRect;
        }
        resized = true;
    }
    // Every change of state counts as a resize: the top-level picture is remade and placed, the
    // tree repainted and WM_SIZE/WM_MOVE sent.
    if (resized) {
        if (!w->IsChild()) {
            ResizeSurface(*w);
            SurfaceMoved(*w);
        }
        InvalidateTree(w, true);
        SendSizeAndMove(w);
    }
    if (w->dead)
        return wasVisible;
    if (minimise && !w->IsChild()) {
        // Under the state lock, because the active window is read and handed on in one step.
        std::lock_guard lock(g_stateMutex);
        if (g_active == window) {
            // A minimised window gives up the user; with nothing else shown the program does.
            WindowPtr next = NextToActivate(window, Leaving::Minimised);
            if (next)
                Activate(next, WA_ACTIVE);
            else
                ApplicationActivated(false);
        }
    } else if (activate && w->Enabled()) {
        // Read before Activate, which returns early for a window that is already active; without
        // this the restored window would get no keyboard focus.
        const bool restoredWhileActive = wasMinimised && !w->Iconic() && GetActiveWindow() == window;
        Activate(w, WA_ACTIVE);
        // Active while minimised, it had no keyboard; it takes it now, as activating it would have.
        if (restoredWhileActive && !w->dead) {
            if (w->surface && w->surface->displayWindow != 0)
                display::Get().FocusWindow(w->surface->displayWindow);
            if (g_focus != window && !IsDescendant(window, g_focus))
                SetFocus(window);
        }
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND window)
{
    // Every ancestor up to the top-level window must be visible as well.
    WindowPtr w = Find(window);
    while (w) {
        if (!w->Visible())
            return FALSE;
        if (!w->IsChild())
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND window)
{
    WindowPtr w = Find(window);
    return w && w->Iconic() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window)
{
    WindowPtr w = Find(window);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    // Returns whether the window was disabled before the call. Asking for the current state sends
    // nothing.
    const BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
    if ((enable != FALSE) == w->Enabled())
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // The focus is dropped before WM_ENABLE when the window or one of its descendants holds it.
    if (!enable && (g_focus == window || IsDescendant(window, g_focus)))
        SetFocus(nullptr);
    CallWindow(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    InvalidateTree(w, true);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
    WindowPtr w = Find(window);
    return w && w->Enabled() ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowPtr w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only top-level windows change order. HWND_TOPMOST and HWND_NOTOPMOST set or clear the
    // topmost bit; any value other than HWND_BOTTOM raises the window to the top of its band, even
    // a window handle, and HWND_BOTTOM leaves the order as it is.
    if (!(flags & SWP_NOZORDER) && !w->IsChild()) {
        if (insertAfter == HWND_TOPMOST)
            w->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            w->exStyle &= ~WS_EX_TOPMOST;
        if (insertAfter != HWND_BOTTOM)
            RaiseTopLevel(window);
    }
    RECT r = w->rect;
    // A move keeps the size, a new size keeps the top-left corner, and negative sizes become 0.
    if (!(flags & SWP_NOMOVE)) {
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, cx);
        r.bottom = r.top + std::max(0, cy);
    }
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    const bool sized = (r.right - r.left) != (w->rect.right - w->rect.left)
        || (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    if (moved || sized) {
        // The child's old place is repainted in its parent before the rectangle changes.
        if (w->IsChild() && w->Visible())
            if (WindowPtr parent = Find(w->parent))
                InvalidateTree(parent, true);
        w->rect = r;
        // Only a normal window's new place is the one it is restored to.
        if (!w->Iconic() && !(w->style & WS_MAXIMIZE))
            w->restoreRect = r;
        if (!w->IsChild()) {
            if (sized)
                ResizeSurface(*w);
            SurfaceMoved(*w);
        }
        if (!(flags & SWP_NOREDRAW))
            InvalidateTree(w, true);
        SendSizeAndMove(w);
    }
    // Showing or hiding happens after the move. Without SWP_SHOWWINDOW, nothing here activates the
    // window.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // No change of order or activation. A repaint of FALSE skips invalidating the window itself.
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    // For child windows nothing changes and TRUE is returned.
    if (!w->IsChild()) {
        RaiseTopLevel(window);
        Activate(w, WA_ACTIVE);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (rect == nullptr)
        return FALSE;
    if (window == kDesktop) {
        *rect = DesktopRect();
        return TRUE;
    }
    WindowPtr w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = w->rect;
    // A child's rectangle is stored in its parent's client area and moved to the screen through
    // the parent's client origin.
    if (w->IsChild()) {
        POINT origin { 0, 0 };
        ClientToScreen(w->parent, &origin);
        OffsetRect(rect, origin.x, origin.y);
    }
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (rect == nullptr)
        return FALSE;
    if (window == kDesktop) {
        *rect = DesktopRect();
        return TRUE;
    }
    WindowPtr w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const RECT c = ClientInWindow(*w);
    *rect = RECT { 0, 0, c.right - c.left, c.bottom - c.top };
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    WindowPtr w = Find(window);
    if (!w || placement == nullptr)
        return FALSE;
    placement->flags = 0;
    placement->showCmd = w->Iconic() ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                                                   : SW_SHOWNORMAL;
    // No minimised or maximised position is kept, so both are reported as -1.
    placement->ptMinPosition = { -1, -1 };
    placement->ptMaxPosition = { -1, -1 };
    // A minimised or maximised window reports the place it would be restored to.
    placement->rcNormalPosition = (w->Iconic() || (w->style & WS_MAXIMIZE)) ? w->restoreRect : w->rect;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    WindowPtr w = Find(window);
    // For the desktop the point is left as it is and TRUE is returned; an unknown window or a null
    // point otherwise gives FALSE.
    if (!w || point == nullptr)
        return window == kDesktop && point != nullptr;
    const POINT inTop = ClientOriginInTopLevel(*w);
    const WindowPtr top = TopLevelOf(w);
    point->x += inTop.x + top->rect.left;
    point->y += inTop.y + top->rect.top;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    POINT origin { 0, 0 };
    if (!ClientToScreen(window, &origin) || point == nullptr)
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a { 0, 0 }, b { 0, 0 };
    // A null window stands for the screen. A failed conversion leaves its origin at (0, 0).
    if (from != nullptr)
        ClientToScreen(from, &a);
    if (to != nullptr)
        ClientToScreen(to, &b);
    // From a client area whose screen origin is (100, 50) to one at (10, 10), every point moves by
    // (90, 40), and the return value packs dx in the low word and dy in the high word.
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (rect == nullptr)
        return FALSE;
    // Adds the frame, caption and a top-level window's menu bar, but no scroll bars. A client {0,
    // 0, 200, 100} with a thick frame and caption becomes {-4, -23, 204, 104}.
    const Frame f = FrameOf(style, exStyle, (style & WS_CHILD) != 0);
    rect->left -= f.left;
    rect->top -= f.top + (menu && !(style & WS_CHILD) ? kMenuBarHeight : 0);
    rect->right += f.right;
    rect->bottom += f.bottom;
    return TRUE;
}

HWND GetParent(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return nullptr;
    // Top-level windows answer with their owner.
    return w->IsChild() ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND parent)
{
    WindowPtr w = Find(child);
    WindowPtr p = Find(parent);
    // Only a child window moves, and only to a live parent. Its rectangle is kept, so it takes the
    // same offset in the new parent's client area. The old parent is not repainted.
    if (!w || !w->IsChild() || !p)
        return nullptr;
    const HWND old = w->parent;
    if (WindowPtr oldParent = Find(old))
        std::erase(oldParent->children, child);
    w->parent = parent;
    p->children.push_back(child);
    InvalidateTree(p, true);
    return old;
}

HWND GetWindow(HWND window, UINT relation)
{
    WindowPtr w = Find(window);
    if (!w)
        return nullptr;
    if (relation == GW_OWNER)
        return w->owner;
    // A window's list holds the popups it owns too; the child relations walk its child windows.
    const auto childWindows = [](const Window& parent) {
        std::vector<HWND> out;
        for (HWND child : parent.children)
            if (WindowPtr c = Find(child); c && c->IsChild())
                out.push_back(child);
        return out;
    };
    // The two relations a walk over a window's children takes at every step look no further than
    // the window they return: a walk costs one look per child, not one per pair of children.
    const auto isChildWindow = [](HWND h) {
        const WindowPtr c = Find(h);
        return c && c->IsChild();
    };
    if (relation == GW_CHILD) {
        const auto first = std::find_if(w->children.begin(), w->children.end(), isChildWindow);
        return first == w->children.end() ? nullptr : *first;
    }
    if (relation == GW_HWNDNEXT && w->IsChild()) {
        const WindowPtr p = Find(w->parent);
        if (!p)
            return nullptr;
        auto it = std::find(p->children.begin(), p->children.end(), window);
        if (it == p->children.end())
            return nullptr;
        const auto next = std::find_if(it + 1, p->children.end(), isChildWindow);
        return next == p->children.end() ? nullptr : *next;
    }
    // Both lists run from the bottom of the z-order: a parent's children as stored, the top-level
    // windows reversed from the table's topmost-first order.
    std::vector<HWND> siblings;
    if (w->IsChild()) {
        if (WindowPtr p = Find(w->parent))
            siblings = childWindows(*p);
    } else {
        for (const auto& t : TopLevelWindows())
            siblings.push_back(t->handle);
        std::reverse(siblings.begin(), siblings.end());
    }
    // Children are kept in creation order, which is the order GW_HWNDNEXT walks.
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST:
        return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT:
        return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        // The first sibling, or a window missing from the list, has no previous one.
        return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND window)
{
    // A null window or the desktop gives the topmost top-level window.
    if (window == nullptr || window == kDesktop) {
        auto tops = TopLevelWindows();
        return tops.empty() ? nullptr : tops.front()->handle;
    }
    return GetWindow(window, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND window)
{
    // Only the parent chain counts, so an owned pop-up is never reported as a child of its owner.
    return parent != nullptr && window != nullptr && IsDescendant(parent, window) ? TRUE : FALSE;
}

HWND GetAncestorTopLevel(HWND window)
{
    WindowPtr top = TopLevelOf(Find(window));
    return top ? top->handle : nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    // The first direct entry in the dialog's list with the id wins; deeper descendants are not
    // searched.
    for (HWND child : d->children)
        if (WindowPtr c = Find(child); c && c->id == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    WindowPtr w = Find(window);
    // Top-level windows report 0.
    return w && w->IsChild() ? w->id : 0;
}

int SetWindowTextA(HWND window, LPCSTR text)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    // The text goes through WM_SETTEXT, so the window procedure decides what is stored; a null
    // text becomes an empty one.
    return static_cast<int>(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND window, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Own windows answer through WM_GETTEXT; other programs' windows answer from the registry, cut
    // to size - 1 bytes.
    if (WindowPtr w = Find(window))
        return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
    // Another program's window: its registered title.
    buffer[0] = 0;
    auto info = win32::FindRegisteredWindowInfo(window);
    if (!info)
        return 0;
    const int n = std::min<int>(static_cast<int>(info->title.size()), size - 1);
    std::memcpy(buffer, info->title.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

int GetWindowTextLengthA(HWND window)
{
    if (Find(window))
        return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    auto info = win32::FindRegisteredWindowInfo(window);
    return info ? static_cast<int>(info->title.size()) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    WindowPtr w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    default:
        // Any other non-negative index reads the slot index / 8: indices 0 to 7 read slot 0, 8 to
        // 15 slot 1. A class with no extra bytes still has two slots, so indices up to 15 succeed.
        if (index >= 0 && static_cast<std::size_t>(index / 8) < w->extra.size())
            return w->extra[static_cast<std::size_t>(index / 8)];
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    WindowPtr w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The old value is read through the getter, which sets ERROR_INVALID_INDEX for an index out of
    // range; such a write is then dropped.
    LONG_PTR old = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_ID:
        w->id = static_cast<int>(value);
        break;
    case GWL_STYLE:
        // A new style or extended style is only stored: nothing is resized, reordered or repainted
        // here.
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_HWNDPARENT:
        // A new owner is stored but does not reorder the table; for a child window the parent
        // stays as it is.
        if (!w->IsChild())
            w->owner = reinterpret_cast<HWND>(value);
        break;
    default:
        if (index >= 0 && static_cast<std::size_t>(index / 8) < w->extra.size())
            w->extra[static_cast<std::size_t>(index / 8)] = value;
        break;
    }
    return old;
}

HWND SetActiveWindow(HWND window)
{
    // Read before the lock that Activate takes. A null window deactivates the program; an unknown
    // one changes nothing and returns null.
    const HWND old = g_active;
    WindowPtr w = Find(window);
    if (window != nullptr && !w)
        return nullptr;
    Activate(w, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    return g_appActive ? g_active : nullptr;
}

BOOL SetForegroundWindow(HWND window)
{
    // A window not in this program goes to the registry, which asks its program to bring it
    // forward.
    WindowPtr w = Find(window);
    if (!w) {
        // Another program's window comes forward when it is asked to.
        return win32::BringWindowForward(window);
    }
    Activate(w, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

HWND SetFocus(HWND window)
{
    std::lock_guard lock(g_stateMutex);
    const HWND old = g_focus;
    if (window == old)
        return old;
    WindowPtr w = Find(window);
    if (window != nullptr) {
        if (!w || w->destroying)
            return nullptr;
        // The window's top-level window is activated first, and the handlers of that activation
        // may already have moved the focus onto it.
        WindowPtr top = TopLevelOf(w);
        if (top && (top->handle != g_active || !g_appActive))
            Activate(top, WA_ACTIVE);
        if (g_focus == window)
            return old;
    }
    // The focus is cleared while the old window handles WM_KILLFOCUS, so GetFocus returns null in
    // that handler; each message names the other window in wParam.
    g_focus = nullptr;
    if (WindowPtr o = Find(old))
        CallWindow(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    g_focus = window;
    if (w && !w->dead)
        CallWindow(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    return g_focus;
}

HWND SetCapture(HWND window)
{
    std::lock_guard lock(g_stateMutex);
    const HWND old = g_capture;
    // An unknown window clears the capture. The window that loses it is told, with the new holder
    // in lParam.
    g_capture = Find(window) ? window : nullptr;
    if (old != nullptr && old != g_capture)
        if (WindowPtr o = Find(old))
            CallWindow(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(g_capture));
    return old;
}

BOOL ReleaseCapture()
{
    std::lock_guard lock(g_stateMutex);
    const HWND old = g_capture;
    g_capture = nullptr;
    // Always returns TRUE. The window that held the capture, if any, gets WM_CAPTURECHANGED with
    // null.
    if (WindowPtr o = Find(old))
        CallWindow(o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return g_capture;
}

HWND GetLastActivePopup(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return window;
    WindowPtr popup = Find(w->lastActivePopup);
    // The pop-up counts only while it is visible and still owned by the window; otherwise the
    // window itself is returned.
    if (popup && popup->Visible() && popup->owner == window)
        return popup->handle;
    return window;
}

HWND GetDesktopWindow()
{
    return kDesktop;
}

HWND ChildWindowFromPointEx(HWND parent, POINT p, UINT flags)
{
    WindowPtr w = Find(parent);
    if (!w)
        return nullptr;
    RECT client;
    // The point is in the parent's client area, and one outside it gives null. Children are tried
    // from the top of the z-order, only one level deep; with no child there, the parent itself is
    // returned.
    GetClientRect(parent, &client);
    if (!PtInRect(&client, p))
        return nullptr;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowPtr c = Find(*it);
        if (!c || !PtInRect(&c->rect, p))
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !c->Visible())
            continue;
        if ((flags & CWP_SKIPDISABLED) && !c->Enabled())
            continue;
        // A group-box button counts as transparent, as does WS_EX_TRANSPARENT.
        if ((flags & CWP_SKIPTRANSPARENT)
            && ((c->exStyle & WS_EX_TRANSPARENT) || ((c->style & BS_TYPEMASK) == BS_GROUPBOX && c->windowClass->name == "Button")))
            continue;
        return c->handle;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT p)
{
    return ChildWindowFromPointEx(parent, p, CWP_SKIPINVISIBLE);
}

HWND WindowFromPoint(POINT p)
{
    // Top-level windows are tried topmost first, skipping hidden and minimised ones. The search
    // then descends into the children under the point, and a child answering WM_NCHITTEST with
    // HTTRANSPARENT lets the point through to the ones below it.
    for (const auto& top : TopLevelWindows()) {
        if (!top->Visible() || top->Iconic() || !PtInRect(&top->rect, p))
            continue;
        // The deepest visible child under the point; group boxes let clicks through.
        WindowPtr w = top;
        for (;;) {
            POINT local = p;
            ScreenToClient(w->handle, &local);
            // Children show only within the client area: a point on a frame or a scroll bar is
            // the window's own, whatever child reaches under it.
            RECT client;
            GetClientRect(w->handle, &client);
            if (w != top && !PtInRect(&client, local))
                return w->handle;
            WindowPtr hit;
            for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
                WindowPtr c = Find(*it);
                if (!c || !c->Visible() || !PtInRect(&c->rect, local))
                    continue;
                if (CallWindow(c, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTTRANSPARENT)
                    continue;
                hit = c;
                break;
            }
            if (!hit)
                return w->handle;
            w = hit;
        }
    }
    return nullptr;
}

int GetSystemMetrics(int index)
{
    const RECT desk = DesktopRect();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return desk.right;
    case SM_CYSCREEN:
        return desk.bottom;
    case SM_CYFULLSCREEN:
        // The full-screen height leaves out one caption of 19 pixels. The frame sizes match
        // FrameOf: border 1, dialog frame 3, thick frame 4.
        return desk.bottom - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB:
    case SM_CYVTHUMB:
        return kScrollBarThickness;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return kMenuBarHeight;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXDOUBLECLK:
        return display::Get().doubleClickWidth;
    case SM_CYDOUBLECLK:
        return display::Get().doubleClickHeight;
    default:
        // Unknown metrics give 0.
        return 0;
    }
}

namespace {

bool NameMatches(const std::string& have, LPCSTR want)
{
    // A null name matches anything; the comparison ignores case.
    return want == nullptr || lstrcmpi(have.c_str(), want) == 0;
}

} // namespace

HWND FindWindowA(LPCSTR className, LPCSTR title)
{
    // This program's windows come first, topmost first, skipping those being destroyed. Registry
    // entries of this process are skipped, since this list already holds its windows.
    for (const auto& w : TopLevelWindows())
        if (!w->destroying && NameMatches(w->windowClass->name, className) && NameMatches(w->title, title))
            return w->handle;
    for (const auto& r : win32::RegisteredWindows())
        if (r.processId != GetCurrentProcessId() && NameMatches(r.className, className) && NameMatches(r.title, title))
            return r.window;
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param)
{
    if (callback == nullptr)
        return FALSE;
    // The handles are gathered before the first callback, so windows that a callback creates or
    // destroys do not change the walk. TRUE is returned even when a callback stops it.
    std::vector<HWND> all;
    for (const auto& w : TopLevelWindows())
        all.push_back(w->handle);
    for (const auto& r : win32::RegisteredWindows())
        if (r.processId != GetCurrentProcessId())
            all.push_back(r.window);
    for (HWND h : all)
        if (!callback(h, param))
            break;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR old = g_cursor;
    // The cursor is only recorded here; the previous one is returned.
    g_cursor = cursor;
    return old;
}

HCURSOR GetCursor()
{
    return g_cursor;
}

BOOL MessageBeep(UINT)
{
    return TRUE;
}
