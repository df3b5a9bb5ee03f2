/*
 * Tests the help window. The pure geometry helpers are traced case by case: the default placement,
 * the least size kept while an edge is dragged, a saved place kept only when it fits, the hover
 * region, and scroll steps. A real window is then run on the headless 1024 × 768 screen: its
 * placement saved in and read from the "Help" section of Explorer.ini, holding and releasing a
 * topic with the help key, marking a topic known, scrolling the main text, repainting a topic
 * name, and the notes lines staying clear. Each window registers with the shared COVHelp and is
 * gone from it once destroyed.
 */
#include "korrel/help/HelpWindowGeometry.h"
#include "korrel/help/OmvarHelpWindow.h"

#include "KeepShot.h"

#include "suite/drawing/DrawTextInFont.h"
#include "suite/resources/ResourceScript.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Profile.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using win32::test::TempDrive;

namespace {

TEST(HelpWindowGeometry, AFreshProfilePlacesTheWindowAtNinetyPercentOfTheDesktopLessItsSize)
{
    struct Case {
        int width, height;
        korrel::HelpPlacement expected;
    };
    // x is int(width × 0.9) − 580, floored at 0; for example 1024 gives 921 − 580 = 341. The y
    // column fits int(height × 0.9) − 190, for example 691 − 190 = 501, also floored at 0.
    const Case cases[] = {
        { 1024, 768, { 341, 501, 580, 187 } },
        { 800, 600, { 140, 350, 580, 187 } },
        { 1001, 1001, { 320, 710, 580, 187 } }, // 900.9 and 900.9 are cut, not rounded
        { 640, 480, { 0, 242, 580, 187 } }, // 576 - 580 would leave it off the left edge
        { 500, 150, { 0, 0, 580, 187 } }, // smaller than the window: its top left corner on the screen
    };
    for (const Case& c : cases) {
        const korrel::HelpPlacement got = korrel::DefaultHelpPlacement(c.width, c.height);
        EXPECT_EQ(got.x, c.expected.x) << c.width;
        EXPECT_EQ(got.y, c.expected.y) << c.height;
        EXPECT_EQ(got.width, 580);
        EXPECT_EQ(got.height, 187);
    }
}

TEST(HelpWindowGeometry, AnEdgeDraggedPastTheLeastSizeIsPushedBackAndTheOppositeEdgeStays)
{
    // Frame and caption add 8 across and 27 down: the least window is 438 x 172.
    const SIZE frame { 8, 27 };
    // The rect before the drag; each case moves one edge away from it, and the expected rect keeps
    // the opposite edge.
    const RECT before { 100, 100, 700, 400 };
    struct Case {
        const char* what;
        RECT current;
        RECT expected;
    };
    // Worked numbers: a left edge at 400 leaves the window 300 wide, under 438, so left becomes
    // 700 − 438 = 262. A bottom edge at 150 gives bottom 100 + 172 = 272.
    const Case cases[] = {
        { "left edge dragged in", { 400, 100, 700, 400 }, { 262, 100, 700, 400 } },
        { "right edge dragged in", { 100, 100, 300, 400 }, { 100, 100, 538, 400 } },
        { "top edge dragged down", { 100, 350, 700, 400 }, { 100, 228, 700, 400 } },
        { "bottom edge dragged up", { 100, 100, 700, 150 }, { 100, 100, 700, 272 } },
        { "client 144 high is too low", { 100, 100, 700, 271 }, { 100, 100, 700, 272 } },
        { "client 430 x 145 is enough", { 100, 100, 538, 272 }, { 100, 100, 538, 272 } },
        { "larger is left alone", { 50, 60, 900, 700 }, { 50, 60, 900, 700 } },
    };
    for (const Case& c : cases) {
        const RECT got = korrel::KeepHelpWindowLargeEnough(before, c.current, frame);
        EXPECT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_EQ(got.top, c.expected.top) << c.what;
        EXPECT_EQ(got.right, c.expected.right) << c.what;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.what;
    }
}

TEST(HelpWindowGeometry, ASavedPlaceIsKeptOnlyWhenTheWholeWindowIsOnTheDesktop)
{
    struct Case {
        const char* what;
        korrel::HelpPlacement saved;
        int desktopWidth, desktopHeight;
        bool kept;
    };
    // Rejected cases: 500 + 600 = 1100 is past 1024, y −10 is above the top, a width of 0 has no
    // size, and 341 + 580 = 921 is past 640.
    const Case cases[] = {
        { "on the desktop", { 20, 30, 600, 200 }, 1024, 768, true },
        { "the default of a larger screen on a 640 x 480 one", { 341, 501, 580, 187 }, 640, 480, false },
        { "off the right edge", { 500, 30, 600, 200 }, 1024, 768, false },
        { "above the top", { 20, -10, 600, 200 }, 1024, 768, false },
        { "no size", { 20, 30, 0, 200 }, 1024, 768, false },
    };
    for (const Case& c : cases) {
        const korrel::HelpPlacement got = korrel::HelpPlacementOnDesktop(c.saved, c.desktopWidth, c.desktopHeight);
        const korrel::HelpPlacement expected
            = c.kept ? c.saved : korrel::DefaultHelpPlacement(c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(got.x, expected.x) << c.what;
        EXPECT_EQ(got.y, expected.y) << c.what;
        EXPECT_EQ(got.width, expected.width) << c.what;
        EXPECT_EQ(got.height, expected.height) << c.what;
    }
}

TEST(HelpWindowGeometry, TheRegionUnderThePointerInTheOrderTheHoverTestsThem)
{
    // 572 × 160 is the default 580 × 187 window less the 8 × 27 frame of the test above.
    const korrel::HelpLayout layout = korrel::HelpLayoutFor(572, 160);
    struct Case {
        POINT at;
        bool inside, above;
        LONG region;
    };
    // inside means the point is in the client area and above means it is over the caption strip; a
    // point that is neither counts as the frame. Cases are listed in the order the hover test
    // checks them, so the earlier regions take precedence where they overlap.
    const Case cases[] = {
        { { 10, 130 }, true, false, korrel::kHelpOverHoldButton },
        { { 230, 130 }, true, false, korrel::kHelpOverKnownButton },
        { { 20, 20 }, true, false, korrel::kHelpOverHeader },
        { { 20, 60 }, true, false, korrel::kHelpOverClient }, // the header's lower part counts as client
        { { 200, 40 }, true, false, korrel::kHelpOverMainPane },
        { { 200, 100 }, true, false, korrel::kHelpOverContextPane },
        { { 550, 20 }, true, false, korrel::kHelpOverScrollBar },
        { { 550, 100 }, true, false, korrel::kHelpOverScrollBar },
        { { 400, 150 }, true, false, korrel::kHelpOverClient },
        { { 100, -5 }, false, true, korrel::kHelpOverCaption },
        { { -2, 50 }, false, false, korrel::kHelpOverFrame },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::HelpHoverRegion(layout, c.at, c.inside, c.above), c.region) << c.at.x << "," << c.at.y;
}

TEST(HelpWindowGeometry, ScrollStepsStopAtZeroAndAtTheLimitLessOne)
{
    // The line step is 15 for an argument of 96 and 19 for 120.
    EXPECT_EQ(korrel::HelpScrollLine(96), 15);
    EXPECT_EQ(korrel::HelpScrollLine(120), 19);
    struct Case {
        UINT code;
        int position, thumb, expected;
    };
    const int limit = 100, line = 15;
    // A page is five lines here, 75. Every result is clamped to 0 to limit − 1: 90 + 15 = 105
    // becomes 99, 75 + 75 becomes 99, and 50 − 75 becomes 0. The thumb codes take the thumb value,
    // and SB_ENDSCROLL leaves the position unchanged.
    const Case cases[] = {
        { SB_LINEDOWN, 0, 0, 15 },
        { SB_LINEDOWN, 90, 0, 99 },
        { SB_LINEUP, 10, 0, 0 },
        { SB_PAGEDOWN, 0, 0, 75 },
        { SB_PAGEDOWN, 75, 0, 99 },
        { SB_PAGEUP, 50, 0, 0 },
        { SB_THUMBTRACK, 10, 42, 42 },
        { SB_THUMBPOSITION, 10, 42, 42 },
        { SB_ENDSCROLL, 33, 0, 33 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::NextHelpScrollPosition(c.code, c.position, c.thumb, limit, line), c.expected)
            << c.code << " from " << c.position;
}

// The help window on the headless screen (1024 x 768) with the explorer's resources, on a
// temporary C: whose Windows folder holds "Explorer.ini".
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The display must be set to headless and installed before any window or resource is made.
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        ui::ClearResources();
        std::string error;
        // The explorer's resource script supplies the help window's dialog template.
        ASSERT_TRUE(suite::AddProgramResources(std::string(KORREL_ART_FOLDER) + "/res", &error)) << error;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
    }
    void TearDown() override { ui::ClearResources(); }

    static RECT WindowRect(const CWnd& window)
    {
        RECT rect {};
        ::GetWindowRect(window.m_hWnd, &rect);
        return rect;
    }
    // Gives -1 for a missing key; the cast undoes the UINT that GetPrivateProfileInt returns.
    static int Profile(const char* key) { return int(GetPrivateProfileInt("Help", key, -1, "Explorer.ini")); }

    TempDrive m_drive;
    // Shared with each window, which registers itself as the help display while it exists.
    korrel::COVHelp m_help;
};

TEST_F(HelpWindowTest, OpensWhereTheProfileSaysOrAtTheDefaultAndClosingHidesItAndKeepsItsPlace)
{
    {
        korrel::OmvarHelpWindow window(m_help);
        ASSERT_TRUE(window.CreateHidden(nullptr));
        EXPECT_FALSE(window.IsVisible());
        const RECT rect = WindowRect(window);
        // 341, 501 is the default placement for the 1024 × 768 headless screen.
        EXPECT_EQ(rect.left, 341);
        EXPECT_EQ(rect.top, 501);
        EXPECT_EQ(rect.right - rect.left, 580);
        EXPECT_EQ(rect.bottom - rect.top, 187);
        EXPECT_EQ(m_help.GetHelpDisplay(), &window);

        // On a hidden window the help key shows it; on a shown one it holds the topic instead.
        window.OnHelpKey();
        EXPECT_TRUE(window.IsVisible());
        window.MoveWindow(20, 30, 600, 200);
        // Cancel hides the window and writes its place to the profile; the window itself is not
        // destroyed.
        window.SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_FALSE(window.IsVisible());
        EXPECT_TRUE(::IsWindow(window.m_hWnd)) << "closing hides the window, it stays";
        EXPECT_EQ(Profile("x"), 20);
        EXPECT_EQ(Profile("y"), 30);
        EXPECT_EQ(Profile("Width"), 600);
        EXPECT_EQ(Profile("Height"), 200);
    }
    EXPECT_EQ(m_help.GetHelpDisplay(), nullptr);
    // A second window reads back the place that the first one saved.
    korrel::OmvarHelpWindow again(m_help);
    ASSERT_TRUE(again.CreateHidden(nullptr));
    const RECT rect = WindowRect(again);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.right - rect.left, 600);
}

