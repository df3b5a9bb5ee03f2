#include "UiFixture.h"

#include <algorithm>

#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/afx/AfxWin.h"
#include "platform/win32/Errors.h"

namespace ui::test {
namespace {

using WindowsTest = UiTest;

TEST_F(WindowsTest, ALifeFromCreationToDestructionSendsItsMessagesInOrder)
{
    HWND w = MakeWindow();
    ASSERT_NE(w, nullptr);
    Pump();
    DestroyWindow(w);
    const std::vector<UINT> expected {
        WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, // made
        WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, // shown and activated
        WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, // drawn
        WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY, // gone
    };
    EXPECT_EQ(MessagesOf(w), expected);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowsTest, AHiddenChildIsPaintedOnlyOnceShown)
{
    HWND parent = MakeWindow();
    HWND child = MakeWindow("Recorder", WS_CHILD, { 10, 10, 60, 40 }, parent, 5);
    ASSERT_NE(child, nullptr);
    Pump();
    InvalidateRect(parent, nullptr, TRUE);
    Pump();
    auto painted = [&] {
        std::vector<UINT> const messages = MessagesOf(child);
        return std::count(messages.begin(), messages.end(), UINT(WM_PAINT));
    };
    EXPECT_EQ(painted(), 0);
    ShowWindow(child, SW_SHOW);
    InvalidateRect(parent, nullptr, TRUE);
    Pump();
    EXPECT_GE(painted(), 1);
}

TEST_F(WindowsTest, AWindowInsideAHiddenOneIsNotPaintedWhenThePictureIsTaken)
{
    // A hidden page with a shown control of its own: the control must not show through.
    HWND parent = MakeWindow();
    HWND hidden = MakeWindow("Recorder", WS_CHILD, { 10, 10, 110, 90 }, parent, 5);
    HWND inner = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 5, 5, 55, 45 }, hidden, 6);
    ASSERT_NE(inner, nullptr);
    Pump();
    InvalidateRect(inner, nullptr, TRUE);
    ui::CaptureWindow(parent);
    std::vector<UINT> const messages = MessagesOf(inner);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), UINT(WM_PAINT)), 0);
}

TEST_F(WindowsTest, APointOnAScrollBarIsTheWindowsEvenWhereAChildReachesUnderIt)
{
    // Children show only within their parent's client area; the bar beside it is the parent's.
    HWND top = MakeWindow();
    HWND parent = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE | WS_VSCROLL, { 10, 10, 210, 160 }, top, 5);
    SetScrollRange(parent, SB_VERT, 0, 100, TRUE);
    HWND child = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 0, 0, 200, 150 }, parent, 6);
    Pump();
    RECT r {};
    GetWindowRect(parent, &r);
    EXPECT_EQ(WindowFromPoint(POINT { r.right - 4, (r.top + r.bottom) / 2 }), parent);
    EXPECT_EQ(WindowFromPoint(POINT { r.left + 20, r.top + 20 }), child);
}

TEST_F(WindowsTest, ChildrenGetDestroyAfterTheirParentAndNcDestroyBefore)
{
    HWND parent = MakeWindow();
    HWND child = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 0, 0, 50, 20 }, parent, 7);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    Log().clear();
    DestroyWindow(parent);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : Log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.window, r.message);
    const std::vector<std::pair<HWND, UINT>> expected {
        { parent, WM_DESTROY }, { child, WM_DESTROY }, { child, WM_NCDESTROY }, { parent, WM_NCDESTROY }
    };
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowsTest, MessagesToAGoneWindowFailCleanly)
{
    HWND w = MakeWindow();
    DestroyWindow(w);
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u);
    RECT r;
    EXPECT_FALSE(GetWindowRect(w, &r));
}

// Destroys its own window while handling a message, then returns: nothing may touch it after.
LRESULT SelfDestroyingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        DestroyWindow(window);
        return 42;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowsTest, AWindowDestroyedInItsOwnHandlerIsNotTouchedAfterwards)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = SelfDestroyingProc;
    wc.lpszClassName = "SelfDestroying";
    RegisterClassA(&wc);
    HWND w = MakeWindow("SelfDestroying");
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 42);
    EXPECT_FALSE(IsWindow(w));
    // A message posted before it went is dropped when its turn comes.
    HWND v = MakeWindow("SelfDestroying");
    PostMessageA(v, WM_USER, 0, 0);
    PostMessageA(v, WM_USER, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(v));
    UnregisterClassA("SelfDestroying", nullptr);
}

