// Menus under each window manager: the item a person clicks, where the screen shows it, is the item
// whose command comes; a window manager never moves or frames a menu's box.

#include "XServerFixture.h"

#include "platform/ui/Menus.h"
#include "platform/ui/menus/MenuLook.h"

#include "XWindowQueries.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ui::test {
namespace {

constexpr char kFrameTitle[] = "Managed menus";

// The File menu of the explorer, whose neighbouring items must never be mistaken for each other.
struct Item {
    const char* text;
    UINT id;
};
constexpr Item kItems[] = { { "&New", 401 }, { "&Open", 402 }, { "&Rename", 403 }, { "&Properties", 404 },
    { "&Delete", 405 } };

struct Seen {
    std::atomic<int> popupsOpened { 0 };
    std::atomic<UINT> command { 0 };
    std::atomic<bool> boxSeen { false };
    // Where the X server shows the open box, read on the program's thread (the menu's loop runs
    // there, and the X connection is the program's).
    std::atomic<LONG> boxLeft { 0 }, boxTop { 0 }, boxRight { 0 }, boxBottom { 0 };
    HMENU context { nullptr };
};
Seen g_seen;

constexpr UINT_PTR kLookTimer = 7;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONUP: {
        POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ClientToScreen(window, &at);
        TrackPopupMenu(g_seen.context, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
        return 0;
    }
    case WM_INITMENUPOPUP:
        ++g_seen.popupsOpened;
        return 0;
    case WM_TIMER: {
        // The menu box is the program's only window without a title.
        const RECT box = XPlaceOf("");
        if (box.right > box.left && XViewable("")) {
            g_seen.boxLeft = box.left;
            g_seen.boxTop = box.top;
            g_seen.boxRight = box.right;
            g_seen.boxBottom = box.bottom;
            g_seen.boxSeen = true;
        }
        return 0;
    }
    case WM_COMMAND:
        g_seen.command = LOWORD(wParam);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HMENU ItemsMenu()
{
    HMENU menu = CreatePopupMenu();
    for (const Item& item : kItems)
        AppendMenuA(menu, MF_STRING, item.id, item.text);
    return menu;
}

class WindowManagerMenuXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = FrameProc;
            wc.lpszClassName = "ManagedMenuFrame";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    // The frame's point that the window system takes for client point (x, y), on the screen as the
    // X server shows the frame.
    POINT Shown(HWND frame, int x, int y) const
    {
        RECT believed;
        GetWindowRect(frame, &believed);
        const RECT real = XPlaceOf(kFrameTitle);
        POINT p { x, y };
        ClientToScreen(frame, &p);
        return { p.x - believed.left + real.left, p.y - believed.top + real.top };
    }

    // The person opens a menu (a click of `button` at `open`), waits until the box shows, and clicks
    // `menu`'s item at `index` where the screen shows it; the command that came, 0 for none. Where
    // the box stood is kept in `shownAt`.
    UINT ChooseShown(POINT open, int button, HMENU menu, int index)
    {
        g_seen.popupsOpened = 0;
        g_seen.command = 0;
        g_seen.boxSeen = false;
        const std::vector<RECT> items = MenuPopupItemRects(menu);
        const RECT item = items[static_cast<std::size_t>(index)];
        std::atomic<bool> clicked { false };
        std::thread person([&] {
            input->MovePointer(open.x, open.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            input->Click(button);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!g_seen.boxSeen && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // A window manager that moved the box does so as it maps it: a moment later it stands.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            g_seen.boxSeen = false;
            while (!g_seen.boxSeen && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int x = g_seen.boxLeft + (item.left + item.right) / 2;
            const int y = g_seen.boxTop + (item.top + item.bottom) / 2;
            input->MovePointer(x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            input->Click();
            clicked = true;
        });
        HandleUntil([&] { return clicked && g_seen.command != 0; }, std::chrono::seconds(40));
        person.join();
        shownAt = { g_seen.boxLeft, g_seen.boxTop };
        Handle(std::chrono::milliseconds(200));
        return g_seen.command;
    }

    POINT shownAt {};
};

TEST_F(WindowManagerMenuXTest, AClickOnAnItemWhereTheScreenShowsItChoosesThatItem)
{
    for (const char* manager : { "", "i3", "openbox", "icewm", "xfwm4" }) {
        SCOPED_TRACE(*manager != 0 ? manager : "no window manager");
        if (!SwitchWindowManager(manager))
            continue;
        HMENU bar = CreateMenu();
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(ItemsMenu()), "&File");
        g_seen.context = ItemsMenu();
        HWND frame = CreateWindowExA(0, "ManagedMenuFrame", kFrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 120,
            500, 360, nullptr, bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        SetForegroundWindow(frame);
        SetTimer(frame, kLookTimer, 50, nullptr);
        // Where the window manager put the frame is where the window system takes it to be.
        const bool followed = HandleUntil(
            [&] {
                RECT believed;
                GetWindowRect(frame, &believed);
                const RECT real = XPlaceOf(kFrameTitle);
                return real.right > real.left && EqualRect(&believed, &real);
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(followed) << "the frame is not where the window system takes it to be";
        Handle(std::chrono::milliseconds(300));

        const POINT onBar = Shown(frame, 12, -GetSystemMetrics(SM_CYMENU) / 2);
        const POINT inside = Shown(frame, 120, 80);
        for (const int index : { 2, 0 }) {
            SCOPED_TRACE(kItems[index].text);
            EXPECT_EQ(ChooseShown(onBar, 1, GetSubMenu(bar, 0), index), kItems[index].id) << "the bar's File menu";
            EXPECT_EQ(ChooseShown(inside, 3, g_seen.context, index), kItems[index].id) << "the context menu";
            // A context menu opens at the pointer, as the person sees it.
            EXPECT_EQ(shownAt.x, inside.x);
            EXPECT_EQ(shownAt.y, inside.y);
        }
        KillTimer(frame, kLookTimer);
        DestroyWindow(frame);
        DestroyMenu(g_seen.context);
        g_seen.context = nullptr;
        Handle(std::chrono::milliseconds(200));
    }
}

} // namespace
} // namespace ui::test
