// Windows on a real X server as a desktop keeps them, with and without a window manager: minimised
// and brought back (by a click on the icon, or by a second start of the program), shown minimised
// at the start, dragged quickly by the caption, a window manager that comes after the program, and
// the keyboard and the order between programs as their windows come and go.
// Kept out of the unity batches for the X headers' macros.

#include "platform/ui/Dialogs.h"

#include "XServerFixture.h"

#include "platform/ui/Look.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/testing/HelperWindow.h"
#include "platform/win32/WindowRegistry.h"

// After the test framework, whose own names the X headers' macros would replace.
#include "XWindowQueries.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace ui::test {
namespace {

std::atomic<int> g_clicks { 0 };
std::atomic<int> g_keys { 0 };

LRESULT DesktopFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        ++g_clicks;
    if (message == WM_KEYDOWN)
        ++g_keys;
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr RECT kPlace { 100, 80, 520, 380 };

class DesktopXTest : public XServerTest {
protected:
    HWND Open(const char* title, bool visible = true)
    {
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = DesktopFrameProc;
            wc.lpszClassName = "DesktopFrame";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClassA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        HWND frame = CreateWindowExA(0, "DesktopFrame", title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0),
            kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top, nullptr, nullptr, nullptr,
            nullptr);
        EXPECT_NE(frame, nullptr);
        if (visible) {
            SetForegroundWindow(frame);
            // A person acts once it shows, where the program has it.
            EXPECT_TRUE(HandleUntil([&] { return ShownAtItsPlace(title); }, std::chrono::seconds(10)))
                << "it did not show at its place";
        }
        return frame;
    }

    POINT MinimiseButton(HWND window) const
    {
        RECT w;
        GetWindowRect(window, &w);
        const RECT box = CaptionButtonsOf(*Find(window)).minimise;
        return { w.left + (box.left + box.right) / 2, w.top + (box.top + box.bottom) / 2 };
    }

    // Where no window manager keeps icons the window's caption stands at the bottom left.
    static bool ParkedAtTheBottom(const char* title)
    {
        const RECT icon = XPlaceOf(title);
        return icon.left == 0 && icon.bottom == 768 && icon.bottom - icon.top <= 30 && icon.right - icon.left <= 160;
    }

    static bool ShownAtItsPlace(const char* title)
    {
        const RECT shown = XPlaceOf(title);
        return XViewable(title) && EqualRect(&shown, &kPlace);
    }

    // Shown again, at its place, and it takes a click.
    void ExpectBackAndUsable(HWND frame, const char* title)
    {
        HandleUntil([&] { return !IsIconic(frame) && ShownAtItsPlace(title); });
        EXPECT_FALSE(IsIconic(frame));
        const RECT shown = XPlaceOf(title);
        EXPECT_TRUE(ShownAtItsPlace(title)) << "it shows at " << shown.left << "," << shown.top << " "
                                            << shown.right - shown.left << "x" << shown.bottom - shown.top;
        g_clicks = 0;
        EXPECT_TRUE(ClickAt({ 300, 250 })) << "the click did not reach the program";
        EXPECT_EQ(g_clicks, 1) << "its client area took no click";
    }

