// Menus on a real X server: a menu closed with Escape leaves the next click to the window it
// lands on.

#include "XServerFixture.h"

#include "platform/ui/Menus.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace ui::test {
namespace {

struct Seen {
    std::atomic<int> leftDowns { 0 };
    std::atomic<int> commands { 0 };
    std::atomic<int> popupsOpened { 0 };
    std::atomic<int> menuLoopsEnded { 0 };
    HMENU context { nullptr };
};
Seen g_seen;

LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        ++g_seen.leftDowns;
        return 0;
    case WM_RBUTTONUP: {
        POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ClientToScreen(window, &at);
        TrackPopupMenu(g_seen.context, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
        return 0;
    }
    case WM_COMMAND:
        ++g_seen.commands;
        return 0;
    case WM_INITMENUPOPUP:
        ++g_seen.popupsOpened;
        return 0;
    case WM_EXITMENULOOP:
        ++g_seen.menuLoopsEnded;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Waits (at most a minute) until `what` holds: the person acts on what the screen shows, never on
// the clock, since a loaded machine may take seconds to open or close a menu.
template<typename Condition>
void WaitUntilItShows(Condition what)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!what() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

class MenuXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = MenuWindowProc;
            wc.lpszClassName = "MenuXWindow";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_seen.leftDowns = 0;
        g_seen.commands = 0;
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 101, "&Open");
        AppendMenuA(file, MF_STRING, 102, "&Close");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        g_seen.context = CreatePopupMenu();
        AppendMenuA(g_seen.context, MF_STRING, 201, "&Delete");
        AppendMenuA(g_seen.context, MF_STRING, 202, "&Rename");
        window = CreateWindowExA(0, "MenuXWindow", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
            nullptr, bar, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        // The keys a person presses go to the window that has the keyboard.
        ASSERT_TRUE(HandleUntil([&] { return input->FocusedWindowName() == "Menus"; }, kInputLimit));
    }

    void TearDown() override
    {
        if (g_seen.context != nullptr)
            DestroyMenu(g_seen.context);
        g_seen.context = nullptr;
        XServerTest::TearDown();
    }

    POINT InClient(int x, int y) const
    {
        POINT p { x, y };
        ClientToScreen(window, &p);
        return p;
    }

    // The bar's first item, just below the caption.
    POINT OnBar() const
    {
        RECT w;
        GetWindowRect(window, &w);
        const POINT client = InClient(0, 0);
        return { client.x + 12, client.y - GetSystemMetrics(SM_CYMENU) / 2 };
    }

    HWND window { nullptr };
};

TEST_F(MenuXTest, AClickAfterAMenuIsClosedWithEscapeReachesTheWindowUnderIt)
{
    struct Case {
        const char* menu;
        bool context; // a context menu opened by the right button; else the bar's popup
        int escapes;
    };
    for (const Case& c : { Case { "the bar's popup, one Escape", false, 1 }, Case { "the bar's popup, two Escapes", false, 2 },
             Case { "a context menu", true, 1 } }) {
        SCOPED_TRACE(c.menu);
        g_seen.leftDowns = 0;
        g_seen.popupsOpened = 0;
        g_seen.menuLoopsEnded = 0;
        // The person: opens the menu, presses Escape once it is open, then clicks in the window
        // once the program has taken the keys (one Escape leaves the bar's item highlighted, the
        // menu still running). The menu's own loop runs meanwhile, inside the handling of the
        // message that opened it.
        const POINT open = c.context ? InClient(150, 120) : OnBar();
        const POINT target = InClient(60, 200);
        ASSERT_TRUE(PointAtWindow(open));
        const InputRead read;
        std::thread person([&] {
            input->Click(c.context ? 3 : 1);
            WaitUntilItShows([] { return g_seen.popupsOpened > 0; });
            for (int i = 0; i < c.escapes; ++i)
                input->Keys("Escape");
            WaitUntil([&] { return read.Releases() >= 1 + c.escapes; });
            input->MovePointer(target.x, target.y);
            input->Click();
        });
        const bool clicked = HandleUntil([] { return g_seen.leftDowns > 0; }, std::chrono::seconds(150));
        person.join();
        Handle(std::chrono::milliseconds(200));
        EXPECT_GT(g_seen.popupsOpened, 0) << "the menu did not open";
        EXPECT_GT(g_seen.menuLoopsEnded, 0) << "the menu did not close";
        EXPECT_TRUE(clicked) << "the click after the menu was lost";
        EXPECT_EQ(g_seen.leftDowns, 1);
        EXPECT_EQ(g_seen.commands, 0);
    }
}

