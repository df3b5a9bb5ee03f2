// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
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

} // namespace display
