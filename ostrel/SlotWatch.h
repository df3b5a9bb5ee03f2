#pragma once

// The watch of one registered slot, run on a thread of its own. While the program has its
// monitoring switch on, each beat it sends is consumed; a heartbeat that stays 0 for 30,000 ms is
// a time-out: the user is asked (restart, wait, file a bug report) unless the slot asks to restart
// without asking, then the program is ended, the user told, and the program started again. A
// heartbeat of -1 (the program is asking its user something) is never counted as silence. A watch
// handles one time-out at most: it leaves the slot closed, and ends once monitoring is off. It
// also ends when its program is gone while not monitored (killed before or after its preview
// pass). A new registration on its slot (the program started again) is taken over by the watch.
// The program is known by its process as found when its registration was taken (id and start
// time), not by its file: the suite may be installed again while it runs. A program that cannot
// be ended is not started beside itself: the user is told instead.

#include "ostrel/WatchPorts.h"
#include "ostrel/WatchdogShared.h"

#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/ProcessIdentity.h"

#include <optional>
#include <string>

class SlotWatch {
public:
    static constexpr DWORD kSilenceLimit = suite::kWatchdogSilenceLimit;
    static constexpr DWORD kCountStep = 1000;
    static constexpr DWORD kBusyRecheck = 250;
    static constexpr DWORD kAnswerPoll = 250;
    static constexpr DWORD kKillRetry = 500;
    // Killing goes on while the program's window is there, for this long at most.
    static constexpr DWORD kKillLimit = 15000;
    static constexpr const char* kPreviewGeneratorTitle = "Quib Pixmill";

    // How the watch ended.
    enum class End {
        Stopped, // the watchdog is stopping; the block was not touched
        Closed, // the watch ended; other watches go on
        LastWatch, // the last watch ended: the watchdog ends
        LastWatcherRestart, // the last watcher restarted its program: the watchdog ends, then starts it
    };

    SlotWatch(suite::WatchdogBlock& block, int slot, WatchdogShared& shared, WatchPorts& ports);

    End Run();
    // The program to start once the watchdog has let the block go (after LastWatcherRestart).
    const std::string& ProgramToStart() const { return m_programToStart; }

private:
    enum class Silence { Beating,
        TimedOut,
        Stopped };
    enum class Outcome { WatchAgain,
        Restarted,
        LastWatcherRestart,
        Stopped };

    bool Stopping() const { return m_shared.stopping.load(); }
    // Watches the slot's registrations until none is left to watch (Closed).
    End Watch();
    void TakeRegistration();
    // Whether any slot holds a registration no watch has taken.
    bool RegistrationPending() const;
    bool RegisteredProgramRuns();
    // The registered program's process, found again when it was not known yet.
    std::optional<win32::ProcessIdentity> RegisteredProcess();
    // Watches while monitoring is on; how it stopped watching.
    Silence WatchBeats();
    Outcome TimeOut();
    Outcome Restart(std::int32_t flags, const std::string& title, const std::string& program);
    // Ends the program's process; false when it is still there after all.
    bool EndProgram(const win32::ProcessIdentity& process, std::int32_t flags);

    suite::WatchdogBlock& m_block;
    suite::WatchdogSlot m_slot;
    WatchdogShared& m_shared;
    WatchPorts& m_ports;
    std::string m_programToStart;
    std::optional<win32::ProcessIdentity> m_process;
};
