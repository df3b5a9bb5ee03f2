// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/RaiseHostWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace display {

void RaiseHostWindow(SDL_Window* window)
{
    if (window == nullptr || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
        return;
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL's own raise also asks a window manager to activate the window, which would take the
    // focus from the owner whose owned windows are raised above it.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XRaiseWindow(info.info.x11.display, info.info.x11.window);
        // Wait until the server has done it: a flush only sends the request, and another
        // connection (a window of another program, a click read at once) may be served first.
        XSync(info.info.x11.display, False);
        return;
    }
#endif
    SDL_RaiseWindow(window);
}

} // namespace display
