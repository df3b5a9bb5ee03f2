/*
 * Tests suite::FittedWindowRect over a table of window rectangles, and SCOPED_TRACE names each
 * case in any failure message.
 */
#include "suite/dialogs/FitToScreen.h"

#include <gtest/gtest.h>

namespace {

// Compares the four edges field by field.
bool SameRect(RECT a, RECT b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A 640 x 480 screen, windows with a 6-pixel frame and a 26-pixel caption.
TEST(FitToScreen, AWindowIsMovedOntoTheScreenAndGivesUpOnlyClientAreaItDoesNotNeed)
{
    constexpr RECT kScreen { 0, 0, 640, 480 };
    // The total non-client size: 6 pixels across and 32 down, the 26-pixel caption plus 6.
    constexpr SIZE kFrame { 6, 32 };
    struct Case {
        const char* what;
        RECT window;
        SIZE needed;
        RECT fitted;
    };
    // needed plus kFrame is the smallest window that keeps the client area. For the third case,
    // 494 + 6 by 268 + 32 is 500 by 300, so that window only moves to 0,0. In the fourth, 444 + 32
    // = 476 fits, so 487 is cut to 480. In the sixth, 500 + 32 = 532 exceeds 480, so that height
    // stays and the window starts at the top.
    const Case cases[] = {
        { "inside already", { 10, 20, 510, 470 }, { 494, 438 }, { 10, 20, 510, 470 } },
        { "its bottom below the screen", { 4, 18, 636, 496 }, { 626, 446 }, { 4, 2, 636, 480 } },
        { "left of and above the screen", { -30, -5, 470, 295 }, { 494, 268 }, { 0, 0, 500, 300 } },
        { "taller than the screen: its empty margin goes", { 68, 0, 578, 487 }, { 504, 444 }, { 68, 0, 578, 480 } },
        { "taller, and needing little: the screen's height", { 0, 100, 500, 700 }, { 494, 300 }, { 0, 0, 500, 480 } },
        { "needing more than the screen: at its top", { 0, 40, 500, 560 }, { 494, 500 }, { 0, 0, 500, 532 } },
        { "wider than the screen", { 100, 0, 800, 300 }, { 600, 268 }, { 0, 0, 640, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT got = suite::FittedWindowRect(c.window, kFrame, c.needed, kScreen);
        // On a mismatch the message prints the rectangle that was actually fitted.
        EXPECT_TRUE(SameRect(got, c.fitted)) << got.left << "," << got.top << " - " << got.right << "," << got.bottom;
    }
}

} // namespace
