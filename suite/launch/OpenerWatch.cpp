#include "suite/launch/OpenerWatch.h"

#include "platform/ui/Messages.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Threads.h"

namespace suite {

namespace {

// How often a waiting thread looks whether it is still wanted.
constexpr DWORD kWatchSlice = 100;

} // namespace

OpenerWatch::~OpenerWatch()
{
    std::vector<std::jthread> waits;
    {
        std::lock_guard lock(m_mutex);
        waits.swap(m_waits);
    }
    // jthread asks each to stop and joins it.
}

void OpenerWatch::Watch(HANDLE opener, const LaunchTarget& target, HWND window, UINT message)
{
    std::lock_guard lock(m_mutex);
    m_waits.emplace_back([opener, target, window, message](std::stop_token stop) {
        while (!stop.stop_requested()) {
            if (WaitForSingleObject(opener, kWatchSlice) != WAIT_TIMEOUT) {
                const bool failed = OutcomeOfEndedLaunch(target, opener) != LaunchOutcome::Started;
                ::PostMessageA(window, message, failed ? 1 : 0, 0);
                break;
            }
        }
        CloseHandle(opener);
    });
}

} // namespace suite
