// A dropped list of a dialog on a real X server: the keys and the click that close it close the
// list only, never the dialog around it (whose fields the user may have filled in).

#include "XServerFixture.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Resources.h"

#include <string>
#include <vector>

namespace ui::test {
namespace {

// The dialog procedure has no pointer to the test, so the OK and Cancel commands it receives are
// gathered in this static list.
std::vector<int>& Commands()
{
    static std::vector<int> commands;
    return commands;
}

INT_PTR RecordCommands(HWND, UINT message, WPARAM wParam, LPARAM)
{
    // It returns TRUE without ending the dialog, so the dialog stays open through every case and
    // the final Escape can still be seen as IDCANCEL.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        Commands().push_back(LOWORD(wParam));
        return TRUE;
    }
    // TRUE for WM_INITDIALOG lets the default focus be set; FALSE for every other message leaves
    // it to the default dialog handling.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DropDownListXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        // The base class's SetUp may skip the test or fail; returning early keeps the code below
        // from using a server that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        Commands().clear();
        DialogTemplate t;
        t.id = 391;
        t.x = 40;
        t.y = 40;
        t.cx = 200;
        t.cy = 100;
        t.caption = "Display";
        // DefPushButton makes OK the dialog's default button, so an Enter that reached the dialog
        // would send IDOK.
        t.items = { DropDownList(20, 10, 10, 100, 60), DefPushButton("OK", IDOK, 30, 70, 50, 14),
            PushButton("Cancel", IDCANCEL, 120, 70, 50, 14) };
        AddDialog(t);
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(391), nullptr, RecordCommands, 0);
        ASSERT_NE(dialog, nullptr);
        combo = GetDlgItem(dialog, 20);
        for (const char* mode : { "640 x 480", "800 x 600", "1024 x 768" })
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
        // Index 1 ("800 x 600") is selected, and every case checks that it still is, so closing
        // the list changed no selection.
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
        // Keys go to the window that has the keyboard.
        ASSERT_TRUE(HandleUntil([&] { return input->FocusedWindowName() == "Display"; }, kInputLimit, dialog));
    }

    bool Dropped() const { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    POINT Centre(HWND window) const
    {
        RECT r;
        GetWindowRect(window, &r);
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    void DropTheList()
    {
        RECT r;
        GetWindowRect(combo, &r);
        // The click lands 6 px inside the combo's right edge, at its mid height.
        EXPECT_TRUE(ClickAt({ r.right - 6, (r.top + r.bottom) / 2 }, dialog)) << "the click did not reach the program";
        ASSERT_TRUE(HandleUntil([&] { return Dropped(); }, std::chrono::seconds(2), dialog)) << "the list did not open";
    }

    HWND dialog { nullptr };
    HWND combo { nullptr };
};

TEST_F(DropDownListXTest, EscapeEnterOrAClickOutsideCloseTheOpenListOnly)
{
    struct Case {
        const char* closing;
        const char* key; // or null: a click at `outside`
        int outside; // 0: a bare spot of the dialog, 1: its Cancel button, 2: its OK button
    };
    for (const Case& c : { Case { "Escape", "Escape", 0 }, Case { "Enter", "Return", 0 },
             Case { "a click on the dialog", nullptr, 0 }, Case { "a click on Cancel", nullptr, 1 },
             Case { "a click on OK", nullptr, 2 } }) {
        SCOPED_TRACE(c.closing);
        Commands().clear();
        DropTheList();
        if (c.key != nullptr) {
            input->Keys(c.key);
        } else {
            RECT d;
            GetWindowRect(dialog, &d);
            // This spot is 12 px inside the dialog's right edge at mid height, right of the combo,
            // which spans x from 10 to 110 of the dialog's 200.
            const POINT bare { d.right - 12, (d.top + d.bottom) / 2 };
            const POINT at = c.outside == 0 ? bare : Centre(GetDlgItem(dialog, c.outside == 1 ? IDCANCEL : IDOK));
            EXPECT_TRUE(ClickAt(at, dialog)) << "the click did not reach the program";
        }
        EXPECT_TRUE(HandleUntil([&] { return !Dropped(); }, std::chrono::seconds(2), dialog)) << "the list stayed open";
        // The extra 300 ms give any command that might follow the closing time to arrive before
        // the list is checked.
        Handle(std::chrono::milliseconds(300), dialog);
        EXPECT_TRUE(Commands().empty()) << "the dialog was answered with " << (Commands().empty() ? 0 : Commands()[0]);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    }
    // With the list closed, Escape answers the dialog again.
    Commands().clear();
    // The dialog stayed open through all the cases, so this Escape must reach it and record
    // IDCANCEL.
    input->Keys("Escape");
    EXPECT_TRUE(HandleUntil([] { return !Commands().empty(); }, std::chrono::seconds(2), dialog));
    EXPECT_EQ(Commands(), std::vector<int> { IDCANCEL });
}

} // namespace
} // namespace ui::test
