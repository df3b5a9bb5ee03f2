// Menus on a real X server: a menu closed with Escape leaves the next click to the window it
// lands on.

#include "XServerFixture.h"

#include "platform/ui/Menus.h"

#include <atomic>
#include <thread>
#include <vector>

namespace ui::test {
namespace {

struct Seen {
    std::atomic<int> leftDowns { 0 };
    std::atomic<int> commands { 0 };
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
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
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
        Handle(std::chrono::milliseconds(500));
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
        // The person: opens the menu, presses Escape, then clicks in the window. The menu's own
        // loop runs meanwhile, inside the handling of the message that opened it.
        const POINT open = c.context ? InClient(150, 120) : OnBar();
        const POINT target = InClient(60, 200);
        std::thread person([&] {
            input->MovePointer(open.x, open.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            input->Click(c.context ? 3 : 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            for (int i = 0; i < c.escapes; ++i) {
                input->Keys("Escape");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            input->MovePointer(target.x, target.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            input->Click();
        });
        const bool clicked = HandleUntil([] { return g_seen.leftDowns > 0; }, std::chrono::seconds(3));
        person.join();
        Handle(std::chrono::milliseconds(200));
        EXPECT_TRUE(clicked) << "the click after the menu was lost";
        EXPECT_EQ(g_seen.leftDowns, 1);
        EXPECT_EQ(g_seen.commands, 0);
    }
}

} // namespace
} // namespace ui::test
