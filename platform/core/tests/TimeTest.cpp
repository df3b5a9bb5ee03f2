/*
 * Tests CTime and CTimeSpan: strftime-style codes with the # flag, which drops leading zeros or
 * picks the long form, FILETIME conversion in both directions, span arithmetic, a clock that can
 * be replaced for GetCurrentTime, and span formatting with day counts past a month.
 */
#include "platform/core/CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The tests run with TZ=UTC (set by CTest), so local time is UTC.

TEST(CTime, FormatCodes)
{
    // The expected strings assume UTC, so the test stops if TZ differs.
    ASSERT_STREQ(std::getenv("TZ"), "UTC");
    struct FormatCase {
        int year, month, day, hour, minute, second;
        const char* format;
        const char* expected;
    };
    // The 2024 case is day 366 of a leap year and a Tuesday (%w 2). %U counts weeks from Sunday
    // and %W from Monday, hence 52 and 53. An unknown code such as %Q is copied unchanged.
    const FormatCase cases[] = {
        { 1995, 3, 14, 12, 41, 29, "%a, %b %d, %Y", "Tue, Mar 14, 1995" },
        { 1995, 3, 4, 9, 5, 7, "%a, %b %d, %Y %H:%M:%S", "Sat, Mar 04, 1995 09:05:07" },
        { 1995, 3, 14, 12, 41, 29, "%#c", "Tuesday, March 14, 1995, 12:41:29" },
        { 1999, 12, 5, 8, 0, 0, "%#c", "Sunday, December 5, 1999, 08:00:00" },
        { 1999, 12, 5, 8, 0, 0, "%c", "12/05/99 08:00:00" },
        { 1999, 12, 5, 8, 0, 0, "%#x|%x|%X", "Sunday, December 5, 1999|12/05/99|08:00:00" },
        { 2001, 1, 2, 9, 5, 0, "%a, %b %d, %Y : %#I:%M %p", "Tue, Jan 02, 2001 : 9:05 AM" },
        { 2001, 1, 2, 0, 30, 0, "%#I:%M %p", "12:30 AM" },
        { 2001, 1, 2, 12, 0, 0, "%#I:%M %p", "12:00 PM" },
        { 2001, 1, 2, 23, 59, 0, "%I %#I %p", "11 11 PM" },
        { 2001, 1, 2, 3, 4, 5, "%#d %#m %#H %#M %#S", "2 1 3 4 5" },
        { 2024, 12, 31, 0, 0, 0, "%j %#j %w %U %W %y", "366 366 2 52 53 24" },
        { 1998, 9, 1, 0, 0, 0, "%B %A %Y", "September Tuesday 1998" },
        { 2000, 1, 1, 0, 0, 0, "100%% %Z", "100% UTC" },
        { 2000, 1, 1, 0, 0, 0, "%Q stays", "%Q stays" },
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        CTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.Format(c.format), c.expected);
    }
}

TEST(CTime, FieldsFileTimesAndArithmetic)
{
    CTime t(2000, 1, 1, 0, 0, 0);
    // 946684800 is the number of seconds from 1970 to 2000.
    EXPECT_EQ(t.GetTime(), 946684800);
    EXPECT_EQ(t.GetYear(), 2000);
    EXPECT_EQ(t.GetMonth(), 1);
    EXPECT_EQ(t.GetDayOfWeek(), 7); // Saturday

    FILETIME ft = t.GetAsFileTime();
    // A FILETIME splits a count of 100-nanosecond ticks since 1601 into two DWORDs, and joining
    // them gives 125911584000000000.
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    EXPECT_EQ(ticks, 125911584000000000ull);
    EXPECT_EQ(CTime(ft), t);
    // Part seconds round towards the past, also before 1970.
    FILETIME part { static_cast<DWORD>((ticks + 9999999) & 0xFFFFFFFF), static_cast<DWORD>((ticks + 9999999) >> 32) };
    EXPECT_EQ(CTime(part), t);
    // 116444736000000000 ticks is the start of 1970, so 5 ticks earlier rounds down to second -1.
    ULONGLONG before = 116444736000000000ull - 5; // half a microsecond before 1970
    EXPECT_EQ(CTime(FILETIME { static_cast<DWORD>(before), static_cast<DWORD>(before >> 32) }).GetTime(), -1);
    // A zero FILETIME is the 1601 start itself.
    EXPECT_EQ(CTime(FILETIME {}).GetYear(), 1601);

    CTime later = t + CTimeSpan(1, 2, 3, 4);
    // 1 day, 2 h, 3 min and 4 s is 86400 + 7200 + 180 + 4 = 93784 seconds.
    EXPECT_EQ((later - t).GetTotalSeconds(), 93784);
    EXPECT_TRUE(later > t);
    EXPECT_EQ(later.FormatGmt("%Y-%m-%d %H:%M:%S"), "2000-01-02 02:03:04");
}

TEST(CTime, InstalledTimeSource)
{
    // The installed source replaces the clock, and null restores the system clock, which reads
    // past 1234567890.
    CTime::SetTimeSource([] { return std::time_t { 1234567890 }; });
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1234567890);
    CTime::SetTimeSource(nullptr);
    EXPECT_GT(CTime::GetCurrentTime().GetTime(), 1234567890);
}

TEST(CTimeSpan, FormatUsage)
{
    struct SpanCase {
        LONGLONG seconds;
        const char* expected;
    };
    // Leftover seconds are never shown, so 59 prints as zero, and 100000 s is 1 day, 3 h and 46
    // min, with 40 s dropped.
    const SpanCase cases[] = {
        { 0, "0 days, 00 hrs, 00 mins" },
        { 59, "0 days, 00 hrs, 00 mins" },
        { 3600 * 23 + 60 * 59 + 59, "0 days, 23 hrs, 59 mins" },
        { 100000, "1 days, 03 hrs, 46 mins" },
        { 86400LL * 400, "400 days, 00 hrs, 00 mins" },
    };
    for (const SpanCase& c : cases) {
        EXPECT_EQ(CTimeSpan(c.seconds).Format("%D days, %H hrs, %M mins"), c.expected);
    }
    CTimeSpan s(3, 4, 5, 6);
    EXPECT_EQ(s.Format("%D:%H:%M:%S %%"), "3:04:05:06 %");
    // 3 days and 4 h is 76 hours in total.
    EXPECT_EQ(s.GetTotalHours(), 76);
    EXPECT_EQ(s.GetMinutes(), 5);
    EXPECT_EQ(s.GetSeconds(), 6);
}
