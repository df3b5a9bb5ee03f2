// The tab control: tabs chosen by clicks and arrows with the parent asked first and told after,
// quiet changes by program, the page area, and its picture.

#include "UiFixture.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Paint.h"
#include "platform/ui/afx/AfxCmn.h"

#include <string>

namespace ui::test {
namespace {

// A parent window class logs the code of every WM_NOTIFY it receives and refuses TCN_SELCHANGING
// while TabRefuses is set. The fixture resets both, then builds a tab control with three tabs
// under that parent. Each test acts through a click, a key or a message, then compares the
// selection with the logged codes. CTabCtrl is checked separately inside a "Recorder" frame.
constexpr int kTopicTabs = 1061;

std::vector<UINT>& TabNotes()
{
    // The log is static so the window procedure can reach it; SetUp clears it for each test.
    static std::vector<UINT> notes;
    return notes;
}

// Set by a test: the parent refuses to leave the current tab.
bool& TabRefuses()
{
    static bool refuses = false;
    return refuses;
}

LRESULT TabParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
        TabNotes().push_back(code);
        // A nonzero return to TCN_SELCHANGING refuses the change; every other notification gets 0.
        return code == TCN_SELCHANGING && TabRefuses() ? TRUE : 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class TabControlTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = TabParentProc;
            wc.lpszClassName = "TabParent";
            // COLOR_BTNFACE + 1 is the system-colour brush form, so the parent paints the face
            // colour that the picture test reads.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            RegisterClassA(&wc);
            return true;
        }();
        (void)registered;
        TabNotes().clear();
        TabRefuses() = false;
        parent = MakeWindow("TabParent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 60, 60, 420, 300 });
        tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 330, 180, parent,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kTopicTabs)), nullptr, nullptr);
        for (const char* text : { "What it does", "Why it's useful", "How to use it" }) {
            // pszText is a non-const pointer, so each label is copied into a writable string.
            std::string copy = text;
            TCITEMA item;
            item.mask = TCIF_TEXT;
            item.pszText = copy.data();
            // Inserting at the current item count appends each tab in order.
            SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)),
                reinterpret_cast<LPARAM>(&item));
        }
    }

    void ClickTab(int index)
    {
        RECT r;
        SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ClientToScreen(tabs, &p);
        Advance(1000);
        headless->Click(display::Button::Left, p.x, p.y);
        Pump();
    }

    int Selected() { return static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)); }

    HWND parent { nullptr };
    HWND tabs { nullptr };
};

TEST_F(TabControlTest, ClicksAndArrowsChangeTheTabAskingTheParentFirst)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool refuse;
        int selected;
        std::vector<UINT> notes;
    };
    // Each step starts from the previous one's selection, and TabRefuses is set per step.
    const std::vector<Step> steps = {
        { "a click on the second tab", [&] { ClickTab(1); }, false, 1, { TCN_SELCHANGING, TCN_SELCHANGE } },
        { "a click on the tab already chosen", [&] { ClickTab(1); }, false, 1, {} },
        { "right arrow", [&] { headless->Key(VK_RIGHT); Pump(); }, false, 2, { TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE } },
        { "right arrow at the end", [&] { headless->Key(VK_RIGHT); Pump(); }, false, 2, { TCN_KEYDOWN } },
        { "refused click", [&] { ClickTab(0); }, true, 2, { TCN_SELCHANGING } },
        { "by program, quietly", [&] { SendMessageA(tabs, TCM_SETCURSEL, 0, 0); }, false, 0, {} },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        TabNotes().clear();
        TabRefuses() = step.refuse;
        step.act();
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(TabNotes(), step.notes);
    }
}

TEST_F(TabControlTest, ItemsAndThePageArea)
{
    // Deleting the chosen tab leaves none chosen; a tab inserted before it moves it on.
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    TCITEMA item;
    std::string first = "First";
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = first.data();
    item.lParam = 77;
    // Inserting at 0 shifts the chosen tab from index 1 to 2, and deleting index 2 then leaves no
    // tab chosen (-1).
    EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(Selected(), 2);
    char buffer[32] = {};
    TCITEMA read;
    read.mask = TCIF_TEXT | TCIF_PARAM;
    read.pszText = buffer;
    // The buffer size bounds how much text is copied back.
    read.cchTextMax = sizeof buffer;
    EXPECT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(std::string(buffer), "First");
    EXPECT_EQ(read.lParam, 77);
    EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 2, 0));
    EXPECT_EQ(Selected(), -1);
    // The page lies below the tabs and inside the border; the larger form gives the rectangle back.
    RECT page { 0, 0, 330, 180 };
    // FALSE shrinks a window rectangle to its page area; TRUE grows the page area back to the
    // window rectangle.
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    RECT tab;
    SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    EXPECT_GT(page.top, tab.bottom);
    EXPECT_GT(page.left, 0);
    SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&page));
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.right, 330);
    TCHITTESTINFO hit;
    hit.pt = POINT { (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2 };
    EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, TCHT_ONITEM);
    // (320, 5) lies right of the three tabs, in the tab row, so no tab is hit.
    hit.pt = POINT { 320, 5 };
    EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
}

TEST_F(TabControlTest, APictureOfThreeTabs)
{
    ClickTab(1);
    const WindowPicture picture = CaptureWindow(parent);
    if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
        SaveWindowPng(parent, std::string(folder) + "/tab-control.png");
    // The chosen tab joins its page: no line under it, one under the others.
    RECT chosen;
    SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&chosen));
    RECT other;
    SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&other));
    RECT window;
    GetWindowRect(parent, &window);
    auto at = [&](int x, int y) {
        POINT p { x, y };
        ClientToScreen(tabs, &p);
        return picture.At(p.x - window.left, p.y - window.top) & 0xFFFFFF;
    };
    // The chosen tab's bottom edge shows the face colour, because no line is drawn there.
    EXPECT_EQ(at((chosen.left + chosen.right) / 2, chosen.bottom), 0xC0C0C0u);
    EXPECT_NE(at((other.left + other.right) / 2, other.bottom), 0xC0C0C0u);
}

TEST_F(TabControlTest, TheTabObjectInsertsAndReads)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CTabCtrl topics;
    ASSERT_TRUE(topics.Create(WS_VISIBLE, RECT { 0, 0, 280, 150 }, &frame, kTopicTabs));
    // InsertItem returns the new index, and the first tab inserted becomes the selection.
    EXPECT_EQ(topics.InsertItem(0, "What it does"), 0);
    EXPECT_EQ(topics.InsertItem(1, "Why it's useful"), 1);
    EXPECT_EQ(topics.GetItemCount(), 2);
    EXPECT_EQ(topics.GetCurSel(), 0);
    // SetCurSel returns the previous selection, or -1 for an index beyond the tabs, here 5 of 2.
    EXPECT_EQ(topics.SetCurSel(1), 0);
    EXPECT_EQ(topics.GetCurSel(), 1);
    EXPECT_EQ(topics.SetCurSel(5), -1);
    frame.DestroyWindow();
}

} // namespace
} // namespace ui::test
