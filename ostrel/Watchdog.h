#pragma once

// The watchdog without its window: the block, the program-wide state and one watch thread per
// registration. The dialog's timer asks it to start the watches of new registrations; when a
// watch ends the program (the last one ended, or restarted its program) `Ending` turns true, and
// `Stop` lets every watch finish before the block is released.

#include "ostrel/SlotWatch.h"
#include "ostrel/WatchPorts.h"
#include "ostrel/WatchdogShared.h"

#include "suite/watchdog/WatchdogBlock.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Watchdog {
public:
    using PortsFactory = std::function<std::unique_ptr<WatchPorts>(WatchdogShared&)>;

    explicit Watchdog(PortsFactory ports = {}, const char* blockName = kWatchdogBlockName);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Takes the presence of the one running watchdog (waiting a while for one that is ending to
    // go), then creates or opens the block (zero-filled when new). The attached count of a
    // watchdog that died is left in a block the registered program kept: it is set back to 0.
    // False when the block cannot be had or another watchdog stays, and then there is nothing to
    // watch.
    bool Attach();
    static constexpr DWORD kPresenceWait = 10000;
    bool IsAttached() const { return m_block.IsAttached(); }
    // The dialog counts as one attached part.
    void CountDialog();
    // Starts a watch for each slot whose new-registration word is set and that has none, clearing
    // the word; a slot's running watch takes a new registration over itself.
    void StartNewWatches();

    // No watch has run, and no registration has waited, for kIdleLimit ms up to `now`: started
    // with nothing to watch (by hand, or after its program ended), the watchdog ends.
    bool NothingToWatch(DWORD now);
    static constexpr DWORD kIdleLimit = 5000;

    WatchdogShared& Shared() { return m_shared; }
    bool Ending() const { return m_shared.stopping.load(); }
    // Stops every watch, waits for them and releases the block. Answers the program the last
    // watcher asked to start once the block is let go (empty for none).
    std::string Stop();

    suite::WatchdogBlock& Block() { return m_block; }

private:
    PortsFactory m_portsFactory;
    const char* m_blockName;
    HANDLE m_presence { nullptr };
    suite::WatchdogBlock m_block;
    std::array<std::atomic<bool>, suite::kWatchdogSlotCount> m_watching {};
    WatchdogShared m_shared;
    std::vector<std::unique_ptr<WatchPorts>> m_ports;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::string m_programToStart;
    std::optional<DWORD> m_idleSince;
};