TEST_F(WindowsTest, ShowingMinimisingAndRestoringKeepTheRectangleAndTellTheWindow)
{
    HWND w = MakeWindow();
    Pump();
    Log().clear();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), nullptr); // nothing else to give the user to
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), w);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    std::vector<WPARAM> sizes;
    std::vector<WPARAM> apps;
    for (const auto& m : Log()) {
        if (m.message == WM_SIZE)
            sizes.push_back(m.wParam);
        if (m.message == WM_ACTIVATEAPP)
            apps.push_back(m.wParam);
    }
    EXPECT_EQ(sizes, (std::vector<WPARAM> { SIZE_MINIMIZED, SIZE_RESTORED }));
    EXPECT_EQ(apps, (std::vector<WPARAM> { FALSE, TRUE }));

    PostMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsZoomed(w));
    GetWindowRect(w, &r);
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(r.right - r.left, desk.right);
    EXPECT_EQ(desk.right, 1024); // the headless display's desktop

    // Minimised while maximised, maximising brings it back (as a program does after a program it
    // started, or after the desktop).
    ShowWindow(w, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(w));
    PostMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_TRUE(IsZoomed(w));
}

// Closing a focused dialog must hand the screen's focus back to its owner, else a desktop without
// a window manager leaves it nowhere and the program is deactivated.
TEST_F(WindowsTest, ClosingAFocusedDialogGivesTheFocusAndActivationBackToItsOwner)
{
    struct Case {
        const char* name;
        bool ownerShownInModeWindow; // the owner's face is the mode's window
        bool modal; // the owner is disabled while the dialog is up
    };
    for (const Case& c : { Case { "own windows, modeless", false, false }, Case { "own windows, modal", false, true },
             Case { "mode in a window, modeless", true, false }, Case { "mode in a window, modal", true, true } }) {
        SCOPED_TRACE(c.name);
        HWND main = MakeWindow();
        if (c.ownerShownInModeWindow) {
            display::Get().SetMode({ 640, 480, 16 }, false);
            display::Get().SetScreenOwner(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(main)));
        }
        HWND dialog = MakeWindow("Recorder", WS_POPUP | WS_CAPTION | WS_VISIBLE, { 700, 600, 900, 700 }, main);
        if (c.modal)
            EnableWindow(main, FALSE);
        Pump();
        ASSERT_EQ(GetActiveWindow(), dialog);
        Log().clear();
        if (c.modal)
            EnableWindow(main, TRUE);
        DestroyWindow(dialog);
        Pump();
        EXPECT_EQ(GetActiveWindow(), main);
        EXPECT_TRUE(ApplicationActive());
        std::vector<UINT> activation;
        for (const auto& m : Log())
            if (m.window == main && (m.message == WM_ACTIVATE || m.message == WM_ACTIVATEAPP))
                activation.push_back(m.message);
        EXPECT_EQ(activation, std::vector<UINT> { WM_ACTIVATE });
        const int mainFace = c.ownerShownInModeWindow ? 0 : Find(main)->surface->displayWindow;
        EXPECT_EQ(headless->focused(), std::optional<int>(mainFace));
        DestroyWindow(main);
        display::Get().RestoreMode();
        Pump();
        Log().clear();
    }
}

