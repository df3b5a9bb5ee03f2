// Windows with a sizing frame on a real X server, with and without a window manager: sized by
// their frame, maximised and restored by their caption's button, sized by the desktop, each time
// laid out again at the size the screen shows; and a window stays above the window it belongs to.
// Kept out of the unity batches for the X headers' macros.

#include "platform/ui/Dialogs.h"

#include "XServerFixture.h"

#include "platform/ui/Look.h"
#include "platform/ui/WindowRecord.h"

// After the test framework, whose own names the X headers' macros would replace.
#include "XWindowQueries.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ui::test {
namespace {

struct Sized {
    HWND window { nullptr };
    WPARAM kind { 0 };
    int width { 0 };
    int height { 0 };
};
std::vector<Sized>& SizesSeen()
{
    static std::vector<Sized> seen;
    return seen;
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        SizesSeen().push_back({ window, wParam, LOWORD(lParam), HIWORD(lParam) });
    return DefWindowProcA(window, message, wParam, lParam);
}

// Whether the screen shows the window titled `upper` above the one titled `lower`.
bool StandsAbove(const char* upper, const char* lower)
{
    ::Display* x = nullptr;
    const ::Window up = XWindowTitled(upper, &x);
    const ::Window down = XWindowTitled(lower, &x);
    if (up == 0 || down == 0)
        return false;
    XSync(x, False);
    const ::Window upOnRoot = OnRoot(x, up);
    const ::Window downOnRoot = OnRoot(x, down);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0)
        return false;
    const std::vector<::Window> stack(children, children + count); // bottom first
    XFree(children);
    const auto upAt = std::find(stack.begin(), stack.end(), upOnRoot);
    const auto downAt = std::find(stack.begin(), stack.end(), downOnRoot);
    return upAt != stack.end() && downAt != stack.end() && upAt > downAt;
}

class WindowFrameXTest : public XServerTest {
protected:
    void Open()
    {
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = FrameProc;
            wc.lpszClassName = "SizedFrame";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        SizesSeen().clear();
        frame = CreateWindowExA(0, "SizedFrame", "Explorer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 420, 300,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // A resizable tool window it owns (the explorer's help window).
        tool = CreateWindowExA(WS_EX_TOOLWINDOW, "SizedFrame", "Help", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
            150, 200, 250, 120, frame, nullptr, nullptr, nullptr);
        ASSERT_NE(tool, nullptr);
        ShowWindow(tool, SW_SHOWNA);
        SetForegroundWindow(frame);
        Handle(std::chrono::milliseconds(600));
    }

    // The point of a window's caption button, on the screen.
    POINT CaptionButton(HWND window, RECT CaptionButtons::*which) const
    {
        RECT w;
        GetWindowRect(window, &w);
        const WindowPtr record = Find(window);
        const RECT box = CaptionButtonsOf(*record).*which;
        return { w.left + (box.left + box.right) / 2, w.top + (box.top + box.bottom) / 2 };
    }

    void Drag(POINT from, POINT to)
    {
        PointAt(from);
        input->Button(1, true);
        Handle(std::chrono::milliseconds(100));
        PointAt({ (from.x + to.x) / 2, (from.y + to.y) / 2 });
        PointAt(to);
        input->Button(1, false);
        Handle(std::chrono::milliseconds(400));
    }

    // The window, the screen and the last WM_SIZE agree on its size.
    void ExpectShownAt(HWND window, const char* title, const RECT& expected, WPARAM kind)
    {
        RECT now;
        GetWindowRect(window, &now);
        EXPECT_EQ(now.left, expected.left);
        EXPECT_EQ(now.top, expected.top);
        EXPECT_EQ(now.right, expected.right);
        EXPECT_EQ(now.bottom, expected.bottom);
        HandleUntil([&] {
            const RECT shown = XPlaceOf(title);
            return EqualRect(&shown, &now) != FALSE;
        });
        const RECT shown = XPlaceOf(title);
        EXPECT_TRUE(EqualRect(&shown, &now)) << "the screen shows it at " << shown.left << "," << shown.top << " "
                                             << shown.right - shown.left << "x" << shown.bottom - shown.top;
        RECT client;
        GetClientRect(window, &client);
        const auto last = std::find_if(SizesSeen().rbegin(), SizesSeen().rend(), [&](const Sized& s) { return s.window == window; });
        ASSERT_NE(last, SizesSeen().rend());
        EXPECT_EQ(last->kind, kind);
        EXPECT_EQ(last->width, client.right);
        EXPECT_EQ(last->height, client.bottom);
    }

    HWND frame { nullptr };
    HWND tool { nullptr };
};

TEST_F(WindowFrameXTest, AFrameIsSizedAndMaximisedAndAnOwnedWindowStaysAbove)
{
    for (const bool managed : { false, true }) {
        SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
        if (managed) {
            ASSERT_TRUE(StartWindowManager());
        }
        Open();

        // Its own frame's corner dragged.
        Drag({ 100 + 420 - 2, 80 + 300 - 2 }, { 100 + 500 - 2, 80 + 340 - 2 });
        {
            SCOPED_TRACE("sized by its corner");
            ExpectShownAt(frame, "Explorer", { 100, 80, 600, 420 }, SIZE_RESTORED);
        }
        // The owned window stays above it when it is clicked.
        ClickAt({ 450, 150 });
        EXPECT_TRUE(StandsAbove("Help", "Explorer")) << "the owned window fell behind its owner";

        ClickAt(CaptionButton(frame, &CaptionButtons::maximise));
        EXPECT_TRUE(IsZoomed(frame));
        {
            SCOPED_TRACE("maximised");
            ExpectShownAt(frame, "Explorer", { 0, 0, 1024, 768 }, SIZE_MAXIMIZED);
        }
        EXPECT_TRUE(StandsAbove("Help", "Explorer")) << "the owned window fell behind its maximised owner";
        ClickAt(CaptionButton(frame, &CaptionButtons::maximise));
        EXPECT_FALSE(IsZoomed(frame));
        {
            SCOPED_TRACE("restored");
            ExpectShownAt(frame, "Explorer", { 100, 80, 600, 420 }, SIZE_RESTORED);
        }

        // The desktop sizes the window (a window manager's own handles, a tool of the desktop).
        ::Display* x = XOpenDisplay(ServerName().c_str());
        ASSERT_NE(x, nullptr);
        ::Display* mine = nullptr;
        XResizeWindow(x, XWindowTitled("Explorer", &mine), 560, 380);
        XCloseDisplay(x);
        HandleUntil([&] {
            RECT now;
            GetWindowRect(frame, &now);
            return now.right - now.left == 560;
        });
        {
            SCOPED_TRACE("sized by the desktop");
            RECT now;
            GetWindowRect(frame, &now);
            ExpectShownAt(frame, "Explorer", { now.left, now.top, now.left + 560, now.top + 380 }, SIZE_RESTORED);
        }
        DestroyWindow(frame);
        Handle(std::chrono::milliseconds(200));
    }
}

} // namespace
} // namespace ui::test
