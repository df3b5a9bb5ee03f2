/*
 * GetVersionEx fills a caller's record with fixed version figures, but only when the record exists
 * and its size field matches the record's own size.
 */
#include "platform/win32/System.h"

#include "platform/win32/Errors.h"

#include <cstring>

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 10;
    // The packed build word works out to 0x040A07CE.
    info->dwBuildNumber = (4u << 24) | (10u << 16) | 1998u;
    info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
