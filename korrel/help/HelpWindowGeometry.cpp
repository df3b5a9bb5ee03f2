/*
 * Pure rectangle arithmetic for the help window: its default and saved placement on the desktop,
 * its minimum size while resizing, its client layout, hover hit testing and scroll steps.
 * HelpHoverRegion tests the rectangles that HelpLayoutFor produced, so it expects a layout built
 * for the current client size. No function keeps any state between calls.
 */
#include "korrel/help/HelpWindowGeometry.h"

#include "platform/ui/ScrollBars.h"

#include <algorithm>

namespace korrel {

namespace {

constexpr int kHelpDefaultWidth = 580;
constexpr int kHelpDefaultHeight = 187;
constexpr int kHelpDefaultRightGap = 580;
constexpr int kHelpDefaultBottomGap = 190;
constexpr int kHelpPageLines = 5;
constexpr int kHelpLinePoints = 9;
constexpr int kHelpPointsDivisor = 56;

// The test is half-open: a point on the right or bottom edge is outside, so rectangles that touch
// never both hold it.
bool HelpRectHolds(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

HelpPlacement DefaultHelpPlacement(int desktopWidth, int desktopHeight)
{
    // Example: a 1920 x 1080 desktop gives w9 1728 and h9 972, so x = min(1148, 1340) = 1148 and y
    // = min(782, 893) = 782.
    const int w9 = static_cast<int>(desktopWidth - desktopWidth * 0.1);
    const int h9 = static_cast<int>(desktopHeight - desktopHeight * 0.1);
    // On a small screen the rule would put the window partly off its left or top edge: it
    // stops at the edge (and, where it fits, inside the right and bottom ones).
    const int x = std::max(0, std::min(w9 - kHelpDefaultRightGap, desktopWidth - kHelpDefaultWidth));
    const int y = std::max(0, std::min(h9 - kHelpDefaultBottomGap, desktopHeight - kHelpDefaultHeight));
    // Example on 640 x 480: w9 is 576, and 576 - 580 = -4, so x is clamped to 0. Only the position
    // changes, never the size.
    return { x, y, kHelpDefaultWidth, kHelpDefaultHeight };
}

RECT KeepHelpWindowLargeEnough(const RECT& previous, const RECT& current, SIZE frame)
{
    RECT result = current;
    // Example: a frame width of 16 and a window width of 400 leave a 384 client, under 430, so the
    // window becomes 446 wide.
    if (current.right - current.left - frame.cx < kHelpLeastClientWidth) {
        const int width = kHelpLeastClientWidth + frame.cx;
        // An unchanged right edge means the left edge was dragged, so the left edge is moved back;
        // otherwise the right edge is.
        if (previous.right == current.right)
            result.left = current.right - width;
        else
            result.right = current.left + width;
    }
    if (current.bottom - current.top - frame.cy < kHelpLeastClientHeight) {
        const int height = kHelpLeastClientHeight + frame.cy;
        if (previous.bottom == current.bottom)
            result.top = current.bottom - height;
        else
            result.bottom = current.top + height;
    }
    return result;
}

HelpPlacement HelpPlacementOnDesktop(const HelpPlacement& saved, int desktopWidth, int desktopHeight)
{
    // A zero or negative size, or any edge past the desktop, sends the window to the default
    // place.
    const bool onDesktop = saved.width > 0 && saved.height > 0 && saved.x >= 0 && saved.y >= 0
        && saved.x + saved.width <= desktopWidth && saved.y + saved.height <= desktopHeight;
    return onDesktop ? saved : DefaultHelpPlacement(desktopWidth, desktopHeight);
}

HelpLayout HelpLayoutFor(int w, int h, int holdNotesWidth)
{
    HelpLayout layout {};
    // Example: h 300 puts notesTop at 264 and the header bottom at min(170, 262) = 170, while h
    // 200 gives 164 and 162.
    layout.notesTop = h - 36;
    // A long topic name wraps within the header and stops above the buttons' lines.
    layout.header = { 5, 5, 90, std::min(170, layout.notesTop - 2) };
    layout.headerHover = { 5, 5, 90, 50 };
    layout.mainPane = { 95, 5, w - 33, h - 80 };
    layout.contextPane = { 95, h - 70, w - 33, h - 40 };
    layout.mainBar = { w - 25, 5, w - 25 + 15, 5 + (h - 80) };
    layout.contextBar = { w - 25, h - 70, w - 25 + 15, h - 70 + 30 };
    layout.holdButton = { 4, h - 34, 4 + 23, h - 34 + 23 };
    layout.holdNotesLeft = 30;
    // The known button starts at 220 unless the hold lines reach further: a 200 wide line moves it
    // to 30 + 200 + 8 = 238.
    const int knownLeft = std::max(220, layout.holdNotesLeft + holdNotesWidth + 8);
    layout.knownButton = { knownLeft, h - 34, knownLeft + 23, h - 34 + 23 };
    layout.knownNotesLeft = knownLeft + 27;
    return layout;
}

LONG HelpHoverRegion(const HelpLayout& layout, POINT client, bool insideClient, bool aboveClient)
{
    if (!insideClient)
        return aboveClient ? kHelpOverCaption : kHelpOverFrame;
    // Buttons are tested before the header and panes, so they win wherever rectangles overlap.
    if (HelpRectHolds(layout.holdButton, client))
        return kHelpOverHoldButton;
    if (HelpRectHolds(layout.knownButton, client))
        return kHelpOverKnownButton;
    if (HelpRectHolds(layout.headerHover, client))
        return kHelpOverHeader;
    if (HelpRectHolds(layout.mainPane, client))
        return kHelpOverMainPane;
    if (HelpRectHolds(layout.contextPane, client))
        return kHelpOverContextPane;
    if (HelpRectHolds(layout.mainBar, client) || HelpRectHolds(layout.contextBar, client))
        return kHelpOverScrollBar;
    return kHelpOverClient;
}

int HelpScrollLine(int pixelsPerInch)
{
    // Integer division truncates: 96 pixels per inch gives 9 * 96 / 56 = 15.
    return kHelpLinePoints * pixelsPerInch / kHelpPointsDivisor;
}

int NextHelpScrollPosition(UINT code, int position, int thumb, int limit, int line)
{
    // A limit of 0 or 1 leaves 0 as the only position that line and page steps can reach.
    const int last = std::max(0, limit - 1);
    switch (code) {
    case SB_LINEUP:
        return std::max(0, position - line);
    case SB_LINEDOWN:
        return std::min(last, position + line);
    case SB_PAGEUP:
        return std::max(0, position - line * kHelpPageLines);
    case SB_PAGEDOWN:
        return std::min(last, position + line * kHelpPageLines);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position is returned without clamping.
        return thumb;
    default:
        return position;
    }
}

} // namespace korrel
