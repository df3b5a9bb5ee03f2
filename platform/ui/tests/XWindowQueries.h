#pragma once
// What the X server shows of the program's windows and of other programs': places, stacking, the
// window manager's frames. For the tests on a virtual X server; include after the test framework
// (the X headers' macros would replace its names) and keep the file out of the unity batches.

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/win32/Types.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ui::test {

// The X window that shows a window of this program (its title tells it).
inline ::Window XWindowTitled(const char* title, ::Display** display)
{
    for (Uint32 id = 1; id < 256; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window == nullptr || std::string(SDL_GetWindowTitle(window)) != title || !SDL_GetWindowWMInfo(window, &info)
            || info.subsystem != SDL_SYSWM_X11)
            continue;
        *display = info.info.x11.display;
        return info.info.x11.window;
    }
    return 0;
}

// The window's place on the screen as the X server has it.
inline RECT XPlaceOf(const char* title)
{
    ::Display* x = nullptr;
    const ::Window window = XWindowTitled(title, &x);
    XWindowAttributes attributes;
    ::Window child = 0;
    int left = 0, top = 0;
    if (window == 0 || XGetWindowAttributes(x, window, &attributes) == 0
        || !XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child))
        return {};
    return { left, top, left + attributes.width, top + attributes.height };
}

