// A menu or a dropped list open while a window manager is killed, ended or comes: the windows it
// framed, or frames now, are stacked anew over the pop-up, so the screen shows the window under it.
// The pop-up closes as a click elsewhere closes it, and a click where the screen no longer shows its
// item chooses nothing; so too under twm, which names itself nowhere a program could hear it come
// or go.
// Kept out of the unity batches for the X headers' macros.

#include "XServerFixture.h"

#include "platform/ui/Menus.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/controls/ListModel.h"
#include "platform/ui/menus/MenuLook.h"

// After the test framework, whose own names the X headers' macros would replace.
#include "XWindowQueries.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace ui::test {
namespace {

// What a window manager does as it comes or goes: seconds on a loaded machine.
constexpr std::chrono::seconds kManagerAnswers { 20 };

constexpr char kFrameTitle[] = "Covered frame";
constexpr UINT kDeleteId = 405;
constexpr int kDeleteIndex = 4;
constexpr int kComboId = 77;
constexpr int kListRows = 6;
constexpr UINT_PTR kLookTimer = 7;

// What the program's thread saw: read there (the X connection is the program's), waited for by
// the person's thread.
struct Seen {
    std::atomic<bool> popupOpen { false }; // a menu's box or a dropped list, as the window system has it
    std::atomic<bool> boxShown { false }; // ... and on the screen, at the place below
    std::atomic<LONG> boxLeft { 0 }, boxTop { 0 };
    std::atomic<UINT> command { 0 };
    std::atomic<int> framePresses { 0 };
    std::atomic<int> listChoices { 0 }; // CBN_SELENDOK
    std::atomic<bool> menuReturned { false };
    HMENU context { nullptr };
};
Seen g_seen;

HWND OpenPopup()
{
    for (const char* popupClass : { "#32768", "ComboLBox" })
        if (HWND box = FindWindowA(popupClass, nullptr); box != nullptr && IsWindowVisible(box))
            return box;
    return nullptr;
}

LRESULT CoveredFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONUP: {
        POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ClientToScreen(window, &at);
        TrackPopupMenu(g_seen.context, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
        g_seen.menuReturned = true;
        return 0;
    }
    case WM_LBUTTONDOWN:
        ++g_seen.framePresses;
        return 0;
    case WM_TIMER: {
        // The pop-up is the program's only window without a title.
        HWND box = OpenPopup();
        g_seen.popupOpen = box != nullptr;
        const RECT place = XPlaceOf("");
        if (box != nullptr && place.right > place.left && XViewable("")) {
            g_seen.boxLeft = place.left;
            g_seen.boxTop = place.top;
            g_seen.boxShown = true;
        }
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELENDOK)
            ++g_seen.listChoices;
        else if (lParam == 0)
            g_seen.command = LOWORD(wParam);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HMENU FileMenu()
{
    HMENU menu = CreatePopupMenu();
    for (const char* text : { "&New", "&Open", "&Rename", "&Properties", "&Delete" })
        AppendMenuA(menu, MF_STRING, kDeleteId - kDeleteIndex + static_cast<UINT>(GetMenuItemCount(menu)), text);
    return menu;
}

class WindowManagerPopupXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = CoveredFrameProc;
            wc.lpszClassName = "CoveredFrame";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    // Waits on the person's side for what the program's thread saw.
    static bool WaitFor(const std::function<bool()>& seen, std::chrono::seconds limit = kManagerAnswers)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!seen()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
};

TEST_F(WindowManagerPopupXTest, APopupOpenAsAManagerIsKilledOrComesClosesAndAClickWhereItStoodChoosesNothing)
{
    enum class Popup { Menu, // a context menu
        BarMenu, // a menu opened from the window's bar
        List };
    struct Case {
        Popup popup;
        const char* before; // "" for none
        const char* after;
        int end { SIGKILL }; // how `before` ends
    };
    const Case cases[] = {
        { Popup::Menu, "openbox", "" },
        { Popup::Menu, "icewm", "" },
        { Popup::Menu, "i3", "" },
        { Popup::Menu, "", "openbox" },
        { Popup::Menu, "", "icewm" },
        { Popup::List, "openbox", "" },
        { Popup::List, "", "openbox" },
        { Popup::Menu, "twm", "" },
        { Popup::BarMenu, "twm", "", SIGTERM },
        { Popup::Menu, "", "twm" },
        { Popup::List, "twm", "" },
    };
    for (const Case& c : cases) {
        const bool menu = c.popup != Popup::List;
        const bool barMenu = c.popup == Popup::BarMenu;
        SCOPED_TRACE(std::string(barMenu ? "a bar's menu" : menu ? "a menu"
                                                                 : "a dropped list")
            + ", "
            + (*c.before != 0 ? std::string(c.before) + (c.end == SIGKILL ? " killed" : " ended")
                              : std::string(c.after) + " comes"));
        if (!Installed(c.before) || !Installed(c.after) || !SwitchWindowManager(c.before))
            continue;
        g_seen.context = FileMenu();
        g_seen.command = 0;
        g_seen.framePresses = 0;
        g_seen.listChoices = 0;
        g_seen.menuReturned = false;
        g_seen.popupOpen = false;
        g_seen.boxShown = false;
        HMENU bar = nullptr;
        if (barMenu) {
            bar = CreateMenu();
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&File");
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(g_seen.context), "&Edit");
        }
        // Over the whole screen, as the explorer's window stands.
        HWND frame = CreateWindowExA(0, "CoveredFrame", kFrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768,
            nullptr, bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 300, 150, 200, 200,
            frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)), nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < kListRows; ++i)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Row " + std::to_string(i)).c_str()));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SetForegroundWindow(frame);
        SetTimer(frame, kLookTimer, 50, nullptr);
        ASSERT_TRUE(HandleUntil([] { return XViewable(kFrameTitle); }, kManagerAnswers)) << "the frame did not show";
        Handle(std::chrono::milliseconds(300));

        // Where the screen shows the frame's points.
        const RECT real = XPlaceOf(kFrameTitle);
        RECT believed;
        GetWindowRect(frame, &believed);
        const auto shown = [&](HWND window, int x, int y) {
            POINT p { x, y };
            ClientToScreen(window, &p);
            return POINT { p.x - believed.left + real.left, p.y - believed.top + real.top };
        };
        POINT openAt = menu ? shown(frame, 120, 200) : shown(combo, 20, 10);
        if (barMenu) {
            const WindowPtr w = Find(frame);
            const RECT edit = MenuBarItemRects(bar, MenuBarRect(*w)).at(1);
            openAt = { real.left + (edit.left + edit.right) / 2, real.top + (edit.top + edit.bottom) / 2 };
        }
        // The item a click would choose: the menu's Delete, the list's last row.
        RECT item {};
        if (menu) {
            item = MenuPopupItemRects(g_seen.context)[kDeleteIndex];
        } else {
            RECT comboPlace;
            GetWindowRect(combo, &comboPlace);
            const int row = ListItemHeight();
            item = { 2, (kListRows - 1) * row + 2, comboPlace.right - comboPlace.left - 2, kListRows * row };
        }

        std::atomic<bool> done { false };
        bool closed = false;
        bool answered = false;
        std::thread person([&] {
            input->MovePointer(openAt.x, openAt.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            input->Click(menu && !barMenu ? 3 : 1);
            const bool opened = WaitFor([] { return g_seen.boxShown.load(); });
            EXPECT_TRUE(opened) << "the pop-up did not show";
            if (!opened) {
                done = true;
                return;
            }
            const POINT at { g_seen.boxLeft + (item.left + item.right) / 2, g_seen.boxTop + (item.top + item.bottom) / 2 };
            input->MovePointer(at.x, at.y);
            if (*c.before != 0 && c.end == SIGKILL)
                KillWindowManager();
            else if (*c.before != 0)
                StopWindowManager();
            else
                EXPECT_TRUE(StartWindowManager(c.after)) << c.after << " did not come up";
            closed = WaitFor([] { return !g_seen.popupOpen; });
            // The screen shows the frame where the item stood: a click there is the frame's.
            input->Click();
            answered = WaitFor([] { return g_seen.framePresses > 0 || g_seen.command != 0 || g_seen.listChoices > 0; });
            // A pop-up left open would hold the program's thread for ever.
            if (g_seen.popupOpen)
                PostMessageA(menu ? frame : combo, WM_KEYDOWN, VK_ESCAPE, 0);
            done = true;
        });
        HandleUntil([&] { return done.load(); }, kManagerAnswers * 4);
        person.join();
        if (menu && !barMenu)
            HandleUntil([] { return g_seen.menuReturned.load(); }, kManagerAnswers);
        EXPECT_TRUE(closed) << "the pop-up stayed open, under the frame on the screen";
        EXPECT_TRUE(answered) << "the click reached nothing";
        EXPECT_EQ(g_seen.command, 0u) << "a menu item the screen did not show was chosen";
        EXPECT_EQ(g_seen.listChoices, 0) << "a row of a list the screen did not show was chosen";
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(g_seen.framePresses, 1) << "the click was the frame's, as the screen showed it";

        KillTimer(frame, kLookTimer);
        DestroyWindow(frame); // with its bar and the bar's menus
        if (!barMenu)
            DestroyMenu(g_seen.context);
        g_seen.context = nullptr;
        Handle(std::chrono::milliseconds(200));
    }
}

} // namespace
} // namespace ui::test
