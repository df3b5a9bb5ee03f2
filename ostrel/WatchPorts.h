#pragma once

// What a slot watch does to the world, apart from the block: the clock and sleeping, windows and
// processes, the user, starting programs. The program's ports act on the system
// (SystemWatchPorts); tests put a fake clock and recorders in their place.

#include "platform/win32/ProcessIdentity.h"
#include "platform/win32/Types.h"

#include <optional>
#include <string>
#include <string_view>

class WatchPorts {
public:
    virtual ~WatchPorts() = default;

    virtual DWORD Now() = 0;
    virtual void Sleep(DWORD milliseconds) = 0;

    // The live title of a window (empty when it is gone).
    virtual std::string WindowTitle(DWORD windowId) = 0;
    // The last top-level window in enumeration order whose title contains the match text
    // (case-sensitive) and that belongs to the process; none for an empty match text.
    virtual HWND FindWatchedWindow(std::string_view matchText, DWORD processId) = 0;
    // The process that has the id, while it runs the program registered as `registered` (a suite
    // program by its path, also when its file was replaced since it started; any other while it
    // lives): from then on it is known by its start time too, which no later process has.
    virtual std::optional<win32::ProcessIdentity> IdentifyProgram(DWORD processId, std::string_view registered) = 0;
    virtual bool ProcessLives(const win32::ProcessIdentity& process) = 0;
    // 1 when the process, still the one identified, was ended (force) or its window asked to close.
    virtual int KillWatchedProcess(const win32::ProcessIdentity& process, HWND window, bool force) = 0;
    // Waits (bounded) until the process has gone; true when it has.
    virtual bool WaitUntilGone(const win32::ProcessIdentity& process) = 0;

    virtual void Beep() = 0;
    // A box owned by the dialog ("ReStarting...", or why the program is not started again);
    // returns once the user has pressed OK (or the watchdog is stopping).
    virtual void ShowNotice(const std::string& text, const std::string& caption) = 0;
    // "open" on the program (no parameters, in the program's own folder, shown normally); not
    // checked.
    virtual void Launch(std::string_view program) = 0;
};
