// Windows with a sizing frame on a real X server, with and without a window manager: sized by
// their frame, maximised (within the work area a task bar leaves) and restored by their caption's
// button, sized by the desktop, each time laid out again at the size the screen shows; a window
// stays above the window it belongs to, also under a window manager that tiles its windows, where
// minimising leaves the frame usable.
// Kept out of the unity batches for the X headers' macros.

#include "platform/ui/Dialogs.h"

#include "XServerFixture.h"

#include "platform/ui/Look.h"
#include "platform/ui/WindowRecord.h"

// After the test framework, whose own names the X headers' macros would replace.
#include "XWindowQueries.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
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

// The clicks and commands the test's windows took.
std::vector<std::pair<HWND, UINT>>& InputSeen()
{
    static std::vector<std::pair<HWND, UINT>> seen;
    return seen;
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        SizesSeen().push_back({ window, wParam, LOWORD(lParam), HIWORD(lParam) });
    if (message == WM_LBUTTONDOWN)
        InputSeen().push_back({ window, message });
    if (message == WM_COMMAND)
        InputSeen().push_back({ window, static_cast<UINT>(LOWORD(wParam)) });
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Took(HWND window, UINT what)
{
    return std::find(InputSeen().begin(), InputSeen().end(), std::pair { window, what }) != InputSeen().end();
}

// Names the desktop's work area on the root as a window manager with a task bar does; none takes
// the name away.
void NameWorkArea(const std::string& server, std::optional<RECT> area)
{
    ::Display* x = XOpenDisplay(server.c_str());
    ASSERT_NE(x, nullptr);
    const Atom property = XInternAtom(x, "_NET_WORKAREA", False);
    if (area) {
        const long value[4] = { area->left, area->top, area->right - area->left, area->bottom - area->top };
        XChangeProperty(x, DefaultRootWindow(x), property, XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(value), 4);
    } else {
        XDeleteProperty(x, DefaultRootWindow(x), property);
    }
    XSync(x, False);
    XCloseDisplay(x);
}

// The work area the root names now, none when it names none.
std::optional<RECT> NamedWorkArea(const std::string& server)
{
    ::Display* x = XOpenDisplay(server.c_str());
    if (x == nullptr)
        return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    std::optional<RECT> area;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL,
            &type, &format, &count, &after, &value)
            == Success
        && count == 4) {
        const auto* v = reinterpret_cast<const long*>(value);
        area = RECT { static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
            static_cast<LONG>(v[1] + v[3]) };
    }
    if (value != nullptr)
        XFree(value);
    XCloseDisplay(x);
    return area;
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
        InputSeen().clear();
        frame = CreateWindowExA(0, "SizedFrame", "Explorer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 420, 300,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // A resizable tool window it owns (the explorer's help window).
        tool = CreateWindowExA(WS_EX_TOOLWINDOW, "SizedFrame", "Help", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
            150, 200, 250, 120, frame, nullptr, nullptr, nullptr);
        ASSERT_NE(tool, nullptr);
        ShowWindow(tool, SW_SHOWNA);
        SetForegroundWindow(frame);
        // A person acts once both show, where the program has them.
        ASSERT_TRUE(HandleUntil([&] { return ShownInPlace(frame, "Explorer") && ShownInPlace(tool, "Help"); },
            std::chrono::seconds(10)))
            << "the windows did not show where the program has them";
    }

    static bool ShownInPlace(HWND window, const char* title)
    {
        RECT believed;
        GetWindowRect(window, &believed);
        const RECT shown = XPlaceOf(title);
        return XViewable(title) && EqualRect(&shown, &believed);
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
        EXPECT_TRUE(PointAtWindow(from));
        EXPECT_TRUE(PressButton(true));
        EXPECT_TRUE(PointAt({ (from.x + to.x) / 2, (from.y + to.y) / 2 }));
        EXPECT_TRUE(PointAt(to));
        EXPECT_TRUE(PressButton(false));
    }

    // The window, the screen and the last WM_SIZE agree on its size.
    void ExpectShownAt(HWND window, const char* title, const RECT& expected, WPARAM kind)
    {
        const auto lastSize = [&] {
            return std::find_if(SizesSeen().rbegin(), SizesSeen().rend(), [&](const Sized& s) { return s.window == window; });
        };
        // A window manager may take a while to place the window as asked, and the program to hear of it.
        HandleUntil(
            [&] {
                RECT now, client;
                GetWindowRect(window, &now);
                GetClientRect(window, &client);
                const RECT shown = XPlaceOf(title);
                const auto last = lastSize();
                return EqualRect(&now, &expected) && EqualRect(&shown, &now) && last != SizesSeen().rend()
                    && last->kind == kind && last->width == client.right && last->height == client.bottom;
            },
            std::chrono::seconds(10));
        RECT now;
        GetWindowRect(window, &now);
        EXPECT_EQ(now.left, expected.left);
        EXPECT_EQ(now.top, expected.top);
        EXPECT_EQ(now.right, expected.right);
        EXPECT_EQ(now.bottom, expected.bottom);
        const RECT shown = XPlaceOf(title);
        EXPECT_TRUE(EqualRect(&shown, &now)) << "the screen shows it at " << shown.left << "," << shown.top << " "
                                             << shown.right - shown.left << "x" << shown.bottom - shown.top;
        RECT client;
        GetClientRect(window, &client);
        const auto last = lastSize();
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
        EXPECT_TRUE(ClickAt({ 450, 150 })) << "the click did not reach the program";
        if (managed) {
            EXPECT_TRUE(HandleUntil([] { return XWindowManagerActive("Explorer"); })) << "the frame was not activated";
        }
        EXPECT_TRUE(StandsAbove("Help", "Explorer")) << "the owned window fell behind its owner";

        EXPECT_TRUE(ClickAt(CaptionButton(frame, &CaptionButtons::maximise))) << "the click did not reach the program";
        EXPECT_TRUE(IsZoomed(frame));
        {
            SCOPED_TRACE("maximised");
            ExpectShownAt(frame, "Explorer", { 0, 0, 1024, 768 }, SIZE_MAXIMIZED);
        }
        EXPECT_TRUE(StandsAbove("Help", "Explorer")) << "the owned window fell behind its maximised owner";
        EXPECT_TRUE(ClickAt(CaptionButton(frame, &CaptionButtons::maximise))) << "the click did not reach the program";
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

// Maximised, a frame takes the work area a task bar leaves (named on the root by hand without a
// window manager, and by icewm's own task bar), and restored it goes back to where it stood; also
// where icewm gets no turn for a while as the button is clicked, as on a loaded machine: the click
// reaches the program only once icewm goes on.
TEST_F(WindowFrameXTest, MaximisedWithinTheWorkAreaAndRestoredToItsPlace)
{
    struct Case {
        const char* manager;
        bool heldStill; // the window manager (already running) held still for a while from the first click
    };
    std::optional<RECT> area;
    for (const Case& c : { Case { "", false }, Case { "icewm", false }, Case { "icewm", true } }) {
        const char* manager = c.manager;
        SCOPED_TRACE(std::string(*manager ? manager : "a work area named without a window manager")
            + (c.heldStill ? ", held still" : ""));
        std::thread letGo;
        if (*manager == '\0') {
            area = RECT { 0, 0, 1024, 742 };
            NameWorkArea(ServerName(), area);
        } else if (c.heldStill) {
            if (!area || !testkit::OnPath(manager))
                continue;
        } else {
            if (!testkit::OnPath(manager)) {
                std::printf("%s is not installed (tools/setup-deps.sh installs it): not tried\n", manager);
                continue;
            }
            NameWorkArea(ServerName(), std::nullopt);
            ASSERT_TRUE(StartWindowManager(manager));
            ASSERT_TRUE(HandleUntil([&] { return NamedWorkArea(ServerName()).has_value(); }, std::chrono::seconds(5)))
                << manager << " names no work area";
            area = NamedWorkArea(ServerName());
            ASSERT_LT(area->bottom - area->top, 768) << "the task bar takes no room";
        }
        Open();
        if (c.heldStill) {
            PauseWindowManager(true);
            letGo = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                PauseWindowManager(false);
            });
        }
        EXPECT_TRUE(ClickAt(CaptionButton(frame, &CaptionButtons::maximise))) << "the click did not reach the program";
        EXPECT_TRUE(IsZoomed(frame));
        {
            SCOPED_TRACE("maximised");
            ExpectShownAt(frame, "Explorer", *area, SIZE_MAXIMIZED);
        }
        EXPECT_TRUE(ClickAt(CaptionButton(frame, &CaptionButtons::maximise))) << "the click did not reach the program";
        EXPECT_FALSE(IsZoomed(frame));
        {
            SCOPED_TRACE("restored");
            ExpectShownAt(frame, "Explorer", { 100, 80, 520, 380 }, SIZE_RESTORED);
        }
        if (letGo.joinable())
            letGo.join();
        DestroyWindow(frame);
        Handle(std::chrono::milliseconds(200));
    }
}

