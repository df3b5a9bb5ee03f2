/*
 * Supplies a millisecond clock and a wall clock, each replaceable by a function kept under one
 * mutex, and converts among FILETIME ticks, Unix timespecs, broken-down SYSTEMTIME records and
 * local time. Readers copy the installed function under the lock and call it after releasing it,
 * falling back to the host's steady or realtime clock when none is set. Calendar work goes through
 * two day-count helpers based at 1 January 1970, so FILETIME day counts since 1601 are shifted by
 * DaysFromCivil(1601, 1, 1) on the way in and out. Local time comes from the host's time zone
 * rules through localtime_r.
 */
#include "platform/win32/Time.h"

#include "platform/win32/Errors.h"

#include <chrono>
#include <mutex>

namespace {

// Guards both g_timeSource and g_systemTimeSource; an empty function means the real host clock is
// read.
std::mutex g_sourceMutex;
std::function<DWORD()> g_timeSource;
std::function<FILETIME()> g_systemTimeSource;

DWORD RealMilliseconds()
{
    using namespace std::chrono;
    auto now = steady_clock::now().time_since_epoch();
    // Truncating to DWORD keeps the low 32 bits of the steady clock's milliseconds, so the value
    // wraps about every 49.7 days and only differences are meaningful.
    return static_cast<DWORD>(duration_cast<milliseconds>(now).count());
}

FILETIME RealSystemTime()
{
    std::timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return FileTimeFromUnix(now);
}

// Days from 1 January 1970 to a civil date (proleptic Gregorian).
constexpr LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day)
{
    // Years are counted from March so the leap day falls at the end of a year, and January and
    // February belong to the previous one. For 1 January 1970 the year becomes 1969, era 4,
    // yearOfEra 369, dayOfYear 306 and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    year -= month <= 2;
    // Rounds toward negative infinity for years below 0, so each 400-year era of 146097 days
    // starts at a multiple of 400.
    const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // The month becomes 0 for March through 11 for February, and the 153/5 formula gives the days
    // before it in the repeating 31/30 pattern.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<LONGLONG>(dayOfEra) - 719468;
}

constexpr void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day)
{
    // Undoes the final shift of DaysFromCivil, so days count from the March 1st that starts era 0.
    days += 719468;
    const LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Strips the leap days of the era to get the year within it, 0 to 399.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February, which belong to the
    // following calendar year; that is why the year adds one for them.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<LONGLONG>(yearOfEra) + era * 400 + (month <= 2);
}

// 1900 is not a leap year, so February allows 28 days, while 2000 allows 29; a zero day or a month
// outside 1 to 12 fails.
bool DaysInMonthOk(unsigned year, unsigned month, unsigned day)
{
    static constexpr unsigned kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1)
        return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    unsigned limit = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= limit;
}

// Seconds east of UTC for the local time at a given UTC second.
long LocalOffsetAt(std::time_t utcSeconds)
{
    std::tm local {};
    // tm_gmtoff includes any daylight saving in effect at that instant, for example 3600 for one
    // hour east.
    localtime_r(&utcSeconds, &local);
    return local.tm_gmtoff;
}

}

DWORD timeGetTime()
{
    // Copied under the lock and called after release, so a slow or reentrant source never holds
    // g_sourceMutex.
    std::function<DWORD()> source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_timeSource;
    }
    return source ? source() : RealMilliseconds();
}

DWORD GetTickCount()
{
    // Shares timeGetTime's source, so a fake clock moves both.
    return timeGetTime();
}

void SetTimeSource(std::function<DWORD()> source)
{
    std::lock_guard lock(g_sourceMutex);
    g_timeSource = std::move(source);
}

bool win32::TimeSourceIsReal()
{
    std::lock_guard lock(g_sourceMutex);
    // An empty function means RealMilliseconds is in use.
    return !g_timeSource;
}

void SetSystemTimeSource(std::function<FILETIME()> source)
{
    std::lock_guard lock(g_sourceMutex);
    g_systemTimeSource = std::move(source);
}

void GetSystemTimeAsFileTime(FILETIME* time)
{
    std::function<FILETIME()> source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_systemTimeSource;
    }
    *time = source ? source() : RealSystemTime();
}

void GetSystemTime(SYSTEMTIME* time)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    FileTimeToSystemTime(&now, time);
}

void GetLocalTime(SYSTEMTIME* time)
{
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &local);
    FileTimeToSystemTime(&local, time);
}

