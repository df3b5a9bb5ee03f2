// The report list view: columns, rows from its model in sorted or callback order, selection by
// clicks and keys with Shift and Ctrl, state-image check boxes, hit tests and the notifications
// its parent receives (and the list control object sees first, reflected).

#include "UiFixture.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Look.h"
#include "platform/ui/Paint.h"
#include "platform/ui/afx/AfxCmn.h"

#include <set>
#include <string>

namespace ui::test {
namespace {

// Control id of the report list, given to CreateWindowExA as its menu handle and to
// CListCtrl::Create. A WM_NOTIFY's NMHDR carries the id of the control that sent it.
constexpr int kReportList = 1;
constexpr int kReportRows = 10;

// One WM_NOTIFY as the parent saw it. For LVN_KEYDOWN only code and key are filled and item stays
// -1. For every other code the item, sub-item and old and new states are read from an NMLISTVIEW,
// and key stays 0.
struct ListNote {
    UINT code;
    int item;
    int subItem;
    UINT oldState;
    UINT newState;
    WORD key;
};

// Packs a colour with red in bits 16–23, green in 8–15 and blue in 0–7. For example, ListRgb(192,
// 192, 192) is 0xC0C0C0. This is the form the captured picture's pixels are compared in.
std::uint32_t ListRgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Function-local static, so the free window procedure and the fixture share one log. It outlives
// each test, which is why SetUp, MakeList and the tests clear it before recording what they check.
std::vector<ListNote>& ListNotes()
{
    static std::vector<ListNote> notes;
    return notes;
}

// Window procedure of the parent. It logs each notification and returns 0, which for
// LVN_DELETEALLITEMS also asks for one LVN_DELETEITEM per row. Every other message gets default
// handling.
LRESULT ListParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        ListNote note { header->code, -1, 0, 0, 0, 0 };
        if (header->code == LVN_KEYDOWN) {
            // LVN_KEYDOWN carries an NMLVKEYDOWN, a different layout from NMLISTVIEW, so only its
            // key is read.
            note.key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
        } else {
            const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
            note.item = lv->iItem;
            note.subItem = lv->iSubItem;
            note.oldState = lv->uOldState;
            note.newState = lv->uNewState;
        }
        ListNotes().push_back(note);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Two pictures of 16 x 16: an empty box and a ticked one, drawn in a bitmap strip.
HIMAGELIST MakeCheckImages()
{
    // Two 16 x 16 masked images, with room for exactly two and no growth.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 2, 0);
    // A 32 x 16 strip holds both pictures side by side. ImageList_AddMasked cuts it into two
    // images of the list's width.
    HBITMAP strip = CreateBitmap(32, 16, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    const RECT all { 0, 0, 32, 16 };
    // Magenta background, which ImageList_AddMasked later treats as transparent.
    FillSolid(dc, all, RGB(255, 0, 255));
    for (int i = 0; i < 2; ++i) {
        // Each box spans 2..14 within its 16-pixel cell: a black square, then a white square one
        // pixel inside it. The second cell also gets a black 6 x 6 tick at 5..11.
        RECT box { i * 16 + 2, 2, i * 16 + 14, 14 };
        FillSolid(dc, box, RGB(0, 0, 0));
        InflateRect(&box, -1, -1);
        FillSolid(dc, box, RGB(255, 255, 255));
        if (i == 1) {
            RECT tick { i * 16 + 5, 5, i * 16 + 11, 11 };
            FillSolid(dc, tick, RGB(0, 0, 0));
        }
    }
    // The strip is selected out and the DC deleted before the strip is handed to the image list.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Index 0 is the first image added, so the empty box becomes state image 1 and the ticked box
    // state image 2.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    DeleteObject(strip);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    return list;
}

class ListViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Registered once per process, because SetUp runs before every test and the class outlives
        // each test.
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = ListParentProc;
            wc.lpszClassName = "ListParent";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            RegisterClassA(&wc);
            return true;
        }();
        (void)registered;
        ListNotes().clear();
        // The parent is made after the log is cleared, so notifications from its creation would
        // still be logged. MakeList clears the log again.
        parent = MakeWindow("ListParent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 50, 50, 450, 350 });
    }

