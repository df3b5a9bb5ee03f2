#pragma once

// The date and time in the bottom right corner of a test's picture, on the calendar plate.

#include "rtzy/Forward.h"

#include "platform/gdi/Gdi.h"

#include <string>

class Clock {
public:
    explicit Clock(rtzySprite& calendar);
    // The plate, then the local time on it in green.
    void Draw(HFONT font, rtzyDirectDrawSurface4& surface);
    const std::string& Text() const { return m_text; }

private:
    rtzySprite& m_calendar;
    std::string m_text;
};
