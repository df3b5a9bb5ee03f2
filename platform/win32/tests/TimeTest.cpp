/*
 * Tests the time layer: exact conversion between SYSTEMTIME fields and FILETIME's 100 ns ticks
 * since 1601, rejection of invalid fields, Unix timespec conversion, and tick and wall clocks that
 * can be replaced. Each replaced source is reset with nullptr before its test ends. It also checks
 * the version GetVersionEx reports.
 */
#include "platform/win32/Errors.h"
#include "platform/win32/System.h"
#include "platform/win32/Time.h"

#include <gtest/gtest.h>

namespace {

// The SYSTEMTIME fields run year, month, day of week, day, hour, minute, second, millisecond.
struct CalendarCase {
    SYSTEMTIME time;
    ULONGLONG ticks;
};

TEST(Time, SystemTimesAndFileTimesConvertExactly)
{
    // The leap-day case is 59 days of 864000000000 ticks after the year-2000 case, plus
    // 863999990000 ticks for 23:59:59.999.
    const CalendarCase cases[] = {
        { { 1601, 1, 1, 1, 0, 0, 0, 0 }, 0 },
        { { 1970, 1, 4, 1, 0, 0, 0, 0 }, 116444736000000000ull },
        { { 2000, 1, 6, 1, 0, 0, 0, 0 }, 125911584000000000ull },
        { { 2000, 2, 2, 29, 23, 59, 59, 999 }, 125963423999990000ull },
        { { 2038, 1, 2, 19, 3, 14, 8, 0 }, 137919572480000000ull },
    };
    for (const auto& c : cases) {
        FILETIME file {};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file));
        EXPECT_EQ(FileTimeValue(file), c.ticks) << c.time.wYear;
        SYSTEMTIME back {};
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        // The day of week is worked out on the way back, so it must match the value stored in each
        // case.
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek) << c.time.wYear;
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
    // Each case is invalid for one reason: a leap day in a non-leap year, a year before 1601,
    // month 13, or hour 24.
    const SYSTEMTIME bad[] = { { 2001, 2, 0, 29, 0, 0, 0, 0 }, { 1600, 12, 0, 31, 0, 0, 0, 0 },
        { 2000, 13, 0, 1, 0, 0, 0, 0 }, { 2000, 1, 0, 1, 24, 0, 0, 0 } };
    for (const auto& time : bad) {
        FILETIME file {};
        EXPECT_FALSE(SystemTimeToFileTime(&time, &file));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(Time, HostTimesConvertToTheHundredNanosecond)
{
    const std::timespec unix { 988891200, 123456789 };
    FILETIME file = FileTimeFromUnix(unix);
    // 988891200 s times 10^7, plus the 116444736000000000 ticks from 1601 to 1970, plus 1234567
    // ticks from the nanoseconds. The trailing 89 ns are dropped.
    EXPECT_EQ(FileTimeValue(file), 126333648001234567ull);
    std::timespec back = UnixFromFileTime(file);
    EXPECT_EQ(back.tv_sec, unix.tv_sec);
    EXPECT_EQ(back.tv_nsec, 123456700);
    // One second before tick zero gives 0 and does not wrap around.
    EXPECT_EQ(FileTimeValue(FileTimeFromUnix({ -11644473601, 0 })), 0u);
    EXPECT_EQ(UnixFromFileTime(MakeFileTime(0)).tv_sec, -11644473600);

    FILETIME earlier = MakeFileTime(5), later = MakeFileTime(6);
    EXPECT_EQ(CompareFileTime(&earlier, &later), -1);
    EXPECT_EQ(CompareFileTime(&later, &earlier), 1);
    EXPECT_EQ(CompareFileTime(&later, &later), 0);
}

TEST(Time, ClocksCanBeReplaced)
{
    // Sixteen below the 32-bit limit, so adding 0x20 wraps now to 0x10. Unsigned subtraction still
    // gives 0x20 elapsed.
    DWORD now = 0xFFFFFFF0u;
    SetTimeSource([&] { return now; });
    DWORD start = timeGetTime();
    now += 0x20; // wraps
    EXPECT_EQ(timeGetTime() - start, 0x20u);
    // GetTickCount reads the same replaced source.
    EXPECT_EQ(GetTickCount(), 0x10u);
    SetTimeSource(nullptr);
    DWORD a = timeGetTime();
    DWORD b = timeGetTime();
    EXPECT_LT(b - a, 1000u);

    // 3661 seconds after the year-2000 tick count, which is one hour, one minute and one second.
    SetSystemTimeSource([] { return MakeFileTime(125911584000000000ull + 10'000'000ull * 3661); });
    SYSTEMTIME utc {}, local {};
    GetSystemTime(&utc);
    GetLocalTime(&local); // TZ=UTC in the tests
    EXPECT_EQ(utc.wYear, 2000);
    EXPECT_EQ(utc.wHour, 1);
    EXPECT_EQ(utc.wMinute, 1);
    EXPECT_EQ(utc.wSecond, 1);
    EXPECT_EQ(local.wHour, utc.wHour);
    SetSystemTimeSource(nullptr);
    FILETIME real {};
    GetSystemTimeAsFileTime(&real);
    // The floor lies above the injected value, so passing this check shows the real source is
    // back.
    EXPECT_GT(FileTimeValue(real), 132000000000000000ull);
}

}

namespace {

TEST(System, VersionIsTheSuitesOwnPlatform)
{
    OSVERSIONINFO info {};
    // GetVersionEx rejects a zero dwOSVersionInfoSize and succeeds once the field holds the
    // structure's size.
    EXPECT_FALSE(GetVersionEx(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 10u);
    // Only the low 16 bits of the build number are compared.
    EXPECT_EQ(info.dwBuildNumber & 0xFFFF, 1998u);
    EXPECT_STREQ(info.szCSDVersion, "");
}

}
