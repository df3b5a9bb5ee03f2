/*
 * Keeps the throttle and the percentage free of any window, working only from the tick counts and
 * bounds passed in.
 */
#include "korrel/dialogs/ProgressText.h"

namespace korrel {

StatusThrottle::StatusThrottle(DWORD now, DWORD interval)
    : m_interval(interval)
    , m_last(now)
    , m_next(now + interval)
{
}

bool StatusThrottle::Allow(DWORD now)
{
    // Example with interval 100 from tick 1000: tick 1050 is refused, tick 1100 passes, and a tick
    // below 1000 (the count wrapped) passes too.
    if (m_next != 0 && now < m_next && now >= m_last)
        return false;
    m_last = now;
    m_next = now + m_interval;
    return true;
}

CString ProgressPercentText(int position, int lower, int upper)
{
    long long percent = 0;
    if (upper != lower)
        percent = (static_cast<long long>(position) - lower) * 100 / (static_cast<long long>(upper) - lower);
    // Example with bounds 0 and 100: position 150 gives 150, which is shown as 50%; exactly 100
    // stays 100%.
    if (percent != 100)
        percent %= 100;
    CString text;
    text.Format("%d%c", static_cast<int>(percent), '%');
    return text;
}

} // namespace korrel
