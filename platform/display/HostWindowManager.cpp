// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace display {

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
Atom g_wmCheck = 0; // _NET_SUPPORTING_WM_CHECK, once watched
#endif
}

void WatchWindowManager(SDL_Window* any)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (any == nullptr || !SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* x = info.info.x11.display;
    XInternAtom(x, "_MOTIF_WM_HINTS", False);
    g_wmCheck = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, root, &attributes) != 0)
        XSelectInput(x, root, attributes.your_event_mask | PropertyChangeMask);
    XFlush(x);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)any;
#endif
}

bool IsWindowManagerNotice(const SDL_SysWMmsg* message)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || g_wmCheck == 0)
        return false;
    const XEvent& e = message->msg.x11.event;
    return e.type == PropertyNotify && e.xproperty.atom == g_wmCheck
        && e.xproperty.window == DefaultRootWindow(e.xproperty.display);
#else
    (void)message;
    return false;
#endif
}

bool HostHasWindowManager(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    // A window manager that follows the desktop conventions names its check window on the root.
    Display* x = info.info.x11.display;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const int read = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
        &count, &after, &value);
    const bool named = read == Success && type == XA_WINDOW && count == 1;
    if (value != nullptr)
        XFree(value);
    return named;
#else
    (void)window;
    return true;
#endif
}

HostPlace HostWindowPlace(SDL_Window* window)
{
    HostPlace place;
    if (window == nullptr)
        return place;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* x = info.info.x11.display;
        XWindowAttributes attributes;
        ::Window child = 0;
        if (XGetWindowAttributes(x, info.info.x11.window, &attributes) != 0
            && XTranslateCoordinates(x, info.info.x11.window, DefaultRootWindow(x), 0, 0, &place.x, &place.y, &child)) {
            place.width = attributes.width;
            place.height = attributes.height;
            return place;
        }
    }
#endif
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    return place;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The 32-bit items of a property, as Xlib hands them out (in longs); empty when it is not there.
std::vector<long> LongsOf(Display* x, ::Window window, const char* name, Atom type, long most)
{
    const Atom property = XInternAtom(x, name, True);
    if (property == 0)
        return {};
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(x, window, property, 0, most, False, type, &actual, &format, &count, &after, &value)
            == Success
        && actual == type && format == 32 && value != nullptr) {
        const auto* longs = reinterpret_cast<const long*>(value);
        items.assign(longs, longs + count);
    }
    if (value != nullptr)
        XFree(value);
    return items;
}

} // namespace
#endif

void MarkOwnedWindow(SDL_Window* window, SDL_Window* owner, bool dialog)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_SysWMinfo ownerInfo;
    if (!X11Of(window, info))
        return;
    Display* x = info.info.x11.display;
    if (X11Of(owner, ownerInfo))
        XSetTransientForHint(x, info.info.x11.window, ownerInfo.info.x11.window);
    if (dialog) {
        const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialogType = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(x, info.info.x11.window, type, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&dialogType), 1);
    }
    XFlush(x);
#else
    (void)window;
    (void)owner;
    (void)dialog;
#endif
}

std::optional<HostPlace> HostWorkArea(SDL_Window* any)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(any, info))
        return std::nullopt;
    Display* x = info.info.x11.display;
    const ::Window root = DefaultRootWindow(x);
    // Four numbers a desktop: x, y, width, height.
    const std::vector<long> areas = LongsOf(x, root, "_NET_WORKAREA", XA_CARDINAL, 4 * 64);
    const std::vector<long> current = LongsOf(x, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
    std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
    if (4 * desktop + 4 > areas.size())
        desktop = 0;
    if (areas.size() < 4 || areas[4 * desktop + 2] <= 0 || areas[4 * desktop + 3] <= 0)
        return std::nullopt;
    return HostPlace { static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
        static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3]) };
#else
    (void)any;
    return std::nullopt;
#endif
}

bool HostWindowIconic(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return false;
    Display* x = info.info.x11.display;
    const Atom wmState = XInternAtom(x, "WM_STATE", True);
    if (wmState == 0)
        return false;
    const std::vector<long> state = LongsOf(x, info.info.x11.window, "WM_STATE", wmState, 2);
    return !state.empty() && state[0] == IconicState;
#else
    (void)window;
    return false;
#endif
}

} // namespace display
