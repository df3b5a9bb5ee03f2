// The explorer's main window on a 1024 x 768 desktop: where it and its five panes start, what
// "Explorer.ini" changes and what it cannot, what the frame writes back when it closes, and the
// toolbar spreading its buttons as the frame widens and telling the help what is under the pointer.

#include "ExplorerFrameFixture.h"

#include "korrel/app/ExplorerApp.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerLayout.h"
#include "korrel/app/MainFrame.h"
#include "korrel/help/OVHelp.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "suite/resources/ResourceScript.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/ui/bars/ToolTip.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Time.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <string>

namespace {

class MainFrameTest : public ExplorerFrameFixture { };

// Checks the layout functions on their own, without starting a frame, so no fixture is needed.
TEST(ExplorerLayout, TheDefaultsFollowTheDesktop)
{
    struct Case {
        CRect desktop;
        CRect frame;
        CSize drive;
        CSize grid;
    };
    // In each row the expected frame sits a tenth of the desktop in from every side. For example,
    // 1024 / 10 = 102 and 768 / 10 = 76, so right is 1024 - 102 = 922 and bottom is 768 - 76 =
    // 692. The drive pane's width stays 200 on all three desktops.
    const Case cases[] = {
        { CRect(0, 0, 1024, 768), CRect(102, 76, 922, 692), CSize(200, 542), CSize(309, 271) },
        { CRect(0, 0, 800, 600), CRect(80, 60, 720, 540), CSize(200, 408), CSize(220, 204) },
        { CRect(0, 0, 640, 480), CRect(64, 48, 576, 432), CSize(200, 312), CSize(156, 156) },
    };
    for (const Case& c : cases) {
        // Labels a failure with the desktop's width, so 1024, 800 or 640 tells which row went
        // wrong.
        SCOPED_TRACE(c.desktop.Width());
        EXPECT_EQ(korrel::DefaultFrameRect(c.desktop), c.frame);
        EXPECT_EQ(korrel::DefaultDrivePaneSize(c.desktop), c.drive);
        EXPECT_EQ(korrel::DefaultGridPaneSize(c.desktop), c.grid);
    }
}

TEST_F(MainFrameTest, TheFirstStartLaysOutTheFivePanesFromTheDesktop)
{
    // Nothing is stored before this start, so the frame rectangle and splitter sizes below are
    // those of the 1024 x 768 row in the table above.
    korrel::CMainFrame& f = Start();
    EXPECT_EQ(WindowRect(f), CRect(102, 76, 922, 692));
    // Column 0 of the outer splitter holds the drive pane. Column 0 and row 0 of the inner
    // splitter give the upper left pane's width and height.
    EXPECT_EQ(Column(f.OuterSplitter(), 0), 200);
    EXPECT_EQ(Column(f.InnerSplitter(), 0), 309);
    EXPECT_EQ(Row(f.InnerSplitter(), 0), 271);
    // Every pane is there, in its place, none of them overlapping another.
    const char* const names[] = { "CDriveView", "CCorridorView", "CRoomView", "CDetailView", "CPinboardView" };
    // The order matches names: the outer splitter's single pane at (0, 0), then the inner
    // splitter's 2 x 2 grid read row by row.
    CWnd* const panes[] = { f.OuterSplitter().GetPane(0, 0), f.InnerSplitter().GetPane(0, 0), f.InnerSplitter().GetPane(0, 1),
        f.InnerSplitter().GetPane(1, 0), f.InnerSplitter().GetPane(1, 1) };
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(panes[i], nullptr) << names[i];
        EXPECT_STREQ(panes[i]->GetRuntimeClass()->m_lpszClassName, names[i]);
        EXPECT_TRUE(panes[i]->IsWindowVisible()) << names[i];
        // Each pane is compared only with those made before it, so every pair is checked once: ten
        // pairs for five panes.
        for (int j = 0; j < i; ++j) {
            CRect common;
            const CRect a = WindowRect(*panes[i]);
            const CRect b = WindowRect(*panes[j]);
            // IntersectRect returns nonzero only when the two rectangles share some area, so a
            // true result means the panes overlap.
            EXPECT_FALSE(common.IntersectRect(&a, &b)) << names[i] << " " << names[j];
        }
    }
    const CRect drive = WindowRect(*panes[0]);
    const CRect folder = WindowRect(*panes[1]);
    const CRect file = WindowRect(*panes[2]);
    const CRect preview = WindowRect(*panes[3]);
    // Strict comparisons require a gap between neighbouring panes, not just touching edges.
    EXPECT_LT(drive.right, folder.left);
    EXPECT_LT(folder.right, file.left);
    EXPECT_LT(folder.bottom, preview.top);
    // The lower row lines up with the upper: the lower left pane starts at the same x as the one
    // above it, and the upper right pane starts at the same y as its neighbour.
    EXPECT_EQ(folder.left, preview.left);
    EXPECT_EQ(file.top, folder.top);
    // Toolbar at the top, status bar at the bottom, both across the frame.
    EXPECT_LT(WindowRect(f.ToolBar()).bottom, drive.top);
    EXPECT_GT(WindowRect(f.StatusBar()).top, drive.bottom);
    // The one wide pane the panes write their texts into starts at the left.
    CRect text;
    // Item 0 is the status bar's text pane. Starting within 10 pixels of the left and being wider
    // than 300 is what "at the left" and "wide" mean here.
    f.StatusBar().GetItemRect(0, &text);
    EXPECT_LT(text.left, 10);
    EXPECT_GT(text.Width(), 300);
    // The help window shows above the frame; the operations' progress window waits hidden.
    ASSERT_NE(f.HelpWindow(), nullptr);
    EXPECT_TRUE(f.HelpWindow()->IsWindowVisible());
    const CRect help = WindowRect(*f.HelpWindow());
    // The window found at the help's centre must have the help window as its top-level ancestor,
    // so nothing covers it at that point.
    EXPECT_EQ(GetAncestorTopLevel(WindowFromPoint(help.CenterPoint())), f.HelpWindow()->GetSafeHwnd());
    korrel::ExplorerLibraryHost* host = korrel::InstalledExplorerLibraryHost();
    ASSERT_NE(host, nullptr);
    // The progress dialog already exists at start even though it is hidden. Being owned by the
    // frame keeps it above the frame in z-order and destroys it with the frame.
    CDialog* progress = &host->Progress().Dialog();
    ASSERT_NE(progress->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(progress->IsWindowVisible());
    EXPECT_EQ(::GetWindow(progress->GetSafeHwnd(), GW_OWNER), f.GetSafeHwnd());
}

TEST_F(MainFrameTest, ThePanesSizesComeFromTheLastPaneMadeInEachRowAndColumn)
{
    // The drive width of 150 has no rival in its column, so it stands. The folder's 500 and 100
    // lose to the 250 and 200 of the panes made after it in the same column and row.
    Set("Drive", "x", "150");
    Set("Folder", "x", "500"); // the preview pane is made later in the same column
    Set("Folder", "y", "100"); // and the file pane in the same row
    Set("Preview", "x", "250");
    Set("File", "y", "200");
    korrel::CMainFrame& f = Start();
    EXPECT_EQ(Column(f.OuterSplitter(), 0), 150);
    EXPECT_EQ(Column(f.InnerSplitter(), 0), 250);
    EXPECT_EQ(Row(f.InnerSplitter(), 0), 200);
}

TEST_F(MainFrameTest, ThePanesComeBackAsLargeAsTheyWentStartAfterStart)
{
    const char* const sections[] = { "Drive", "Folder", "File", "Preview", "Clipboard" };
    std::vector<std::vector<int>> written;
    // Three start and close rounds. The second and third writes must equal the first, so the
    // stored sizes neither grow nor shrink from one run to the next.
    for (int run = 0; run < 3; ++run) {
        Start();
        Close();
        std::vector<int> sizes;
        // Each run gives ten values, x then y for each of the five sections, compared as whole
        // lists.
        for (const char* section : sections)
            for (const char* key : { "x", "y" })
                sizes.push_back(Get(section, key));
        written.push_back(sizes);
    }
    // The first written value is the drive pane's x, which must still be the default 200.
    EXPECT_EQ(written[0][0], 200) << "the drive pane's width as it started";
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[1]);
}

