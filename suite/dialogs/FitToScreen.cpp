/*
 * Keeps a window inside the desktop rectangle and applies the result. FittedWindowRect fits each
 * axis on its own through FitSpan. FitWindowToScreen reads the outer, client and desktop
 * rectangles and derives the frame size from them. It calls SetWindowPos only when the fitted
 * rectangle differs from the current one.
 */
#include "suite/dialogs/FitToScreen.h"

#include "platform/ui/Windows.h"

#include <algorithm>

namespace suite {

namespace {

// One axis: the window's start and length inside [low, high).
void FitSpan(LONG& start, LONG& length, LONG frame, LONG needed, LONG low, LONG high)
{
    LONG const room = high - low;
    // A window longer than the room shrinks to the room, but never below its needed client length
    // plus frame. For example, room 768, length 900, needed 600 and frame 30 give 768.
    if (length > room)
        length = std::max(room, needed + frame);
    // A span that still fills or overflows the room starts at low; a shorter one is clamped so it
    // ends by high.
    start = length >= room ? low : std::clamp(start, low, high - length);
}

} // namespace

RECT FittedWindowRect(RECT window, SIZE frame, SIZE needed, RECT screen)
{
    LONG x = window.left;
    LONG y = window.top;
    LONG width = window.right - window.left;
    LONG height = window.bottom - window.top;
    FitSpan(x, width, frame.cx, needed.cx, screen.left, screen.right);
    FitSpan(y, height, frame.cy, needed.cy, screen.top, screen.bottom);
    return RECT { x, y, x + width, y + height };
}

void FitWindowToScreen(HWND window, SIZE neededClient)
{
    RECT outer {};
    RECT client {};
    RECT screen {};
    if (!::GetWindowRect(window, &outer) || !::GetClientRect(window, &client)
        || !::GetWindowRect(::GetDesktopWindow(), &screen))
        return;
    // The client rectangle starts at 0,0, so its right and bottom are the client size, and the
    // difference is what the frame and caption add.
    SIZE const frame { (outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom };
    RECT const fitted = FittedWindowRect(outer, frame, neededClient, screen);
    if (fitted.left == outer.left && fitted.top == outer.top && fitted.right == outer.right
        && fitted.bottom == outer.bottom)
        return;
    ::SetWindowPos(window, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace suite
