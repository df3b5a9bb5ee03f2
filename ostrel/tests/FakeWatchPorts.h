#pragma once

// A world for one slot watch, stepped by its own sleeps: the clock moves only when the watch
// sleeps, and a script runs at each new time to play the program and the user. Every effect the
// watch has on the world is recorded.

#include "ostrel/WatchPorts.h"

#include <functional>
#include <string>
#include <vector>

class FakeWatchPorts : public WatchPorts {
public:
    DWORD Now() override { return now; }
    void Sleep(DWORD milliseconds) override
    {
        now += milliseconds;
        slept += milliseconds;
        if (script)
            script(now);
    }
    std::string WindowTitle(DWORD windowId) override
    {
        titleReads.push_back(windowId);
        return liveTitle;
    }
    HWND FindWatchedWindow(std::string_view matchText, DWORD processId) override
    {
        finds.emplace_back(matchText);
        return !matchText.empty() && windowAlive ? reinterpret_cast<HWND>(std::uintptr_t(0x400)) : nullptr;
    }
    std::optional<win32::ProcessIdentity> IdentifyProgram(DWORD processId, std::string_view) override
    {
        if (!programRuns)
            return std::nullopt;
        return win32::ProcessIdentity { processId, startTime };
    }
    bool ProcessLives(const win32::ProcessIdentity& process) override
    {
        return programRuns && processRunning && process.startTime == startTime;
    }
    int KillWatchedProcess(const win32::ProcessIdentity& process, HWND window, bool force) override
    {
        kills.push_back(std::to_string(process.id) + "@" + std::to_string(process.startTime)
            + (window != nullptr ? " window" : "") + (force ? " force" : ""));
        if (killWorks)
            windowAlive = false;
        return killWorks ? 1 : 0;
    }
    // A killed program's process outlives its window until it has been waited for.
    bool WaitUntilGone(const win32::ProcessIdentity&) override
    {
        processRunning = windowAlive && programRuns;
        return !processRunning;
    }
    void Beep() override { ++beeps; }
    void ShowNotice(const std::string& text, const std::string& caption) override
    {
        notices.push_back(text + " | " + caption);
    }
    void Launch(std::string_view program) override
    {
        launches.emplace_back(program);
        launchedBesideTheOld = launchedBesideTheOld || processRunning;
    }

    DWORD now = 0;
    DWORD slept = 0;
    std::function<void(DWORD)> script;
    std::string liveTitle = "Quib Pixmill";
    bool windowAlive = true;
    bool programRuns = true;
    // Of the process that has the registered id.
    std::uint64_t startTime = 77;
    bool killWorks = true;
    bool processRunning = true;
    bool launchedBesideTheOld = false;
    std::vector<DWORD> titleReads;
    std::vector<std::string> finds;
    std::vector<std::string> kills;
    int beeps = 0;
    std::vector<std::string> notices;
    std::vector<std::string> launches;
};