TEST_F(HelpWindowTest, NarrowingFromTheLeftKeepsTheRightEdgeAndTheClientAtLeastItsLeastSize)
{
    korrel::OmvarHelpWindow window(m_help);
    ASSERT_TRUE(window.CreateHidden(nullptr));
    window.ShowWindow(SW_SHOW);
    window.MoveWindow(100, 100, 600, 200);
    // The left edge dragged to x 500: the right edge stays at 700.
    window.MoveWindow(500, 100, 200, 200);
    RECT rect = WindowRect(window);
    RECT client {};
    window.GetClientRect(&client);
    EXPECT_EQ(rect.right, 700);
    EXPECT_EQ(client.right, korrel::kHelpLeastClientWidth);
    // The bottom edge dragged up: the top stays.
    window.MoveWindow(rect.left, 100, rect.right - rect.left, 60);
    rect = WindowRect(window);
    window.GetClientRect(&client);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(client.bottom, korrel::kHelpLeastClientHeight);
}

TEST_F(HelpWindowTest, WhileHeldTheHoverLeavesTheTopicAndFTwoMarksItKnownAndLetsItGo)
{
    korrel::OmvarHelpWindow window(m_help);
    ASSERT_TRUE(window.CreateHidden(nullptr));
    window.ShowWindow(SW_SHOW);
    window.MoveWindow(100, 100, 600, 200);
    RECT client {};
    window.GetClientRect(&client);
    // 25 pixels above the client bottom, on the left, falls on the hold button.
    POINT hold { 10, client.bottom - 25 };
    ::ClientToScreen(window.m_hWnd, &hold);

    m_help.SetControl(-301);
    m_help.m_currentTopic = 301;
    window.OnHelpKey(); // shown already: F1 holds
    ASSERT_TRUE(window.IsHeld());
    SetCursorPos(hold.x, hold.y);
    EXPECT_EQ(window.RegionAt(hold), korrel::kHelpOverHoldButton);
    window.SendMessage(WM_TIMER, korrel::kHelpHoverTimer);
    // While held, the hover timer reports no control, so the help keeps showing the held topic.
    EXPECT_EQ(m_help.m_lastControl, 0) << "held: the hover reported nothing";

    window.OnHelpKey();
    ASSERT_FALSE(window.IsHeld());
    window.SendMessage(WM_TIMER, korrel::kHelpHoverTimer);
    // Once released, the hover reports the region id itself as the last control.
    EXPECT_EQ(m_help.m_lastControl, korrel::kHelpOverHoldButton);

    m_help.m_currentTopic = 301;
    // Marking known toggles the topic's score between 1 and 0 and the known image with it; neither
    // press holds the window.
    window.SendMessage(WM_COMMAND, korrel::kCommandMarkKnown);
    EXPECT_EQ(m_help.ScoreOf(301), 1);
    EXPECT_TRUE(window.KnownImageShown());
    EXPECT_FALSE(window.IsHeld());
    window.SendMessage(WM_COMMAND, korrel::kCommandMarkKnown);
    EXPECT_EQ(m_help.ScoreOf(301), 0);
    EXPECT_FALSE(window.KnownImageShown());
    EXPECT_FALSE(window.IsHeld());
}

