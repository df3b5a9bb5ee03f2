#pragma once
// Points in time (CTime: seconds since 1970, UTC) and spans (CTimeSpan), with the class
// library's Format codes. Local time follows the TZ environment (tests run with TZ=UTC).
//
// CTime::Format knows the strftime codes a A b B c d H I j m M p S U w W x X y Y z Z %, in the
// C locale; with '#' (as in "%#I", "%#d") a number drops its leading zeros, "%#c" is the long
// date and time ("Tuesday, March 14, 1995, 12:41:29") and "%#x" the long date. CTimeSpan::Format
// knows %D (whole days), %H (00-23), %M (00-59), %S (00-59) and %%.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <ctime>
#include <functional>

class CTimeSpan {
public:
    CTimeSpan() = default;
    explicit CTimeSpan(LONGLONG seconds)
        : m_span(seconds)
    {
    }
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    LONGLONG GetDays() const { return m_span / 86400; }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    int GetSeconds() const { return static_cast<int>(m_span - GetTotalMinutes() * 60); }
    LONGLONG GetTimeSpan() const { return m_span; }

    CString Format(const char* format) const;

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other)
    {
        m_span += other.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan other)
    {
        m_span -= other.m_span;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    LONGLONG m_span = 0;
};

class CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t time)
        : m_time(static_cast<LONGLONG>(time))
    {
    }
    // A local date and time; dst < 0 lets the system decide daylight saving.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    // From a file time (100-ns units since 1601, UTC), rounded down to whole seconds.
    explicit CTime(const FILETIME& fileTime);

    // The current time: the system clock unless a test installed its own source.
    static CTime GetCurrentTime();
    using Source = std::function<std::time_t()>;
    static void SetTimeSource(Source source);

    std::time_t GetTime() const { return static_cast<std::time_t>(m_time); }
    // False when the time cannot be broken down (far outside the calendar).
    bool GetLocalTm(std::tm* out) const;
    bool GetGmtTm(std::tm* out) const;
    int GetYear() const;
    int GetMonth() const; // 1-12
    int GetDay() const; // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday ... 7 = Saturday
    FILETIME GetAsFileTime() const;

    CString Format(const char* format) const; // local time
    CString FormatGmt(const char* format) const; // UTC

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan(), 0); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan(), 0); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

private:
    CTime(LONGLONG seconds, int)
        : m_time(seconds)
    {
    }
    int Field(int std::tm::*field) const;

    LONGLONG m_time = 0;
};
