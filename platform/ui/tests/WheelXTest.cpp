// The mouse wheel on a real X server scrolls what is under the pointer: a list, a report list, a
// multi-line edit, or the scrolling window that holds the control under it.

#include "XServerFixture.h"

#include "platform/ui/CommCtrl.h"
#include "platform/ui/ScrollBars.h"

#include <string>

namespace ui::test {
namespace {

// A window with its own vertical bar that scrolls its contents by lines, as a scrolling panel of
// a program does; its child is a plain text covering it.
LRESULT ScrollingPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL) {
        const int position = GetScrollPos(window, SB_VERT);
        if (LOWORD(wParam) == SB_LINEDOWN)
            SetScrollPos(window, SB_VERT, position + 10, TRUE);
        else if (LOWORD(wParam) == SB_LINEUP)
            SetScrollPos(window, SB_VERT, position - 10, TRUE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class WheelXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = ScrollingPanelProc;
            wc.lpszClassName = "ScrollingPanel";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        frame = CreateWindowExA(0, "Static", "Wheel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 900, 400, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 10,
            150, 200, frame, nullptr, nullptr, nullptr);
        report = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 180, 10, 200, 200,
            frame, nullptr, nullptr, nullptr);
        edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | WS_VSCROLL, 400, 10,
            200, 200, frame, nullptr, nullptr, nullptr);
        panel = CreateWindowExA(0, "ScrollingPanel", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 620, 10, 200,
            200, frame, nullptr, nullptr, nullptr);
        ASSERT_TRUE(list && report && edit && panel);
        LVCOLUMNA column {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 150;
        column.pszText = const_cast<char*>("Name");
        SendMessageA(report, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        std::string lines;
        for (int i = 0; i < 60; ++i) {
            const std::string text = "Row " + std::to_string(i);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            LVITEMA item {};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<char*>(text.c_str());
            SendMessageA(report, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            lines += text + "\r\n";
        }
        SetWindowTextA(edit, lines.c_str());
        SendMessageA(edit, EM_SETSEL, 0, 0);
        SetScrollRange(panel, SB_VERT, 0, 500, TRUE);
        label = CreateWindowExA(0, "Static", "A long page", WS_CHILD | WS_VISIBLE, 0, 0, 180, 190, panel, nullptr,
            nullptr, nullptr);
        ASSERT_NE(label, nullptr);
        SetForegroundWindow(frame);
    }

    POINT Centre(HWND window) const
    {
        RECT r;
        GetWindowRect(window, &r);
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    HWND frame { nullptr };
    HWND list { nullptr };
    HWND report { nullptr };
    HWND edit { nullptr };
    HWND panel { nullptr };
    HWND label { nullptr };
};

TEST_F(WheelXTest, TheWheelScrollsTheListViewOrPanelUnderThePointer)
{
    struct Case {
        const char* what;
        HWND under; // where the pointer is
        std::function<int()> shown; // the first line, row or position shown
    };
    const Case cases[] {
        { "a list box", list, [&] { return int(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); } },
        { "a report list", report, [&] { return int(SendMessageA(report, LVM_GETTOPINDEX, 0, 0)); } },
        { "a multi-line edit", edit, [&] { return int(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); } },
        { "a panel, under its text", label, [&] { return GetScrollPos(panel, SB_VERT); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.shown(), 0);
        ASSERT_TRUE(PointAtWindow(Centre(c.under)));
        input->Wheel(-2);
        EXPECT_TRUE(HandleUntil([&] { return c.shown() > 0; }, std::chrono::seconds(2))) << "it did not scroll down";
        const int down = c.shown();
        input->Wheel(1);
        EXPECT_TRUE(HandleUntil([&] { return c.shown() < down; }, std::chrono::seconds(2))) << "it did not scroll up";
    }
    // The focus stayed where it was: the wheel scrolls what is under the pointer, not what has it.
    EXPECT_NE(GetFocus(), edit);
}

} // namespace
} // namespace ui::test
