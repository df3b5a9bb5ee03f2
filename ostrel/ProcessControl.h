#pragma once

// Ending and starting the programs the watchdog watches. Only programs of the suite are touched,
// by the paths the suite knows them by, and a process only while it is still the one found
// running that program when its registration was taken (its id and start time): a program's slot
// is writable by any process of the user, and a process id read from it may by now belong to
// anything. The program's file itself may have been replaced meanwhile (the suite installed
// again), which changes nothing about the process that runs it.

#include "platform/win32/ProcessIdentity.h"
#include "platform/win32/Types.h"

#include <optional>
#include <string>
#include <string_view>

// The suite's path of the program a slot names ("Pixmill.exe", case ignored, any folder before
// it), or nothing for a program the watchdog does not restart.
std::optional<std::string> SuiteProgramPath(std::string_view registered);

// The process that has the id while it runs `program` (a suite program's path), by its id and
// start time; none when it runs something else or has gone.
std::optional<win32::ProcessIdentity> IdentifyProgramProcess(DWORD processId, std::string_view program);

// With `force`, ends the process while it is still the one identified (exit code 1); otherwise,
// or when it cannot be opened, asks its window to close, but only a window of that process while
// it lives. 1 when done, 0 when nothing could be done.
int KillWatchedProcess(const win32::ProcessIdentity& process, HWND window, bool force);

// The last registered top-level window (in enumeration order) whose title, of up to 255
// characters, is not empty and contains the match text (case-sensitive), among the windows of
// the process; none for an empty match text, which would match every window.
HWND FindWatchedWindow(std::string_view matchText, DWORD processId);
