#pragma once

// The date and time in the lower right corner of the screen, over the calendar picture, drawn
// with the other controls on every frame.

#include "zolt/world/MessageTarget.h"

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

#include <string>

class rtzySprite;

class zoltClock : public zoltControl {
public:
    // Finds the calendar picture among the resources' sprites; false when it is missing.
    bool Create();
    // Draws onto the whole surface; the origin is ignored.
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;

    // "Tue, Mar 07, 2000 : 9:05 AM": the hour without a leading zero.
    static std::string FormatTime(const SYSTEMTIME& time);
    const std::string& Text() const { return m_text; }

private:
    rtzySprite* m_background = nullptr;
    std::string m_text;
};
