#include "suite/layout/Markers.h"

#include "suite/layout/CommonFiles.h"

#include "platform/win32/Errors.h"
#include "platform/win32/FileSet.h"
#include "platform/win32/Files.h"
#include "platform/win32/StaleTemporaries.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"

#include <cstdio>

namespace suite {

namespace {

bool MarkerExists(const char* path)
{
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool WriteEmptyFile(const char* path)
{
    std::FILE* marker = OpenFile(path, "wb");
    if (marker == nullptr)
        return false;
    std::fclose(marker);
    return true;
}

} // namespace

void WaitForHandOver(DWORD bound)
{
    std::FILE* marker = OpenFile(kHandOverMarker, "rb");
    if (marker == nullptr)
        return;
    const DWORD start = timeGetTime();
    while (MarkerExists(kHandOverMarker) && timeGetTime() - start < bound)
        Sleep(20);
    std::fclose(marker);
}

bool CreateHandOverMarker()
{
    return WriteEmptyFile(kHandOverMarker);
}

void RemoveHandOverMarker()
{
    DeleteFile(kHandOverMarker);
}

bool CrashMarkerFound()
{
    return MarkerExists(kCrashMarker);
}

bool WriteCrashMarker()
{
    return WriteEmptyFile(kCrashMarker);
}

void RemoveCrashMarker()
{
    DeleteFile(kCrashMarker);
}

bool RecoverFromCrash(const std::function<bool()>& askReset, const std::function<void(DWORD error)>& tellKept,
    std::span<const char* const> databases)
{
    // Copies and saves of runs that were killed (of any program of the suite) left their
    // temporary files behind: they go before anything else.
    win32::RemoveTemporariesOfEndedRuns();
    if (!CrashMarkerFound())
        return false;
    // A tree started afresh beside the stores keyed by the old one would show wrong pictures and
    // clips: the files go together or stay together.
    if (askReset() && !win32::DeleteFilesTogether(databases))
        tellKept(GetLastError());
    RemoveCrashMarker();
    return true;
}

std::string DatabasesKeptText(std::string_view program, DWORD error)
{
    const std::string name(program);
    const bool refused = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_SHARING_VIOLATION;
    return "Sorry! " + name + " couldn't re-initialise the database files.\n"
        + (refused ? name + " has no permission to change them.\n" : std::string("Something stopped it changing them.\n"))
        + "\nNothing was changed.";
}

} // namespace suite
