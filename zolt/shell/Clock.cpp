/*
 * Draws the calendar picture in the lower right corner of a surface and writes the local date and
 * time over it. Create must find the picture first, because Draw does nothing without it. On each
 * Draw the clock is read, formatted by FormatTime, stored in m_text, and written through a GDI
 * device context taken from the surface and clipped to the picture.
 */
#include "zolt/shell/Clock.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

#include <cstdio>

namespace {

constexpr const char* kBackground = "calendar_bkgnd_16bit.bmp";
constexpr const char* kDays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr const char* kMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
    "Dec" };

}

bool zoltClock::Create()
{
    m_background = TheResourcer().sprites.Find(kBackground);
    return m_background != nullptr;
}

std::string zoltClock::FormatTime(const SYSTEMTIME& time)
{
    // Converts to a 12-hour clock: hour 0 gives 12 AM, 12 gives 12 PM, and 13 gives 1 PM.
    const int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    char text[64];
    // The modulo keeps both indexes inside the tables: month 1 maps to 0 (Jan), month 12 to 11
    // (Dec), and an out-of-range value still picks an entry instead of reading past the array.
    std::snprintf(text, sizeof text, "%s, %s %02u, %04u : %d:%02u %s", kDays[time.wDayOfWeek % 7],
        kMonths[(time.wMonth + 11) % 12], unsigned(time.wDay), unsigned(time.wYear), hour, unsigned(time.wMinute),
        time.wHour < 12 ? "AM" : "PM");
    return text;
}

void zoltClock::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr || m_background == nullptr)
        return;
    const int width = surface->GetWidth();
    const int height = surface->GetHeight();
    const int w = m_background->GetFrameWidth();
    const int h = m_background->GetFrameHeight();
    // Frame 0 is set before each draw, so the picture does not depend on whatever frame the sprite
    // was left at.
    m_background->m_currentFrame = 0;
    // Places the picture 10 pixels from the right edge and 9 from the bottom; the clip rectangle
    // below uses the same corner.
    m_background->SetPosition(width - w - 10, height - h - 9);
    m_background->Draw(*surface, false);

    SYSTEMTIME now {};
    GetLocalTime(&now);
    m_text = FormatTime(now);

    HDC dc = nullptr;
    // If no device context is available, the picture is still drawn but the text is skipped, even
    // though m_text has already been updated.
    if (!surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, 0);
    SetTextColor(dc, RGB(0, 255, 0));
    // Kept within the calendar picture.
    const RECT clip { width - w - 10, height - h - 9, width - 10, height - 9 };
    ExtTextOutA(dc, width - w - 1, height - h - 3, ETO_CLIPPED, &clip, m_text.c_str(), UINT(m_text.size()), nullptr);
    surface->ReleaseDC(dc);
}