    // Builds a report list with two columns and `rows` rows labelled "row i", each with lParam i.
    // It clears the log afterwards so that insertion notices are not counted by the tests. It
    // assigns `list`, which every helper below uses.
    HWND MakeList(DWORD style, int rows = kReportRows)
    {
        list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 10, 10, 360,
            200, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kReportList)), nullptr, nullptr);
        // Column 0 covers client x 0..120 and column 1 covers 120..200. Clicks past 200 land on no
        // column and, in the rows, on no item.
        AddColumn(0, "Name", 120, 0);
        AddColumn(1, "Size", 80, 1);
        for (int i = 0; i < rows; ++i) {
            const std::string name = "row " + std::to_string(i);
            Insert(i, name, i);
        }
        ListNotes().clear();
        return list;
    }

    void AddColumn(int at, const char* text, int width, int subItem)
    {
        // pszText is a non-const char*, so the text is copied into a writable buffer.
        std::string copy = text;
        LVCOLUMNA c;
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.pszText = copy.data();
        c.cx = width;
        c.iSubItem = subItem;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
    }

    // Returns the index the row actually took. Under a sort style this can differ from `at`.
    int Insert(int at, std::string text, LPARAM param)
    {
        LVITEMA item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = text.data();
        item.lParam = param;
        return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }

    // The buffer is zeroed, so a row or sub-item that yields no text reads as "".
    std::string TextOfRow(int row, int subItem = 0)
    {
        char buffer[64] = {};
        LVITEMA item;
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }

    std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); ++i)
            out.push_back(TextOfRow(i));
        return out;
    }

    // Walks selected rows with LVM_GETNEXTITEM. It starts from -1, which searches from the first
    // row, and stops when the message returns -1.
    std::set<int> Selected()
    {
        std::set<int> out;
        for (int i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
             i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
            out.insert(i);
        return out;
    }

    // LVIR_BOUNDS goes in `left` as the request for LVM_GETITEMRECT. The point is x in list client
    // coordinates at the row's vertical middle, turned into screen coordinates for headless input.
    POINT RowPoint(int row, int x = 30)
    {
        RECT r { LVIR_BOUNDS, 0, 0, 0 };
        SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT p { x, (r.top + r.bottom) / 2 };
        ClientToScreen(list, &p);
        return p;
    }

    // Modifiers are held around the click and released after it. Advance(1000) comes before each
    // click to keep it apart from the previous one; the double-click check relies on two clicks
    // with no Advance between them.
    void ClickRow(int row, std::initializer_list<UINT> held = {}, int x = 30)
    {
        for (UINT key : held)
            headless->KeyDown(key);
        const POINT p = RowPoint(row, x);
        Advance(1000);
        headless->Click(display::Button::Left, p.x, p.y);
        for (UINT key : held)
            headless->KeyUp(key);
        Pump();
    }

    void PressKey(UINT key, std::initializer_list<UINT> held = {})
    {
        for (UINT k : held)
            headless->KeyDown(k);
        headless->Key(key);
        for (UINT k : held)
            headless->KeyUp(k);
        Pump();
    }

    std::vector<UINT> Codes()
    {
        std::vector<UINT> out;
        for (const ListNote& n : ListNotes())
            out.push_back(n.code);
        return out;
    }

    // Counts how many logged notifications carry this code.
    long CountOf(UINT code)
    {
        const std::vector<UINT> codes = Codes();
        return std::count(codes.begin(), codes.end(), code);
    }

    HWND parent { nullptr };
    HWND list { nullptr };
};

