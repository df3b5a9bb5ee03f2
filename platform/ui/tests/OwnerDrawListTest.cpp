// The owner-drawn list box: rows measured and drawn by the parent, every row that goes told to the
// parent, rows deleted by the parent while they are drawn, scrolling both ways, selection.

#include "UiFixture.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/afx/AfxControls.h"

#include <functional>
#include <set>

namespace ui::test {
namespace {

// kOwnerList is the control id the list is made with. kOwnerRowHeight is the height the parent
// answers to every WM_MEASUREITEM.
constexpr int kOwnerList = 3333;
constexpr UINT kOwnerRowHeight = 18;

// What the list's parent was asked, and which rows it deletes when it meets them in a draw.
struct OwnerLog {
    // The fields record, in order, each row's data as it is drawn and its rectangle, and the data
    // of each deleted row. They also hold the selection read at each LBN_SELCHANGE and the data
    // values the parent deletes when it meets them in a draw.
    std::vector<ULONG_PTR> drawn;
    std::vector<RECT> drawnRects;
    std::vector<ULONG_PTR> deleted;
    std::vector<int> selChanges;
    std::set<ULONG_PTR> deadRows;
};

RECT ListClient(HWND list)
{
    RECT r;
    GetClientRect(list, &r);
    return r;
}

// The log is a single function-local object shared by the parent's procedure and the tests. SetUp
// resets it before each test.
OwnerLog& Owner()
{
    static OwnerLog log;
    return log;
}

LRESULT ListOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kOwnerRowHeight;
        return TRUE;
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        Owner().drawn.push_back(draw->itemData);
        Owner().drawnRects.push_back(draw->rcItem);
        // The row is deleted by its index from inside its own WM_DRAWITEM, so the list shrinks
        // while it paints.
        if (Owner().deadRows.count(draw->itemData) != 0)
            SendMessageA(draw->hwndItem, LB_DELETESTRING, draw->itemID, 0);
        return TRUE;
    }
    case WM_DELETEITEM:
        Owner().deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData);
        return TRUE;
    case WM_COMMAND:
        // The selection is read when the notice comes, so the log holds the new selection.
        if (HIWORD(wParam) == LBN_SELCHANGE)
            Owner().selChanges.push_back(static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lParam), LB_GETCURSEL, 0, 0)));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

class OwnerDrawListTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The class is registered once per process, and each later SetUp reuses it.
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = ListOwnerProc;
            wc.lpszClassName = "ListOwner";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            RegisterClassA(&wc);
            return true;
        }();
        (void)registered;
        Owner() = {};
        parent = MakeWindow("ListOwner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 100, 100, 400, 400 });
        // The list is 5 rows of 18 pixels, 90 pixels high. LBS_NOINTEGRALHEIGHT keeps that height
        // as given. LBS_NOTIFY makes the list send the LBN_SELCHANGE notices that selChanges
        // records.
        list = MakeWindow("ListBox",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            { 10, 10, 210, 10 + 5 * kOwnerRowHeight }, parent, kOwnerList);
    }

    // Each row's data is consecutive from first, so AddRows(3, 100) adds 100, 101 and 102.
    void AddRows(int count, ULONG_PTR first = 1)
    {
        for (int i = 0; i < count; ++i)
            SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(first + static_cast<ULONG_PTR>(i)));
    }

    int CountRows() { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

    HWND parent { nullptr };
    HWND list { nullptr };
};

TEST_F(OwnerDrawListTest, RowsCarryTheirDataAndTheParentsHeight)
{
    AddRows(3, 100);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), kOwnerRowHeight);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 102);
    // Inserting 555 at index 1 shifts 101 to index 2. Index 2 then spans 36 to 54.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 1, 555), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 555);
    RECT r {};
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)), 0);
    EXPECT_EQ(r.top, 2 * static_cast<int>(kOwnerRowHeight));
    EXPECT_EQ(r.bottom - r.top, static_cast<int>(kOwnerRowHeight));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    // Item from point: the row and whether the point lies beyond the rows.
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, kOwnerRowHeight + 3)), MAKELONG(1, 0));
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 4 * kOwnerRowHeight + 3)), MAKELONG(3, 1));
    // Painting the parent draws every row in index order.
    CaptureWindow(parent);
    EXPECT_EQ(Owner().drawn, (std::vector<ULONG_PTR> { 100, 555, 101, 102 }));
}

