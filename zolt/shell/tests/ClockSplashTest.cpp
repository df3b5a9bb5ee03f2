/*
 * Tests for the clock readout and the splash progress screen, both drawn onto in-memory 640 x 480
 * surfaces made by the shell fixture. The clock tests format fixed SYSTEMTIME values into text.
 * They also swap the system time source for a fixed FILETIME, so that drawing the clock gives a
 * known text at a known place. The splash tests point the resourcer's front surface at the test's
 * screen and give zoltSplash a picture taken out of the fixture's sprite list. They then drive
 * SetTotal, SetStatusText and Increment and read back pixels of the picture, the bar and the
 * status line.
 */
#include "ShellFixture.h"

#include "zolt/shell/Clock.h"
#include "zolt/shell/Splash.h"

#include "platform/gdi/Gdi.h"
#include "platform/win32/Time.h"

#include <fstream>
#include <sstream>

namespace zolt::test {
namespace {

using ClockTest = ShellTest;
using SplashTest = ShellTest;

// Builds a SYSTEMTIME holding only the fields the clock text uses; seconds and milliseconds stay
// zero from the empty braces. The weekday is stored as given and not worked out from the date, so
// each caller passes the one that matches (SYSTEMTIME counts from Sunday as 0, so 7 March 2000 is
// passed as 2, Tuesday).
SYSTEMTIME At(int year, int month, int day, int weekday, int hour, int minute)
{
    SYSTEMTIME time {};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    time.wDayOfWeek = WORD(weekday);
    time.wHour = WORD(hour);
    time.wMinute = WORD(minute);
    return time;
}

TEST_F(ClockTest, TheTextHasTheHourWithoutALeadingZero)
{
    struct Case {
        SYSTEMTIME time;
        const char* text;
    };
    // The hours cover each 12-hour edge: 9 gives "9" with no padding, 0 gives "12 AM", 12 gives
    // "12 PM" and 23 gives "11 PM". Day numbers keep their leading zero ("07", "01").
    const Case cases[] = {
        { At(2000, 3, 7, 2, 9, 5), "Tue, Mar 07, 2000 : 9:05 AM" },
        { At(2000, 3, 7, 2, 0, 30), "Tue, Mar 07, 2000 : 12:30 AM" },
        { At(1999, 12, 31, 5, 12, 0), "Fri, Dec 31, 1999 : 12:00 PM" },
        { At(2001, 1, 1, 1, 23, 59), "Mon, Jan 01, 2001 : 11:59 PM" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoltClock::FormatTime(c.time), c.text);
}

TEST_F(ClockTest, DrawsTheCalendarInTheLowerRightCornerWithTheLocalTimeInGreen)
{
    zoltClock missing;
    // Before the calendar bitmap is registered with the fixture, Create has no picture to load and
    // must report failure.
    EXPECT_FALSE(missing.Create()) << "no calendar picture";

    // A 160 x 24 picture filled with one colour, so its edges can be found exactly on the black
    // screen.
    AddSprite("calendar_bkgnd_16bit.bmp", 160, 24, 1, 0x303060);
    zoltClock clock;
    ASSERT_TRUE(clock.Create());
    SYSTEMTIME morning = At(2000, 3, 7, 2, 9, 5);
    FILETIME fixed {};
    SystemTimeToFileTime(&morning, &fixed);
    // Draw reads the time through this source, so the text is fixed at 9:05 AM whatever the real
    // clock says; it is cleared right after Draw, the only call that needs it.
    SetSystemTimeSource([fixed] { return fixed; });
    auto screen = MakeSurface(640, 480);
    clock.Draw(screen.get(), 0, 0);
    SetSystemTimeSource(nullptr);

    EXPECT_EQ(clock.Text(), "Tue, Mar 07, 2000 : 9:05 AM");
    // The picture at (640 - 160 - 10, 480 - 24 - 9).
    EXPECT_EQ(ColourAt(*screen, 470, 447), 0x303060u);
    // One pixel left of the picture's first column stays black: the picture is placed by the
    // screen's size, not by the 0, 0 passed to Draw.
    EXPECT_EQ(ColourAt(*screen, 469, 447), 0u);
    // 629 = 470 + 159 and 470 = 447 + 23, the picture's last column and row; the column after it,
    // 630, stays black.
    EXPECT_EQ(ColourAt(*screen, 629, 470), 0x303060u);
    EXPECT_EQ(ColourAt(*screen, 630, 470), 0u);
    // Counts pure green pixels inside the picture's 160 x 24 box; more than 40 can only come from
    // the time text drawn over the picture.
    int green = 0;
    for (int y = 447; y < 471; ++y)
        for (int x = 470; x < 630; ++x)
            green += ColourAt(*screen, x, y) == 0x00FF00u;
    EXPECT_GT(green, 40) << "the text is drawn";
    SavePng(*screen, PictureFolder() + "/clock.png");
}

class SplashScreen : public SplashTest {
protected:
    SplashScreen()
    {
        m_screen = MakeSurface(640, 480);
        TheResourcer().frontSurface = m_screen.get();
    }
    std::unique_ptr<rtzySprite> Picture()
    {
        // AddSprite registers the sprite in the fixture's list. Removing it there leaves the
        // returned unique_ptr as its only owner, so it can be handed to Create without being freed
        // twice.
        rtzySprite* made = AddSprite("splash.bmp", 300, 200, 1, 0x6080A0);
        m_sprites.Remove(made);
        return std::unique_ptr<rtzySprite>(made);
    }
    // The bar's left and top with a 300 x 200 picture centred on 640 x 480.
    static constexpr int kLeft = 170 + 150 - 75;
    // Worked out: kLeft = 245 and kTop = 360. The picture's corner is at 170, 140; the bar is 150
    // pixels wide, starts 75 left of the picture's middle column (320) and sits 20 below its
    // bottom row (340).
    static constexpr int kTop = 140 + 200 + 20;
    static constexpr std::uint32_t kStatus = 0x80FFFF;
    std::unique_ptr<rtzyDirectDrawSurface4> m_screen;
};

TEST_F(SplashScreen, TheBarFillsWithTheStepsAndStopsAtTheTotal)
{
    zoltSplash splash;
    ASSERT_TRUE(splash.Create(*m_directDraw, Picture()));
    EXPECT_EQ(splash.X(), 170);
    EXPECT_EQ(splash.Y(), 140);
    splash.SetTotal(275);
    splash.SetStatusText("Loading Sounds...");
    // 138 of 275 steps is 138 * 100 / 275 = 50.18, shown as 50%; 50% of the 148 pixels inside the
    // frame is 74, so columns kLeft + 1 to kLeft + 74 are filled.
    for (int i = 0; i < 138; ++i)
        splash.Increment();
    EXPECT_EQ(splash.Percent(), 50);
    EXPECT_EQ(ColourAt(*m_screen, 170, 140), 0x6080A0u) << "the picture";
    EXPECT_EQ(ColourAt(*m_screen, kLeft, kTop), kStatus) << "the frame";
    // The frame's bottom-right corner: the bar is 150 x 10 with a one-pixel frame.
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 149, kTop + 9), kStatus);
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 1, kTop + 5), kStatus) << "74 pixels filled";
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 74, kTop + 5), kStatus);
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 75, kTop + 5), 0u);
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 148, kTop + 5), 0u);
    SavePng(*m_screen, PictureFolder() + "/splash-50.png");

    // 338 steps pass the total of 275. Steps() keeps counting past it, but Percent() stops at 100
    // and the fill stops at the frame.
    for (int i = 0; i < 200; ++i)
        splash.Increment();
    EXPECT_EQ(splash.Steps(), 338);
    EXPECT_EQ(splash.Percent(), 100);
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 148, kTop + 5), kStatus) << "full, and no further";
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 149, kTop + 5), kStatus) << "the frame";
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 150, kTop + 5), 0u);
    SavePng(*m_screen, PictureFolder() + "/splash-100.png");
}