TEST_F(HelpWindowTest, AShortTextHasAnEmptyRangeAndALongOneScrollsWithinIt)
{
    korrel::OmvarHelpWindow window(m_help);
    ASSERT_TRUE(window.CreateHidden(nullptr));
    window.MoveWindow(100, 100, 600, 200);
    window.SetMainText("Short.");
    // {0, -1} is an empty range: text that fits needs no scrolling.
    EXPECT_EQ(window.MeasureMainRange(), (std::pair { 0, -1 }));

    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "A sentence long enough to wrap over more than one line of the pane. ";
    window.SetMainText(text.c_str());
    const auto [low, high] = window.MeasureMainRange();
    EXPECT_EQ(low, 0);
    EXPECT_GT(high, 100);
    window.SetMainText(text.c_str());
    CWnd* bar = window.GetDlgItem(korrel::kHelpMainScrollBar);
    ASSERT_NE(bar, nullptr);
    // SB_BOTTOM is sent first, then SB_THUMBTRACK to 40, to check that the thumb position is taken
    // as given.
    window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
    window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(window.MainScrollPosition(), 40);
    // A hundred page-downs are far more than the range needs, so the position stops at high − 1.
    for (int i = 0; i < 100; ++i)
        window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(window.MainScrollPosition(), high - 1);

    window.ShowTopicName("The clipboard pane");
    window.SetContextText("You are pointing at the copy clipboard, which holds three files.");
    window.ShowWindow(SW_SHOW);
    // A picture is only kept when TARVIK_UI_SHOTS is set.
    KeepKorrelShot(window.m_hWnd, "help-window.png");
}

