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
    std::optional<win32::ProcessIdentity> IdentifyProgram(DWORD processId, std::string_view registered) override;
    bool ProcessLives(const win32::ProcessIdentity& process) override;
    int KillWatchedProcess(const win32::ProcessIdentity& process, HWND window, bool force) override;
    bool WaitUntilGone(const win32::ProcessIdentity& process) override;
    void Beep() override;
    void ShowNotice(const std::string& text, const std::string& caption) override;
    void Launch(std::string_view program) override;

protected:
    WatchdogShared& m_shared;
};
