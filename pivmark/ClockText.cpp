/*
 * Turns a local SYSTEMTIME into the overlay's 12-hour text.
 */
#include "pivmark/ClockText.h"

#include <cstdio>

namespace {

constexpr const char* kClockDays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr const char* kClockMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
    "Dec" };

} // namespace

std::string ClockText(const SYSTEMTIME& local)
{
    // Hours 0 and 12 both show as 12, so 00:05 is 12:05 AM and 13:05 is 1:05 PM.
    const int hour = local.wHour % 12 == 0 ? 12 : local.wHour % 12;
    char text[64];
    // Each modulo keeps its index inside its name table; month 1 maps to index 0.
    std::snprintf(text, sizeof text, "%s, %s %02d, %d : %d:%02d %s", kClockDays[local.wDayOfWeek % 7],
        kClockMonths[(local.wMonth + 11) % 12], local.wDay % 100, local.wYear, hour, local.wMinute % 60,
        local.wHour < 12 ? "AM" : "PM");
    return text;
}
