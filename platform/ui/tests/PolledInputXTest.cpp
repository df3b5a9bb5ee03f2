// A program that polls the keys and buttons (GetAsyncKeyState) instead of reading its messages sees
// every press on a real X server, also one released in the same instant: a touchpad's tap, or keys
// a tool sends in one go.

#include "XServerFixture.h"

#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"

namespace ui::test {
namespace {

// Left button releases the polled window was sent: where the test sees that a click was read whole.
int g_polledLeftUps = 0;

LRESULT PolledWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP)
        ++g_polledLeftUps;
    return DefWindowProcA(window, message, wParam, lParam);
}

class PolledInputXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = PolledWindowProc;
            wc.lpszClassName = "PolledXWindow";
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        window = CreateWindowExA(0, "PolledXWindow", "Polled", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        // Keys go to the window that has the keyboard, and clicks to where it shows.
        ASSERT_TRUE(HandleUntil([&] { return input->FocusedWindowName() == "Polled"; }, kInputLimit));
        RECT r {};
        GetWindowRect(window, &r);
        ASSERT_TRUE(PointAtWindow({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 }));
    }

    // Handles the messages, then polls as a program's idle pass does, until `virtualKey` is seen down.
    bool PolledDown(int virtualKey)
    {
        return HandleUntil([&] { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; });
    }

    HWND window { nullptr };
};

TEST_F(PolledInputXTest, APressReleasedInTheSameInstantIsSeenDownOnceByThePoll)
{
    struct Case {
        const char* what;
        int virtualKey;
        std::function<bool(testkit::XInput&)> press; // down and up at once
    } cases[] = {
        { "left button", VK_LBUTTON, [](testkit::XInput& x) { return x.Click(1); } },
        { "right button", VK_RBUTTON, [](testkit::XInput& x) { return x.Click(3); } },
        { "a key", 'G', [](testkit::XInput& x) { return x.Keys("g"); } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.press(*input));
        EXPECT_TRUE(PolledDown(c.virtualKey)) << c.what;
        // Once: the next poll finds it up, as it is.
        EXPECT_EQ(GetAsyncKeyState(c.virtualKey) & 0x8000, 0) << c.what;
    }
    // A press the program did not poll for before it went to sleep is not seen after: the click is
    // read whole (its release handled), then the program sleeps twice.
    const int ups = g_polledLeftUps;
    ASSERT_TRUE(input->Click(1));
    ASSERT_TRUE(HandleUntil([&] { return g_polledLeftUps > ups; }, std::chrono::seconds(20)))
        << "the click's release was not read";
    for (int slept = 0; slept < 2;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        slept += WaitMessageFor(20) ? 0 : 1;
    }
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}

// A hover poll (GetCursorPos on a timer) learns that the pointer went off to the desktop, where no
// event of the program's follows it: it stops then, instead of seeing the pointer where it left.
TEST_F(PolledInputXTest, ThePointerPolledOffTheProgramsWindowsIsWhereTheScreenHasIt)
{
    RECT r {};
    GetWindowRect(window, &r);
    const POINT inside { r.left + 20, r.top + 40 };
    const POINT outside[] = { { 900, 700 }, { r.right + 5, r.top + 40 }, { 3, 3 } };
    for (const POINT away : outside) {
        PointAt(inside);
        POINT p {};
        EXPECT_TRUE(HandleUntil([&] { return GetCursorPos(&p) && p.x == inside.x && p.y == inside.y; }))
            << "inside: at " << p.x << "," << p.y;
        PointAt(away);
        EXPECT_TRUE(HandleUntil([&] { return GetCursorPos(&p) && p.x == away.x && p.y == away.y; }))
            << "off to " << away.x << "," << away.y << ": at " << p.x << "," << p.y;
    }
    // Back over the window, the events say it again.
    PointAt(inside);
    POINT p {};
    EXPECT_TRUE(HandleUntil([&] { return GetCursorPos(&p) && p.x == inside.x && p.y == inside.y; }));
}

} // namespace
} // namespace ui::test
