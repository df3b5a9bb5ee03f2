#pragma once

// The millisecond clock, the wall clock and FILETIME conversions (100 ns ticks
// since 1 January 1601 UTC).

#include "platform/win32/Types.h"

#include <ctime>
#include <functional>

// Milliseconds since an arbitrary start, wrapping at 2^32. Compare with unsigned
// differences.
DWORD timeGetTime();
DWORD GetTickCount();

// Replaces the millisecond clock (tests plug a fake clock in); nullptr restores
// the real one.
void SetTimeSource(std::function<DWORD()> source);

namespace win32 {
// True while the millisecond clock is the real one, so a wait for a time on it can sleep.
bool TimeSourceIsReal();
}

// Replaces the wall clock that GetSystemTime, GetLocalTime and
// GetSystemTimeAsFileTime read; nullptr restores the real one.
void SetSystemTimeSource(std::function<FILETIME()> source);

void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTimeAsFileTime(FILETIME* time);

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file);
BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system);
// Local time is the host's time zone (TZ).
BOOL FileTimeToLocalFileTime(const FILETIME* file, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* file);
// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// Exact conversions between host times and FILETIMEs.
inline constexpr ULONGLONG kFileTimeTicksPerSecond = 10'000'000;
inline constexpr LONGLONG kFileTimeUnixEpochSeconds = 11'644'473'600;
FILETIME FileTimeFromUnix(std::timespec time);
std::timespec UnixFromFileTime(FILETIME time);
inline constexpr ULONGLONG FileTimeValue(FILETIME time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
inline constexpr FILETIME MakeFileTime(ULONGLONG value)
{
    return FILETIME { static_cast<DWORD>(value), static_cast<DWORD>(value >> 32) };
}
