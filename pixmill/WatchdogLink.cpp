#include "pixmill/WatchdogLink.h"

#include "suite/layout/CommonFiles.h"

#include "platform/shell/Execute.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/WindowRegistry.h"

#include <chrono>

WatchdogLink::WatchdogLink(Starter starter, const char* blockName)
    : m_starter(std::move(starter))
    , m_blockName(blockName)
{
}

WatchdogLink::~WatchdogLink()
{
    StopKeeper();
    m_slot.reset();
    m_block.Release();
    ForgetStartedWatchdog();
}

HANDLE WatchdogLink::StartWatchdogProgram()
{
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = suite::kWatchdogProgram;
    info.nShow = SW_SHOWNA;
    return ShellExecuteEx(&info) ? info.hProcess : nullptr;
}

bool WatchdogLink::Register(int slot, std::string_view title, std::string_view program, std::int32_t flags,
    std::int32_t spare)
{
    using suite::SlotWord;
    if (!suite::WatchdogBlock::SlotIndexValid(slot) || !m_block.Attach(m_blockName))
        return false;
    suite::WatchdogSlot entry = m_block.Slot(slot);
    entry.Store(SlotWord::Spare, spare);
    entry.Store(SlotWord::ProcessId, std::int32_t(GetCurrentProcessId()));
    entry.Store(SlotWord::Flags, flags);
    entry.SetTitle(title);
    entry.SetProgram(program);
    entry.Store(SlotWord::Monitoring, 0);
    entry.Store(SlotWord::NewRegistration, 1);
    m_slot = entry;
    if (!WatchdogAttached())
        StartWatchdog();
    return true;
}

bool WatchdogLink::WatchdogAttached() const
{
    return m_block.IsAttached() && m_block.AttachedCount() > 0 && suite::WatchdogPresent(m_blockName);
}

void WatchdogLink::StartWatchdog()
{
    ForgetStartedWatchdog();
    if (m_starter)
        m_startedProcess = m_starter();
}

bool WatchdogLink::StartedWatchdogRuns()
{
    DWORD code = 0;
    return m_startedProcess != nullptr && GetExitCodeProcess(m_startedProcess, &code) && code == STILL_ACTIVE;
}

void WatchdogLink::ForgetStartedWatchdog()
{
    if (m_startedProcess != nullptr)
        CloseHandle(m_startedProcess);
    m_startedProcess = nullptr;
    m_startedWatchdogCameUp = false;
}

bool WatchdogLink::StartedWatchdogEndedItself()
{
    DWORD code = STILL_ACTIVE;
    return m_startedProcess != nullptr && GetExitCodeProcess(m_startedProcess, &code) && code == 0;
}

void WatchdogLink::KeepWatchedAlongside()
{
    if (!m_slot || m_keeper.joinable())
        return;
    m_keeper = std::jthread([this](std::stop_token stop) {
        std::unique_lock lock(m_lookMutex);
        // Woken only to stop: every period ends in a look.
        auto const never = [] { return false; };
        while (true) {
            m_keeperWake.wait_for(lock, stop, std::chrono::milliseconds(kKeeperPeriod), never);
            if (stop.stop_requested())
                return;
            LookForWatchdog(Look::Heartbeat);
        }
    });
}

void WatchdogLink::StopKeeper()
{
    if (!m_keeper.joinable())
        return;
    m_keeper.request_stop();
    m_keeper.join();
}

void WatchdogLink::KeepWatched(Look look)
{
    std::lock_guard lock(m_lookMutex);
    LookForWatchdog(look);
}

void WatchdogLink::LookForWatchdog(Look look)
{
    if (!m_slot)
        return;
    // The process of the one started is kept while it is attached: how it ends tells whether to
    // start another.
    if (WatchdogAttached()) {
        m_startedWatchdogCameUp = m_startedProcess != nullptr;
        return;
    }
    // During a pass every look is the pass's: the pass may hang at any moment.
    bool const inPass = look == Look::PreviewPass || m_monitoring;
    // Not while the one started last comes up. One that dies (killed) is started again at the
    // next look: the keeper's period bounds how often. Its process may run on for a while
    // after it let go of the block (being torn down, or not yet reaped): outside a pass a look
    // waits to learn how it ended, but a pass does not wait for one that came up and went.
    if (StartedWatchdogRuns() && (!inPass || !m_startedWatchdogCameUp))
        return;
    // One that ended by itself judged there was nothing to watch (the preview pass is over, or it
    // finds no program to watch), or was ended by its user: started again at every beat it would
    // only end again, in a loop. Not during a pass, which it must watch however it ended (a
    // SIGTERM ends it with 0 too): the one started now takes the registration and stays.
    if (!inPass && StartedWatchdogEndedItself())
        return;
    // The watchdog that took the registration is gone: the next one takes it again.
    m_slot->Store(suite::SlotWord::NewRegistration, 1);
    StartWatchdog();
}

void WatchdogLink::Unregister()
{
    StopKeeper();
    if (!m_slot)
        return;
    m_slot->Store(suite::SlotWord::Closed, 1);
    m_slot.reset();
    m_block.Release();
}

void WatchdogLink::SetHeartbeat(std::int32_t value)
{
    if (m_slot)
        m_slot->Store(suite::SlotWord::Heartbeat, value);
}

void WatchdogLink::SetWindow(HWND window)
{
    if (m_slot)
        m_slot->Store(suite::SlotWord::Window, std::int32_t(win32::WindowId(window)));
}

void WatchdogLink::SetMonitoring(bool on)
{
    m_monitoring = on;
    if (m_slot)
        m_slot->Store(suite::SlotWord::Monitoring, on ? 1 : 0);
}