FILETIME FileTimeFromUnix(std::timespec time)
{
    // Before 1601 there is no FILETIME; clamp to zero.
    LONGLONG seconds = static_cast<LONGLONG>(time.tv_sec) + kFileTimeUnixEpochSeconds;
    // Unix second 0 becomes 11644473600 seconds, that is 116444736000000000 ticks; nanoseconds are
    // truncated to whole 100 ns ticks.
    if (seconds < 0)
        return FILETIME { 0, 0 };
    ULONGLONG ticks = static_cast<ULONGLONG>(seconds) * kFileTimeTicksPerSecond
        + static_cast<ULONGLONG>(time.tv_nsec) / 100;
    return MakeFileTime(ticks);
}

std::timespec UnixFromFileTime(FILETIME time)
{
    ULONGLONG ticks = FileTimeValue(time);
    std::timespec result {};
    // FILETIME 0 gives tv_sec -11644473600 and tv_nsec 0.
    result.tv_sec = static_cast<std::time_t>(static_cast<LONGLONG>(ticks / kFileTimeTicksPerSecond)
        - kFileTimeUnixEpochSeconds);
    result.tv_nsec = static_cast<long>(ticks % kFileTimeTicksPerSecond) * 100;
    return result;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file)
{
    // Null pointers, out-of-range fields and impossible dates such as 30 February fail with
    // ERROR_INVALID_PARAMETER; wDayOfWeek is not read.
    if (system == nullptr || file == nullptr || system->wYear < 1601 || system->wYear > 30827
        || !DaysInMonthOk(system->wYear, system->wMonth, system->wDay) || system->wHour > 23
        || system->wMinute > 59 || system->wSecond > 59 || system->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Days since 1 January 1601; 2 January 1601 gives 1, so 86400 seconds and 864000000000 ticks.
    LONGLONG days = DaysFromCivil(system->wYear, system->wMonth, system->wDay) - DaysFromCivil(1601, 1, 1);
    ULONGLONG seconds = static_cast<ULONGLONG>(days) * 86400 + system->wHour * 3600ull + system->wMinute * 60ull
        + system->wSecond;
    *file = MakeFileTime(seconds * kFileTimeTicksPerSecond + system->wMilliseconds * 10'000ull);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file, SYSTEMTIME* system)
{
    // Values with the top bit set are refused, so the tick count also fits the signed day
    // arithmetic below.
    if (file == nullptr || system == nullptr || (FileTimeValue(*file) >> 63) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ULONGLONG ticks = FileTimeValue(*file);
    ULONGLONG seconds = ticks / kFileTimeTicksPerSecond;
    LONGLONG days = static_cast<LONGLONG>(seconds / 86400);
    ULONGLONG secondOfDay = seconds % 86400;
    LONGLONG year;
    unsigned month, day;
    // Shifts days since 1601 back to days since 1970, the base CivilFromDays works from.
    CivilFromDays(days + DaysFromCivil(1601, 1, 1), year, month, day);
    system->wYear = static_cast<WORD>(year);
    system->wMonth = static_cast<WORD>(month);
    system->wDay = static_cast<WORD>(day);
    // 1 January 1601 was a Monday.
    system->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    system->wHour = static_cast<WORD>(secondOfDay / 3600);
    system->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    system->wSecond = static_cast<WORD>(secondOfDay % 60);
    system->wMilliseconds = static_cast<WORD>(ticks % kFileTimeTicksPerSecond / 10'000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file, FILETIME* local)
{
    LONGLONG ticks = static_cast<LONGLONG>(FileTimeValue(*file));
    std::time_t seconds = static_cast<std::time_t>(ticks / 10'000'000 - kFileTimeUnixEpochSeconds);
    // The offset is the one in force at the value's UTC second; a negative result is clamped to
    // tick 0.
    LONGLONG shifted = ticks + static_cast<LONGLONG>(LocalOffsetAt(seconds)) * 10'000'000;
    *local = MakeFileTime(static_cast<ULONGLONG>(shifted < 0 ? 0 : shifted));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* file)
{
    LONGLONG ticks = static_cast<LONGLONG>(FileTimeValue(*local));
    std::time_t seconds = static_cast<std::time_t>(ticks / 10'000'000 - kFileTimeUnixEpochSeconds);
    // The offset at the local reading taken as UTC is right except within an hour
    // of a change; a second look settles it.
    long offset = LocalOffsetAt(seconds);
    offset = LocalOffsetAt(seconds - offset);
    // A result before 1601 is clamped to tick 0.
    LONGLONG shifted = ticks - static_cast<LONGLONG>(offset) * 10'000'000;
    *file = MakeFileTime(static_cast<ULONGLONG>(shifted < 0 ? 0 : shifted));
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    ULONGLONG x = FileTimeValue(*a), y = FileTimeValue(*b);
    // Compares the full 64-bit tick counts as unsigned numbers.
    return x < y ? -1 : (x > y ? 1 : 0);
}