TEST_F(ListViewTest, AutoSortPlacesEachRowAndKeepsEqualLabelsInArrivalOrder)
{
    struct Case {
        DWORD style;
        std::vector<std::string> inserted;
        std::vector<int> places;
        std::vector<std::string> order;
    };
    // Worked ascending case. b→0, then A sorts before b→0, then c→2. The second a ties with A
    // (case is ignored) and goes after it→1, and B ties with b and goes after it→3. Descending:
    // b→0, A→1, c→0, a after A→3. With no sort style each row takes the place asked for.
    const std::vector<Case> cases = {
        { LVS_SORTASCENDING, { "b", "A", "c", "a", "B" }, { 0, 0, 2, 1, 3 }, { "A", "a", "b", "B", "c" } },
        { LVS_SORTDESCENDING, { "b", "A", "c", "a" }, { 0, 1, 0, 3 }, { "c", "b", "A", "a" } },
        { 0, { "b", "A", "c" }, { 0, 1, 2 }, { "b", "A", "c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Each case builds a fresh list with no rows and destroys it at the end, so cases do not
        // share rows.
        MakeList(c.style, 0);
        std::vector<int> places;
        for (std::size_t i = 0; i < c.inserted.size(); ++i)
            places.push_back(Insert(static_cast<int>(i), c.inserted[i], 0));
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(Labels(), c.order);
        DestroyWindow(list);
    }
}

// Compares only the tens of the lParams. For example, 31 and 30 compare equal, so only a stable
// sort keeps their arrival order. The third argument is LVM_SORTITEMS's wParam, and a non-zero
// value reverses the order.
int CompareBySizeTens(LPARAM a, LPARAM b, LPARAM descending)
{
    const int order = (a / 10 > b / 10) - (a / 10 < b / 10);
    return descending ? -order : order;
}

TEST_F(ListViewTest, SortItemsByCallbackIsStableAndSubItemsTravelWithTheirRows)
{
    MakeList(0, 0);
    // Params: tens are the key, units the arrival order.
    const std::vector<LPARAM> params = { 30, 11, 20, 12, 31, 13 };
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int row = Insert(static_cast<int>(i), "p" + std::to_string(params[i]), params[i]);
        std::string size = std::to_string(params[i] / 10);
        LVITEMA sub;
        sub.iSubItem = 1;
        sub.pszText = size.data();
        SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
    // Tens 3,1,2,1,3,1 sort stably to p11,p12,p13,p20,p30,p31. Row 4 is p30, whose sub-item "3"
    // moved with it.
    SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareBySizeTens));
    EXPECT_EQ(Labels(), (std::vector<std::string> { "p11", "p12", "p13", "p20", "p30", "p31" }));
    EXPECT_EQ(TextOfRow(4, 1), "3");
    // Sorting an already sorted list again must change nothing.
    SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareBySizeTens));
    EXPECT_EQ(Labels(), (std::vector<std::string> { "p11", "p12", "p13", "p20", "p30", "p31" }));
    // Descending reverses only the key, so ties keep arrival order: p30,p31 before p20, then
    // p11,p12,p13. The row with lParam 20 is then row 2.
    SendMessageA(list, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(&CompareBySizeTens));
    EXPECT_EQ(Labels(), (std::vector<std::string> { "p30", "p31", "p20", "p11", "p12", "p13" }));
    LVFINDINFOA find;
    find.flags = LVFI_PARAM;
    find.lParam = 20;
    EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
}

