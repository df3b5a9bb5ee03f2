/*
 * Wraps the Linux futex call for waiting on the 32-bit word inside a std::atomic and waking one or
 * every sleeper; FUTEX_PRIVATE_FLAG matches only waiters in this process, and a wait returns at
 * once if the word already differs.
 */
#include "platform/win32/AddressWait.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace win32 {
namespace {

// The cast in FutexCall treats the atomic as its plain word, which holds only while the two sizes
// match.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t), "a futex is one plain word");

long FutexCall(const std::atomic<std::uint32_t>& word, int operation, std::uint32_t value)
{
    return ::syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), operation | FUTEX_PRIVATE_FLAG,
        value, nullptr, nullptr, 0);
}

} // namespace

void WaitWhileEquals(const std::atomic<std::uint32_t>& word, std::uint32_t expected)
{
    FutexCall(word, FUTEX_WAIT, expected);
}

void WakeOne(const std::atomic<std::uint32_t>& word)
{
    FutexCall(word, FUTEX_WAKE, 1);
}

void WakeAll(const std::atomic<std::uint32_t>& word)
{
    FutexCall(word, FUTEX_WAKE, INT_MAX);
}

} // namespace win32
