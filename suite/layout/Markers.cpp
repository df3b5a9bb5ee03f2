#include "suite/layout/Markers.h"

#include "suite/layout/CommonFiles.h"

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

bool RecoverFromCrash(const std::function<bool()>& askReset, std::span<const char* const> databases)
{
    // Copies and saves of runs that were killed (of any program of the suite) left their
    // temporary files behind: they go before anything else.
    win32::RemoveTemporariesOfEndedRuns();
    if (!CrashMarkerFound())
        return false;
    if (askReset()) {
        for (const char* database : databases)
            DeleteFile(database);
    }
    RemoveCrashMarker();
    return true;
}

} // namespace suite
