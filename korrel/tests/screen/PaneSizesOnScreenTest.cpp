// The panes' sizes in "Explorer.ini" on a small real X screen: the sizes a 1024 x 768 screen
// stored leave every pane in view here and stay stored for that screen, and sizes the user sets
// here come back as they went.
#include "ScreenExplorer.h"

#include "korrel/app/MainFrame.h"
#include "korrel/toolbar/ToolbarLayout.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "platform/ui/Menus.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Profile.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;

struct StoredValue {
    const char* section;
    const char* key;
    int value;
};

// What the explorer wrote on a 1024 x 768 screen after the user had widened the drive pane.
constexpr StoredValue kStoredOnALargerScreen[] = {
    { "Main", "left", 102 },
    { "Main", "top", 76 },
    { "Main", "right", 922 },
    { "Main", "bottom", 692 },
    { "Main", "state", 1 },
    { "Drive", "x", 250 },
    { "Drive", "y", 516 },
    { "Folder", "x", 309 },
    { "Folder", "y", 271 },
    { "File", "x", 233 },
    { "File", "y", 271 },
    { "Preview", "x", 309 },
    { "Preview", "y", 232 },
    { "Clipboard", "x", 233 },
    { "Clipboard", "y", 232 },
};

// Narrower or lower than this, a pane shows too little of what it holds to be of use.
constexpr int kLeastUsefulLength = 40;
// The least a pane's share of its splitter keeps when the panes are fitted into a small window.
constexpr int kLeastFittedLength = 64;
// The toolbar's Feedback button does what the Help menu's Feedback does.
constexpr UINT kFeedbackButton = 120;
constexpr UINT kFeedbackMenuItem = 32859;

struct PaneOfFrame {
    const char* section;
    CWnd* window;
};

class PaneSizesOnScreen : public ScreenExplorer {
protected:
    std::array<PaneOfFrame, 5> Panes()
    {
        korrel::PaneSplitter& outer = m_frame->OuterSplitter();
        korrel::PaneSplitter& inner = m_frame->InnerSplitter();
        return { { { "Drive", outer.GetPane(0, 0) }, { "Folder", inner.GetPane(0, 0) }, { "File", inner.GetPane(0, 1) },
            { "Preview", inner.GetPane(1, 0) }, { "Clipboard", inner.GetPane(1, 1) } } };
    }
    static CRect WindowRect(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        return rect;
    }
    static int Stored(const char* section, const char* key)
    {
        return static_cast<int>(GetPrivateProfileInt(section, key, -1, "Explorer.ini"));
    }
    static void Store(const char* section, const char* key, int value)
    {
        WritePrivateProfileString(section, key, std::to_string(value).c_str(), "Explorer.ini");
    }
    // Every pane's "x" and "y" as stored now, in the order of Panes().
    std::vector<int> StoredPaneSizes()
    {
        std::vector<int> sizes;
        for (const char* section : { "Drive", "Folder", "File", "Preview", "Clipboard" })
            for (const char* key : { "x", "y" })
                sizes.push_back(Stored(section, key));
        return sizes;
    }
};

TEST_P(PaneSizesOnScreen, SizesStoredOnALargerScreenLeaveEveryPaneInViewAndStayStoredForIt)
{
    for (const StoredValue& stored : kStoredOnALargerScreen)
        Store(stored.section, stored.key, stored.value);
    Start();
    const CRect frame = WindowRect(*m_frame);
    EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= GetParam().width && frame.bottom <= GetParam().height)
        << "the frame at " << frame.left << "," << frame.top << " - " << frame.right << "," << frame.bottom;
    for (const PaneOfFrame& pane : Panes()) {
        SCOPED_TRACE(pane.section);
        ASSERT_NE(pane.window, nullptr);
        const CRect rect = WindowRect(*pane.window);
        EXPECT_TRUE(pane.window->IsWindowVisible());
        EXPECT_TRUE(rect.left >= frame.left && rect.top >= frame.top && rect.right <= frame.right && rect.bottom <= frame.bottom)
            << "the pane at " << rect.left << "," << rect.top << " - " << rect.right << "," << rect.bottom;
        EXPECT_GE(rect.Width(), kLeastUsefulLength);
        EXPECT_GE(rect.Height(), kLeastUsefulLength);
    }
    // Nothing was changed here: the larger screen finds its sizes again.
    ASSERT_TRUE(Close());
    for (const StoredValue& stored : kStoredOnALargerScreen)
        EXPECT_EQ(Stored(stored.section, stored.key), stored.value) << stored.section << " " << stored.key;
}

