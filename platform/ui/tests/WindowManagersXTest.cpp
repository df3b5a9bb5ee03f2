// Window managers under the program's running windows: a box stands where the program put it, so a
// place stored and asked for again never creeps; a window manager that leaves, and another that
// comes, make no window an icon nobody asked for, each stays on the screen and takes the next click.
// Kept out of the unity batches for the X headers' macros.

#include "XServerFixture.h"

#include "platform/ddraw/DDraw.h"
#include "platform/win32/WindowRegistry.h"

// After the test framework, whose own names the X headers' macros would replace.
#include "XWindowQueries.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ui::test {
namespace {

// What a window manager does for a click or a new window: seconds on a loaded machine.
constexpr std::chrono::seconds kManagerAnswers { 20 };

constexpr char kFrameTitle[] = "Switched frame";
constexpr char kBoxTitle[] = "Switched box";

// Whether the program is active, as its windows last heard (WM_ACTIVATEAPP), and what reached the
// full-screen picture's window.
struct PictureSeen {
    bool active { true };
    int keys { 0 };
    int moves { 0 };
};
PictureSeen g_picture;

LRESULT PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATEAPP)
        g_picture.active = wParam != FALSE;
    if (message == WM_KEYDOWN)
        ++g_picture.keys;
    if (message == WM_MOUSEMOVE)
        ++g_picture.moves;
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<HWND>& PressesSeen()
{
    static std::vector<HWND> seen;
    return seen;
}

LRESULT SwitchedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        PressesSeen().push_back(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowManagersXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = SwitchedProc;
            wc.lpszClassName = "SwitchedWindow";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            WNDCLASSA picture {};
            picture.lpfnWndProc = PictureProc;
            picture.lpszClassName = "LatePictureWindow";
            return RegisterClassA(&wc) != 0 && RegisterClassA(&picture) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    // Both windows up, neither an icon, as the program and the X server see them.
    static bool BothShown(HWND frame, HWND box)
    {
        for (const char* title : { kFrameTitle, kBoxTitle })
            if (!XViewable(title) || XWindowManagerState(title) == 3 /* IconicState */)
                return false;
        return IsIconic(frame) == FALSE && IsIconic(box) == FALSE && IsWindowVisible(frame) && IsWindowVisible(box);
    }

    static std::string Describe(HWND frame, HWND box)
    {
        std::string out;
        for (const char* title : { kFrameTitle, kBoxTitle })
            out += std::string(title) + (XViewable(title) ? " shown" : " not shown") + ", WM_STATE "
                + std::to_string(XWindowManagerState(title)) + "; ";
        out += std::string("frame ") + (IsIconic(frame) ? "iconic" : "normal") + ", box "
            + (IsIconic(box) ? "iconic" : "normal");
        return out;
    }
};

