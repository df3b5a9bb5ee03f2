// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostKeyboard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <algorithm>

namespace display {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

bool Viewable(::Display* x, ::Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
}
#endif

} // namespace

unsigned long ForeignKeyboardHolder(const std::vector<SDL_Window*>& own)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (own.empty() || !X11Of(own.front(), info))
        return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(info.info.x11.display, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(info.info.x11.display))
        return 0;
    for (SDL_Window* window : own) {
        SDL_SysWMinfo mine;
        if (X11Of(window, mine) && mine.info.x11.window == focus)
            return 0;
    }
    return focus;
#else
    (void)own;
    return 0;
#endif
}

void GiveKeyboardBack(SDL_Window* any, unsigned long holder)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (holder == 0 || !X11Of(any, info) || !Viewable(info.info.x11.display, holder))
        return;
    XSetInputFocus(info.info.x11.display, holder, RevertToParent, CurrentTime);
    XSync(info.info.x11.display, False);
#else
    (void)any;
    (void)holder;
#endif
}

bool AskForKeyboard(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (X11Of(window, info) && !Viewable(info.info.x11.display, info.info.x11.window))
        return false;
#endif
    if (window == nullptr)
        return false;
    // Without X the request is SDL's to make or to drop.
    SDL_SetWindowInputFocus(window);
    return true;
}

bool HoldsKeyboard(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(info.info.x11.display, &focus, &revert);
    return focus == info.info.x11.window;
#else
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
#endif
}

} // namespace display