TEST_F(MainFrameTest, WhatIsNoPlaceForTheWindowKeepsTheDefaults)
{
    struct Case {
        const char* what;
        const char* left;
        const char* right;
        const char* state;
        CRect expected;
    };
    // Only left and right are stored, so top and bottom keep the defaults 76 and 692 in every row.
    // A left that is not a number falls back to 102 alone while 700 is kept. A reversed pair, or
    // one reaching past 1024 or below 0, drops both sides. A width of exactly 1024 is accepted.
    // States 0, 2 and 7 still give a visible frame that is not iconic.
    const Case cases[] = {
        { "a stored place", "10", "700", "1", CRect(10, 76, 700, 692) },
        { "no number", "abc", "700", "1", CRect(102, 76, 700, 692) },
        { "right of left", "800", "700", "1", CRect(102, 76, 922, 692) },
        { "off the desktop", "5000", "6000", "1", CRect(102, 76, 922, 692) },
        { "partly off the desktop", "600", "1100", "1", CRect(102, 76, 922, 692) },
        { "left of the desktop", "-50", "700", "1", CRect(102, 76, 922, 692) },
        { "wider than the desktop", "0", "1100", "1", CRect(102, 76, 922, 692) },
        { "the desktop's width exactly", "0", "1024", "1", CRect(0, 76, 1024, 692) },
        { "hidden", "10", "700", "0", CRect(10, 76, 700, 692) },
        { "closed minimised", "10", "700", "2", CRect(10, 76, 700, 692) },
        { "minimised without activation", "10", "700", "7", CRect(10, 76, 700, 692) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set("Main", "left", c.left);
        Set("Main", "right", c.right);
        Set("Main", "state", c.state);
        korrel::CMainFrame& f = Start();
        EXPECT_EQ(WindowRect(f), c.expected);
        EXPECT_TRUE(f.IsWindowVisible());
        EXPECT_FALSE(f.IsIconic()) << "a frame that starts as an icon looks like a program that never came up";
        Close();
        // A null key deletes the whole [Main] section. Every case then starts with nothing stored,
        // and the place Close just wrote does not reach the next case.
        WritePrivateProfileString("Main", nullptr, nullptr, "Explorer.ini");
    }
}

TEST_F(MainFrameTest, ClosingWritesTheRestoredPlaceTheShowStateAndThePaneSizes)
{
    korrel::CMainFrame& f = Start();
    const CRect drive = WindowRect(*f.OuterSplitter().GetPane(0, 0));
    const CRect clipboard = WindowRect(*f.InnerSplitter().GetPane(1, 1));
    // The frame is maximised before closing. The written place must be the restored rectangle, not
    // the maximised one, and the written state must be SW_SHOWMAXIMIZED.
    f.ShowWindow(SW_MAXIMIZE);
    Pump();
    Close();
    EXPECT_EQ(Get("Main", "state"), SW_SHOWMAXIMIZED);
    EXPECT_EQ(Get("Main", "left"), 102);
    EXPECT_EQ(Get("Main", "top"), 76);
    EXPECT_EQ(Get("Main", "right"), 922);
    EXPECT_EQ(Get("Main", "bottom"), 692);
    // The pane sizes are written while the frame is maximised, so they exceed the sizes measured
    // earlier in the restored frame.
    EXPECT_GT(Get("Drive", "y"), drive.Height()) << "written when the panes went, maximised";
    EXPECT_GT(Get("Clipboard", "x"), clipboard.Width());

    // Starting again with the stored maximised state must give a zoomed frame.
    korrel::CMainFrame& again = Start();
    EXPECT_TRUE(again.IsZoomed());
}

// What a 1600 x 1200 screen stores by default, [Main] and the five panes, with the drive pane's
// width given.
void StoreALargerScreensLayout(int driveWidth)
{
    const CRect desktop(0, 0, 1600, 1200);
    // Uses the same default functions as the frame, for a 1600 x 1200 desktop. Its right edge is
    // 1600 - 160 = 1440, past a 1024-wide desktop.
    const CRect frame = korrel::DefaultFrameRect(desktop);
    const CSize drive = korrel::DefaultDrivePaneSize(desktop);
    const CSize grid = korrel::DefaultGridPaneSize(desktop);
    // Writes the int as decimal text, the form GetPrivateProfileInt reads back.
    const auto store = [](const char* section, const char* key, int value) {
        WritePrivateProfileString(section, key, std::to_string(value).c_str(), "Explorer.ini");
    };
    store("Main", "left", frame.left);
    store("Main", "top", frame.top);
    store("Main", "right", frame.right);
    store("Main", "bottom", frame.bottom);
    // Only the drive pane's width comes from the caller. Its height and the four grid panes' sizes
    // are the computed defaults.
    store("Drive", "x", driveWidth);
    store("Drive", "y", drive.cy);
    for (const char* section : { "Folder", "File", "Preview", "Clipboard" }) {
        store(section, "x", grid.cx);
        store(section, "y", grid.cy);
    }
}

// [Main]'s place and the five panes' sizes as stored now.
std::vector<int> StoredLayout()
{
    // Fourteen values: the four sides of the place, then x and y for five sections. A missing key
    // reads as -1.
    std::vector<int> values;
    for (const char* key : { "left", "top", "right", "bottom" })
        values.push_back(static_cast<int>(GetPrivateProfileInt("Main", key, -1, "Explorer.ini")));
    for (const char* section : { "Drive", "Folder", "File", "Preview", "Clipboard" })
        for (const char* key : { "x", "y" })
            values.push_back(static_cast<int>(GetPrivateProfileInt(section, key, -1, "Explorer.ini")));
    return values;
}

TEST_F(MainFrameTest, ALargerScreensLayoutLeavesEveryPaneInViewAndStaysStored)
{
    struct Case {
        const char* what;
        int driveWidth;
        bool driveWidthKept; // it leaves the grid room enough
    };
    // With a drive pane of 700 the grid gets too little room, not only its panes.
    for (const Case& c : { Case { "its defaults", 200, true }, Case { "a widened drive pane", 700, false } }) {
        SCOPED_TRACE(c.what);
        StoreALargerScreensLayout(c.driveWidth);
        const std::vector<int> stored = StoredLayout();
        korrel::CMainFrame& f = Start();
        const CRect frame = WindowRect(f);
        // The stored 1600 x 1200 place does not fit the 1024 x 768 desktop, so the frame falls
        // back to the default rectangle.
        EXPECT_EQ(frame, CRect(102, 76, 922, 692));
        CWnd* const panes[] = { f.OuterSplitter().GetPane(0, 0), f.InnerSplitter().GetPane(0, 0), f.InnerSplitter().GetPane(0, 1),
            f.InnerSplitter().GetPane(1, 0), f.InnerSplitter().GetPane(1, 1) };
        for (CWnd* pane : panes) {
            ASSERT_NE(pane, nullptr);
            const CRect rect = WindowRect(*pane);
            CRect inside;
            // A pane lies inside the frame when its intersection with the frame is the pane
            // itself.
            EXPECT_TRUE(inside.IntersectRect(&rect, &frame) && inside == rect) << pane->GetRuntimeClass()->m_lpszClassName;
            EXPECT_GE(rect.Width(), 60) << pane->GetRuntimeClass()->m_lpszClassName;
            EXPECT_GE(rect.Height(), 60) << pane->GetRuntimeClass()->m_lpszClassName;
        }
        // With 200 the stored width is used as it is. With 700 the drive column must end up some
        // other width.
        EXPECT_EQ(Column(f.OuterSplitter(), 0) == c.driveWidth, c.driveWidthKept);
        Close();
        // Fitting the layout to the smaller desktop is not written back. After Close the file
        // holds exactly what was stored before Start.
        EXPECT_EQ(StoredLayout(), stored);
    }
}

TEST_F(MainFrameTest, WhatTheUserChangesInASmallerWindowIsWritten)
{
    // The grid's bar dragged: the panes' sizes go, the place stays. The frame moved: the other way.
    for (const bool dragBar : { true, false }) {
        SCOPED_TRACE(dragBar ? "bar dragged" : "frame moved");
        // Each round starts again from the larger screen's layout, so both rounds compare against
        // the same stored values.
        StoreALargerScreensLayout(200);
        const std::vector<int> stored = StoredLayout();
        korrel::CMainFrame& f = Start();
        CWnd& folder = *f.InnerSplitter().GetPane(0, 0);
        const CRect before = WindowRect(folder);
        if (dragBar) {
            // The bar's middle lies past the folder pane's right edge by one pane border plus half
            // the bar's width.
            const int barX = before.right + CSplitterWnd::kPaneBorder + CSplitterWnd::kBarWidth / 2;
            // Press, move 30 pixels left and release, pumping after each step so it is handled
            // before the next. The folder pane must end 30 pixels narrower.
            headless->Press(display::Button::Left, barX, before.top + 20);
            Pump();
            headless->MoveMouse(barX - 30, before.top + 20);
            Pump();
            headless->ReleaseButton(display::Button::Left, barX - 30, before.top + 20);
            Pump();
            ASSERT_EQ(WindowRect(folder).Width(), before.Width() - 30);
        } else {
            // MoveWindow takes left, top, width and height. So 50, 40, 800, 600 gives the right
            // edge 850 and bottom 640 expected below.
            f.MoveWindow(50, 40, 800, 600);
            Pump();
        }
        Close();
        const std::vector<int> written = StoredLayout();
        // The first four values are the place and the remaining ten are the pane sizes.
        const std::vector<int> place(written.begin(), written.begin() + 4);
        const std::vector<int> panes(written.begin() + 4, written.end());
        if (dragBar) {
            EXPECT_EQ(place, std::vector<int>(stored.begin(), stored.begin() + 4));
            // The stored x is the folder pane's new window width plus one kPaneBorder on each
            // side.
            EXPECT_EQ(GetPrivateProfileInt("Folder", "x", -1, "Explorer.ini"),
                static_cast<UINT>(before.Width() - 30 + 2 * CSplitterWnd::kPaneBorder));
        } else {
            // Only the place changed. The pane sizes must still be the larger screen's.
            EXPECT_EQ(place, (std::vector<int> { 50, 40, 850, 640 }));
            EXPECT_EQ(panes, std::vector<int>(stored.begin() + 4, stored.end()));
        }
    }
}

TEST_F(MainFrameTest, TheToolbarSpreadsItsButtonsAsTheFrameWidens)
{
    korrel::CMainFrame& f = Start();
    korrel::ZyToolBar& bar = f.ToolBar();
    struct Case {
        int clientWidth;
        int launchLeft;
        int panelLeft;
    };
    // Widths of 811, 1024 and 700 in that order check both widening and narrowing. Launch moves
    // from 733 to 745, then back to 715, and keeps a width of 68. The panel moves from 387 to 397,
    // then to 372.
    for (const Case& c : { Case { 811, 733, 387 }, Case { 1024, 745, 397 }, Case { 700, 715, 372 } }) {
        SCOPED_TRACE(c.clientWidth);
        CRect client;
        f.GetClientRect(&client);
        const CRect window = WindowRect(f);
        // Changes the window width by the difference between the wanted and the present client
        // width, which leaves the non-client edges out of the sum.
        f.MoveWindow(window.left, window.top, window.Width() + c.clientWidth - client.Width(), window.Height());
        Pump();
        CRect launch = WindowRect(*bar.Button(korrel::kLaunchIndex));
        CRect panel = WindowRect(bar.Panel());
        // Converts both rectangles to the bar's client coordinates, the ones the expected lefts
        // are given in.
        bar.ScreenToClient(&launch);
        bar.ScreenToClient(&panel);
        EXPECT_EQ(launch.left, c.launchLeft);
        EXPECT_EQ(launch.Width(), 68);
        EXPECT_EQ(panel.left, c.panelLeft);
        // The last hit-list entry must sit where the launch button's window is, so hover tests
        // find the button where it shows.
        EXPECT_EQ(bar.HitList().back().left, c.launchLeft);
        CRect first = WindowRect(*bar.Button(0));
        bar.ScreenToClient(&first);
        // The first button stays at the bar's left edge at every width.
        EXPECT_EQ(first.left, 0);
    }
}

TEST_F(MainFrameTest, TheHelpHearsWhichButtonThePointerIsOver)
{
    korrel::CMainFrame& f = Start();
    korrel::ZyToolBar& bar = f.ToolBar();
    // A 1000 x 600 window at the desktop's top left corner.
    f.MoveWindow(0, 0, 1000, 600);
    Pump();
    // RelayoutGap turns the client width into g, the step the x positions below are built from.
    // The lambda is called at once, so only an int is passed. At this width g must be 10.
    const int g = korrel::RelayoutGap([&] {
        CRect client;
        f.GetClientRect(&client);
        return client.Width();
    }());
    ASSERT_EQ(g, 10);
    korrel::COVHelp& help = korrel::TheHelp();
    struct Case {
        const char* what;
        int x;
        int y;
        LONG control;
    };
    // With g = 10, View Style is tested at 20 + 150 + 100 + 3 = 273, the score panel at 50 + 400 =
    // 450, Launch at 60 + 750 = 810 and past Launch at 820.
    const Case cases[] = {
        { "Delete", 5, 10, 0 },
        { "Undo", 74, 26, 2 },
        { "the gap after Undo", 80, 10, korrel::kToolBarHelpControl },
        { "View Style", 2 * g + 150 + 4 * 25 + 3, 10, 10 },
        { "the score panel", 5 * g + 400, 30, korrel::kScorePanelIndex },
        { "Launch", 6 * g + 750, 5, 17 },
        { "past Launch", 6 * g + 760, 5, korrel::kToolBarHelpControl },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoverAt(c.x, c.y);
        EXPECT_EQ(help.m_lastControl, c.control);
    }
    // With m_hoverSuspended set, the bar ignores the pointer. The help keeps the toolbar control
    // left by the "past Launch" case instead of changing to 0.
    bar.m_hoverSuspended = true;
    HoverAt(5, 10);
    EXPECT_EQ(help.m_lastControl, korrel::kToolBarHelpControl) << "nothing changes while a menu is open";
    bar.m_hoverSuspended = false;
    HoverAt(5, 10);
    EXPECT_EQ(help.m_lastControl, 0);
    HoverAt(5, 500);
    // Below the bar the toolbar reports nothing: what is heard is the drive pane's own region there.
    EXPECT_EQ(help.m_lastControl, -300) << "below the bar the toolbar reports nothing";
}

TEST_F(MainFrameTest, AButtonTellsItsCommandTipAndPrompt)
{
    korrel::CMainFrame& f = Start();
    korrel::ZyToolBar& bar = f.ToolBar();
    f.MoveWindow(0, 0, 1000, 600);
    Pump();
    TOOLINFO info;
    // Three pixels into entry 10 of the hit list, View Style's button.
    const int viewStyle = bar.HitList()[10].left + 3;
    // OnToolHitTest returns the id of the tool hit and fills info with its tip text.
    EXPECT_EQ(bar.OnToolHitTest(CPoint(viewStyle, 10), &info), 32826);
    EXPECT_EQ(info.text, "View Style");
    // Just past the right edge of entry 2 there is no tool, so the result is -1. A null TOOLINFO
    // is also accepted.
    EXPECT_EQ(bar.OnToolHitTest(CPoint(bar.HitList()[2].right + 2, 10), nullptr), -1);

    HoverAt(viewStyle, 10);
    EXPECT_EQ(f.StatusBar().GetPaneText(0), "View Using Windows Style") << "the prompt comes at once";
    EXPECT_EQ(ui::ToolTipWindow(), nullptr) << "the tip waits for the pointer to rest";
    // Moving the fixture's clock 600 ms on, past the half second a tip waits for, and calling
    // ReportHover brings the tip up.
    now += 600;
    bar.ReportHover();
    ASSERT_NE(ui::ToolTipWindow(), nullptr);
    char text[64] = {};
    GetWindowTextA(ui::ToolTipWindow(), text, sizeof text);
    EXPECT_STREQ(text, "View Style");
    // Moving the pointer below the bar removes the tip.
    HoverAt(5, 500);
    EXPECT_EQ(ui::ToolTipWindow(), nullptr);
}

// Stands in for the file pane: records the hints it is given.
class HintRecordingView : public CView {
public:
    void OnDraw(CDC*) override { }
    // Records each hint in order, so the test can tell no hint from one or from several.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    std::vector<LPARAM> hints;
};

TEST_F(MainFrameTest, ComingBackFromAnotherProgramRefreshesTheFilePane)
{
    korrel::CMainFrame& f = Start();
    auto* document = dynamic_cast<korrel::CExplorerDoc*>(f.GetActiveDocument());
    ASSERT_NE(document, nullptr);
    HintRecordingView files;
    // Keeps the real file pane to put back at the end. Until then the document's refresh goes to
    // the recording view.
    CWnd* const filePane = document->m_filePane;
    document->m_filePane = &files;
    // WM_SETFOCUS's wParam is the window losing focus. Focus coming from one of the explorer's own
    // windows brings no refresh.
    f.SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(f.OuterSplitter().GetSafeHwnd()));
    EXPECT_TRUE(files.hints.empty()) << "the focus came from a window of the explorer";
    // A zero wParam, no window named, must bring exactly one refresh hint.
    f.SendMessage(WM_SETFOCUS, 0);
    EXPECT_EQ(files.hints, std::vector<LPARAM>({ korrel::kHintRefreshAfterOperation }));
    // Put back before the stack view is destroyed, so the document is not left pointing at it.
    document->m_filePane = filePane;
}

