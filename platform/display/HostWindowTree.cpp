// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostWindowTree.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace display {

unsigned long HostTopLevelOf(_XDisplay* x, unsigned long window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const ::Window root = DefaultRootWindow(x);
    while (window != 0) {
        ::Window rootOf = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x, window, &rootOf, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
#else
    (void)x;
    (void)window;
    return 0;
#endif
}

} // namespace display