TEST_F(HelpWindowTest, ANewTopicNameLeavesNothingOfTheOldOne)
{
    // The same window showing a long name and then "Drives" looks as one that only showed "Drives".
    std::vector<std::uint32_t> pictures[2];
    // Run 0 paints a long name before "Drives" and run 1 paints only "Drives"; the captures must
    // match pixel for pixel.
    for (int run = 0; run < 2; ++run) {
        korrel::OmvarHelpWindow window(m_help);
        ASSERT_TRUE(window.CreateHidden(nullptr));
        window.MoveWindow(100, 100, 600, 200);
        window.ShowWindow(SW_SHOW);
        if (run == 0) {
            window.ShowTopicName("A topic with a name long enough to take several lines");
            window.UpdateWindow();
        }
        window.ShowTopicName("Drives");
        window.UpdateWindow();
        pictures[run] = ui::CaptureWindow(window.m_hWnd).pixels;
        window.DestroyWindow();
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(HelpWindowTest, TheButtonsLinesShowWholeAndTheTopicNameStopsAboveThem)
{
    korrel::OmvarHelpWindow window(m_help);
    ASSERT_TRUE(window.CreateHidden(nullptr));
    window.ShowWindow(SW_SHOW);
    // At its least size.
    window.MoveWindow(100, 100, 100, 100);
    window.Invalidate();
    window.UpdateWindow();
    const korrel::HelpLayout& layout = window.CurrentLayout();

    HDC dc = ::GetDC(window.m_hWnd);
    RECT label {};
    DrawTextInFont(window.m_hWnd, dc, 8, 1, 0, "Topic held when red light shows.", &label, DT_CALCRECT | DT_SINGLELINE);
    ::ReleaseDC(window.m_hWnd, dc);
    RECT known {};
    ::GetWindowRect(::GetDlgItem(window.m_hWnd, korrel::kHelpKnownButton), &known);
    POINT knownLeft { known.left, known.top };
    ::ScreenToClient(window.m_hWnd, &knownLeft);
    // The known button must start right of the end of the hold line's measured text.
    EXPECT_GE(knownLeft.x, layout.holdNotesLeft + (label.right - label.left)) << "the hold line is not covered";
    EXPECT_EQ(layout.knownNotesLeft, knownLeft.x + 27);
    // The topic header must end at or above where the notes lines begin.
    EXPECT_LE(layout.header.bottom, layout.notesTop) << "a long topic name does not run into the lines";
}

TEST_F(HelpWindowTest, APlaceSavedOnALargerScreenGivesWayToTheDefault)
{
    // A place that fitted a larger screen: 900 + 580 is past 1024, so the window opens at the
    // default 341, 501.
    for (const auto& [key, value] : { std::pair { "x", "900" }, { "y", "700" }, { "Width", "580" }, { "Height", "187" } })
        WritePrivateProfileString("Help", key, value, "Explorer.ini");
    korrel::OmvarHelpWindow window(m_help);
    ASSERT_TRUE(window.CreateHidden(nullptr));
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 341);
    EXPECT_EQ(rect.top, 501);
}

TEST_F(HelpWindowTest, ALargerScreensPlaceStaysStoredUnlessTheWindowIsMovedHere)
{
    for (const bool moved : { false, true }) {
        SCOPED_TRACE(moved ? "moved" : "left where it was put");
        for (const auto& [key, value] : { std::pair { "x", "900" }, { "y", "700" }, { "Width", "580" }, { "Height", "187" } })
            WritePrivateProfileString("Help", key, value, "Explorer.ini");
        {
            korrel::OmvarHelpWindow window(m_help);
            ASSERT_TRUE(window.CreateHidden(nullptr));
            if (moved)
                window.MoveWindow(300, 400, 580, 187);
            window.DestroyWindow();
        }
        // An unmoved window leaves 900, 700 stored; a window moved to 300, 400 writes that place
        // back.
        EXPECT_EQ(GetPrivateProfileInt("Help", "x", -1, "Explorer.ini"), moved ? 300u : 900u);
        EXPECT_EQ(GetPrivateProfileInt("Help", "y", -1, "Explorer.ini"), moved ? 400u : 700u);
    }
}

} // namespace