TEST_F(MainFrameTest, F2MarksTheShownTopicOncePerPressWhileTheHelpWindowShows)
{
    korrel::CMainFrame& f = Start();
    ASSERT_NE(f.HelpWindow(), nullptr);
    korrel::COVHelp& help = korrel::TheHelp();
    // The topic shown now, whose score the presses change.
    const LONG topic = help.m_currentTopic;
    // A press counts only once a tick with kTimerKnownKey polls for it, so each check below
    // follows both a press and a tick.
    const auto press = [&] {
        headless->Key(VK_F2);
        Pump();
    };
    const auto tick = [&] { f.SendMessage(WM_TIMER, korrel::kTimerKnownKey); };
    press();
    tick();
    EXPECT_EQ(help.ScoreOf(topic), 1);
    tick();
    EXPECT_EQ(help.ScoreOf(topic), 1) << "one press counts once";
    press();
    tick();
    EXPECT_EQ(help.ScoreOf(topic), 0) << "a second press un-marks it";
    f.HelpWindow()->ShowWindow(SW_HIDE);
    press();
    tick();
    EXPECT_EQ(help.ScoreOf(topic), 0) << "nothing while the help window is hidden";
}

TEST_F(MainFrameTest, TheHoverTimerReportsWithoutBeingAsked)
{
    korrel::CMainFrame& f = Start();
    f.MoveWindow(0, 0, 1000, 600);
    Pump();
    korrel::COVHelp& help = korrel::TheHelp();
    // The toolbar's client point over its first button, turned into screen coordinates for the
    // headless mouse.
    CPoint screen(5, 10);
    f.ToolBar().ClientToScreen(&screen);
    headless->MoveMouse(screen.x, screen.y);
    // Five 20 ms steps advance both the fixture's clock and the headless timers with no HoverAt
    // call. A report of control 0 can then only come from the hover timer.
    for (int i = 0; i < 5; ++i) {
        now += 20;
        headless->Advance(20);
        Pump();
    }
    EXPECT_EQ(help.m_lastControl, 0);
}

