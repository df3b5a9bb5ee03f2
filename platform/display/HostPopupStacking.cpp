// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostPopupStacking.h"
#include "platform/display/HostWindowTree.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Where a child of the root stands on the screen, its border included.
bool ScreenRectOf(Display* x, ::Window window, int& left, int& top, int& right, int& bottom)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(x, window, &a) == 0)
        return false;
    left = a.x;
    top = a.y;
    // The border is counted on both sides. With x 100, width 200 and border 1, right is 302; right
    // and bottom lie just past the window.
    right = a.x + a.width + 2 * a.border_width;
    bottom = a.y + a.height + 2 * a.border_width;
    return true;
}

} // namespace
#endif

// `window` is written only for the four notices. For other events and off X it is left as the
// caller had it.
StackNotice StackNoticeOf(const SDL_SysWMmsg* message, unsigned long& window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
        return StackNotice::Other;
    const XEvent& e = message->msg.x11.event;
    switch (e.type) {
    case ReparentNotify:
        window = e.xreparent.window;
        return StackNotice::Reparented;
    case UnmapNotify:
        window = e.xunmap.window;
        return StackNotice::Unmapped;
    case MapNotify:
        window = e.xmap.window;
        return StackNotice::Mapped;
    case ConfigureNotify:
        window = e.xconfigure.window;
        return StackNotice::Configured;
    default:
        return StackNotice::Other;
    }
#else
    (void)message;
    (void)window;
    return StackNotice::Other;
#endif
}

// IsUnviewable, which means mapped under an unmapped ancestor, still counts as mapped.
bool HostWindowMapped(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes a;
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
        && XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) != 0 && a.map_state != IsUnmapped;
#else
    (void)window;
    return false;
#endif
}

bool HostPopupCovered(SDL_Window* popup, const std::vector<SDL_Window*>& others)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (popup == nullptr || !SDL_GetWindowWMInfo(popup, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* x = info.info.x11.display;
    XWindowAttributes shown;
    if (XGetWindowAttributes(x, info.info.x11.window, &shown) == 0 || shown.map_state != IsViewable)
        return false;
    // The top-level window is compared (the frame, when a window manager reparented the pop-up)
    // because only the root's children appear in the stacking list.
    const ::Window popupTop = HostTopLevelOf(x, info.info.x11.window);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (popupTop == 0 || !ScreenRectOf(x, popupTop, left, top, right, bottom))
        return false;
    // The root's children, bottom to top.
    ::Window rootOf = 0, parent = 0;
    ::Window* stack = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &rootOf, &parent, &stack, &count) == 0)
        return false;
    // A window missing from the list gets `count`. If the pop-up's top-level window is missing,
    // every other window ranks at or below it and nothing covers it.
    const auto place = [&](::Window w) { return std::find(stack, stack + count, w) - stack; };
    const auto popupPlace = place(popupTop);
    bool covered = false;
    for (SDL_Window* other : others) {
        SDL_SysWMinfo otherInfo;
        SDL_VERSION(&otherInfo.version);
        XWindowAttributes a;
        if (other == nullptr || !SDL_GetWindowWMInfo(other, &otherInfo) || otherInfo.subsystem != SDL_SYSWM_X11
            || XGetWindowAttributes(x, otherInfo.info.x11.window, &a) == 0 || a.map_state == IsUnmapped)
            continue;
        const ::Window otherTop = HostTopLevelOf(x, otherInfo.info.x11.window);
        int l = 0, t = 0, r = 0, b = 0;
        // Only windows stacked strictly above the pop-up count. A window sharing the pop-up's
        // top-level window has the same place and is skipped.
        if (otherTop == 0 || place(otherTop) <= popupPlace || !ScreenRectOf(x, otherTop, l, t, r, b))
            continue;
        // The ranges are half-open, so windows that only touch do not cover. A window whose right
        // edge is 100 does not cover a pop-up whose left edge is 100.
        if (l < right && left < r && t < bottom && top < b) {
            covered = true;
            break;
        }
    }
    // The list is freed on both paths, covered or not.
    if (stack != nullptr)
        XFree(stack);
    return covered;
#else
    (void)popup;
    (void)others;
    return false;
#endif
}

} // namespace display
