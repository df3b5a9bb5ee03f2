/*
 * Converts local calendar dates to Julian day numbers and back, switching from the Julian to the
 * Gregorian calendar, and splits a month into weeks that start on Monday for week category names.
 * Set and GetDayMonthYear are inverse conversions, and GetWeekOfMonth uses both to find the first
 * day of a week.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/categorised/JulianDate.h"

// The arithmetic is done in double precision with every division written as a multiplication by
// the reciprocal and every rounding a truncation toward zero, so day numbers match the ones the
// stored categorised drives were built with.

namespace {

// Check: 15 + 31 * (10 + 12 * 1582) = 588829.
constexpr LONG kGregorianStart = 588829; // 15 October 1582 as day + 31 * (month + 12 * year)
constexpr LONG kGregorianDay = 2299161; // the Julian day of 15 October 1582
constexpr double kPerCentury = 1.0 / 36524.25;
constexpr double kPerYear = 1.0 / 365.25;
constexpr double kPerMonth = 1.0 / 30.6001;

} // namespace

// The cast truncates toward zero, so negative values round up rather than down.
int TruncateToInt(double value)
{
    return static_cast<int>(value);
}

JulianDate JulianDate::JulianDateNow()
{
    return JulianDateFromTime(std::time(nullptr));
}

JulianDate JulianDate::JulianDateFromTime(std::time_t time)
{
    JulianDate date;
    date.SetFromTime(time);
    return date;
}

JulianDate JulianDate::FromDayNumber(LONG dayNumber)
{
    JulianDate date;
    date.m_dayNumber = dayNumber;
    return date;
}

int JulianDate::Set(int day, int month, int year)
{
    // Year 0 is rejected and gives day number 0. Negative years move up by one because there is no
    // year zero.
    if (year == 0) {
        m_dayNumber = 0;
        return 0;
    }
    if (year < 0)
        ++year;
    int julianYear = year;
    int julianMonth = month + 1;
    // January and February count as months 13 and 14 of the year before, so the leap day falls at
    // the end of a year.
    if (month <= 2) {
        julianYear = year - 1;
        julianMonth = month + 13;
    }
    LONG number = TruncateToInt(365.25 * julianYear) + TruncateToInt(30.6001 * julianMonth) + day + 1720995;
    // Worked example: day 15, month 10, year 1582 gives 577825 + 336 + 15 + 1720995 = 2299171, and
    // century 15 then adds 2 - 15 + 3, giving 2299161.
    if (day + 31 * (month + 12 * year) >= kGregorianStart) {
        int century = TruncateToInt(0.01 * julianYear);
        number += 2 - century + TruncateToInt(0.25 * century);
    }
    m_dayNumber = number;
    return 1;
}

int JulianDate::SetFromTime(std::time_t time)
{
    std::tm local {};
    // A time that localtime_r cannot convert leaves day number 0 and returns 0.
    if (!localtime_r(&time, &local)) {
        m_dayNumber = 0;
        return 0;
    }
    return Set(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

int JulianDate::GetDayMonthYear(int& day, int& month, int& year) const
{
    LONG a = m_dayNumber;
    // Day numbers from the calendar switch onward first undo the Gregorian century correction.
    if (a >= kGregorianDay) {
        int alpha = TruncateToInt((double(a) - 1867216 - 0.25) * kPerCentury);
        a += 1 + alpha - TruncateToInt(0.25 * alpha);
    }
    LONG b = a + 1524;
    int c = TruncateToInt(6680 + (double(b) - 2439870 - 122.1) * kPerYear);
    LONG d = 365L * c + TruncateToInt(0.25 * c);
    int e = TruncateToInt(double(b - d) * kPerMonth);
    day = int(b - d - TruncateToInt(30.6001 * e));
    month = e - 1;
    if (month > 12)
        month -= 12;
    year = c - 4715;
    if (month > 2)
        --year;
    // Years at or below zero step back by one, matching how Set skips year zero.
    if (year <= 0)
        --year;
    return 1;
}

int JulianDate::GetWeekOfMonth(int* day, int* month, int* year) const
{
    int d = 0, m = 0, y = 0;
    GetDayMonthYear(d, m, y);
    LONG first = JulianDate(1, m, y).m_dayNumber;
    // Day numbers that divide by 7 fall on Mondays.
    LONG start = (first / 7) * 7;
    int week = int((m_dayNumber - start) / 7) + 1;
    LONG weekStart = start + 7L * (week - 1);
    // Week 1 starts on the 1st, not on the Monday before it. With first = 7k + 3, day 7k + 5 falls
    // in week 1 starting at 7k + 3, and day 7k + 10 falls in week 2 starting at 7k + 7.
    if (weekStart < first)
        weekStart = first;
    int startDay = 0, startMonth = 0, startYear = 0;
    FromDayNumber(weekStart).GetDayMonthYear(startDay, startMonth, startYear);
    if (day)
        *day = startDay;
    if (month)
        *month = startMonth;
    if (year)
        *year = startYear;
    return week;
}