// A step that changes nothing on the screen draws nothing: a mark on the picture stays until the bar
// grows by a pixel, or the status line changes.
TEST_F(SplashScreen, OnlyAStepThatChangesTheScreenDrawsIt)
{
    zoltSplash splash;
    ASSERT_TRUE(splash.Create(*m_directDraw, Picture()));
    splash.SetTotal(275);
    splash.SetStatusText("Loading Sounds...");
    splash.Increment();
    struct Case {
        const char* what;
        int steps;
        const char* status; // set before the steps, when given
        bool redrawn;
    };
    // Steps 2 to 7 give Percent() of 0, 1, 1, 1, 2 and 2 (steps * 100 / 275, rounded down, as at 3
    // steps in the last test). In this table a redraw comes just where that value changes or a new
    // status line is set.
    const Case cases[] = {
        { "the bar as it was (2 of 275 fill no pixel)", 1, nullptr, false },
        { "one pixel of bar", 1, nullptr, true },
        { "the same pixel count", 1, nullptr, false },
        { "a new status line", 1, "Creating Scene...", true },
        { "one more pixel of bar", 1, nullptr, true },
        { "the status line and the bar as they were", 1, nullptr, false },
    };
    for (const Case& c : cases) {
        // A small white mark over the picture's top-left corner; it turns back to the picture's
        // colour only if the step repaints the picture.
        m_screen->FillRect(0xFFFFFF, 170, 140, 174, 144);
        if (c.status != nullptr)
            splash.SetStatusText(c.status);
        for (int i = 0; i < c.steps; ++i)
            splash.Increment();
        EXPECT_EQ(ColourAt(*m_screen, 171, 141), c.redrawn ? 0x6080A0u : 0xFFFFFFu) << c.what;
    }
}