// Two panes in a frame, as the explorer's: a pane takes the focus when a click activates it, and
// its context menu's command goes to the frame, which hands it to the pane with the focus.
struct PaneSeen {
    HWND panes[2] {};
    HMENU context { nullptr };
    std::atomic<int> popupsOpened { 0 };
    std::atomic<int> commands { 0 };
    std::atomic<HWND> commandFocus { nullptr };
    std::atomic<HWND> deleteKeyAt { nullptr };
};
PaneSeen g_panes;

LRESULT PaneFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP)
        ++g_panes.popupsOpened;
    if (message == WM_COMMAND && LOWORD(wParam) == 301) {
        g_panes.commandFocus = GetFocus();
        ++g_panes.commands;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        SetFocus(window);
        return MA_ACTIVATE;
    case WM_RBUTTONUP: {
        POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ClientToScreen(window, &at);
        TrackPopupMenu(g_panes.context, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, GetParent(window), nullptr);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_DELETE)
            g_panes.deleteKeyAt = window;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

TEST_F(MenuXTest, TheClickAfterAMenuClosedWithEscapeActivatesThePaneItLandsOn)
{
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = PaneFrameProc;
        wc.lpszClassName = "PaneFrame";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        WNDCLASSA pane {};
        pane.lpfnWndProc = PaneProc;
        pane.lpszClassName = "Pane";
        pane.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassA(&wc) != 0 && RegisterClassA(&pane) != 0;
    }();
    ASSERT_TRUE(registered);
    DestroyWindow(window);
    for (const bool managed : { false, true }) {
        SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
        if (managed) {
            ASSERT_TRUE(StartWindowManager());
        }
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 101, "&Open");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        g_panes.context = CreatePopupMenu();
        AppendMenuA(g_panes.context, MF_STRING, 301, "&Delete");
        HWND frame = CreateWindowExA(0, "PaneFrame", "Panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
            nullptr, bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        for (int i = 0; i < 2; ++i)
            g_panes.panes[i] = CreateWindowExA(0, "Pane", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10 + 190 * i, 10, 180, 200,
                frame, nullptr, nullptr, nullptr);
        SetForegroundWindow(frame);
        SetFocus(g_panes.panes[0]);
        ASSERT_TRUE(HandleUntil([&] { return input->FocusedWindowName() == "Panes"; }, kInputLimit));
        window = frame;

        const POINT open = OnBar();
        const POINT inSecond = InClient(290, 100);
        struct Case {
            const char* click;
            int button;
        };
        for (const Case& c : { Case { "a right click and its menu's command", 3 }, Case { "a left click and Delete", 1 } }) {
            SCOPED_TRACE(c.click);
            SetFocus(g_panes.panes[0]);
            g_panes.commands = 0;
            g_panes.commandFocus = nullptr;
            g_panes.deleteKeyAt = nullptr;
            g_panes.popupsOpened = 0;
            ASSERT_TRUE(PointAtWindow(open));
            const InputRead read;
            // The person acts on what the program has taken: the bar's popup open, Escape read, the
            // click on the pane read, and the context menu open.
            std::thread person([&] {
                input->Click();
                WaitUntil([] { return g_panes.popupsOpened > 0; });
                input->Keys("Escape");
                WaitUntil([&] { return read.Releases() >= 2; });
                input->MovePointer(inSecond.x, inSecond.y);
                input->Click(c.button);
                if (c.button == 3) {
                    WaitUntil([] { return g_panes.popupsOpened > 1; });
                    // The context menu's first item, just below and right of where it opened.
                    input->MovePointer(inSecond.x + 20, inSecond.y + 10);
                    input->Click();
                } else {
                    WaitUntil([&] { return read.Releases() >= 3; });
                    input->Keys("Delete");
                }
            });
            const bool done = HandleUntil(
                [&] { return g_panes.commands > 0 || g_panes.deleteKeyAt != nullptr; }, std::chrono::seconds(5));
            person.join();
            Handle(std::chrono::milliseconds(200));
            ASSERT_TRUE(done) << "neither the command nor the key arrived";
            EXPECT_EQ(GetFocus(), g_panes.panes[1]) << "the clicked pane did not take the focus";
            if (c.button == 3)
                EXPECT_EQ(g_panes.commandFocus, g_panes.panes[1]) << "the command went to the other pane";
            else
                EXPECT_EQ(g_panes.deleteKeyAt, g_panes.panes[1]) << "Delete went to the other pane";
        }
        DestroyWindow(frame);
        DestroyMenu(g_panes.context);
        g_panes.context = nullptr;
        window = nullptr;
        Handle(std::chrono::milliseconds(200));
    }
}

} // namespace
} // namespace ui::test