// The window manager's own maximise and restore (icewm's Alt+F10 and Alt+F5) and the caption's
// button, in turn: the frame is maximised or restored whichever asks, its button then does the other,
// and restored it goes back to where it stood, which is the place it keeps.
TEST_F(WindowFrameXTest, TheWindowManagersMaximiseAndRestoreAndTheCaptionsButtonStayInStep)
{
    if (!testkit::OnPath("icewm"))
        GTEST_SKIP() << "icewm is not installed (tools/setup-deps.sh installs it)";
    ASSERT_TRUE(StartWindowManager("icewm") || StartWindowManager("icewm"));
    ASSERT_TRUE(HandleUntil([&] { return NamedWorkArea(ServerName()).has_value(); }, std::chrono::seconds(5)));
    const RECT area = *NamedWorkArea(ServerName());
    Open();
    const RECT normal { 100, 80, 520, 380 };
    // The window manager's keys act on the window it takes to be active: the frame, clicked beside
    // its tool window.
    RECT toolPlace;
    GetWindowRect(tool, &toolPlace);
    const POINT onFrame { toolPlace.left > normal.left + 40 ? normal.left + 20 : normal.right - 20, normal.bottom - 20 };
    EXPECT_TRUE(ClickAt(onFrame)) << "the click did not reach the program";
    ASSERT_TRUE(HandleUntil([] { return XWindowManagerActive("Explorer"); }, std::chrono::seconds(10)))
        << "the window manager does not take the frame for the active window";
    struct Step {
        const char* what;
        bool byWindowManager; // its key, else the caption's button
        bool maximised; // afterwards
    };
    for (const Step& step : { Step { "Alt+F10", true, true }, Step { "the caption's restore button", false, false },
             Step { "the caption's maximise button", false, true }, Step { "Alt+F5", true, false } }) {
        SCOPED_TRACE(step.what);
        if (step.byWindowManager) {
            input->Keys(step.maximised ? "alt+F10" : "alt+F5");
        } else {
            EXPECT_TRUE(ClickAt(CaptionButton(frame, &CaptionButtons::maximise))) << "the click did not reach the program";
        }
        EXPECT_TRUE(HandleUntil([&] { return (IsZoomed(frame) != FALSE) == step.maximised; }, std::chrono::seconds(5)));
        ExpectShownAt(frame, "Explorer", step.maximised ? area : normal, step.maximised ? SIZE_MAXIMIZED : SIZE_RESTORED);
        WINDOWPLACEMENT placement {};
        placement.length = sizeof(placement);
        ASSERT_TRUE(GetWindowPlacement(frame, &placement));
        EXPECT_TRUE(EqualRect(&placement.rcNormalPosition, &normal))
            << "keeps " << placement.rcNormalPosition.left << "," << placement.rcNormalPosition.top << " "
            << placement.rcNormalPosition.right << "," << placement.rcNormalPosition.bottom;
    }
    DestroyWindow(frame);
    Handle(std::chrono::milliseconds(200));
}