    // Starts the second program in a mode; it tells what it did in files of `folder`.
    void StartHelper(testkit::ChildProcess& program, const char* mode, const std::filesystem::path& folder)
    {
        const std::string server = ServerName();
        program.Start([&] {
            setenv("DISPLAY", server.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(UI_WINDOW_HELPER, "tarvik_ui_window_helper", mode, folder.c_str(), static_cast<char*>(nullptr));
        });
    }
};

TEST_F(DesktopXTest, AMinimisedWindowGoesAndComesBack)
{
    for (const bool managed : { false, true }) {
        SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
        if (managed) {
            ASSERT_TRUE(StartWindowManager());
        }
        HWND frame = Open("Explorer");
        EXPECT_TRUE(ClickAt(MinimiseButton(frame))) << "the click did not reach the program";
        EXPECT_TRUE(IsIconic(frame));
        if (managed) {
            HandleUntil([] { return !XViewable("Explorer"); });
            EXPECT_FALSE(XViewable("Explorer")) << "the window manager did not take it off the screen";
            // A second start of the program asks the first copy to come forward.
            win32::BringWindowForward(frame);
        } else {
            HandleUntil([] { return ParkedAtTheBottom("Explorer"); });
            const RECT icon = XPlaceOf("Explorer");
            ASSERT_TRUE(ParkedAtTheBottom("Explorer"))
                << "its icon is at " << icon.left << "," << icon.top << " " << icon.right - icon.left << "x"
                << icon.bottom - icon.top;
            // Its click is the window's way back, which the program reads as such, not as a click.
            input->MovePointer((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
            input->Click();
        }
        ExpectBackAndUsable(frame, "Explorer");
        DestroyWindow(frame);
        Handle(std::chrono::milliseconds(200));
    }
}

TEST_F(DesktopXTest, AWindowShownMinimisedAtTheStartComesBackOnASecondStart)
{
    for (const bool managed : { false, true }) {
        if (managed) {
            ASSERT_TRUE(StartWindowManager());
        }
        for (const int state : { SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE }) {
            SCOPED_TRACE(std::string(managed ? "under a window manager" : "without a window manager") + ", state "
                + std::to_string(state));
            HWND frame = Open("Explorer", false);
            ShowWindow(frame, state);
            EXPECT_TRUE(IsIconic(frame));
            if (managed) {
                HandleUntil([] { return !XViewable("Explorer"); });
                EXPECT_FALSE(XViewable("Explorer"));
            } else {
                HandleUntil([] { return ParkedAtTheBottom("Explorer"); });
                EXPECT_TRUE(ParkedAtTheBottom("Explorer")) << "a window shown minimised stands at its place";
            }
            win32::BringWindowForward(frame);
            ExpectBackAndUsable(frame, "Explorer");
            HandleUntil([&] { return input->FocusedWindowName() == "Explorer"; });
            EXPECT_EQ(input->FocusedWindowName(), "Explorer");
            DestroyWindow(frame);
            Handle(std::chrono::milliseconds(200));
        }
    }
}

TEST_F(DesktopXTest, AQuickCaptionDragFollowsThePointer)
{
    HWND frame = Open("Explorer");
    const POINT grip { 250, kPlace.top + 10 };
    EXPECT_TRUE(PointAtWindow(grip));
    EXPECT_TRUE(PressButton(true));
    // Four moves sent before the program reads any: their places count from where the window stood.
    for (int step = 1; step <= 4; ++step)
        input->MovePointer(grip.x + 5 * step, grip.y + 3 * step);
    EXPECT_TRUE(PressButton(false));
    RECT now;
    GetWindowRect(frame, &now);
    EXPECT_EQ(now.left, kPlace.left + 20);
    EXPECT_EQ(now.top, kPlace.top + 12);
    HandleUntil([&] {
        const RECT shown = XPlaceOf("Explorer");
        return EqualRect(&shown, &now) != FALSE;
    });
    const RECT shown = XPlaceOf("Explorer");
    EXPECT_TRUE(EqualRect(&shown, &now)) << "the screen shows it at " << shown.left << "," << shown.top;
}

TEST_F(DesktopXTest, AWindowManagerThatComesAfterTheProgramTakesItsWindowsAsTheyAre)
{
    HWND frame = Open("Explorer");
    ASSERT_TRUE(StartWindowManager());
    // Taken over: framed, and shown again.
    EXPECT_TRUE(HandleUntil([] { return XWindowManagerState("Explorer") == 1 && ShownAtItsPlace("Explorer"); },
        std::chrono::seconds(10)));
    const RECT outer = XOuterPlaceOf("Explorer");
    const RECT inner = XPlaceOf("Explorer");
    EXPECT_LE((outer.bottom - outer.top) - (inner.bottom - inner.top), 4) << "the window manager added a title bar";
    RECT now;
    GetWindowRect(frame, &now);
    EXPECT_TRUE(EqualRect(&now, &kPlace)) << "the window moved to " << now.left << "," << now.top;
    // Its icons are the window manager's now.
    EXPECT_TRUE(ClickAt(MinimiseButton(frame))) << "the click did not reach the program";
    HandleUntil([] { return !XViewable("Explorer"); });
    EXPECT_FALSE(XViewable("Explorer")) << "minimised, it stays on the screen";
    EXPECT_FALSE(ParkedAtTheBottom("Explorer"));
}

TEST_F(DesktopXTest, AProgramStartedFromAnotherComesToTheFront)
{
    HWND frame = Open("Explorer");
    HandleUntil([&] { return input->FocusedWindowName() == "Explorer"; });
    testkit::TempFolder folder("ui-started");
    testkit::ChildProcess program;
    StartHelper(program, "started", folder.Path());
    ASSERT_TRUE(HandleUntil([&] { return std::filesystem::exists(folder.Path() / "ready"); }, std::chrono::seconds(15)));
    // The first program shows a tip meanwhile, as a toolbar does under the resting pointer.
    HWND tip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "DesktopFrame", "Tip", WS_POPUP | WS_BORDER, 600, 40,
        80, 20, frame, nullptr, nullptr, nullptr);
    ShowWindow(tip, SW_SHOWNA);
    ::Display* x = XOpenDisplay(ServerName().c_str());
    ASSERT_NE(x, nullptr);
    const auto inFront = [&] { return XStandsAbove(x, "Started", "Explorer") && input->FocusedWindowName() == "Started"; };
    HandleUntil(inFront);
    // Whatever the first program does with its events meanwhile.
    Handle(std::chrono::milliseconds(500));
    EXPECT_TRUE(XStandsAbove(x, "Started", "Explorer")) << "the started program opened behind the one that started it";
    EXPECT_EQ(input->FocusedWindowName(), "Started");
    XCloseDisplay(x);
}

TEST_F(DesktopXTest, AWindowOfAnotherProgramThatHidesHandsTheKeyboardBack)
{
    struct Case {
        const char* mode;
        bool questionHadTheKeyboard; // else nobody had it (the question still on its way to it)
    };
    for (const Case& c : { Case { "flash", true }, Case { "flash-minimised", true }, Case { "flash", false } }) {
        const char* mode = c.mode;
        SCOPED_TRACE(std::string(mode) + (c.questionHadTheKeyboard ? "" : ", the keyboard nowhere before"));
        HWND question = Open("Question");
        HandleUntil([&] { return input->FocusedWindowName() == "Question"; });
        ASSERT_EQ(input->FocusedWindowName(), "Question");
        if (!c.questionHadTheKeyboard) {
            ::Display* x = XOpenDisplay(ServerName().c_str());
            ASSERT_NE(x, nullptr);
            XSetInputFocus(x, None, RevertToNone, CurrentTime);
            XCloseDisplay(x);
            ASSERT_EQ(input->FocusedWindowName(), "");
        }
        testkit::TempFolder folder("ui-flash");
        testkit::ChildProcess program;
        StartHelper(program, mode, folder.Path());
        ASSERT_TRUE(
            HandleUntil([&] { return std::filesystem::exists(folder.Path() / "hidden"); }, std::chrono::seconds(15)));
        HandleUntil([&] { return input->FocusedWindowName() == "Question"; });
        EXPECT_EQ(input->FocusedWindowName(), "Question") << "the keyboard stayed with nobody";
        g_keys = 0;
        input->Keys("y");
        HandleUntil([] { return g_keys > 0; });
        EXPECT_GT(g_keys, 0) << "the question took no key";
        DestroyWindow(question);
        Handle(std::chrono::milliseconds(200));
    }
}

} // namespace
} // namespace ui::test
