#include "platform/display/Wakeup.h"

#include "platform/display/Backend.h"
#include "platform/display/HostEventWait.h"

#include <atomic>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace display {
namespace {

std::atomic<int> g_descriptor { -1 };
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
// Set after each write to the descriptor: a wait that ended for anything else (a timer) takes no
// wake-ups, and pays no read that finds none.
std::atomic<bool> g_woken { false };
static_assert(std::atomic<bool>::is_always_lock_free, "written from a signal handler");

int Descriptor()
{
    int fd = g_descriptor.load();
    if (fd >= 0)
        return fd;
    const int made = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (made < 0)
        return -1;
    if (!g_descriptor.compare_exchange_strong(fd, made)) {
        close(made);
        return fd;
    }
    return made;
}

} // namespace

void WakeDisplayWait()
{
    // Only the atomic load and write(2) here: this runs in signal handlers too.
    const int fd = g_descriptor.load();
    if (fd < 0)
        return; // nobody has waited yet
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
    // After the write: a taker that sees the mark finds the count; one that looks between the two
    // leaves the descriptor readable, and the next wait ends at once and takes it then.
    g_woken.store(true);
}

int DisplayWakeDescriptor()
{
    return Descriptor();
}

void TakeDisplayWakeups()
{
    const int fd = g_descriptor.load();
    std::uint64_t count = 0;
    if (fd >= 0 && g_woken.exchange(false))
        [[maybe_unused]]
        const ssize_t got = read(fd, &count, sizeof count);
}

void Backend::WaitForEvents(int milliseconds, int wakeDescriptor, bool)
{
    WaitForWakeup(wakeDescriptor, milliseconds);
}

} // namespace display
