/*
 * Formats points in time and spans with the class library's codes, and converts between seconds
 * since 1970, calendar fields and file times. CTime::Format and FormatGmt break the time down with
 * localtime_r or gmtime_r. FormatTm then walks the format and hands each code to FormatCode, which
 * writes names and numbers, or calls FormatTm again for the composite codes c, x and X.
 * GetCurrentTime reads a process-wide source that SetTimeSource may replace.
 */
#include "platform/core/CTime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr LONGLONG kFileTimeEpochOffset = 116444736000000000LL; // 1601 -> 1970 in 100 ns
constexpr LONGLONG kFileTimeTicksPerSecond = 10000000LL;

const char* const kDayNames[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
const char* const kMonthNames[] = { "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December" };

// A function-local static, so the source exists on first use whatever order other files' statics
// start in; an empty function means the system clock.
CTime::Source& TimeSource()
{
    static CTime::Source source;
    return source;
}

// Writes value in decimal, zero-padded to width digits unless noPad, which is how '#' drops
// leading zeros: 7 with width 2 gives "07", or "7" with noPad.
void AppendNumber(std::string& out, long long value, int width, bool noPad)
{
    char buf[32];
    if (noPad) {
        std::snprintf(buf, sizeof buf, "%lld", value);
    } else {
        std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    }
    out += buf;
}

int WeekOfYear(const std::tm& t, int firstWeekday)
{
    // Weeks start on firstWeekday (0 Sunday, 1 Monday); days before the first such day are week 0.
    int weekday = (t.tm_wday - firstWeekday + 7) % 7;
    // Example with Sunday weeks in a year starting on Wednesday: Jan 1 has tm_yday 0 and weekday
    // 3, so (0+7-3)/7 = 0; the first Sunday, Jan 5, has tm_yday 4 and weekday 0, so (4+7)/7 = 1.
    return (t.tm_yday + 7 - weekday) / 7;
}

void FormatTm(std::string& out, const char* format, const std::tm& t, const char* zone);

void FormatCode(std::string& out, char code, bool alt, const std::tm& t, const char* zone)
{
    // Hours 0 and 12 both show as 12, and 13 shows as 1; weekday and month are forced into 0-6 and
    // 0-11 so the name tables are never indexed outside their bounds.
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    int wday = (t.tm_wday % 7 + 7) % 7;
    int mon = (t.tm_mon % 12 + 12) % 12;
    switch (code) {
    case 'a':
        out.append(kDayNames[wday], 3);
        break;
    case 'A':
        out += kDayNames[wday];
        break;
    case 'b':
        out.append(kMonthNames[mon], 3);
        break;
    case 'B':
        out += kMonthNames[mon];
        break;
    // The composite codes go back through FormatTm with fixed formats, so '#' chooses the long
    // form and the same zone reaches every code inside them.
    case 'c':
        FormatTm(out, alt ? "%A, %B %#d, %Y, %H:%M:%S" : "%m/%d/%y %H:%M:%S", t, zone);
        break;
    case 'x':
        FormatTm(out, alt ? "%A, %B %#d, %Y" : "%m/%d/%y", t, zone);
        break;
    case 'X':
        FormatTm(out, "%H:%M:%S", t, zone);
        break;
    case 'd':
        AppendNumber(out, t.tm_mday, 2, alt);
        break;
    case 'H':
        AppendNumber(out, t.tm_hour, 2, alt);
        break;
    case 'I':
        AppendNumber(out, hour12, 2, alt);
        break;
    case 'j':
        AppendNumber(out, t.tm_yday + 1, 3, alt);
        break;
    case 'm':
        AppendNumber(out, mon + 1, 2, alt);
        break;
    case 'M':
        AppendNumber(out, t.tm_min, 2, alt);
        break;
    case 'p':
        out += t.tm_hour < 12 ? "AM" : "PM";
        break;
    case 'S':
        AppendNumber(out, t.tm_sec, 2, alt);
        break;
    case 'U':
        AppendNumber(out, WeekOfYear(t, 0), 2, alt);
        break;
    case 'w':
        AppendNumber(out, wday, 1, alt);
        break;
    case 'W':
        AppendNumber(out, WeekOfYear(t, 1), 2, alt);
        break;
    case 'y':
        // The double remainder keeps the two digits in 0-99 for years before year 0: year -5 gives
        // -5 % 100 = -5, then 95.
        AppendNumber(out, ((t.tm_year + 1900) % 100 + 100) % 100, 2, alt);
        break;
    case 'Y':
        AppendNumber(out, t.tm_year + 1900LL, 4, alt);
        break;
    case 'z':
    case 'Z':
        out += zone;
        break;
    case '%':
        out += '%';
        break;
    // An unknown code is copied as written, '#' included, so "%q" and "%#q" come out unchanged.
    default:
        out += '%';
        if (alt)
            out += '#';
        out += code;
        break;
    }
}

void FormatTm(std::string& out, const char* format, const std::tm& t, const char* zone)
{
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        bool alt = false;
        if (*p == '#') {
            alt = true;
            ++p;
        }
        // This also ends a trailing "%#", which yields only the '%'.
        if (!*p) {
            out += '%'; // a lone '%' at the end stays as it is
            break;
        }
        FormatCode(out, *p, alt, t, zone);
    }
}

} // namespace

