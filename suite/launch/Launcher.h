#pragma once

// Starting documents and programs the way every program of the suite does: a shortcut stands for
// its target, a file given without a folder starts with its own folder as the current one, and
// the caller learns what came of it. A target is handed on whole, as an argument vector (never a
// shell command line), so a path or a web address is one argument.

#include "suite/launch/LaunchOutcome.h"

#include "platform/core/CString.h"
#include "platform/shell/Execute.h"

#include <functional>
#include <optional>
#include <string_view>

namespace suite {

// What is started: a shortcut (".lnk", ".url") stands for its target, with the shortcut's
// arguments and no folder.
struct LaunchTarget {
    CString file;
    CString folder;
    CString parameters;
    // Set by StartTarget: handed to the desktop's opener rather than started as a program.
    bool document = false;
};

// The target of `file` in `folder`; nothing when it is a shortcut that leads nowhere.
std::optional<LaunchTarget> ResolveLaunchTarget(const CString& file, const CString& folder, const CString& parameters);

using ExecuteFunction = std::function<BOOL(SHELLEXECUTEINFOA*)>;

// Starts the target with the shell's "open" through `execute`, filling `info` (which keeps the
// started process: the caller waits for it and closes it). The current folder is the caller's
// again afterwards. Started, NotStarted, or NoViewer for a document nothing on the desktop opens.
LaunchOutcome StartTarget(LaunchTarget& target, HWND owner, SHELLEXECUTEINFOA& info, const ExecuteFunction& execute);

// What came of a started target once its process ended (or the wait for it gave up): a
// document whose opener ended with a failure found no program to show it.
LaunchOutcome OutcomeOfEndedLaunch(const LaunchTarget& target, HANDLE process);

// Why a program did not start, for a person: its full path (a relative one from the current
// folder, ".." taken away), what came of it, and the file it is on this computer, e.g.
//   C:\Tarvik\Zolt\zolt.exe ended at once (signal 11, a crash).
//   On this computer it is the file /home/u/.local/share/tarvik/C/Tarvik/Zolt/zolt.
// `ended` is its process, which ended at once; null when none was started.
CString WhyProgramDidNotStart(std::string_view program, HANDLE ended);

} // namespace suite