TEST_F(ListViewTest, ClicksAndKeysSelectWithShiftAndCtrl)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        std::set<int> selected;
        int focused;
    };
    MakeList(0);
    // Worked sequence. Ctrl+click on 8 makes it the anchor, so shift+ctrl+click on 6 adds 6..8 to
    // 2,4,5. Down from focus 6 selects only 7. Ctrl+space unselects the focused 7 and leaves 8.
    // The last click at x 300 is past both columns, so it hits no row and clears the selection,
    // while the focus stays on 9.
    const std::vector<Step> steps = {
        { "click", [&] { ClickRow(2); }, { 2 }, 2 },
        { "shift+click extends from the anchor", [&] { ClickRow(5, { VK_SHIFT }); }, { 2, 3, 4, 5 }, 5 },
        { "ctrl+click toggles one", [&] { ClickRow(3, { VK_CONTROL }); }, { 2, 4, 5 }, 3 },
        { "ctrl+click adds one", [&] { ClickRow(8, { VK_CONTROL }); }, { 2, 4, 5, 8 }, 8 },
        { "shift+ctrl+click adds a range from the new anchor", [&] { ClickRow(6, { VK_SHIFT, VK_CONTROL }); },
            { 2, 4, 5, 6, 7, 8 }, 6 },
        { "down moves and selects one", [&] { PressKey(VK_DOWN); }, { 7 }, 7 },
        { "shift+down extends", [&] { PressKey(VK_DOWN, { VK_SHIFT }); }, { 7, 8 }, 8 },
        { "ctrl+up moves only the focus", [&] { PressKey(VK_UP, { VK_CONTROL }); }, { 7, 8 }, 7 },
        { "ctrl+space toggles the focused row", [&] { PressKey(VK_SPACE, { VK_CONTROL }); }, { 8 }, 7 },
        { "home", [&] { PressKey(VK_HOME); }, { 0 }, 0 },
        { "shift+end", [&] { PressKey(VK_END, { VK_SHIFT }); }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 9 },
        { "a click on no row clears", [&] { ClickRow(9, {}, 300); }, {}, 9 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), step.focused);
    }
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, SingleSelectionKeepsOneRow)
{
    // With LVS_SINGLESEL, shift and ctrl clicks still select one row. Setting row 2 selected by
    // message unselects row 6.
    MakeList(LVS_SINGLESEL);
    ClickRow(1);
    ClickRow(4, { VK_SHIFT });
    ClickRow(6, { VK_CONTROL });
    EXPECT_EQ(Selected(), (std::set<int> { 6 }));
    LVITEMA state;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(Selected(), (std::set<int> { 2 }));
}