// A program that stepped aside (its window minimised) shows a box owned by it and restores the
// window once the box is answered. The user stays with the program throughout: the owner takes the
// activation back while still minimised, and the keyboard as it is restored. Handing the user
// elsewhere in between told the program it was left and came back, and it acted on both.
TEST_F(WindowsTest, ABoxEndingOverAMinimisedOwnerKeepsTheUserAndTheRestoredOwnerTakesTheKeyboard)
{
    struct Case {
        const char* name;
        bool destroyed; // else hidden, as a dialog ends before its loop destroys it
        int restore;
    };
    for (const Case& c : { Case { "hidden, maximised", false, SW_SHOWMAXIMIZED }, Case { "destroyed, restored", true, SW_RESTORE } }) {
        SCOPED_TRACE(c.name);
        HWND main = MakeWindow();
        HWND box = MakeWindow("Recorder", WS_POPUP | WS_CAPTION, { 700, 600, 900, 700 }, main);
        Pump();
        ShowWindow(main, SW_MINIMIZE);
        EXPECT_FALSE(ApplicationActive());
        ShowWindow(box, SW_SHOW);
        Pump();
        ASSERT_EQ(GetActiveWindow(), box);
        Log().clear();
        if (c.destroyed)
            DestroyWindow(box);
        else
            ShowWindow(box, SW_HIDE);
        Pump();
        EXPECT_TRUE(ApplicationActive());
        EXPECT_EQ(GetActiveWindow(), main);
        EXPECT_EQ(GetFocus(), nullptr); // minimised: no keyboard yet
        ShowWindow(main, c.restore);
        Pump();
        EXPECT_EQ(GetFocus(), main);
        EXPECT_EQ(headless->focused(), std::optional<int>(Find(main)->surface->displayWindow));
        for (const auto& m : Log())
            EXPECT_NE(m.message, UINT(WM_ACTIVATEAPP)) << "the program was told it lost the user";
        DestroyWindow(box);
        DestroyWindow(main);
        Pump();
    }
    // Minimising is no going: a window minimised while its owner is minimised leaves the program
    // without a shown window, and the program gives up the user.
    HWND main = MakeWindow();
    HWND tool = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 500, 100, 700, 300 }, main);
    ShowWindow(main, SW_MINIMIZE);
    SetActiveWindow(tool);
    ShowWindow(tool, SW_MINIMIZE);
    EXPECT_FALSE(ApplicationActive());
}

// A dialog focuses its first control before it shows, so it is active before it is on the screen;
// the screen's keyboard focus must follow once it shows, else the dialog hears no key.
TEST_F(WindowsTest, AWindowMadeActiveWhileHiddenTakesTheScreensFocusAsItShows)
{
    for (const bool fullScreen : { false, true }) {
        SCOPED_TRACE(fullScreen ? "over the full-screen picture" : "a window of its own");
        if (fullScreen) {
            ASSERT_TRUE(display::Get().SetMode({ 640, 480, 16 }, true));
        }
        HWND dialog = MakeWindow("Recorder", WS_POPUP | WS_CAPTION, { 400, 380, 620, 470 });
        SetFocus(dialog);
        ASSERT_EQ(GetActiveWindow(), dialog);
        EXPECT_FALSE(headless->focused().has_value());
        ShowWindow(dialog, SW_SHOW);
        Pump();
        EXPECT_EQ(headless->focused(), std::optional<int>(fullScreen ? 0 : Find(dialog)->surface->displayWindow));
        DestroyWindow(dialog);
        display::Get().RestoreMode();
        Pump();
    }
}

TEST_F(WindowsTest, ClassesFindAndNameTheirWindows)
{
    HWND w = MakeWindow();
    char name[64];
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 8);
    EXPECT_STREQ(name, "Recorder");
    EXPECT_EQ(FindWindowA("recorder", nullptr), w);
    EXPECT_EQ(FindWindowA(nullptr, "Test"), w);
    EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    WNDCLASSA wc {};
    wc.lpszClassName = "Recorder";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST_F(WindowsTest, APopupRemembersItselfAsItsOwnersLastActivePopup)
{
    HWND owner = MakeWindow();
    HWND popup = CreateWindowExA(0, "Recorder", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 100, owner,
        nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    DestroyWindow(popup);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    EXPECT_EQ(GetActiveWindow(), owner); // activation returns to the owner
}

TEST_F(WindowsTest, ClientAndScreenCoordinatesFollowTheFrame)
{
    HWND w = MakeWindow("Recorder", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, { 50, 60, 250, 200 });
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 200 - 6); // a 3-pixel dialog frame on each side
    EXPECT_EQ(client.bottom, 140 - 6 - 19); // and a 19-pixel caption
    POINT p { 0, 0 };
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, 53);
    EXPECT_EQ(p.y, 60 + 3 + 19);
    HWND child = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 10, 20, 60, 40 }, w, 5);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 63);
    EXPECT_EQ(r.top, 60 + 3 + 19 + 20);
    EXPECT_EQ(WindowFromPoint(POINT { 70, 105 }), child);
    EXPECT_EQ(WindowFromPoint(POINT { 55, 90 }), w);
    EXPECT_EQ(WindowFromPoint(POINT { 5, 5 }), nullptr);
}

