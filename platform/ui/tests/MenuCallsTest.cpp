// The item calls on menus from the resource tables, and a bar's place in its window.

#include "TestFrameApp.h"

#include "platform/ui/menus/MenuModel.h"
#include "platform/win32/Errors.h"

namespace ui::test {
namespace {

// Each test starts from the test frame's menu bar loaded fresh from its resources, and TearDown
// destroys that bar. A test that gives the bar to a window must take it off again before the
// window goes, or the bar would be destroyed twice.
class MenuCallsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The resources have to be added before LoadMenuA can find kTestFrameResource.
        AddTestFrameResources();
        bar = LoadMenuA(nullptr, MAKEINTRESOURCEA(kTestFrameResource));
        ASSERT_NE(bar, nullptr);
        // Position 1 on the bar is the popup the tests call edit. By position it holds cut at 0,
        // paste at 1, a separator at 2 and a popup at 4, five items in all.
        edit = GetSubMenu(bar, 1);
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override
    {
        DestroyMenu(bar);
        UiTest::TearDown();
    }
    // The flags choose whether item is a position or a command id. A string longer than 63
    // characters comes back cut to the buffer.
    std::string Text(HMENU menu, UINT item, UINT flags)
    {
        char buffer[64];
        GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
        return buffer;
    }
    HMENU bar { nullptr };
    HMENU edit { nullptr };
};

TEST_F(MenuCallsTest, ItemsAreFoundByPositionAndByCommandInAnyPopup)
{
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(GetMenuItemID(edit, 0), ID_EDIT_CUT_T);
    EXPECT_EQ(GetMenuItemID(edit, 2), 0u) << "a separator";
    EXPECT_EQ(GetMenuItemID(edit, 4), static_cast<UINT>(-1)) << "a popup";
    // For a popup item, the high byte holds the popup's item count and the low bits its flags.
    // Five items give (5 << 8) | MF_POPUP.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), (5u << 8) | MF_POPUP) << "a popup's count in the high byte";
    // By command the bar finds the item inside its popups.
    EXPECT_EQ(EnableMenuItem(bar, ID_EDIT_PASTE_T, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // Both calls return the state the item had before, so this call reports the gray that the
    // previous line set.
    EXPECT_EQ(EnableMenuItem(bar, ID_EDIT_PASTE_T, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(bar, ID_SHAPE_FIRST + 1, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // The check was set by command through the bar. It lands on position 1 of the popup at edit's
    // position 4.
    EXPECT_TRUE(GetMenuState(GetSubMenu(edit, 4), 1, MF_BYPOSITION) & MF_CHECKED);
    // An id that no menu holds returns -1 rather than a state.
    EXPECT_EQ(EnableMenuItem(bar, 99999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(Text(bar, ID_EDIT_CUT_T, MF_BYCOMMAND), "Cu&t\tCtrl+X");
}

TEST_F(MenuCallsTest, ModifyInsertDeleteAndRadioChecks)
{
    // Modifying through the bar by command changes the text and the state. The item keeps its id
    // and stays at position 1 in edit.
    ASSERT_TRUE(ModifyMenuA(bar, ID_EDIT_PASTE_T, MF_BYCOMMAND | MF_STRING | MF_GRAYED, ID_EDIT_PASTE_T, "&Paste Link"));
    EXPECT_EQ(Text(edit, 1, MF_BYPOSITION), "&Paste Link");
    EXPECT_TRUE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_GRAYED);
    // Inserting at position 0 moves every item down one place, so the popup from position 4 is now
    // at 5.
    ASSERT_TRUE(InsertMenuA(edit, 0, MF_BYPOSITION | MF_STRING, 40000, "&Undo"));
    EXPECT_EQ(GetMenuItemID(edit, 0), 40000u);
    HMENU shape = GetSubMenu(edit, 5);
    ASSERT_TRUE(IsMenu(shape));
    ASSERT_TRUE(DeleteMenu(edit, 5, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(shape)) << "a deleted popup goes with its item";
    HMENU popup = CreatePopupMenu();
    for (UINT id : { 50u, 51u, 52u })
        AppendMenuA(popup, MF_STRING, id, "Size");
    // This checks 51 with a radio mark and clears the others in 50..52. The next call moves the
    // mark to 52 and leaves 51 unchecked.
    ASSERT_TRUE(CheckMenuRadioItem(popup, 50, 52, 51, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(popup, 51, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK), MF_CHECKED | MFT_RADIOCHECK);
    ASSERT_TRUE(CheckMenuRadioItem(popup, 50, 52, 52, MF_BYCOMMAND));
    EXPECT_FALSE(GetMenuState(popup, 51, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(popup);
    EXPECT_FALSE(AppendMenuA(popup, MF_STRING, 1, "x")) << "a destroyed menu";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenuCallsTest, AMissingMenuIsAFailureAndMnemonicsFollowTheAmpersand)
{
    // Clearing the error first lets the check see the error set by LoadMenuA and not one left by
    // an earlier call.
    SetLastError(0);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(4321)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The mnemonic is the letter after a single ampersand, in lower case. A doubled ampersand is a
    // literal and is passed over, so "Fish && &Chips" gives 'c' and "No mnemonic &&" gives 0.
    EXPECT_EQ(MnemonicOf("Save &As..."), 'a');
    EXPECT_EQ(MnemonicOf("Fish && &Chips"), 'c');
    EXPECT_EQ(MnemonicOf("No mnemonic &&"), 0);
}

TEST_F(MenuCallsTest, ABarTakesTheTopOfItsWindowsClientArea)
{
    HWND window = MakeWindow();
    RECT before;
    GetClientRect(window, &before);
    ASSERT_TRUE(SetMenu(window, bar));
    RECT after;
    GetClientRect(window, &after);
    // The bar takes exactly kMenuBarHeight off the bottom of the client rectangle, and the window
    // is told of this through WM_SIZE.
    EXPECT_EQ(after.bottom, before.bottom - kMenuBarHeight);
    const auto messages = MessagesOf(window);
    EXPECT_NE(std::find(messages.begin(), messages.end(), WM_SIZE), messages.end());
    // The bar answers its own hit test.
    RECT w;
    GetWindowRect(window, &w);
    POINT client { 0, 0 };
    ClientToScreen(window, &client);
    // The point is 5 pixels above the client area's origin, so it falls in the bar.
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(client.x + 5, client.y - 5)), HTMENU);
    // A window takes its bar with it when it goes; one taken off first stays.
    SetMenu(window, nullptr);
    // The bar was taken off first, so it survives here and TearDown still destroys it. The second
    // menu is still set when its window goes, and it goes with the window.
    DestroyWindow(window);
    EXPECT_TRUE(IsMenu(bar));
    HWND owner = MakeWindow();
    HMENU owned = LoadMenuA(nullptr, MAKEINTRESOURCEA(kTestFrameResource));
    SetMenu(owner, owned);
    DestroyWindow(owner);
    EXPECT_FALSE(IsMenu(owned));
}

} // namespace
} // namespace ui::test

namespace ui::test {
namespace {

TEST_F(MenuCallsTest, UpdateUiSetsAMenuItemsStateTextAndRadioMark)
{
    // The state object is aimed at edit's position 1. Graying it, replacing its text and setting
    // the radio mark each act on that one item, and its id stays the same.
    CCmdUI state;
    state.m_pMenu = CMenu::FromHandle(edit);
    state.m_nIndex = 1;
    state.m_nID = ID_EDIT_PASTE_T;
    state.Enable(FALSE);
    state.SetText("Paste &Special\tCtrl+V");
    state.SetRadio(TRUE);
    const UINT s = GetMenuState(edit, 1, MF_BYPOSITION);
    EXPECT_TRUE(s & MF_GRAYED) << "the text change keeps the state";
    EXPECT_EQ(s & (MF_CHECKED | MFT_RADIOCHECK), MF_CHECKED | MFT_RADIOCHECK);
    EXPECT_EQ(Text(edit, 1, MF_BYPOSITION), "Paste &Special\tCtrl+V");
    EXPECT_EQ(GetMenuItemID(edit, 1), ID_EDIT_PASTE_T);
    state.SetCheck(0);
    EXPECT_FALSE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_CHECKED);
}

TEST(CommandLineTest, ParametersAreTakenAsTheShellCommandAndItsFile)
{
    // Each parameter is paired with whether it came as a flag. The cases map no parameters to
    // FileNew, a bare name to FileOpen, the flag "p" followed by a name to FilePrint, and "dde" to
    // FileDDE.
    struct Case {
        std::vector<std::pair<const char*, bool>> params;
        int command;
        const char* file;
    };
    const Case cases[] = {
        { {}, CCommandLineInfo::FileNew, "" },
        { { { "C:\\Plans\\Hotel.pln", false } }, CCommandLineInfo::FileOpen, "C:\\Plans\\Hotel.pln" },
        { { { "p", true }, { "a.pln", false } }, CCommandLineInfo::FilePrint, "a.pln" },
        { { { "dde", true } }, CCommandLineInfo::FileDDE, "" },
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        // The third argument marks the last parameter. With two parameters it is true only when i
        // is 1.
        for (std::size_t i = 0; i < c.params.size(); ++i)
            info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, CString(c.file));
    }
    CCommandLineInfo embedded;
    // "Embedding" sets the embedded run and turns the splash off.
    embedded.ParseParam("Embedding", TRUE, TRUE);
    EXPECT_TRUE(embedded.m_bRunEmbedded);
    EXPECT_FALSE(embedded.m_bShowSplash);
}

} // namespace
} // namespace ui::test