TEST_P(PaneSizesOnScreen, SizesTheUserSetsHereComeBackAsTheyWent)
{
    Start();
    // The user widens the drive pane by dragging the bar on its right.
    CWnd& drive = *Panes()[0].window;
    const CRect before = WindowRect(drive);
    const POINT bar { before.right + CSplitterWnd::kPaneBorder + CSplitterWnd::kBarWidth / 2, before.top + 20 };
    constexpr int kWider = 30;
    const HWND outer = m_frame->OuterSplitter().m_hWnd;
    ASSERT_TRUE(m_input->MovePointer(bar.x, bar.y));
    ASSERT_TRUE(m_input->Button(1, true));
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == outer; })) << "the bar was not taken";
    ASSERT_TRUE(m_input->MovePointer(bar.x + kWider, bar.y));
    ASSERT_TRUE(PumpUntil([&] { return WindowRect(drive).Width() == before.Width() + kWider; }));
    ASSERT_TRUE(m_input->Button(1, false));
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() != outer; }));
    ASSERT_TRUE(Close());
    const std::vector<int> written = StoredPaneSizes();
    EXPECT_EQ(Stored("Drive", "x"), before.Width() + 2 * CSplitterWnd::kPaneBorder + kWider);

    Start();
    std::vector<int> shown;
    for (const PaneOfFrame& pane : Panes()) {
        const CRect rect = WindowRect(*pane.window);
        shown.push_back(rect.Width() + 2 * CSplitterWnd::kPaneBorder);
        shown.push_back(rect.Height() + 2 * CSplitterWnd::kPaneBorder);
    }
    EXPECT_EQ(shown, written);
    ASSERT_TRUE(Close());
    EXPECT_EQ(StoredPaneSizes(), written);
}

// Every command of the main menu, its pop-ups' included.
std::set<UINT> MenuCommands(HMENU menu)
{
    std::set<UINT> commands;
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        if (HMENU popup = GetSubMenu(menu, i)) {
            commands.merge(MenuCommands(popup));
            continue;
        }
        commands.insert(GetMenuItemID(menu, i));
    }
    return commands;
}

TEST_P(PaneSizesOnScreen, AStartMaximisedThenRestoredKeepsEveryPaneUsableAndEveryToolbarCommandWithinReach)
{
    Store("Main", "state", SW_SHOWMAXIMIZED);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(m_frame->m_hWnd) != FALSE; })) << "started maximised";
    m_frame->ShowWindow(SW_RESTORE);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(m_frame->m_hWnd) == FALSE; }));
    PumpFor(std::chrono::milliseconds(300));

    const CRect frame = WindowRect(*m_frame);
    for (const PaneOfFrame& pane : Panes()) {
        SCOPED_TRACE(pane.section);
        const CRect rect = WindowRect(*pane.window);
        // A pane's share of its splitter holds the pane and its border.
        EXPECT_GE(rect.Width() + 2 * CSplitterWnd::kPaneBorder, kLeastFittedLength);
        EXPECT_GE(rect.Height() + 2 * CSplitterWnd::kPaneBorder, kLeastFittedLength);
        EXPECT_TRUE(rect.left >= frame.left && rect.right <= frame.right) << rect.left << " - " << rect.right;
    }

    // A toolbar button past the window's or the screen's right edge is reached through the menu.
    const std::set<UINT> menu = MenuCommands(GetMenu(m_frame->m_hWnd));
    const int screenRight = std::min<int>(frame.right, GetParam().width);
    for (const korrel::ToolSlot& slot : korrel::kToolSlots) {
        CButton* button = slot.index >= 0 ? m_frame->ToolBar().Button(slot.index) : nullptr;
        if (button == nullptr)
            continue;
        const CRect rect = WindowRect(*button);
        const UINT command = slot.commandId == kFeedbackButton ? kFeedbackMenuItem : slot.commandId;
        EXPECT_TRUE(rect.right <= screenRight || menu.contains(command))
            << "the button of " << slot.commandId << " at " << rect.left << " - " << rect.right << ", the screen ends at " << screenRight;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PaneSizesOnScreen,
    ::testing::Values(ScreenSize { 640, 480, false }, ScreenSize { 640, 480, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