TEST_F(ListViewTest, StateImageCheckBoxesToggleByClickAndSpaceAndAreNotified)
{
    MakeList(0, 3);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(MakeCheckImages()));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    LVITEMA state;
    // State image index 1 (empty box) for every row: wParam -1 applies the state to all rows.
    // INDEXTOSTATEIMAGEMASK puts the index in the state-image bits.
    state.state = INDEXTOSTATEIMAGEMASK(1);
    state.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    ListNotes().clear();
    // The hit test tells the state icon from the label.
    LVHITTESTINFO hit;
    // x 8 lies on the 16-pixel state icon at the row's left, and x 40 lies on the label.
    POINT onBox = RowPoint(1, 8);
    ScreenToClient(list, &onBox);
    hit.pt = onBox;
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    hit.pt.x = 40;
    SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);

    // A click on the box turns state image 1 into 2. The first notice is LVN_ITEMCHANGED with
    // those old and new state images.
    ClickRow(1, {}, 8);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // A click on the box neither selects the row nor moves the focus.
    EXPECT_TRUE(Selected().empty());
    ASSERT_FALSE(ListNotes().empty());
    EXPECT_EQ(ListNotes().front().code, LVN_ITEMCHANGED);
    EXPECT_EQ(ListNotes().front().oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(ListNotes().front().newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    // Space toggles the box of the focused row, here row 2 after the click, from 1 to 2 and back
    // to 1.
    ClickRow(2);
    PressKey(VK_SPACE);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    PressKey(VK_SPACE);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    ClickRow(1, {}, 8);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

// Without LVS_EX_CHECKBOXES a click on the state icon leaves image 1 as it was. The parent only
// gets NM_CLICK and must change the state itself.
TEST_F(ListViewTest, WithoutTheCheckBoxStyleTheProgramTogglesTheStateImageItself)
{
    MakeList(0, 2);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(MakeCheckImages()));
    LVITEMA state;
    state.state = INDEXTOSTATEIMAGEMASK(1);
    state.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    ListNotes().clear();
    ClickRow(0, {}, 8);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(Codes().back(), NM_CLICK);
}

TEST_F(ListViewTest, NotificationsOfColumnsClicksDragsAndKeys)
{
    MakeList(0);
    RECT header;
    GetWindowRect(list, &header);
    Advance(1000);
    // 130 pixels into the header lands in the Size column (120..200), so LVN_COLUMNCLICK carries
    // sub-item 1.
    headless->Click(display::Button::Left, header.left + 2 + 130, header.top + 2 + 5);
    Pump();
    ASSERT_EQ(Codes(), (std::vector<UINT> { LVN_COLUMNCLICK }));
    EXPECT_EQ(ListNotes().back().subItem, 1);

    ListNotes().clear();
    const POINT p = RowPoint(3);
    Advance(1000);
    // Two clicks with no Advance between them make a double click on row 3.
    headless->Click(display::Button::Left, p.x, p.y);
    headless->Click(display::Button::Left, p.x, p.y);
    Pump();
    EXPECT_EQ(Codes().back(), NM_DBLCLK);
    EXPECT_EQ(ListNotes().back().item, 3);

    ListNotes().clear();
    Advance(1000);
    const POINT q = RowPoint(5);
    // A move of 2,1 pixels after the press stays within the drag threshold, so no LVN_BEGINDRAG is
    // sent. The move to 12,6 goes beyond it and starts exactly one drag, for row 5.
    headless->Press(display::Button::Left, q.x, q.y);
    headless->MoveMouse(q.x + 2, q.y + 1);
    Pump();
    EXPECT_EQ(CountOf(LVN_BEGINDRAG), 0);
    headless->MoveMouse(q.x + 12, q.y + 6);
    headless->MoveMouse(q.x + 20, q.y + 9);
    Pump();
    headless->ReleaseButton(display::Button::Left, q.x + 20, q.y + 9);
    Pump();
    EXPECT_EQ(CountOf(LVN_BEGINDRAG), 1);
    EXPECT_EQ(ListNotes().back().item, 5);

    ListNotes().clear();
    // Delete is only reported as LVN_KEYDOWN with its key. The list removes no row itself.
    PressKey(VK_DELETE);
    ASSERT_EQ(Codes(), (std::vector<UINT> { LVN_KEYDOWN }));
    EXPECT_EQ(ListNotes().back().key, VK_DELETE);
}

TEST_F(ListViewTest, RowsGoWithTheirNoticesAndTheFocusFollows)
{
    MakeList(0, 5);
    ClickRow(3);
    ListNotes().clear();
    // Removing row 1 moves the focused row 3 up to index 2.
    SendMessageA(list, LVM_DELETEITEM, 1, 0);
    EXPECT_EQ(Codes(), (std::vector<UINT> { LVN_DELETEITEM }));
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
    EXPECT_EQ(Labels(), (std::vector<std::string> { "row 0", "row 2", "row 3", "row 4" }));
    ListNotes().clear();
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // LVN_DELETEALLITEMS comes first. Because the parent returned 0 to it, one LVN_DELETEITEM
    // follows for each of the four remaining rows. Deleting from an empty list then returns FALSE.
    EXPECT_EQ(Codes(), (std::vector<UINT> { LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM, LVN_DELETEITEM, LVN_DELETEITEM }));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LVM_DELETEITEM, 0, 0), FALSE);
}

TEST_F(ListViewTest, EnsureVisibleScrollsJustEnough)
{
    MakeList(0, 100);
    // Number of rows that fit fully on one page.
    const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 3);
    // Row 50 is scrolled just into view at the bottom. For example, with a page of 10 the top
    // becomes 41. Row 10 lies above that top, so it becomes the top row itself. End then leaves
    // the last row, 99, at the bottom: top = 100 - page.
    SendMessageA(list, LVM_ENSUREVISIBLE, 50, FALSE);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 50 - page + 1);
    SendMessageA(list, LVM_ENSUREVISIBLE, 10, FALSE);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 10);
    SetFocus(list);
    PressKey(VK_END);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 100 - page);
}

