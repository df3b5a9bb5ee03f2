/*
 * Maps a slot's registered program name to a suite path, checks that a process id still runs that
 * program, and ends or closes it. Process identity (id plus start time) is taken around each
 * check, so a reused id is never confused with the watched program. The window search reads the
 * platform's registry of top-level windows rather than enumerating windows itself.
 */
#include "ostrel/ProcessControl.h"

#include "suite/layout/CommonFiles.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/WindowRegistry.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Titles are cut to this length before matching, so text past it never matches.
constexpr std::size_t kWindowTitleLimit = 255;

struct KnownProgram {
    std::string_view fileName;
    const char* path;
};
// The programs that register with the watchdog.
constexpr std::array kWatchedPrograms { KnownProgram { "pixmill.exe", suite::kPreviewProgram } };

// Each byte goes through unsigned char, as std::tolower requires, so bytes above 127 do no harm.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<std::string> SuiteProgramPath(std::string_view registered)
{
    // For "C:\Suite\Pixmill.exe" the last backslash leaves "Pixmill.exe", lowered to
    // "pixmill.exe", which matches; a bare name with no separator is used whole.
    std::size_t const slash = registered.find_last_of("\\/");
    std::string const name = LowerAscii(slash == std::string_view::npos ? registered : registered.substr(slash + 1));
    for (KnownProgram const& known : kWatchedPrograms) {
        if (name == known.fileName)
            return std::string(known.path);
    }
    return std::nullopt;
}

std::optional<win32::ProcessIdentity> IdentifyProgramProcess(DWORD processId, std::string_view program)
{
    // The same process before and after the look at what it runs.
    std::optional<win32::ProcessIdentity> const before = win32::IdentifyProcess(processId);
    // If the identity read afterwards differs, the id was reused while the program was checked,
    // and nothing is returned.
    if (!before || !win32::ProcessRunsProgram(processId, program) || win32::IdentifyProcess(processId) != before)
        return std::nullopt;
    return before;
}

int KillWatchedProcess(const win32::ProcessIdentity& process, HWND window, bool force)
{
    if (force) {
        if (HANDLE handle = win32::OpenIdentifiedProcess(process)) {
            // The open succeeds only for the identified process; if it fails, the window path
            // below is tried.
            BOOL const ended = TerminateProcess(handle, 1);
            CloseHandle(handle);
            return ended ? 1 : 0;
        }
    }
    // The window must belong to the same id, and the process must still be alive, before WM_CLOSE
    // is posted.
    if (window == nullptr || win32::WindowOwnerProcess(window) != process.id || !win32::ProcessLives(process))
        return 0;
    return PostMessage(window, WM_CLOSE, 0, 0) ? 1 : 0;
}

HWND FindWatchedWindow(std::string_view matchText, DWORD processId)
{
    if (matchText.empty())
        return nullptr;
    HWND found = nullptr;
    // Every entry is checked, so the last match found wins.
    for (win32::RegisteredWindow const& entry : win32::RegisteredWindows()) {
        std::string_view title = entry.title;
        title = title.substr(0, kWindowTitleLimit);
        if (entry.processId == processId && !title.empty() && title.find(matchText) != std::string_view::npos)
            found = entry.window;
    }
    return found;
}
