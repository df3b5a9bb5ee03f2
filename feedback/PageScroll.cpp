#include "feedback/PageScroll.h"

#include "platform/ui/ScrollBars.h"

#include <algorithm>

namespace feedback {

namespace {

constexpr int kPageScrollLine = 10;
// A page step leaves this much of the last view in sight.
constexpr int kPageScrollOverlap = 20;

// Room left above or below a control brought into sight.
constexpr int kShownControlMargin = 8;

} // namespace

int PositionShowing(int position, int top, int bottom, int maximum, int clientHeight)
{
    int next = position;
    if (bottom > position + clientHeight)
        next = bottom + kShownControlMargin - clientHeight;
    if (top < next)
        next = top - kShownControlMargin;
    return std::clamp(next, 0, std::max(maximum, 0));
}

int ScrolledPagePosition(UINT code, int position, int thumb, int maximum, int clientHeight)
{
    const int page = clientHeight - kPageScrollOverlap;
    switch (code) {
    case SB_LINEUP:
        return std::max(position - kPageScrollLine, 0);
    case SB_LINEDOWN:
        return std::min(position + kPageScrollLine, maximum);
    case SB_PAGEUP:
        return std::max(position - page, 0);
    case SB_PAGEDOWN:
        return std::min(position + page, maximum);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return thumb;
    default:
        return position;
    }
}

} // namespace feedback
