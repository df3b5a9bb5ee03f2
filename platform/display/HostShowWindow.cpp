// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostShowWindow.h"

#include "platform/display/HostWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace display {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// A window manager maps a window within milliseconds; on a loaded machine within a second.
constexpr std::chrono::milliseconds kAskAgainAfter { 1000 };
constexpr std::chrono::milliseconds kGiveUpAfter { 2000 };

// Watches SDL's wait for the window's mapping from a thread and a connection of its own: SDL's
// thread is inside the wait.
class MapWatch {
public:
    MapWatch(std::string server, ::Window window)
        : m_server(std::move(server))
        , m_window(window)
    {
        try {
            m_thread = std::thread([this] { Watch(); });
        } catch (const std::system_error&) {
            // Without a watch SDL waits as it always did.
        }
    }

    ~MapWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_shown = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    bool WaitShown(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_shown; });
    }

    void Watch()
    {
        if (WaitShown(kAskAgainAfter))
            return;
        ::Display* x = XOpenDisplay(m_server.c_str());
        if (x == nullptr)
            return;
        // A window manager that lost the request answers this one.
        XMapRaised(x, m_window);
        XFlush(x);
        if (!WaitShown(kGiveUpAfter)) {
            // The notice SDL waits for, from the window itself: the window stays off the screen
            // until a window manager maps it.
            XEvent notice {};
            notice.xmap.type = MapNotify;
            notice.xmap.display = x;
            notice.xmap.event = m_window;
            notice.xmap.window = m_window;
            XSendEvent(x, m_window, False, StructureNotifyMask, &notice);
            XFlush(x);
            std::fprintf(stderr, "The window manager did not show window 0x%lx: the program goes on without it.\n",
                m_window);
        }
        XCloseDisplay(x);
    }

    std::string m_server;
    ::Window m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_shown { false };
    std::thread m_thread;
};

// Whether a window manager gives the window the focus as it maps it: a user time of 0 asks it not
// to. Shown again with the user, such a mark is taken off; a time of the user's input stays.
void MarkUserTime(::Display* x, ::Window window, bool withoutFocus)
{
    const Atom userTime = XInternAtom(x, "_NET_WM_USER_TIME", False);
    if (withoutFocus) {
        const unsigned long none = 0;
        XChangeProperty(x, window, userTime, XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&none), 1);
        return;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool markedWithout = XGetWindowProperty(x, window, userTime, 0, 1, False, XA_CARDINAL, &type, &format,
                                   &count, &left, &data)
            == Success
        && data != nullptr && count == 1 && format == 32 && *reinterpret_cast<const unsigned long*>(data) == 0;
    if (data != nullptr)
        XFree(data);
    if (markedWithout)
        XDeleteProperty(x, window, userTime);
}
#endif

} // namespace

void ShowHostWindow(SDL_Window* window, unsigned long behind)
{
    if (window == nullptr)
        return;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0 && SDL_GetWindowWMInfo(window, &info)
        && info.subsystem == SDL_SYSWM_X11) {
        ::Display* x = info.info.x11.display;
        MarkUserTime(x, info.info.x11.window, behind != 0);
        if (behind != 0 && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
            // A window manager gives a window that goes full screen once shown the focus (openbox
            // does): it is full screen as it comes.
            const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
            const Atom fullScreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
            XChangeProperty(x, info.info.x11.window, state, XA_ATOM, 32, PropModeAppend,
                reinterpret_cast<const unsigned char*>(&fullScreen), 1);
        }
        {
            const MapWatch watch(DisplayString(x), info.info.x11.window);
            SDL_ShowWindow(window);
        }
        if (behind != 0) {
            // A window manager stacks a new window on top even where it leaves the focus alone
            // (openbox does): it is asked to put it below the user's window, through the root as
            // the two are no siblings.
            XWindowChanges below {};
            below.sibling = behind;
            below.stack_mode = Below;
            XReconfigureWMWindow(x, info.info.x11.window, DefaultScreen(x), CWSibling | CWStackMode, &below);
            // SDL gives a window it shows the keyboard where it found no window manager as it
            // started (one came later): it goes back to the user's window.
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(x, &focus, &revert);
            if (focus == info.info.x11.window)
                XSetInputFocus(x, behind, RevertToParent, CurrentTime);
            XFlush(x);
        }
        return;
    }
#endif
    (void)behind;
    SDL_ShowWindow(window);
}

bool MinimiseHostWindow(SDL_Window* window)
{
    if (window == nullptr)
        return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        ::Display* x = info.info.x11.display;
        const ::Window w = info.info.x11.window;
        // Marked first: the window manager's answer is written after the mark's notice.
        XChangeProperty(x, w, XInternAtom(x, kIconAskedMark, False), XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
        XIconifyWindow(x, w, DefaultScreen(x));
        XFlush(x);
        return true;
    }
#endif
    SDL_MinimizeWindow(window);
    return false;
}

bool HostWindowOffScreen(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes attributes;
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
        && XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0
        && attributes.map_state != IsViewable;
#else
    (void)window;
    return false;
#endif
}

void RestoreHostWindow(SDL_Window* window)
{
    if (window == nullptr)
        return;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0
            && attributes.map_state != IsViewable) {
            // SDL's restore does nothing to a window it does not take for minimised (one a window
            // manager left as an icon): mapped again, it is shown again.
            if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) == 0) {
                XMapRaised(info.info.x11.display, info.info.x11.window);
                XFlush(info.info.x11.display);
                return;
            }
            const MapWatch watch(DisplayString(info.info.x11.display), info.info.x11.window);
            SDL_RestoreWindow(window);
            return;
        }
    }
#endif
    SDL_RestoreWindow(window);
}

} // namespace display
