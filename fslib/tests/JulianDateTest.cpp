#include "fslib/PlatformTypes.h"

#include "fslib/categorised/JulianDate.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

struct DateCase {
    int day, month, year;
    LONG dayNumber;
};

// Known day numbers, both sides of the calendar change and around the missing year 0.
constexpr DateCase kDates[] = {
    { 1, 1, 2000, 2451545 },
    { 15, 10, 1582, 2299161 },
    { 4, 10, 1582, 2299160 }, // the Julian day before the Gregorian 15th
    { 1, 1, 1970, 2440588 },
    { 29, 2, 2000, 2451604 },
    { 1, 3, 1900, 2415080 },
    { 31, 12, 1999, 2451544 },
    { 1, 5, 2001, 2452031 },
    { 1, 1, 1, 1721424 },
    { 31, 12, -1, 1721423 }, // 1 BC ends the day before 1 AD starts
    { 1, 3, -1, 1721118 }, // 1 BC was a leap year
};

TEST(JulianDate, DayNumbersOfKnownDatesAndBack)
{
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        JulianDate date;
        EXPECT_EQ(date.Set(c.day, c.month, c.year), 1);
        EXPECT_EQ(date.GetDayNumber(), c.dayNumber);
        int day = 0, month = 0, year = 0;
        EXPECT_EQ(date.GetDayMonthYear(day, month, year), 1);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(year, c.year);
    }
}

TEST(JulianDate, EveryDayOfFourCenturiesRoundTrips)
{
    // Consecutive dates give consecutive day numbers, across leap days and century rules.
    JulianDate previous(31, 12, 1799);
    for (LONG number = previous.GetDayNumber() + 1; number < JulianDate(1, 1, 2200).GetDayNumber(); ++number) {
        int day = 0, month = 0, year = 0;
        JulianDate::FromDayNumber(number).GetDayMonthYear(day, month, year);
        ASSERT_EQ(JulianDate(day, month, year).GetDayNumber(), number) << day << "." << month << "." << year;
    }
}

TEST(JulianDate, YearZeroIsInvalid)
{
    JulianDate date(1, 1, 2000);
    EXPECT_EQ(date.Set(1, 1, 0), 0);
    EXPECT_EQ(date.GetDayNumber(), 0);
}

TEST(JulianDate, TruncationGoesTowardZero)
{
    EXPECT_EQ(TruncateToInt(2.9), 2);
    EXPECT_EQ(TruncateToInt(-2.9), -2);
    EXPECT_EQ(TruncateToInt(-0.5), 0);
}

TEST(JulianDate, WeeksStartOnMondayAndTheFirstOnTheFirst)
{
    struct WeekCase {
        int day, month, year;
        int week;
        int startDay, startMonth, startYear;
    };
    const WeekCase cases[] = {
        { 3, 5, 2001, 1, 1, 5, 2001 }, // Thursday; the week began on Monday 30 April
        { 7, 5, 2001, 2, 7, 5, 2001 }, // Monday
        { 6, 5, 2001, 1, 1, 5, 2001 }, // Sunday ends the first week
        { 31, 5, 2001, 5, 28, 5, 2001 },
        { 1, 10, 2001, 1, 1, 10, 2001 }, // a month starting on Monday
        { 1, 1, 2000, 1, 1, 1, 2000 }, // a Saturday
        { 3, 1, 2000, 2, 3, 1, 2000 },
    };
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        int day = 0, month = 0, year = 0;
        EXPECT_EQ(JulianDate(c.day, c.month, c.year).GetWeekOfMonth(&day, &month, &year), c.week);
        EXPECT_EQ(day, c.startDay);
        EXPECT_EQ(month, c.startMonth);
        EXPECT_EQ(year, c.startYear);
    }
    EXPECT_EQ(JulianDate(7, 5, 2001).GetWeekOfMonth(), 2);
}

TEST(JulianDate, TimesGiveTheLocalDate)
{
    // Tests run in UTC: 988243200 is 26 April 2001, 00:00.
    int day = 0, month = 0, year = 0;
    JulianDate::JulianDateFromTime(988243200).GetDayMonthYear(day, month, year);
    EXPECT_EQ(day, 26);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, 2001);
    JulianDate::JulianDateFromTime(988243200 - 1).GetDayMonthYear(day, month, year);
    EXPECT_EQ(day, 25);

    std::time_t now = std::time(nullptr);
    LONG today = JulianDate::JulianDateNow().GetDayNumber();
    EXPECT_GE(today, JulianDate::JulianDateFromTime(now).GetDayNumber());
    EXPECT_LE(today, JulianDate::JulianDateFromTime(now + 5).GetDayNumber());
}

} // namespace