TEST_F(ListViewTest, APictureOfASortedReportWithCheckBoxes)
{
    MakeList(LVS_SORTASCENDING | LVS_SHOWSELALWAYS, 0);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(MakeCheckImages()));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    const std::vector<std::pair<const char*, const char*>> types = { { ".txt", "Text Document" }, { ".bmp", "Bitmap Image" },
        { ".doc", "Document" }, { ".zip", "Compressed Folder" }, { ".avi", "Video Clip" } };
    for (const auto& [extension, description] : types) {
        // Each row is inserted at 0, but LVS_SORTASCENDING places it by label. The returned index
        // is used for its sub-item and its state. .bmp and .txt get the ticked image 2; the others
        // get the empty box.
        const int row = Insert(0, extension, 0);
        std::string text = description;
        LVITEMA sub;
        sub.iSubItem = 1;
        sub.pszText = text.data();
        SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
        LVITEMA state;
        state.state = INDEXTOSTATEIMAGEMASK(std::string(extension) == ".bmp" || std::string(extension) == ".txt" ? 2 : 1);
        state.stateMask = LVIS_STATEIMAGEMASK;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(200, 0));
    // After sorting, row 2 is .doc, and it becomes the selected row whose label colour is checked
    // below.
    ClickRow(2);
    EXPECT_EQ(Labels(), (std::vector<std::string> { ".avi", ".bmp", ".doc", ".txt", ".zip" }));
    const WindowPicture picture = CaptureWindow(parent);
    // Setting TARVIK_UI_SHOTS to a folder also saves the captured picture as a PNG there.
    if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
        SaveWindowPng(parent, std::string(folder) + "/report-list.png");
    // The selected row's label is marked in the selection colour; the header is a grey face.
    RECT label { LVIR_LABEL, 0, 0, 0 };
    SendMessageA(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&label));
    POINT inLabel { label.left + 1, label.top + 2 };
    ClientToScreen(list, &inLabel);
    RECT window;
    GetWindowRect(parent, &window);
    // Picture coordinates are relative to the parent's window rectangle, so the screen point is
    // shifted by its top-left corner.
    EXPECT_EQ(picture.At(inLabel.x - window.left, inLabel.y - window.top), ListRgb(0, 0, 128));
    POINT inHeader { 200, 5 };
    ClientToScreen(list, &inHeader);
    EXPECT_EQ(picture.At(inHeader.x - window.left, inHeader.y - window.top), ListRgb(192, 192, 192));
}

// The list control object handles what it tells its parent first (reflection).
class ReflectingList : public CListCtrl {
public:
    std::vector<int> columns;

protected:
    void OnColumnClick(NMHDR* header, LRESULT* result)
    {
        columns.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectingList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

TEST_F(ListViewTest, TheListControlObjectSeesItsNotificationsReflected)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ReflectingList files;
    ASSERT_TRUE(files.Create(WS_VISIBLE | LVS_REPORT | LVS_SORTASCENDING, RECT { 0, 0, 380, 200 }, &frame, kReportList));
    files.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    files.InsertColumn(1, "Size", LVCFMT_RIGHT, 80, 1);
    // "zeta" lands at 0. Sorted ascending, "alpha" then also lands at 0 and moves "zeta" to row 1.
    // So the size text goes to alpha, and row 1's data is zeta's 7.
    EXPECT_EQ(files.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, "zeta", 0, 0, 0, 7), 0);
    EXPECT_EQ(files.InsertItem(LVIF_TEXT | LVIF_PARAM, 1, "alpha", 0, 0, 0, 8), 0);
    files.SetItemText(0, 1, "12 bytes");
    EXPECT_EQ(std::string(files.GetItemText(0, 1)), "12 bytes");
    EXPECT_EQ(files.GetItemData(1), 7u);
    RECT r;
    files.GetWindowRect(&r);
    Advance(1000);
    // 210 pixels into the header is past the 200-pixel Name column, in Size, so the reflected
    // handler records sub-item 1.
    headless->Click(display::Button::Left, r.left + 2 + 210, r.top + 2 + 4);
    Pump();
    EXPECT_EQ(files.columns, (std::vector<int> { 1 }));
    CImageList images;
    ASSERT_TRUE(images.Create(18, 18, ILC_MASK | ILC_COLORDDB, 0, 1));
    // GetImageList returns the same CImageList object that was set.
    files.SetImageList(&images, LVSIL_SMALL);
    EXPECT_EQ(files.GetImageList(LVSIL_SMALL), &images);
    frame.DestroyWindow();
}

} // namespace
} // namespace ui::test
