// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostXErrors.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace display {

namespace {

std::atomic<unsigned long> g_taken { 0 };

#if defined(SDL_VIDEO_DRIVER_X11)
int TakeXError(::Display* x, XErrorEvent* error)
{
    ++g_taken;
    static std::mutex mutex;
    static std::set<std::pair<int, int>> seen;
    std::lock_guard lock(mutex);
    if (!seen.insert({ error->error_code, error->request_code }).second)
        return 0;
    // Both texts come from Xlib's tables: asking the server from within the handler is not allowed.
    char what[128] = "";
    XGetErrorText(x, error->error_code, what, sizeof what);
    char number[16];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    char request[128] = "";
    XGetErrorDatabaseText(x, "XRequest", number, number, request, sizeof request);
    std::fprintf(stderr, "X error ignored: %s, request %s (%d.%d), resource 0x%lx\n", what, request,
        error->request_code, error->minor_code, error->resourceid);
    return 0;
}
#endif

} // namespace

void KeepGoingOnXErrors()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetErrorHandler(TakeXError);
#endif
}

unsigned long XErrorsTaken()
{
    return g_taken;
}

} // namespace display
