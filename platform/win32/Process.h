#pragma once

// Starting programs and documents, waiting for them and ending them.
//
// Programs get an argument vector, never a command line through a shell. The
// program is a Windows path ("..\Pixmill\Pixmill.exe", found without its ".exe"
// too, since host programs have none) or an absolute host path. Documents and
// web addresses open with the desktop's opener (`xdg-open`). The calculator,
// Paint and WordPad map to host programs from a table ("programs.ini" in the
// data root, section [Programs], or the first one installed of a few known
// ones).

#include "platform/win32/Threads.h"
#include "platform/win32/Types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr DWORD PROCESS_TERMINATE = 0x0001;
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

DWORD GetCurrentProcessId();
// Flushes the C streams and ends the process at once.
[[noreturn]] void ExitProcess(UINT exitCode);

// A process handle is waitable (WaitForSingleObject); its exit code is
// STILL_ACTIVE while it runs. A process ended by a signal reports 128 + signal.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Ends the process, but only while it still runs the program it ran when the
// handle was made (a reused process id is never hit).
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// A handle to a running process of this user; NULL when there is none.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
DWORD GetProcessId(HANDLE process);

namespace win32 {

// Starts `arguments[0]` with the arguments as given, in `workingFolder` (a
// Windows path; empty means the current folder). Returns a process handle, or
// NULL with the last error (ERROR_FILE_NOT_FOUND when there is no such program).
HANDLE StartProcess(std::span<const std::string> arguments, std::string_view workingFolder = {},
    DWORD* processId = nullptr);

// The host executable a program path names, or nothing.
std::optional<std::string> ProgramHostPath(std::string_view program);

// The signal that ended a process started here, once it has ended by one; nothing while it runs,
// when it exited, or when TerminateProcess ended it (its code is the one asked for).
std::optional<int> ProcessEndSignal(HANDLE process);

// True when the process runs the given program (Windows or host path): the file at its path, or
// the one that stood there before the program was installed again while the process ran.
bool ProcessRunsProgram(DWORD processId, std::string_view program);

// A handle to a process only while it runs the given program; NULL with
// ERROR_ACCESS_DENIED otherwise. A process id read from shared memory may by
// now belong to anything, so this is the way to get one for ending it.
HANDLE OpenProgramProcess(DWORD processId, std::string_view program);

// Opens a document (a Windows path) or a web address (http, https, ftp, mailto
// or file only) with the desktop's opener. Returns the opener's process handle; NULL with
// ERROR_NO_ASSOCIATION when there is no opener (it ends with a failure when it finds no program
// for the document).
HANDLE OpenDocument(std::string_view windowsPathOrAddress, std::string_view workingFolder = {});

// The host program for "calc", "mspaint" or "wordpad" (case and ".exe" do not
// matter), or nothing when none is set up or installed.
std::optional<std::string> KnownProgram(std::string_view name);
// Starts a known program, with an optional document (a Windows path).
HANDLE StartKnownProgram(std::string_view name, std::string_view document = {});
// Sets the host program for a name (an empty path forgets it), over the table.
void SetKnownProgram(std::string_view name, std::string hostPath);
// The opener used by OpenDocument (default "xdg-open" on the search path).
void SetDocumentOpener(std::string hostPath);

}