TEST_F(WindowManagersXTest, AManagerKilledAndAnotherStartedLeavesEveryWindowShownAndTakingInput)
{
    struct Case {
        const char* first;
        const char* next; // "" for none
    };
    for (const Case& c : { Case { "i3", "openbox" }, Case { "i3", "icewm" }, Case { "i3", "xfwm4" }, Case { "i3", "" },
             Case { "openbox", "i3" }, Case { "icewm", "openbox" } }) {
        SCOPED_TRACE(std::string(c.first) + " killed, then " + (*c.next != 0 ? c.next : "none"));
        if (!Installed(c.next) || !SwitchWindowManager(c.first))
            continue;
        PressesSeen().clear();
        HWND frame = CreateWindowExA(0, "SwitchedWindow", kFrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 100, 500,
            400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        HWND box = CreateWindowExA(0, "SwitchedWindow", kBoxTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 300,
            250, 260, 160, frame, nullptr, nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        SetForegroundWindow(box);
        EXPECT_TRUE(HandleUntil([&] { return BothShown(frame, box); }, std::chrono::seconds(10)))
            << "under " << c.first << ": " << Describe(frame, box);

        StopWindowManager();
        Handle(std::chrono::milliseconds(700));
        // What a killed window manager leaves on the windows it kept: the next one reads it as it
        // comes (openbox made such a window an icon).
        for (const char* title : { kFrameTitle, kBoxTitle })
            XMarkHidden(title);
        if (*c.next != 0) {
            ASSERT_TRUE(StartWindowManager(c.next) || StartWindowManager(c.next));
        }
        EXPECT_TRUE(HandleUntil([&] { return BothShown(frame, box); }, std::chrono::seconds(10))) << Describe(frame, box);
        // A window manager that makes a window an icon does so soon after it took it over: it stays
        // shown a good while later too.
        Handle(std::chrono::milliseconds(2500));
        EXPECT_TRUE(BothShown(frame, box)) << Describe(frame, box);

        // It takes input: a click on the box, where the screen shows it, reaches it.
        const RECT shown = XPlaceOf(kBoxTitle);
        RECT believed;
        GetWindowRect(box, &believed);
        EXPECT_TRUE(EqualRect(&shown, &believed)) << "the box stands elsewhere than the program takes it to be";
        RECT client;
        GetClientRect(box, &client);
        POINT middle { client.right / 2, client.bottom / 2 };
        ClientToScreen(box, &middle);
        ClickAt(middle);
        EXPECT_TRUE(HandleUntil([&] { return !PressesSeen().empty() && PressesSeen().back() == box; },
            kManagerAnswers))
            << "the click on the box was not taken";

        DestroyWindow(box);
        DestroyWindow(frame);
        Handle(std::chrono::milliseconds(200));
    }
}

TEST_F(WindowManagersXTest, ABoxStandsWhereThePlaceItKeptPutsItAtEveryRun)
{
    for (const char* manager : { "", "i3", "openbox", "icewm", "xfwm4" }) {
        SCOPED_TRACE(*manager != 0 ? manager : "no window manager");
        if (!SwitchWindowManager(manager))
            continue;
        HWND frame = CreateWindowExA(0, "SwitchedWindow", kFrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 50, 600,
            450, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // The place a program keeps for its box between runs, as the help window's.
        RECT kept { 343, 321, 343 + 300, 321 + 180 };
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run + 1));
            HWND box = CreateWindowExA(0, "SwitchedWindow", kBoxTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top, frame, nullptr, nullptr, nullptr);
            ASSERT_NE(box, nullptr);
            ShowWindow(box, SW_SHOW);
            // Shown where the program put it once the window manager has placed it, and the program
            // knows where that is.
            EXPECT_TRUE(HandleUntil([&] { return XViewable(kBoxTitle); }, std::chrono::seconds(10)));
            Handle(std::chrono::milliseconds(2500));
            const RECT shown = XPlaceOf(kBoxTitle);
            RECT believed;
            GetWindowRect(box, &believed);
            EXPECT_TRUE(EqualRect(&shown, &kept))
                << "shown at " << shown.left << "," << shown.top << " for " << kept.left << "," << kept.top;
            EXPECT_TRUE(EqualRect(&believed, &shown)) << "taken to be at " << believed.left << "," << believed.top;
            GetWindowRect(box, &kept);
            DestroyWindow(box);
            Handle(std::chrono::milliseconds(100));
        }
        DestroyWindow(frame);
        Handle(std::chrono::milliseconds(200));
    }
}

