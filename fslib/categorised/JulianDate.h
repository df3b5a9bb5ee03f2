#pragma once

#include "fslib/PlatformTypes.h"

// A calendar date held as its Julian day number (0 when invalid): the categorised drives group
// files into weeks with it. Dates before 15 October 1582 are Julian-calendar dates.

#include <ctime>

// The integer part of a value, truncated toward zero.
int TruncateToInt(double value);

class JulianDate {
public:
    JulianDate() = default;
    JulianDate(int day, int month, int year) { Set(day, month, year); }

    // The local date now, and the local date of a time value.
    static JulianDate JulianDateNow();
    static JulianDate JulianDateFromTime(std::time_t time);
    // From a day number as it is.
    static JulianDate FromDayNumber(LONG dayNumber);

    // 1, or 0 (and the day number 0) for the year 0, which does not exist.
    int Set(int day, int month, int year);
    // The local date of the time value; 1, or 0 when the time has no local date.
    int SetFromTime(std::time_t time);
    // Always 1.
    int GetDayMonthYear(int& day, int& month, int& year) const;
    // The week of the month, weeks starting on Monday; the first week starts on the 1st. The
    // optional outs get the week's first day.
    int GetWeekOfMonth(int* day = nullptr, int* month = nullptr, int* year = nullptr) const;

    LONG GetDayNumber() const { return m_dayNumber; }

private:
    LONG m_dayNumber = 0;
};
