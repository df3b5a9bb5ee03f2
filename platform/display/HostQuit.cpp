#include "platform/display/HostQuit.h"

#include "platform/display/HostXErrors.h"
#include "platform/display/Wakeup.h"

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace display {
namespace {

std::atomic<bool> g_hostQuitAsked { false };
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

using QuitClock = std::chrono::steady_clock;
// When the host first asked; the minimum while it has not.
std::atomic<QuitClock::rep> g_firstAskedAt { QuitClock::duration::min().count() };
static_assert(std::atomic<QuitClock::rep>::is_always_lock_free, "set from a signal handler");

void OnHostQuitSignal(int)
{
    const int savedErrno = errno;
    AskHostQuit();
    errno = savedErrno;
}

} // namespace

void ListenForHostQuit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Made before the handler can run: it only writes to it.
        DisplayWakeDescriptor();
        struct sigaction action { };
        action.sa_handler = OnHostQuitSignal;
        sigemptyset(&action.sa_mask);
        // The handler goes after the first signal: a program stuck on its way out still ends
        // when the host asks again.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (const int signal : { SIGTERM, SIGINT }) {
            struct sigaction previous { };
            // A signal the starter set to be ignored stays ignored (a background job's SIGINT).
            if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
                continue;
            sigaction(signal, &action, nullptr);
        }
    });
}

bool HostQuitAsked()
{
    return g_hostQuitAsked.load();
}

void AskHostQuit()
{
    auto never = QuitClock::duration::min().count();
    g_firstAskedAt.compare_exchange_strong(never, QuitClock::now().time_since_epoch().count());
    g_hostQuitAsked.store(true);
    WakeDisplayWait();
}

bool TakeHostQuit()
{
    return g_hostQuitAsked.exchange(false);
}

std::optional<std::chrono::milliseconds> TimeLeftToAnswer()
{
    const auto askedAt = g_firstAskedAt.load();
    if (askedAt == QuitClock::duration::min().count())
        return std::nullopt;
    if (XConnectionLost())
        return std::chrono::milliseconds::zero();
    const auto since = QuitClock::now() - QuitClock::time_point(QuitClock::duration(askedAt));
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(kAnswerGraceAfterQuit - since);
    return std::max(left, std::chrono::milliseconds::zero());
}

} // namespace display
