#pragma once

// The long-job progress window's rules, apart from the window: status lines are let through at
// most once per interval, and the percentage is written from the bar's bounds.

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

namespace korrel {

inline constexpr DWORD kStatusInterval = 100;

class StatusThrottle {
public:
    explicit StatusThrottle(DWORD now, DWORD interval = kStatusInterval);

    // True when a status line may show at `now` (and the next one is then due an interval
    // later). A tick count that wrapped round since the last line lets it through.
    bool Allow(DWORD now);

private:
    DWORD m_interval;
    DWORD m_last;
    DWORD m_next;
};

// "25%": (position - lower) x 100 / (upper - lower), written 100 when exactly 100 and modulo 100
// otherwise; "0%" when both bounds are the same.
CString ProgressPercentText(int position, int lower, int upper);

} // namespace korrel
