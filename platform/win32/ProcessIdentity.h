#pragma once

// A running process named for good. A process id alone may, by the time it is used, belong to
// another process: with the moment the process started, it names one process only, since an id
// given out again goes to a process that started later.

#include "platform/win32/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace win32 {

struct ProcessIdentity {
    DWORD id { 0 };
    // In the kernel's clock ticks after boot ("/proc/<id>/stat").
    std::uint64_t startTime { 0 };
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

// The live process that has the id now; none when there is none (one that ended and waits to be
// reaped has gone).
std::optional<ProcessIdentity> IdentifyProcess(DWORD processId);
// The process still lives.
bool ProcessLives(const ProcessIdentity& process);
// A handle to the process (of this user) while it lives; NULL with ERROR_ACCESS_DENIED when its
// id names another process by now, or ERROR_INVALID_PARAMETER when it has gone.
HANDLE OpenIdentifiedProcess(const ProcessIdentity& process);

// The process runs the file that stood at `hostPath` before the path was given another file (a
// program installed again while it runs): its executable is no longer on the disk, and was at
// that path.
bool ProcessRunsReplacedFile(DWORD processId, const std::string& hostPath);

}