// The panes' and bars' fast timers run only while there is something to watch (a click whose
// preview is to follow, the pointer over the toolbar or the help window): a waiting explorer is
// woken about ten times a second, not some two hundred. Hovering still reports at once.
TEST_F(MainFrameTest, AWaitingExplorerIsWokenByFewTimersAndHoverStillReports)
{
    korrel::CMainFrame& f = Start();
    f.MoveWindow(0, 0, 1000, 600);
    // As the application's loop takes messages: its windows see their children's input first.
    const auto pump = [&] {
        int timers = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Counts every WM_TIMER taken, whichever window it is for.
            timers += msg.message == WM_TIMER ? 1 : 0;
            // A true result from PreTranslateMessage means the application handled the message, so
            // it is not dispatched.
            if (!app->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        return timers;
    };
    const auto wait = [&](DWORD milliseconds) {
        int timers = 0;
        // Steps of 5 ms: each one advances the clock and the headless display, then empties the
        // queue.
        for (DWORD waited = 0; waited < milliseconds; waited += 5) {
            now += 5;
            headless->Advance(5);
            timers += pump();
        }
        return timers;
    };
    headless->MoveMouse(1010, 700); // on the desktop, beside the explorer
    // A first 200 ms that is not counted, before the second that is.
    wait(200);
    // At most 15 timer messages in 1000 ms, close to the ten a second the comment above allows.
    EXPECT_LE(wait(1000), 15) << "timer messages in a second of waiting";

    korrel::COVHelp& help = korrel::TheHelp();
    // Setting -1 first means a later 0 can only come from this hover.
    help.SetControl(-1);
    CPoint screen(5, 10);
    f.ToolBar().ClientToScreen(&screen);
    headless->MoveMouse(screen.x, screen.y);
    // 30 ms of waiting, with no hover call, must be enough for the report.
    wait(30);
    EXPECT_EQ(help.m_lastControl, 0) << "the toolbar's first button, reported once the pointer came";

    // The F2 key's poll brings the bars up to date only after a tick that marked a topic.
    MSG tick { f.m_hWnd, WM_TIMER, korrel::kTimerKnownKey, 0, 0, {} };
    DispatchMessageA(&tick);
    EXPECT_FALSE(app->IsIdleMessage(&tick)) << "a tick that found no press";
    headless->Key(VK_F2);
    Pump();
    DispatchMessageA(&tick);
    EXPECT_TRUE(app->IsIdleMessage(&tick)) << "the tick that marked the shown topic";
    // Unmarked again, as the help keeps its score for the tests after this one.
    headless->Key(VK_F2);
    Pump();
    DispatchMessageA(&tick);
    EXPECT_TRUE(app->IsIdleMessage(&tick)) << "the tick that unmarked it";
}

// A hover timer's tick that finds the pointer resting where it was changes nothing the bars show:
// the idle update of every bar and button is left out after it, so a pointer resting on the toolbar
// (a tick every 10 ms) costs next to nothing. A tick that moves the help to another control is
// followed by the update as before.
TEST_F(MainFrameTest, RestingHoverTicksBringNoIdleUpdateAndAMoveDoes)
{
    korrel::CMainFrame& f = Start();
    f.MoveWindow(0, 0, 1000, 600);
    // Timer messages of `window` after which the application's loop runs its idle update.
    const auto wait = [&](DWORD milliseconds, HWND window = nullptr) {
        int updating = 0;
        for (DWORD waited = 0; waited < milliseconds; waited += 5) {
            now += 5;
            headless->Advance(5);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!app->PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
                // Only WM_TIMER messages of the given window are counted, and only when
                // IsIdleMessage says an idle update follows. With the default null window no real
                // window's ticks count.
                const bool updates = app->IsIdleMessage(&msg);
                updating += msg.message == WM_TIMER && msg.hwnd == window && updates ? 1 : 0;
            }
        }
        return updating;
    };
    korrel::COVHelp& help = korrel::TheHelp();
    struct Case {
        const char* what;
        CWnd* window;
        CPoint first, second; // client points of two different controls
    } cases[] = {
        { "toolbar", &f.ToolBar(), CPoint(5, 10), CPoint(60, 10) },
        { "help window", f.HelpWindow(), CPoint(5, 5), CPoint(0, 0) },
    };
    CRect helpClient;
    f.HelpWindow()->GetClientRect(&helpClient);
    // The help window's second point is its lower right corner, 5 pixels in from each edge. It can
    // only be worked out once the window's client size is known.
    cases[1].second = CPoint(helpClient.Width() - 5, helpClient.Height() - 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.window->ShowWindow(SW_SHOW);
        // Brought to the top so that the pointer at these points is over this window and not
        // another.
        c.window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        CPoint first = c.first, second = c.second;
        c.window->ClientToScreen(&first);
        c.window->ClientToScreen(&second);
        // Setting -1 first lets the report of the arriving pointer be told apart.
        help.SetControl(-1);
        headless->MoveMouse(first.x, first.y);
        wait(800); // the button's tip shows after half a second
        const LONG resting = help.m_lastControl;
        EXPECT_NE(resting, -1) << "reported once the pointer came";
        EXPECT_EQ(wait(500, c.window->m_hWnd), 0) << "idle updates after the ticks of a resting pointer";
        headless->MoveMouse(second.x, second.y);
        EXPECT_GE(wait(300, c.window->m_hWnd), 1) << "idle updates after the tick that reported the move";
        EXPECT_NE(help.m_lastControl, resting);
        headless->MoveMouse(1010, 700); // on the desktop, beside the explorer
        wait(300);
    }
}

} // namespace