// SetTotal is never called. Increment must still work and leave 0%, with only the frame's left
// column lit and nothing filled.
TEST_F(SplashScreen, ATotalOfZeroKeepsTheBarEmpty)
{
    zoltSplash splash;
    ASSERT_TRUE(splash.Create(*m_directDraw, Picture()));
    splash.Increment();
    EXPECT_EQ(splash.Percent(), 0);
    EXPECT_EQ(ColourAt(*m_screen, kLeft, kTop + 5), kStatus);
    EXPECT_EQ(ColourAt(*m_screen, kLeft + 1, kTop + 5), 0u);
}

TEST_F(SplashScreen, OnlyTheLatestStatusLineIsLeftOnTheScreen)
{
    zoltSplash splash;
    ASSERT_TRUE(splash.Create(*m_directDraw, Picture()));
    splash.SetTotal(275);
    splash.SetStatusText("Loading Sounds...");
    splash.Increment();
    splash.SetStatusText("Creating Scene...");
    splash.Increment();

    // The same screen with only the second line ever drawn.
    auto alone = MakeSurface(640, 480);
    // The second splash draws on its own screen while m_screen keeps what the first one drew. Both
    // end with 2 steps of 275 and the same last line, so the bar and text should match.
    TheResourcer().frontSurface = alone.get();
    zoltSplash fresh;
    ASSERT_TRUE(fresh.Create(*m_directDraw, Picture()));
    fresh.SetTotal(275);
    fresh.Increment();
    fresh.SetStatusText("Creating Scene...");
    fresh.Increment();
    int differing = 0;
    // The 15 rows above the bar, across its width. Any pixel that differs is something the first
    // status line left behind.
    for (int y = kTop - 15; y < kTop; ++y)
        for (int x = kLeft; x < kLeft + 150; ++x)
            differing += ColourAt(*m_screen, x, y) != ColourAt(*alone, x, y);
    EXPECT_EQ(differing, 0) << "nothing of the first line is left";
}

TEST_F(SplashScreen, ASplashThatCouldNotBeMadeCountsItsStepsAndDrawsNothing)
{
    {
        zoltSplash splash;
        EXPECT_FALSE(splash.Create(*m_directDraw, nullptr));
        splash.SetTotal(275);
        for (int i = 0; i < 3; ++i)
            splash.Increment();
        EXPECT_EQ(splash.Steps(), 3);
        EXPECT_EQ(splash.Percent(), 1);
    }
    // This is read only after the inner scope has closed, so the checks cover all the splash did,
    // its destruction included. Sampling every seventh pixel is enough to show it painted nothing.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7)
            ASSERT_EQ(ColourAt(*m_screen, x, y), 0u);
    // Binary mode keeps the log's "\r\n" line ends as written, which the search below includes.
    std::ifstream log(m_temp.Path() / "zolt.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("\r\nNumber of progress increments: 3"), std::string::npos);
}

}
}
