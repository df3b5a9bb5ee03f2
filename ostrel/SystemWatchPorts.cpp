/*
 * Carries out the watch's requests on the live system. Each wait goes through the shared state's
 * interruptible sleep, so a stop request cuts it short. ShowNotice hands its text to the dialog
 * through the shared state, then waits for the dialog to clear noticePending after the user closes
 * the box, or for the watchdog to stop. The process and window calls pass through to
 * ProcessControl.
 */
#include "ostrel/SystemWatchPorts.h"

#include "ostrel/ProcessControl.h"

#include "platform/shell/Execute.h"
#include "platform/ui/Windows.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/WindowRegistry.h"

namespace {

// How often a watch looks whether the old process has gone, or the box has been answered.
constexpr DWORD kSleepSlice = 50;

}

DWORD SystemWatchPorts::Now()
{
    return timeGetTime();
}

void SystemWatchPorts::Sleep(DWORD milliseconds)
{
    m_shared.SleepUnlessStopping(milliseconds);
}

std::string SystemWatchPorts::WindowTitle(DWORD windowId)
{
    auto const info = win32::FindRegisteredWindowInfo(win32::WindowFromId(windowId));
    // If the window is not in the registry, the title is empty, and it then matches no window.
    return info ? info->title : std::string();
}

HWND SystemWatchPorts::FindWatchedWindow(std::string_view matchText, DWORD processId)
{
    return ::FindWatchedWindow(matchText, processId);
}

std::optional<win32::ProcessIdentity> SystemWatchPorts::IdentifyProgram(DWORD processId, std::string_view registered)
{
    // Suite programs are checked against their suite path. Any other program is identified by its
    // id alone.
    if (auto const known = SuiteProgramPath(registered))
        return IdentifyProgramProcess(processId, *known);
    return win32::IdentifyProcess(processId);
}

bool SystemWatchPorts::ProcessLives(const win32::ProcessIdentity& process)
{
    return win32::ProcessLives(process);
}

int SystemWatchPorts::KillWatchedProcess(const win32::ProcessIdentity& process, HWND window, bool force)
{
    return ::KillWatchedProcess(process, window, force);
}

bool SystemWatchPorts::WaitUntilGone(const win32::ProcessIdentity& process)
{
    // In real time, whatever clock the watch counts by: a process ended takes its time to go.
    DWORD const start = timeGetTime();
    // It polls every 50 ms. It returns false on a stop request or after 15000 ms, which is about
    // 300 polls.
    while (win32::ProcessLives(process)) {
        if (m_shared.stopping || DWORD(timeGetTime() - start) >= kGoneLimit)
            return false;
        m_shared.SleepUnlessStopping(kSleepSlice);
    }
    return true;
}

void SystemWatchPorts::Beep()
{
    // 0xFFFFFFFF requests the simple speaker beep, which needs no sound scheme.
    MessageBeep(0xFFFFFFFF);
}

void SystemWatchPorts::ShowNotice(const std::string& text, const std::string& caption)
{
    m_shared.SetNotice(text, caption);
    m_shared.noticePending = true;
    // The dialog clears the flag once the box is closed, so the watch stays blocked until the user
    // answers.
    while (m_shared.noticePending && !m_shared.stopping)
        m_shared.SleepUnlessStopping(kSleepSlice);
}

void SystemWatchPorts::Launch(std::string_view program)
{
    // In its own folder, where it keeps its crash marker: the watchdog's folder is another.
    std::string const path(program);
    // Only backslashes are split. "C:\Suite\pixmill.exe" runs in "C:\Suite". A path without one
    // gets no working folder.
    std::size_t const slash = path.find_last_of('\\');
    std::string const folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    ShellExecute(nullptr, "open", path.c_str(), nullptr, folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
}