TEST_F(WindowsTest, TheChildRelationsWalkChildWindowsAndNotTheOwnedPopups)
{
    const HWND owner = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND popup = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 10, 10, 50, 50 }, owner);
    const HWND first = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 0, 0, 10, 10 }, owner, 1);
    const HWND second = MakeWindow("Recorder", WS_CHILD | WS_VISIBLE, { 10, 0, 20, 10 }, owner, 2);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetWindow(owner, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    // The class library's walk over the descendants ends, and reaches the two children only.
    Log().clear();
    CWnd::FromHandle(owner)->SendMessageToDescendants(WM_USER + 7, 0, 0, TRUE, FALSE);
    int reached = 0;
    for (const auto& r : Log())
        if (r.message == WM_USER + 7) {
            ++reached;
            EXPECT_TRUE(r.window == first || r.window == second);
        }
    EXPECT_EQ(reached, 2);
}

TEST_F(WindowsTest, OwnedWindowsStayAboveTheirOwner)
{
    const HWND owner = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND owned = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 10, 10, 50, 50 }, owner);
    const HWND other = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetTopWindow(nullptr), other);
    BringWindowToTop(owner);
    EXPECT_EQ(GetTopWindow(nullptr), owned) << "raising the owner raises what it owns above it";
    BringWindowToTop(other);
    EXPECT_EQ(GetTopWindow(nullptr), other);
}

// On the desktop every window is one of the screen's own, stacked as it opened; activating a
// window must restack them as the table stands, or a box waiting for an answer stays behind the
// frame that owns it.
TEST_F(WindowsTest, ActivatingAWindowRestacksTheScreenWithItsOwnedWindowsAboveIt)
{
    const HWND owner = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND owned = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 10, 10, 50, 50 }, owner);
    const HWND ownedByOwned = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 20, 20, 40, 40 }, owned);
    const HWND other = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 500, 100, 700, 300 });
    Pump();
    auto onScreen = [](HWND w) { return Find(w)->surface->displayWindow; };
    ASSERT_EQ(headless->stacking().back(), onScreen(other));

    SetActiveWindow(owner);
    EXPECT_EQ(headless->stacking(),
        (std::vector<int> { onScreen(other), onScreen(owner), onScreen(owned), onScreen(ownedByOwned) }));

    // A window manager raises the window a click lands on over the windows it owns; the click puts
    // them back above it, whether it activates the owner, finds it active, or finds it disabled by
    // a box waiting for an answer.
    auto clickOwnerAfterTheManagerRaisedIt = [&] {
        headless->RaiseWindow(onScreen(owner));
        headless->Click(display::Button::Left, 300, 250);
        Pump();
        const std::vector<int>& stack = headless->stacking();
        return std::vector<int>(stack.end() - 3, stack.end());
    };
    const std::vector<int> ownerWithItsBoxes { onScreen(owner), onScreen(owned), onScreen(ownedByOwned) };
    SetActiveWindow(other);
    EXPECT_EQ(clickOwnerAfterTheManagerRaisedIt(), ownerWithItsBoxes) << "activated";
    ASSERT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(clickOwnerAfterTheManagerRaisedIt(), ownerWithItsBoxes) << "already active";
    EnableWindow(owner, FALSE);
    SetActiveWindow(ownedByOwned);
    EXPECT_EQ(clickOwnerAfterTheManagerRaisedIt(), ownerWithItsBoxes) << "disabled";
    EXPECT_EQ(GetActiveWindow(), ownedByOwned);
}

} // namespace
} // namespace ui::test