// A window manager started late, under a full-screen picture that has the keyboard and keeps the
// pointer within it (as the 3D browser does): the program stays the active one, its keys and the
// pointer's moves still reach it.
TEST_F(WindowManagersXTest, AWindowManagerStartedUnderAFullScreenPictureLeavesItActive)
{
    for (const char* manager : { "openbox", "icewm", "xfwm4", "i3" }) {
        SCOPED_TRACE(manager);
        if (!Installed(manager))
            continue;
        StopWindowManager();
        g_picture = {};
        HWND browser = CreateWindowExA(0, "LatePictureWindow", "Late picture", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 2, 2,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(browser, nullptr);
        {
            com::Ptr<IDirectDraw4> dd;
            com::Ptr<IDirectDrawSurface4> primary;
            ASSERT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
            ASSERT_EQ(dd->SetCooperativeLevel(browser, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
            ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
            DDSURFACEDESC2 desc {};
            desc.dwSize = sizeof(desc);
            desc.dwFlags = DDSD_CAPS;
            desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
            ASSERT_EQ(dd->CreateSurface(&desc, primary.out(), nullptr), DD_OK);
            SetForegroundWindow(browser);
            SetFocus(browser);
            const RECT picture { 0, 0, 640, 480 };
            ClipCursor(&picture);
            Handle(std::chrono::milliseconds(800));
            ASSERT_TRUE(g_picture.active);

            ASSERT_TRUE(StartWindowManager(manager) || StartWindowManager(manager));
            // However the window manager takes the picture over, the program is active once it has.
            Handle(std::chrono::milliseconds(3000));
            EXPECT_TRUE(HandleUntil([] { return g_picture.active; }, kManagerAnswers))
                << "the program was left inactive";
            const int keys = g_picture.keys;
            const int moves = g_picture.moves;
            input->Keys("Right");
            input->MovePointer(200, 150);
            input->MovePointer(320, 240);
            EXPECT_TRUE(HandleUntil([&] { return g_picture.keys > keys && g_picture.moves > moves; },
                kManagerAnswers))
                << "keys " << g_picture.keys - keys << ", moves " << g_picture.moves - moves;
            ClipCursor(nullptr);
            dd->SetCooperativeLevel(browser, DDSCL_NORMAL);
        }
        DestroyWindow(browser);
        Handle(std::chrono::milliseconds(300));
    }
}

// A program the user left for another one's box (the benchmark, while the browser started again
// tells that its settings program runs) opens its next full-screen window and asks for it to be
// active, as it does at each test: the box stays in front with the keyboard until the person
// answers it. Once the other program hands the user back, asking it to come forward, it comes.
// The program is started under the window manager, as the suite's programs are.
TEST_F(WindowManagersXTest, AProgramTheUserLeftOpensItsWindowsBehindTheOneTheUserIsAt)
{
    if (!SwitchWindowManager("openbox"))
        return;
    {
        // The window system started anew: it finds the window manager there as it starts.
        display::Install(std::make_unique<display::HeadlessBackend>());
        ASSERT_TRUE(display::InstallWindow());
        // Its notice read before the program has a window: no window manager arrives while it has
        // the user (whose keyboard it would take back for a while).
        Handle(std::chrono::milliseconds(300));
        g_picture = {};
        HWND first = CreateWindowExA(0, "LatePictureWindow", "First test", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(first, nullptr);
        SetForegroundWindow(first);
        ASSERT_TRUE(
            HandleUntil([] { return XWindowManagerActive("First test") && g_picture.active; }, kManagerAnswers));

        // The second program's first window: a program started is shown to its user.
        testkit::TempFolder folder("ui-box");
        testkit::ChildProcess box;
        const std::string server = ServerName();
        box.Start([&] {
            setenv("DISPLAY", server.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(UI_WINDOW_HELPER, "tarvik_ui_window_helper", "started", folder.Path().c_str(),
                static_cast<char*>(nullptr));
        });
        ::Display* x = XOpenDisplay(server.c_str());
        ASSERT_NE(x, nullptr);
        const auto boxInFront = [&](const char* under) {
            return XStandsAbove(x, "Started", under) && input->FocusedWindowName() == "Started";
        };
        const auto stacking = [&] {
            std::string out = "stacked (bottom first):";
            for (const std::string& name : XStackedNames(x))
                out += " \"" + name + "\"";
            return out + "; the keyboard on \"" + input->FocusedWindowName() + "\"";
        };
        EXPECT_TRUE(HandleUntil(
            [&] {
                return std::filesystem::exists(folder.Path() / "ready") && boxInFront("First test") && !g_picture.active;
            },
            kManagerAnswers))
            << "the box did not come over the active window; " << stacking();

        // The next test's window, shown and made active as the program does at each test.
        HWND next = CreateWindowExA(0, "LatePictureWindow", "Next test", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_NE(next, nullptr);
        ShowWindow(next, SW_SHOW);
        SetForegroundWindow(next);
        ASSERT_TRUE(HandleUntil([] { return XViewable("Next test"); }, kManagerAnswers));
        // However the window manager takes the new window in, the box stays in front.
        Handle(std::chrono::milliseconds(1500));
        EXPECT_TRUE(boxInFront("Next test")) << "the box went behind the window of the program the user left; "
                                             << stacking();
        EXPECT_FALSE(g_picture.active);

        // The second program asks this one forward as it ends (the person answered the box).
        win32::BringWindowForward(next);
        EXPECT_TRUE(HandleUntil([] { return XWindowManagerActive("Next test") && g_picture.active; }, kManagerAnswers))
            << "the program asked forward did not come; " << stacking();
        EXPECT_TRUE(XStandsAbove(x, "Next test", "Started")) << stacking();
        XCloseDisplay(x);
        box.Stop(15);
        DestroyWindow(next);
        DestroyWindow(first);
        Handle(std::chrono::milliseconds(200));
    }
}

// A program started while another program's full-screen picture is the active window (the browser
// started again during the settings program's benchmark) says so in a box with no owner: under each
// window manager the box stands above the picture and takes the keyboard, and the Return a person
// answers it with reaches no window of the picture's program.
TEST_F(WindowManagersXTest, ABoxOfAProgramStartedOverAnotherOnesFullScreenPictureIsAnsweredThere)
{
    constexpr char kPictureTitle[] = "Benchmark test";
    constexpr char kToldTitle[] = "Told";
    for (const char* manager : { "openbox", "icewm", "xfwm4", "i3" }) {
        SCOPED_TRACE(manager);
        if (!SwitchWindowManager(manager))
            continue;
        Handle(std::chrono::milliseconds(300));
        g_picture = {};
        HWND test = CreateWindowExA(0, "LatePictureWindow", kPictureTitle, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(test, nullptr);
        IDirectDraw4* dd = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(test, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
        SetForegroundWindow(test);
        SetFocus(test);
        ASSERT_TRUE(
            HandleUntil([&] { return XWindowManagerActive(kPictureTitle) && g_picture.active; }, kManagerAnswers));

        testkit::TempFolder folder("ui-told");
        testkit::ChildProcess told;
        const std::string server = ServerName();
        told.Start([&] {
            setenv("DISPLAY", server.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(UI_WINDOW_HELPER, "tarvik_ui_window_helper", "told", folder.Path().c_str(),
                static_cast<char*>(nullptr));
        });
        ::Display* x = XOpenDisplay(server.c_str());
        ASSERT_NE(x, nullptr);
        const auto boxInFront = [&] {
            return XHeldAbove(x, kToldTitle, kPictureTitle) && input->FocusedWindowName() == kToldTitle;
        };
        // The picture's program hears that the user left it, as the benchmark does before its next test.
        EXPECT_TRUE(HandleUntil([&] { return boxInFront() && !g_picture.active; }, kManagerAnswers))
            << "the box is not in front of the picture with the keyboard; the keyboard on \""
            << input->FocusedWindowName() << "\", the box " << (XHeldAbove(x, kToldTitle, kPictureTitle) ? "" : "not ")
            << "above";

        // The benchmark's next test while the box is up: the mode given back and set again by a
        // DirectDraw of its own, as each test makes one. The box stays in front with the keyboard.
        ASSERT_EQ(dd->RestoreDisplayMode(), DD_OK);
        dd->Release();
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(test, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
        EXPECT_TRUE(HandleUntil(boxInFront, kManagerAnswers))
            << "after the next test, the box is not in front of the picture with the keyboard; the keyboard on \""
            << input->FocusedWindowName() << "\", the box " << (XHeldAbove(x, kToldTitle, kPictureTitle) ? "" : "not ")
            << "above";

        // Answered as a person does, whatever has the keyboard.
        input->Keys("Return");
        const std::filesystem::path answer = folder.Path() / "answer";
        EXPECT_TRUE(HandleUntil([&] { return std::filesystem::exists(answer); }, kManagerAnswers))
            << "the box was not answered";
        std::string answered;
        std::ifstream(answer) >> answered;
        EXPECT_EQ(answered, std::to_string(IDOK));
        EXPECT_EQ(g_picture.keys, 0) << "the Return reached the picture's program";
        XCloseDisplay(x);
        // Answered, its program ends by itself; a signal while it ends (the sanitizers' leak check
        // stops its threads then) would leave it stopped for good.
        EXPECT_EQ(told.Wait(std::chrono::seconds(60)), 0) << "the box's program did not end once answered";
        dd->SetCooperativeLevel(test, DDSCL_NORMAL);
        dd->Release();
        DestroyWindow(test);
        Handle(std::chrono::milliseconds(300));
    }
}

// The window manager's focus follows the window the user clicked, also from a tool window the frame
// owns to the frame (its keys, Alt+F4 and the like, act on the window the user chose).
TEST_F(WindowManagersXTest, TheWindowManagersFocusFollowsTheClickedWindow)
{
    for (const char* manager : { "xfwm4", "openbox", "icewm", "i3" }) {
        SCOPED_TRACE(manager);
        if (!SwitchWindowManager(manager))
            continue;
        HWND frame = CreateWindowExA(0, "SwitchedWindow", kFrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500,
            400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        SetForegroundWindow(frame);
        Handle(std::chrono::milliseconds(500));
        HWND tool = CreateWindowExA(WS_EX_TOOLWINDOW, "SwitchedWindow", kBoxTitle,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 600, 450, 300, 200, frame, nullptr, nullptr, nullptr);
        ASSERT_NE(tool, nullptr);
        ShowWindow(tool, SW_SHOWNA);
        // Clicked where the screen shows it, once the window manager has placed it.
        EXPECT_TRUE(HandleUntil(
            [&] {
                RECT believed;
                GetWindowRect(tool, &believed);
                const RECT shown = XPlaceOf(kBoxTitle);
                return XViewable(kBoxTitle) && EqualRect(&believed, &shown);
            },
            std::chrono::seconds(10)));
        Handle(std::chrono::milliseconds(1000));
        const auto middleOf = [](HWND window) {
            RECT r;
            GetWindowRect(window, &r);
            return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        };
        for (const auto& [clicked, title] : { std::pair { tool, kBoxTitle }, std::pair { frame, kFrameTitle },
                 std::pair { tool, kBoxTitle }, std::pair { frame, kFrameTitle } }) {
            SCOPED_TRACE(std::string("clicked ") + title);
            XKeyboardWatch other(ServerName(), clicked == tool ? kFrameTitle : kBoxTitle);
            PressesSeen().clear();
            ClickAt(middleOf(clicked));
            EXPECT_TRUE(HandleUntil(
                [&, clicked = clicked, title = title] {
                    return !PressesSeen().empty() && GetActiveWindow() == clicked && XWindowManagerActive(title);
                },
                kManagerAnswers))
                << "active " << GetActiveWindow() << ", the window manager's "
                << (XWindowManagerActive(kFrameTitle) ? "the frame" : XWindowManagerActive(kBoxTitle) ? "the tool"
                                                                                                      : "neither");
            // Once the window manager has done what the program asked of it with the click, the
            // clicked window still has the keyboard, which never went to the other on the way (on a
            // loaded machine it stayed there).
            const XWindowManagerAnswer answer(ServerName());
            EXPECT_TRUE(HandleUntil([&] { return answer.Given(); }, kManagerAnswers));
            EXPECT_TRUE(XWindowManagerActive(title));
            EXPECT_FALSE(other.Taken()) << "the other window took the keyboard";
        }
        DestroyWindow(tool);
        DestroyWindow(frame);
        Handle(std::chrono::milliseconds(200));
    }
}

// The picture in a window of the desktop (the 3D browser's --windowed) that asks to keep the pointer
// within it takes it only once it is clicked, and gives it back on Ctrl+Alt: the desktop and the
// window's own title bar stay within reach.
TEST_F(WindowManagersXTest, APictureInAWindowTakesThePointerOnAClickAndGivesItBackOnCtrlAlt)
{
    for (const char* manager : { "", "openbox" }) {
        SCOPED_TRACE(*manager != 0 ? manager : "no window manager");
        if (!SwitchWindowManager(manager))
            continue;
        g_picture = {};
        HWND browser = CreateWindowExA(0, "LatePictureWindow", "Windowed picture", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 2,
            2, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(browser, nullptr);
        display::Get().SetScreenOwner(win32::WindowId(browser));
        ASSERT_TRUE(display::Get().SetMode({ 640, 480, 32 }, false));
        SetForegroundWindow(browser);
        // As the browser keeps it: the picture less its last row and column.
        const RECT picture { 0, 0, 639, 479 };
        ClipCursor(&picture);
        Handle(std::chrono::milliseconds(800));
        // The mode's window, named for its owner.
        const RECT shown = XPlaceOf("Windowed picture");
        ASSERT_GT(shown.right, shown.left) << "the picture's window is not on the screen";
        const POINT corner { shown.left, shown.top };
        const POINT inside { corner.x + 320, corner.y + 240 };
        const POINT outside { corner.x > 100 ? corner.x - 60 : corner.x + 700, corner.y + 240 };
        const auto pointerAt = [&](POINT to) {
            input->MovePointer(to.x, to.y);
            Handle(std::chrono::milliseconds(200));
            int x = 0, y = 0;
            input->Pointer(x, y);
            return x == to.x && y == to.y;
        };
        EXPECT_TRUE(pointerAt(inside));
        EXPECT_TRUE(pointerAt(outside)) << "the pointer was kept before any click";
        EXPECT_TRUE(pointerAt(inside));
        input->Click();
        Handle(std::chrono::milliseconds(300));
        EXPECT_FALSE(pointerAt(outside)) << "the click did not take the pointer";
        input->Keys("ctrl+alt");
        Handle(std::chrono::milliseconds(300));
        EXPECT_TRUE(pointerAt(outside)) << "Ctrl+Alt did not give the pointer back";
        ClipCursor(nullptr);
        display::Get().RestoreMode();
        display::Get().SetScreenOwner(0);
        DestroyWindow(browser);
        Handle(std::chrono::milliseconds(300));
    }
}

} // namespace
} // namespace ui::test
