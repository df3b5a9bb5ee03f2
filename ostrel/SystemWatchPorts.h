#pragma once

// The watch's ports on the running system: the millisecond clock, sleeps that end early when the
// watchdog stops, the window registry, process control, the dialog's boxes and the shell.

#include "ostrel/WatchPorts.h"
#include "ostrel/WatchdogShared.h"

class SystemWatchPorts : public WatchPorts {
public:
    static constexpr DWORD kGoneLimit = 15000;

    explicit SystemWatchPorts(WatchdogShared& shared)
        : m_shared(shared)
    {
    }

    DWORD Now() override;
    void Sleep(DWORD milliseconds) override;
    std::string WindowTitle(DWORD windowId) override;
    HWND FindWatchedWindow(std::string_view matchText, DWORD processId) override;
    int KillWatchedProcess(DWORD processId, std::string_view program, HWND window, bool force) override;
    bool ProgramRuns(DWORD processId, std::string_view registered) override;
    bool WaitUntilGone(DWORD processId, std::string_view program) override;
    void Beep() override;
    void ShowRestarting(const std::string& text, const std::string& caption) override;
    void Launch(std::string_view program) override;

protected:
    WatchdogShared& m_shared;
};
