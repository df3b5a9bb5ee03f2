/*
 * Draws the clock overlay on a surface: the calendar sprite's first frame goes 10 pixels from the
 * right and 9 from the bottom, then the ClockText of the local time is written over it in green
 * through the surface's device context.
 */
#include "pivmark/Clock.h"

#include "pivmark/ClockText.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

Clock::Clock(rtzySprite& calendar)
    : m_calendar(calendar)
{
}

void Clock::Draw(HFONT font, rtzyDirectDrawSurface4& surface)
{
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    const int plateWidth = m_calendar.GetFrameWidth();
    const int plateHeight = m_calendar.GetFrameHeight();
    m_calendar.m_currentFrame = 0;
    m_calendar.SetPosition(width - plateWidth - 10, height - plateHeight - 9);
    m_calendar.Draw(surface, false);

    SYSTEMTIME now {};
    GetLocalTime(&now);
    m_text = ClockText(now);
    HDC dc = nullptr;
    // Without a device context the plate still shows, but no text is drawn.
    if (!surface.GetDC(&dc))
        return;
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 255, 0));
    TextOutA(dc, width - plateWidth - 1, height - plateHeight - 3, m_text.c_str(), int(m_text.size()));
    SelectObject(dc, previous);
    surface.ReleaseDC(dc);
}