// Under a window manager that tiles its windows and keeps no icons: a dialog box the frame owns
// floats above it where it was put and takes the user's click while the frame is disabled, and the
// caption's minimise box leaves the frame on the screen as a window that takes clicks.
TEST_F(WindowFrameXTest, UnderATilingWindowManagerABoxStaysAboveAndMinimiseLeavesTheFrameUsable)
{
    if (!testkit::OnPath("i3"))
        GTEST_SKIP() << "i3 is not installed (tools/setup-deps.sh installs it)";
    ASSERT_TRUE(StartWindowManager("i3"));
    Open();
    // The frame floats, as the user may have asked of i3: a floating window that takes the focus
    // comes to the top, and a box i3 does not know to be the frame's would go under it.
    const std::string floating = "DISPLAY=" + ServerName() + " i3-msg '[title=\"^Explorer$\"] floating enable' >/dev/null 2>&1";
    ASSERT_EQ(std::system(floating.c_str()), 0);
    Handle(std::chrono::milliseconds(500));
    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, "SizedFrame", "Congratulations",
        WS_POPUP | WS_CAPTION | WS_SYSMENU, 380, 300, 260, 160, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    HWND ok = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 90, 80, 70, 24, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
    ASSERT_NE(ok, nullptr);
    // Shown as a modal box is: its owner disabled.
    EnableWindow(frame, FALSE);
    ShowWindow(box, SW_SHOW);
    RECT boxRect;
    GetWindowRect(box, &boxRect);
    const auto floatsAbove = [&] {
        // At its own size (a tiled window takes the size of its tile), within its window manager's frame.
        const RECT shown = XPlaceOf("Congratulations");
        return StandsAbove("Congratulations", "Explorer") && shown.right - shown.left == boxRect.right - boxRect.left
            && shown.bottom - shown.top == boxRect.bottom - boxRect.top;
    };
    EXPECT_TRUE(HandleUntil(floatsAbove, std::chrono::seconds(5))) << "the box is not above its owner at its size";
    // A click on the disabled frame gives it i3's focus, which raises it; the box stays above.
    RECT framePlace;
    GetWindowRect(frame, &framePlace);
    EXPECT_TRUE(ClickAt({ framePlace.left + 10, framePlace.bottom - 10 })) << "the click did not reach the program";
    Handle(std::chrono::milliseconds(500));
    EXPECT_TRUE(floatsAbove()) << "the box went under its owner";
    RECT button;
    GetWindowRect(ok, &button);
    EXPECT_TRUE(ClickAt({ (button.left + button.right) / 2, (button.top + button.bottom) / 2 })) << "the click did not reach the program";
    EXPECT_TRUE(HandleUntil([&] { return Took(box, IDOK); })) << "the box's button took no click";
    EnableWindow(frame, TRUE);
    DestroyWindow(box);
    const std::string tiled = "DISPLAY=" + ServerName() + " i3-msg '[title=\"^Explorer$\"] floating disable' >/dev/null 2>&1";
    ASSERT_EQ(std::system(tiled.c_str()), 0);
    Handle(std::chrono::milliseconds(300));

    EXPECT_TRUE(ClickAt(CaptionButton(frame, &CaptionButtons::minimise))) << "the click did not reach the program";
    // Either an icon off the screen, or the window again.
    EXPECT_TRUE(HandleUntil([&] { return !XViewable("Explorer") || !IsIconic(frame); }, std::chrono::seconds(5)));
    if (XViewable("Explorer")) {
        RECT place;
        GetWindowRect(frame, &place);
        EXPECT_TRUE(ClickAt({ place.right - 40, place.bottom - 40 })) << "the click did not reach the program";
        EXPECT_TRUE(HandleUntil([&] { return Took(frame, WM_LBUTTONDOWN); })) << "the frame left on the screen takes no click";
    }
}

} // namespace
} // namespace ui::test