// Whether the window of this program titled so is on the screen (mapped, its frame too).
inline bool XViewable(const char* title)
{
    ::Display* x = nullptr;
    const ::Window window = XWindowTitled(title, &x);
    XWindowAttributes attributes;
    return window != 0 && XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The window directly under the root that holds `window` (a window manager's frame, or itself).
inline ::Window OnRoot(::Display* x, ::Window window)
{
    for (;;) {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

// The place of what stands on the root for the window titled so: a window manager's frame with
// its title bar, or the window itself.
inline RECT XOuterPlaceOf(const char* title)
{
    ::Display* x = nullptr;
    const ::Window window = XWindowTitled(title, &x);
    if (window == 0)
        return {};
    XSync(x, False);
    const ::Window outer = OnRoot(x, window);
    XWindowAttributes attributes;
    if (outer == 0 || XGetWindowAttributes(x, outer, &attributes) == 0)
        return {};
    return { attributes.x, attributes.y, attributes.x + attributes.width + 2 * attributes.border_width,
        attributes.y + attributes.height + 2 * attributes.border_width };
}

// The names of the shown windows on the root, bottom first, of every program on the server: each
// the name of the window itself or of the first named window inside it (a window manager's frame).
inline std::vector<std::string> XStackedNames(::Display* x)
{
    const auto nameIn = [x](auto& self, ::Window window, int depth) -> std::string {
        char* name = nullptr;
        if (XFetchName(x, window, &name) != 0 && name != nullptr) {
            std::string text(name);
            XFree(name);
            if (!text.empty())
                return text;
        }
        if (depth == 0)
            return {};
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        std::string found;
        if (XQueryTree(x, window, &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && found.empty(); ++i)
                found = self(self, children[i], depth - 1);
            if (children != nullptr)
                XFree(children);
        }
        return found;
    };
    std::vector<std::string> names;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0)
        return names;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (std::string name = nameIn(nameIn, children[i], 3); !name.empty())
            names.push_back(name);
    }
    if (children != nullptr)
        XFree(children);
    return names;
}

// Whether the screen shows the window named `upper` above the one named `lower` (any program's).
inline bool XStandsAbove(::Display* x, const std::string& upper, const std::string& lower)
{
    const std::vector<std::string> stack = XStackedNames(x);
    const auto upAt = std::find(stack.begin(), stack.end(), upper);
    const auto downAt = std::find(stack.begin(), stack.end(), lower);
    return upAt != stack.end() && downAt != stack.end() && upAt > downAt;
}

// The shown window titled so, of any program on the server, 0 for none.
inline ::Window XShownTitled(::Display* x, ::Window under, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(x, under, &name) != 0 && name != nullptr) {
        const bool named = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (named && XGetWindowAttributes(x, under, &attributes) != 0 && attributes.map_state == IsViewable)
            return under;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (XQueryTree(x, under, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i)
            found = XShownTitled(x, children[i], title);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// Whether what holds the shown window titled `upper` on the root (a window manager's frame, or the
// window) stands above what holds the one titled `lower`, of any programs, as the server stacks them.
// Frames are told by the windows inside them, whatever the window manager names its frames.
inline bool XHeldAbove(::Display* x, const std::string& upper, const std::string& lower)
{
    XSync(x, False);
    const ::Window upperWindow = XShownTitled(x, DefaultRootWindow(x), upper);
    const ::Window lowerWindow = XShownTitled(x, DefaultRootWindow(x), lower);
    const ::Window up = upperWindow != 0 ? OnRoot(x, upperWindow) : 0;
    const ::Window down = lowerWindow != 0 ? OnRoot(x, lowerWindow) : 0;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (up == 0 || down == 0 || up == down || XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0)
        return false;
    int upAt = -1, downAt = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == up)
            upAt = static_cast<int>(i);
        if (children[i] == down)
            downAt = static_cast<int>(i);
    }
    if (children != nullptr)
        XFree(children);
    return upAt > downAt && downAt >= 0;
}

// Whether the window manager names the window of this program titled so as the active one
// (_NET_ACTIVE_WINDOW on the root).
inline bool XWindowManagerActive(const char* title)
{
    ::Display* x = nullptr;
    const ::Window window = XWindowTitled(title, &x);
    const Atom property = window != 0 ? XInternAtom(x, "_NET_ACTIVE_WINDOW", True) : 0;
    if (property == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    ::Window active = 0;
    if (XGetWindowProperty(x, DefaultRootWindow(x), property, 0, 1, False, AnyPropertyType, &type, &format, &count,
            &after, &value)
            == Success
        && format == 32 && count == 1 && value != nullptr)
        active = static_cast<::Window>(reinterpret_cast<const unsigned long*>(value)[0]);
    if (value != nullptr)
        XFree(value);
    return active == window;
}

// Marks the window titled so hidden (_NET_WM_STATE_HIDDEN), as a window manager that kept it as an
// icon leaves it when it is killed.
inline void XMarkHidden(const char* title)
{
    ::Display* x = nullptr;
    const ::Window window = XWindowTitled(title, &x);
    if (window == 0)
        return;
    const Atom hidden = XInternAtom(x, "_NET_WM_STATE_HIDDEN", False);
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&hidden), 1);
    XSync(x, False);
}

// The state a window manager keeps of a window (WM_STATE: 1 normal, 3 an icon), 0 for none.
inline long XWindowManagerState(::Display* x, ::Window window)
{
    const Atom property = XInternAtom(x, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    long state = 0;
    if (XGetWindowProperty(x, window, property, 0, 2, False, property, &type, &format, &count, &after, &value) == Success
        && type == property && format == 32 && count >= 1 && value != nullptr)
        state = reinterpret_cast<const long*>(value)[0];
    if (value != nullptr)
        XFree(value);
    return state;
}

// The same of the window titled so, 0 where none is.
inline long XWindowManagerState(const char* title)
{
    ::Display* x = nullptr;
    const ::Window window = XWindowTitled(title, &x);
    return window != 0 ? XWindowManagerState(x, window) : 0;
}

// A connection of the test's own to the X server, closed with it.
using XConnection = std::unique_ptr<::Display, decltype(&XCloseDisplay)>;

inline XConnection XConnect(const std::string& server)
{
    return { XOpenDisplay(server.c_str()), &XCloseDisplay };
}

// Watches whether the window of this program titled so takes the keyboard (the X server's input
// focus moves to it) from now on.
class XKeyboardWatch {
public:
    XKeyboardWatch(const std::string& server, const char* title)
        : m_x(XConnect(server))
    {
        ::Display* program = nullptr;
        m_window = XWindowTitled(title, &program);
        if (m_x == nullptr || m_window == 0)
            return;
        XSelectInput(m_x.get(), m_window, FocusChangeMask);
        XSync(m_x.get(), False);
    }

    // Whether it took the keyboard since the watch began, as far as the server has gone.
    bool Taken()
    {
        if (m_x == nullptr || m_window == 0)
            return false;
        XSync(m_x.get(), False);
        while (XPending(m_x.get()) > 0) {
            XEvent event;
            XNextEvent(m_x.get(), &event);
            // Not the focus passing through it to a window within, nor the pointer's window under a
            // focus left to the pointer.
            if (event.type == FocusIn && event.xfocus.window == m_window && event.xfocus.detail != NotifyInferior
                && event.xfocus.detail != NotifyPointer)
                m_taken = true;
        }
        return m_taken;
    }

private:
    XConnection m_x;
    ::Window m_window { 0 };
    bool m_taken { false };
};

// Asks the window manager, on a connection of its own, for the frame it would give a window
// (_NET_REQUEST_FRAME_EXTENTS): once it has answered, it has handled what the program asked of it
// before.
class XWindowManagerAnswer {
public:
    explicit XWindowManagerAnswer(const std::string& server)
        : m_x(XConnect(server))
    {
        if (m_x == nullptr)
            return;
        ::Display* x = m_x.get();
        m_window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
        XEvent request {};
        request.xclient.type = ClientMessage;
        request.xclient.window = m_window;
        request.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XSync(x, False);
    }

    bool Given() const
    {
        if (m_x == nullptr)
            return false;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        const bool given = XGetWindowProperty(m_x.get(), m_window, XInternAtom(m_x.get(), "_NET_FRAME_EXTENTS", False),
                               0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &value)
                == Success
            && type == XA_CARDINAL && count == 4;
        if (value != nullptr)
            XFree(value);
        return given;
    }

private:
    XConnection m_x;
    ::Window m_window { 0 };
};

} // namespace ui::test
