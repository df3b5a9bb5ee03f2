/*
 * Runs the watchdog's side of the shared block. Attach first takes a named presence mapping so
 * that only one watchdog runs, then attaches the block. StartNewWatches, called again and again,
 * starts one thread per slot with a new registration, each with its own ports from the factory;
 * the m_watching flags keep a slot to one watch. NothingToWatch measures how long nothing has been
 * watched. Stop asks every watch to stop, joins them before dropping their ports and the block,
 * and returns any program a last-watcher restart recorded.
 */
#include "ostrel/Watchdog.h"

#include "ostrel/SystemWatchPorts.h"

#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"

namespace {

// Pause between tries while an older watchdog still holds the presence name.
constexpr DWORD kPresenceRetry = 100;
constexpr DWORD kPresenceSize = 4096;

} // namespace

Watchdog::Watchdog(PortsFactory ports, const char* blockName)
    : m_portsFactory(std::move(ports))
    , m_blockName(blockName)
{
    // An empty factory gets the system's ports; tests pass their own.
    if (!m_portsFactory)
        m_portsFactory = [](WatchdogShared& shared) { return std::make_unique<SystemWatchPorts>(shared); };
}

Watchdog::~Watchdog()
{
    Stop();
}

bool Watchdog::Attach()
{
    if (m_presence == nullptr) {
        std::string const name = suite::WatchdogPresenceName(m_blockName);
        DWORD const start = timeGetTime();
        while (true) {
            HANDLE presence = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kPresenceSize, name.c_str());
            if (presence == nullptr)
                return false;
            // ERROR_ALREADY_EXISTS means another watchdog holds the name: the handle is closed and
            // the create is retried every 100 ms until kPresenceWait (10000 ms) have passed.
            if (GetLastError() != ERROR_ALREADY_EXISTS) {
                m_presence = presence;
                break;
            }
            CloseHandle(presence);
            // Unsigned subtraction keeps the elapsed time right when timeGetTime wraps.
            if (DWORD(timeGetTime() - start) >= kPresenceWait)
                return false;
            ::Sleep(kPresenceRetry);
        }
    }
    if (!m_block.Attach(m_blockName))
        return false;
    // Only this watchdog runs: whatever the count says was counted by one that is gone.
    m_block.SetAttachedCount(0);
    return true;
}

void Watchdog::CountDialog()
{
    if (m_block.IsAttached())
        m_block.AddAttached(1);
}

void Watchdog::StartNewWatches()
{
    if (!m_block.IsAttached() || m_shared.stopping)
        return;
    for (int slot = 0; slot < suite::kWatchdogSlotCount; ++slot) {
        suite::WatchdogSlot entry = m_block.Slot(slot);
        if (m_watching[std::size_t(slot)] || entry.Load(suite::SlotWord::NewRegistration) == 0)
            continue;
        // Cleared before the thread starts, so the next timer pass does not start a second watch
        // for it.
        entry.Store(suite::SlotWord::NewRegistration, 0);
        m_watching[std::size_t(slot)] = true;
        // The ports live in m_ports until Stop has joined the thread, so the captured reference
        // stays valid.
        m_ports.push_back(m_portsFactory(m_shared));
        WatchPorts& ports = *m_ports.back();
        m_threads.emplace_back([this, slot, &ports] {
            SlotWatch watch(m_block, slot, m_shared, ports);
            SlotWatch::End const end = watch.Run();
            // Cleared once Run returns, so a later registration in this slot gets a new watch.
            m_watching[std::size_t(slot)] = false;
            if (end == SlotWatch::End::LastWatcherRestart) {
                std::lock_guard lock(m_mutex);
                m_programToStart = watch.ProgramToStart();
            }
        });
    }
}

bool Watchdog::NothingToWatch(DWORD now)
{
    bool busy = !m_block.IsAttached() || m_shared.stopping;
    for (int slot = 0; slot < suite::kWatchdogSlotCount && !busy; ++slot)
        busy = m_watching[std::size_t(slot)] || m_block.Slot(slot).Load(suite::SlotWord::NewRegistration) != 0;
    if (busy) {
        m_idleSince.reset();
        return false;
    }
    // Example: idle first seen at 1000, true from 6000 on (kIdleLimit 5000); any busy pass resets
    // it.
    if (!m_idleSince)
        m_idleSince = now;
    return DWORD(now - *m_idleSince) >= kIdleLimit;
}

std::string Watchdog::Stop()
{
    m_shared.RequestStop();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    // Dropped only after every thread using them has been joined.
    m_ports.clear();
    m_block.Release();
    if (m_presence != nullptr)
        CloseHandle(m_presence);
    m_presence = nullptr;
    std::lock_guard lock(m_mutex);
    // The exchange empties it, so the destructor's second Stop returns empty.
    return std::exchange(m_programToStart, std::string());
}