TEST_F(OwnerDrawListTest, EveryRowThatGoesIsToldToTheParent)
{
    struct Case {
        const char* way;
        std::function<void(HWND)> remove;
        std::vector<ULONG_PTR> deleted;
    };
    const std::vector<Case> cases = {
        { "delete one", [](HWND l) { SendMessageA(l, LB_DELETESTRING, 1, 0); }, { 2 } },
        { "delete out of range", [](HWND l) { SendMessageA(l, LB_DELETESTRING, 7, 0); }, {} },
        { "reset", [](HWND l) { SendMessageA(l, LB_RESETCONTENT, 0, 0); }, { 1, 2, 3 } },
        { "destroy the list", [](HWND l) { DestroyWindow(l); }, { 1, 2, 3 } },
        { "destroy its parent", [](HWND l) { DestroyWindow(GetParent(l)); }, { 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The destroy cases leave no list, so the next case builds a new parent and list through
        // SetUp.
        if (!IsWindow(list))
            SetUp();
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        AddRows(3);
        // Clearing here drops the deletions reported by the reset above.
        Owner().deleted.clear();
        c.remove(list);
        EXPECT_EQ(Owner().deleted, c.deleted);
    }
}

TEST_F(OwnerDrawListTest, RowsDeletedWhileTheyAreDrawnLeaveTheListWhole)
{
    AddRows(8);
    // With data 1..8, the selected index 2 holds data 3, a dead row. The rows left are 1, 4, 5, 6
    // and 8.
    Owner().deadRows = { 2, 3, 7 };
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    CaptureWindow(parent);
    EXPECT_EQ(CountRows(), 5);
    for (int i = 0; i < CountRows(); ++i)
        EXPECT_EQ(Owner().deadRows.count(static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, i, 0))), 0u);
    EXPECT_EQ(std::set<ULONG_PTR>(Owner().deleted.begin(), Owner().deleted.end()), Owner().deadRows);
    // The deleted selected row takes the selection with it; the rest are drawn again.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    Owner().drawn.clear();
    InvalidateRect(list, nullptr, TRUE);
    CaptureWindow(parent);
    EXPECT_EQ(Owner().drawn, (std::vector<ULONG_PTR> { 1, 4, 5, 6, 8 }));
}

TEST_F(OwnerDrawListTest, TheHorizontalExtentScrollsTheRows)
{
    AddRows(2);
    const int width = static_cast<int>(ListClient(list).right);
    // An extent of 600 is wider than the client area, so the horizontal bar appears. SB_RIGHT
    // stops at 600 minus the client width.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 600, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 600);
    EXPECT_TRUE(GetWindowLongPtrA(list, GWL_STYLE) & WS_HSCROLL);
    SendMessageA(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 150), 0);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 150);
    SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 600 - static_cast<int>(ListClient(list).right));
    Owner().drawnRects.clear();
    InvalidateRect(list, nullptr, TRUE);
    CaptureWindow(parent);
    ASSERT_FALSE(Owner().drawnRects.empty());
    // Rows are drawn shifted left by the scroll position at the full extent's width.
    EXPECT_EQ(Owner().drawnRects[0].left, -GetScrollPos(list, SB_HORZ));
    EXPECT_EQ(Owner().drawnRects[0].right - Owner().drawnRects[0].left, 600);
    // An extent inside the width takes the bar away again.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width / 2), 0);
    EXPECT_FALSE(GetWindowLongPtrA(list, GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0);
}

TEST_F(OwnerDrawListTest, ClicksKeysAndTheTopIndex)
{
    AddRows(20);
    // Five rows show (less the horizontal bar's height when it shows; here it does not).
    EXPECT_TRUE(GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL);
    RECT r;
    GetWindowRect(list, &r);
    // The click lands in row 2, whose client rows span 36 to 54.
    headless->Click(display::Button::Left, r.left + 20, r.top + 2 + kOwnerRowHeight * 2 + 4);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // The keys move the selection: Down goes from 2 to 3, Next goes to 3 plus one page, End goes
    // to 19, Home goes to 0, and Up at 0 changes nothing.
    for (int key : { VK_DOWN, VK_NEXT, VK_END, VK_HOME, VK_UP })
        SendMessageA(list, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    // The page is the client height in whole rows: 90 / 18 = 5, giving {2, 3, 8, 19, 0}.
    const int rows = static_cast<int>(ListClient(list).bottom) / static_cast<int>(kOwnerRowHeight);
    // Up on the first row changes nothing, so it sends nothing.
    EXPECT_EQ(Owner().selChanges, (std::vector<int> { 2, 3, 3 + rows, 19, 0 }));
    SendMessageA(list, LB_SETCURSEL, 15, 0);
    // Selecting 15 scrolls just enough to show it on the bottom row, so the top is 15 - 5 + 1 =
    // 11, and the scroll position follows.
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 15 - rows + 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 15 - rows + 1);
    // The top index 19 is held to 20 - 5 = 15, so the last page stays full.
    SendMessageA(list, LB_SETTOPINDEX, 19, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 20 - rows);
    SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    // Index 25 lies beyond the 20 rows, so the call returns LB_ERR.
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 25, 0), LB_ERR);
}

// The class-library object draws, measures and lets go of its own rows.
class CountingListBox : public CListBox {
public:
    // The list's own overrides answer for its rows here, and no parent procedure is involved.
    void MeasureItem(LPMEASUREITEMSTRUCT m) override { m->itemHeight = 21; }
    void DrawItem(LPDRAWITEMSTRUCT d) override { drawn.push_back(static_cast<int>(d->itemID)); }
    void DeleteItem(LPDELETEITEMSTRUCT d) override { deleted.push_back(d->itemData); }
    std::vector<int> drawn;
    std::vector<ULONG_PTR> deleted;
};

TEST_F(OwnerDrawListTest, TheListBoxObjectHandlesItsOwnRows)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    CountingListBox box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED, RECT { 0, 0, 200, 200 }, &frame, 7));
    EXPECT_EQ(box.GetItemHeight(0), 21);
    // The values 11 and 12 are stored as the rows' data. The draw reports their indexes 0 and 1,
    // and ResetContent reports the data back.
    box.AddString(reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(11)));
    box.AddString(reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(12)));
    CaptureWindow(frame.m_hWnd);
    EXPECT_EQ(box.drawn, (std::vector<int> { 0, 1 }));
    box.ResetContent();
    EXPECT_EQ(box.deleted, (std::vector<ULONG_PTR> { 11, 12 }));
    frame.DestroyWindow();
}

} // namespace
} // namespace ui::test