// ---- CTimeSpan ----

CString CTimeSpan::Format(const char* format) const
{
    std::string out;
    // A null format gives an empty text; %D is unpadded, while %H, %M and %S take two digits.
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'D':
            AppendNumber(out, GetDays(), 1, true);
            break;
        case 'H':
            AppendNumber(out, GetHours(), 2, false);
            break;
        case 'M':
            AppendNumber(out, GetMinutes(), 2, false);
            break;
        case 'S':
            AppendNumber(out, GetSeconds(), 2, false);
            break;
        case '%':
            out += '%';
            break;
        case '\0':
            out += '%';
            // Steps back onto the terminator so the loop's ++p stops there instead of reading past
            // the end; the trailing '%' is kept.
            --p;
            break;
        default:
            out += '%';
            out += *p;
            break;
        }
    }
    return CString(std::move(out));
}

// ---- CTime ----

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    // mktime reads the fields as local time under TZ and normalizes out-of-range values, so month
    // 13 of one year becomes January of the next.
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = dst;
    m_time = static_cast<LONGLONG>(std::mktime(&t));
}

CTime::CTime(const FILETIME& fileTime)
{
    // Joins the two 32-bit halves into one count of 100-ns ticks.
    LONGLONG ticks = static_cast<LONGLONG>((static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime);
    LONGLONG since1970 = ticks - kFileTimeEpochOffset;
    LONGLONG seconds = since1970 / kFileTimeTicksPerSecond;
    // Division truncates towards zero, so a negative remainder means the tick lies before a whole
    // second: one tick before 1970 gives 0, then -1 seconds.
    if (since1970 % kFileTimeTicksPerSecond < 0)
        --seconds; // round towards the past
    m_time = seconds;
}

FILETIME CTime::GetAsFileTime() const
{
    ULONGLONG ticks = static_cast<ULONGLONG>(m_time * kFileTimeTicksPerSecond + kFileTimeEpochOffset);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

void CTime::SetTimeSource(Source source)
{
    TimeSource() = std::move(source);
}

CTime CTime::GetCurrentTime()
{
    // A source never set, or installed as empty through SetTimeSource, falls back to std::time.
    if (TimeSource())
        return CTime(TimeSource()());
    return CTime(std::time(nullptr));
}

bool CTime::GetLocalTm(std::tm* out) const
{
    std::time_t t = static_cast<std::time_t>(m_time);
    return localtime_r(&t, out) != nullptr;
}

bool CTime::GetGmtTm(std::tm* out) const
{
    std::time_t t = static_cast<std::time_t>(m_time);
    return gmtime_r(&t, out) != nullptr;
}

int CTime::Field(int std::tm::*field) const
{
    std::tm t {};
    // A time that cannot be broken down reads as zero fields, so GetYear gives 1900 and GetMonth
    // 1.
    return GetLocalTm(&t) ? t.*field : 0;
}

int CTime::GetYear() const
{
    return Field(&std::tm::tm_year) + 1900;
}
int CTime::GetMonth() const
{
    return Field(&std::tm::tm_mon) + 1;
}
int CTime::GetDay() const
{
    return Field(&std::tm::tm_mday);
}
int CTime::GetHour() const
{
    return Field(&std::tm::tm_hour);
}
int CTime::GetMinute() const
{
    return Field(&std::tm::tm_min);
}
int CTime::GetSecond() const
{
    return Field(&std::tm::tm_sec);
}
int CTime::GetDayOfWeek() const
{
    return Field(&std::tm::tm_wday) + 1;
}

CString CTime::Format(const char* format) const
{
    std::tm t {};
    // A null format or a failed breakdown yields an empty text; tm_zone may be null, and then the
    // zone name is empty.
    if (!format || !GetLocalTm(&t))
        return CString();
    std::string out;
    FormatTm(out, format, t, t.tm_zone ? t.tm_zone : "");
    return CString(std::move(out));
}

CString CTime::FormatGmt(const char* format) const
{
    std::tm t {};
    if (!format || !GetGmtTm(&t))
        return CString();
    std::string out;
    // Both %z and %Z print "UTC" here.
    FormatTm(out, format, t, "UTC");
    return CString(std::move(out));
}
