#pragma once

// What the platform says about itself.

#include "platform/win32/Types.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
using OSVERSIONINFOA = OSVERSIONINFO;

// The substitute presents the platform the suite was made for: Windows 98,
// version 4.10, build 1998 (the build word carries the version in its high
// half, as that system's does). Fails with ERROR_INVALID_PARAMETER unless
// dwOSVersionInfoSize is set to the record's size.
BOOL GetVersionEx(OSVERSIONINFO* info);
