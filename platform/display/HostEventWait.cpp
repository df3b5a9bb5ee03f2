// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostEventWait.h"

#include "platform/display/HostXErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <poll.h>

namespace display {

namespace {

// A driver whose connection cannot be watched is read again after this long.
constexpr int kUnwatchedPollMilliseconds = 2;

int Shorter(int a, int b)
{
    return a < 0 ? b : (a < b ? a : b);
}

} // namespace

void WaitForWakeup(int wakeDescriptor, int milliseconds)
{
    // Interrupted by a signal, it returns early; the caller looks again and sleeps again.
    pollfd descriptors[1] = { { wakeDescriptor, POLLIN, 0 } };
    poll(descriptors, 1, milliseconds);
}

bool HostEventsWaiting(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return XPending(info.info.x11.display) > 0;
#else
    (void)window;
#endif
    return true;
}

bool HostEventsQueued(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return XEventsQueued(info.info.x11.display, QueuedAlready) > 0;
#else
    (void)window;
#endif
    return true;
}

namespace {

// The server went away: the connection would wake every wait at once from now on.
void NoticeHangUp(const pollfd& connection)
{
    if ((connection.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        ReportXConnectionLost();
}

} // namespace

bool WaitForHostEvents(SDL_Window* window, int wakeDescriptor, int milliseconds, bool input)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (input && window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        ::Display* x = info.info.x11.display;
        // Sends what is still buffered and takes what the server has already sent: events read
        // off the connection during another request's reply are no longer on the socket. Without
        // a request since the last such look, nothing was sent and no reply read, so only the
        // events already taken can be waiting beside the socket: a timer's wake-up pays no reads.
        static ::Display* drainedConnection = nullptr;
        static unsigned long drainedAtRequest = 0;
        if (x != drainedConnection || XNextRequest(x) != drainedAtRequest) {
            if (XPending(x) > 0)
                return true;
            drainedConnection = x;
            drainedAtRequest = XNextRequest(x);
        } else if (XEventsQueued(x, QueuedAlready) > 0) {
            return true;
        }
        pollfd descriptors[2] = { { wakeDescriptor, POLLIN, 0 }, { ConnectionNumber(x), POLLIN, 0 } };
        poll(descriptors, 2, milliseconds);
        NoticeHangUp(descriptors[1]);
        return descriptors[1].revents != 0;
    }
#else
    (void)window;
#endif
    // Not read now (no window to read for, or no input wanted), the connection is still watched for
    // its end: a program without a window on the screen ends with the server too.
    if (const int x = WatchedXDescriptor(); x >= 0 && !(input && window != nullptr)) {
        pollfd descriptors[2] = { { wakeDescriptor, POLLIN, 0 }, { x, 0, 0 } };
        poll(descriptors, 2, milliseconds);
        NoticeHangUp(descriptors[1]);
        return true;
    }
    WaitForWakeup(wakeDescriptor, input && window != nullptr ? Shorter(milliseconds, kUnwatchedPollMilliseconds) : milliseconds);
    return true;
}

} // namespace display
