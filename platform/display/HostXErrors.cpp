// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostXErrors.h"

#include "platform/display/HostEventWait.h"
#include "platform/display/HostQuit.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace display {

namespace {

std::atomic<unsigned long> g_taken { 0 };
std::atomic<bool> g_lost { false };

// How long a program may take to end once the X server went away: its shutdown saves what it
// keeps, which takes well under a second; one that still runs then waits for a user it can no
// longer reach (a question on the way out) or is stuck in SDL (see KeepTheProcess).
constexpr std::chrono::seconds kEndAfterLoss { 10 };
static_assert(2 * kAnswerGraceAfterQuit <= kEndAfterLoss, "questions end well before the program is ended");
// A program that goes on waiting after it was asked to end is asked again this often: closing its
// main window may only have closed what stood in front (a full-screen test before its dialog).
constexpr std::chrono::milliseconds kAskAgainAfter { 1000 };

using Clock = std::chrono::steady_clock;
std::atomic<Clock::rep> g_askedAt { 0 };
std::atomic<int> g_sdlDescriptor { -1 };

#if defined(SDL_VIDEO_DRIVER_X11)
int TakeXError(::Display* x, XErrorEvent* error)
{
    ++g_taken;
    // Never destroyed: an error can come while the program's statics are torn down at exit (a
    // window's last request about a window the server no longer has).
    static std::mutex& mutex = *new std::mutex;
    static std::set<std::pair<int, int>>& seen = *new std::set<std::pair<int, int>>;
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

// Where a guarded call into SDL on this thread goes back to when the connection ends inside it.
thread_local std::jmp_buf* t_lossReturn = nullptr;

int TakeXConnectionLoss(::Display*)
{
    ReportXConnectionLost();
    // Back out of SDL (and Xlib under it), C code without anything to unwind, to the guard; SDL
    // is not called again, so what it held when it was left does not matter.
    if (std::jmp_buf* back = t_lossReturn) {
        t_lossReturn = nullptr;
        std::longjmp(*back, 1);
    }
    return 0;
}

// Called by Xlib after the handler above, in place of its exit: returning leaves the connection
// unusable (Xlib's calls on it return at once from then on) and the program running, so that its
// own shutdown runs as when the host asks it to end. The window back end makes no SDL call once the
// loss is known: SDL's waits for a window to be mapped or unmapped (XIfEvent) would never return on
// a dead connection, and spin. Only a loss that comes inside such a wait leaves SDL there; the end
// after kEndAfterLoss covers it. A connection not watched (a test's own) still ends the process.
void KeepTheProcess(::Display*, void*) { }
#endif

} // namespace

bool CallOnXConnection(void (*call)(void*), void* context)
{
    if (XConnectionLost())
        return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    std::jmp_buf back;
    std::jmp_buf* const outer = t_lossReturn;
    if (setjmp(back) != 0) {
        t_lossReturn = outer;
        return false;
    }
    t_lossReturn = &back;
    call(context);
    t_lossReturn = outer;
#else
    call(context);
#endif
    return !XConnectionLost();
}

void WatchXConnection(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        WatchXConnection(info.info.x11.display);
        g_sdlDescriptor.store(ConnectionNumber(info.info.x11.display));
    }
#else
    (void)window;
#endif
}

void WatchXConnection(_XDisplay* connection)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (connection == nullptr)
        return;
    XSetIOErrorHandler(TakeXConnectionLoss);
    XSetIOErrorExitHandler(connection, KeepTheProcess, nullptr);
#else
    (void)connection;
#endif
}

void ForgetXConnection()
{
    g_sdlDescriptor.store(-1);
}

int WatchedXDescriptor()
{
    return g_sdlDescriptor.load();
}

void ReportXConnectionLost()
{
    if (g_lost.exchange(true))
        return;
    std::fprintf(stderr, "The connection to the X server was lost: the program ends.\n");
    g_askedAt.store(Clock::now().time_since_epoch().count());
    AskHostQuit();
    try {
        std::thread([] {
            std::this_thread::sleep_for(kEndAfterLoss);
            std::fprintf(stderr, "Still running %lld s after the X server went away: ended.\n",
                static_cast<long long>(kEndAfterLoss.count()));
            std::_Exit(1);
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the program's own shutdown is all there is.
    }
}

bool XConnectionLost()
{
    return g_lost.load();
}

void WaitAfterXConnectionLost(int wakeDescriptor, int milliseconds)
{
    const auto sinceAsked = Clock::now() - Clock::time_point(Clock::duration(g_askedAt.load()));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kAskAgainAfter - sinceAsked);
    if (left.count() > 0) {
        const int limit = static_cast<int>(left.count()) + 1;
        WaitForWakeup(wakeDescriptor, milliseconds < 0 ? limit : std::min(milliseconds, limit));
        if (Clock::now() - Clock::time_point(Clock::duration(g_askedAt.load())) < kAskAgainAfter)
            return;
    }
    g_askedAt.store(Clock::now().time_since_epoch().count());
    AskHostQuit();
}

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
