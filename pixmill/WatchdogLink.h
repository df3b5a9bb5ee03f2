#pragma once

// The preview generator's side of the watchdog block: it registers in a slot, starts the watchdog
// when none is attached, and then keeps its heartbeat, its window and the monitoring switch in
// the slot. Without a block (it could not be made) every write is skipped and nothing is said.
// The attached count alone does not prove a watchdog: one that died leaves it above 0 in the
// block this program keeps, so the watchdog's presence is looked at too, and a watchdog is
// started again whenever none is there. That look runs on a thread of its own: the program's
// work may hang at any moment of a pass, and a look it made would hang with it.

#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/Types.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

class WatchdogLink {
public:
    // Starts the watchdog program: its process when known (the link closes it), else null. The
    // start itself is not checked: the block and the watchdog's presence tell.
    using Starter = std::function<HANDLE()>;

    explicit WatchdogLink(Starter starter = StartWatchdogProgram, const char* blockName = kWatchdogBlockName);
    ~WatchdogLink();
    WatchdogLink(const WatchdogLink&) = delete;
    WatchdogLink& operator=(const WatchdogLink&) = delete;

    // True when the block is mapped and the slot filled. The slot is filled before the watchdog
    // is started, and its new-registration word last, so a watchdog never starts watching a
    // half-written slot.
    bool Register(int slot, std::string_view title, std::string_view program, std::int32_t flags, std::int32_t spare);
    // When it is looked at: the heartbeat timer, or the start of a preview pass.
    enum class Look { Heartbeat,
        PreviewPass };
    // While registered and no watchdog is attached, registers the slot again and starts one,
    // unless the one started last still comes up. One that ended by itself (exit code 0: it had
    // nothing left to watch, or its user ended it) while monitoring is off is started again only
    // at the next preview pass, which also starts one at once when the one started last came up
    // and went, however its process ends. While monitoring is on every look is the pass's: one
    // that ended, however, is replaced at once, since the pass may hang at any moment.
    void KeepWatched(Look look = Look::Heartbeat);
    // From now until Unregister, a heartbeat look every kKeeperPeriod ms on a thread of the link's
    // own, which nothing the program's thread does can hold up. Nothing when not registered.
    void KeepWatchedAlongside();
    static constexpr DWORD kKeeperPeriod = 500;
    // A live watchdog is attached to the block.
    bool WatchdogAttached() const;

    // Marks the slot closed and releases the block; nothing when registration failed.
    void Unregister();

    bool IsRegistered() const { return m_slot.has_value(); }
    void SetHeartbeat(std::int32_t value);
    void SetWindow(HWND window);
    void SetMonitoring(bool on);

    // "open" on "..\Common Files\Ostrel.exe", no parameters or folder, shown without activation.
    static HANDLE StartWatchdogProgram();

private:
    void StopKeeper();
    void LookForWatchdog(Look look);
    void StartWatchdog();
    // The process of the watchdog started last has not ended yet.
    bool StartedWatchdogRuns();
    // The watchdog started last ended with exit code 0.
    bool StartedWatchdogEndedItself();
    void ForgetStartedWatchdog();

    Starter m_starter;
    HANDLE m_startedProcess = nullptr;
    // The watchdog started last was seen attached.
    bool m_startedWatchdogCameUp = false;
    std::atomic<bool> m_monitoring = false;
    const char* m_blockName;
    suite::WatchdogBlock m_block;
    std::optional<suite::WatchdogSlot> m_slot;
    // The looks of the keeper and of the program's thread, one at a time.
    std::mutex m_lookMutex;
    std::condition_variable_any m_keeperWake;
    // Last: it stops, and is joined, before the rest goes.
    std::jthread m_keeper;
};
