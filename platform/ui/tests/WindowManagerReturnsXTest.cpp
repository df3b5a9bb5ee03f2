// A full-screen picture (as the 3D browser's) while a window manager comes, is ended and comes again:
// the picture's window stays on the screen, nobody's icon, and its keys reach the program throughout.
// Sent to the desktop while a window manager is slow to answer, it waits for the icon it asked for;
// sent there before one comes or while one leaves, it stays there until the person brings it back.
// Kept out of the unity batches for the X headers' macros.

#include "XServerFixture.h"

#include "platform/ddraw/DDraw.h"

// After the test framework, whose own names the X headers' macros would replace.
#include "XWindowQueries.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

namespace ui::test {
namespace {

// What a window manager does for a click or a new window: seconds on a loaded machine.
constexpr std::chrono::seconds kManagerAnswers { 20 };

// What reached the picture's owner: keys, and any request to minimise it.
struct OwnerSeen {
    bool active { true };
    int keys { 0 };
    int minimised { 0 };
    int restored { 0 };
};
OwnerSeen g_owner;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATEAPP)
        g_owner.active = wParam != FALSE;
    if (message == WM_KEYDOWN)
        ++g_owner.keys;
    if ((message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) || (message == WM_SIZE && wParam == SIZE_MINIMIZED))
        ++g_owner.minimised;
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE)
        ++g_owner.restored;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The X window that shows the full-screen picture: the program's window as large as the screen.
::Window PictureXWindow(::Display** x)
{
    for (Uint32 id = 1; id < 256; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        int width = 0, height = 0;
        if (window != nullptr)
            SDL_GetWindowSize(window, &width, &height);
        if (window == nullptr || width != 1024 || height != 768 || !SDL_GetWindowWMInfo(window, &info)
            || info.subsystem != SDL_SYSWM_X11)
            continue;
        *x = info.info.x11.display;
        return info.info.x11.window;
    }
    return 0;
}

// The X window of the owner's own, shown on the desktop once the picture stepped down: it carries the
// owner's title, as the picture's window does.
::Window OwnersWindow(::Display** x)
{
    for (Uint32 id = 1; id < 256; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        int width = 0, height = 0;
        if (window != nullptr)
            SDL_GetWindowSize(window, &width, &height);
        if (window == nullptr || std::string(SDL_GetWindowTitle(window)) != "Returning picture"
            || (width == 1024 && height == 768) || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            continue;
        *x = info.info.x11.display;
        return info.info.x11.window;
    }
    return 0;
}

::Window HostIdOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

// Whether the picture's window is on the screen, and no window manager keeps it as an icon or hidden.
bool PictureShown()
{
    ::Display* x = nullptr;
    const ::Window window = PictureXWindow(&x);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;
    const auto items = [&](const char* name) {
        std::vector<long> out;
        const Atom property = XInternAtom(x, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(x, window, property, 0, 64, False, AnyPropertyType, &type, &format, &count, &after, &value)
                == Success
            && format == 32 && value != nullptr)
            out.assign(reinterpret_cast<const long*>(value), reinterpret_cast<const long*>(value) + count);
        if (value != nullptr)
            XFree(value);
        return out;
    };
    const std::vector<long> wmState = items("WM_STATE");
    if (!wmState.empty() && wmState[0] == 3 /* IconicState */)
        return false;
    const long hidden = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_HIDDEN", False));
    const std::vector<long> states = items("_NET_WM_STATE");
    return std::find(states.begin(), states.end(), hidden) == states.end();
}

class WindowManagerReturnsXTest : public XServerTest {
protected:
    void SetUp() override
    {
        XServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = "ReturningPictureWindow";
            WNDCLASSA box {};
            box.lpfnWndProc = DefWindowProcA;
            box.lpszClassName = "ReturningBackBox";
            return RegisterClassA(&wc) != 0 && RegisterClassA(&box) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    // The owner's window and its picture full screen, exclusive, as the 3D browser shows it; the
    // program has the user.
    void ShowThePicture()
    {
        g_owner = {};
        m_owner = CreateWindowExA(0, "ReturningPictureWindow", "Returning picture", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 2,
            2, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        ASSERT_EQ(DirectDrawCreate(nullptr, m_directDraw.out(), nullptr), DD_OK);
        ASSERT_EQ(m_directDraw->SetCooperativeLevel(m_owner, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(m_directDraw->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(m_directDraw->CreateSurface(&desc, m_primary.out(), nullptr), DD_OK);
        SetForegroundWindow(m_owner);
        SetFocus(m_owner);
        const RECT picture { 0, 0, 800, 600 };
        ClipCursor(&picture);
        ExpectPictureUpAndTakingKeys("as it is first shown");
    }

    void TearDown() override
    {
        ClipCursor(nullptr);
        m_primary = {};
        if (m_directDraw)
            m_directDraw->SetCooperativeLevel(m_owner, DDSCL_NORMAL);
        m_directDraw = {};
        if (m_owner != nullptr)
            DestroyWindow(m_owner);
        XServerTest::TearDown();
    }

    // The picture is up, its owner nobody's icon, and a key pressed now reaches the program.
    void ExpectPictureUpAndTakingKeys(const std::string& when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(HandleUntil(PictureShown, kManagerAnswers)) << "the picture's window is off the screen or an icon";
        EXPECT_TRUE(HandleUntil([] { return g_owner.active; }, kManagerAnswers)) << "the program was left inactive";
        const int keys = g_owner.keys;
        input->Keys("Right");
        EXPECT_TRUE(HandleUntil([&] { return g_owner.keys > keys; }, kManagerAnswers)) << "the key did not reach it";
        EXPECT_EQ(g_owner.minimised, 0) << "the picture's owner was minimised";
        EXPECT_TRUE(PictureShown());
    }

    // The box the program shows on the desktop while the picture's owner is minimised, as the 3D
    // browser's "Back to Quib": owned by it, active, the owner disabled behind it.
    HWND OpenBackBox()
    {
        HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, "ReturningBackBox", "Back box", WS_POPUP | WS_CAPTION | WS_VISIBLE,
            760, 620, 220, 100, m_owner, nullptr, nullptr, nullptr);
        EXPECT_NE(box, nullptr);
        EnableWindow(m_owner, FALSE);
        SetForegroundWindow(box);
        Handle();
        return box;
    }
    void CloseBackBox(HWND box)
    {
        EnableWindow(m_owner, TRUE);
        DestroyWindow(box);
    }

    HWND m_owner { nullptr };
    com::Ptr<IDirectDraw4> m_directDraw;
    com::Ptr<IDirectDrawSurface4> m_primary;
};

// openbox ends (as SIGTERM ends it) by unmapping each window it framed, then, a while later,
// handing it back to the root mapped: the program reads the unmap as it comes. Several rounds, since
// how the program's reading and the window manager's steps interleave varies.
TEST_F(WindowManagerReturnsXTest, AFullScreenPictureStaysUpAsAWindowManagerComesLeavesAndComesAgain)
{
    if (!Installed("openbox"))
        return;
    StopWindowManager();
    ShowThePicture();
    for (int round = 1; round <= 4 && !HasFailure(); ++round) {
        const std::string trace = "round " + std::to_string(round);
        ASSERT_TRUE(StartWindowManager() || StartWindowManager());
        ExpectPictureUpAndTakingKeys(trace + ": openbox came");
        // Ended while the program reads its events, as a user's kill comes.
        std::future<void> ended = std::async(std::launch::async, [this] { StopWindowManager(); });
        EXPECT_TRUE(HandleUntil(
            [&] { return ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kManagerAnswers));
        ended.get();
        ExpectPictureUpAndTakingKeys(trace + ": openbox ended");
    }
    ASSERT_TRUE(StartWindowManager() || StartWindowManager());
    ExpectPictureUpAndTakingKeys("openbox came again");
    EXPECT_FALSE(IsIconic(m_owner));
}

// The steps of a window manager that ends as the program reads them one by one: the picture's window
// unmapped while the manager's check window still stands, mapped again, then the check window gone.
// The unmap is no icon (the program stepped down from full screen for it, and its owner's window went
// to the next window manager as one).
TEST_F(WindowManagerReturnsXTest, TheUnmapOfAnEndingWindowManagerIsNoIcon)
{
    StopWindowManager();
    // A window manager as the program sees one: a check window that names itself, named on the root.
    ::Display* manager = XOpenDisplay(ServerName().c_str());
    ASSERT_NE(manager, nullptr);
    const ::Window root = DefaultRootWindow(manager);
    const ::Window check = XCreateSimpleWindow(manager, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom checkName = XInternAtom(manager, "_NET_SUPPORTING_WM_CHECK", False);
    for (const ::Window on : { check, root })
        XChangeProperty(manager, on, checkName, XA_WINDOW, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&check), 1);
    XSync(manager, False);
    // The program starts under it.
    ASSERT_TRUE(display::InstallWindow());
    ShowThePicture();
    ::Display* x = nullptr;
    const ::Window picture = PictureXWindow(&x);
    ASSERT_NE(picture, 0u);
    SDL_Window* shown = nullptr;
    for (Uint32 id = 1; id < 256 && shown == nullptr; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w != nullptr && HostIdOf(w) == picture)
            shown = w;
    ASSERT_NE(shown, nullptr);

    XUnmapWindow(manager, picture);
    XSync(manager, False);
    // Read by the program before anything follows it.
    EXPECT_TRUE(HandleUntil([&] { return (SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN) == 0; }, kManagerAnswers));
    XMapWindow(manager, picture);
    XDestroyWindow(manager, check);
    XSync(manager, False);
    ExpectPictureUpAndTakingKeys("the window manager ended");
    EXPECT_FALSE(IsIconic(m_owner));
    // Its last step may leave the keyboard to the window under the pointer, or to nobody, after the
    // program took it back: one click on the picture gives it back again, also a click that comes
    // before the program has read that the keyboard went (it was busy drawing).
    for (const ::Window to : { ::Window(PointerRoot), ::Window(None) }) {
        XSetInputFocus(manager, to, RevertToNone, CurrentTime);
        XSync(manager, False);
        input->MovePointer(512, 384);
        input->Click();
        ExpectPictureUpAndTakingKeys(to == PointerRoot ? "the keyboard left to the pointer" : "the keyboard left to nobody");
    }
    XCloseDisplay(manager);
}
// The picture's owner sent to the desktop (minimised, as the 3D browser's DESKTOP command does) while
// the window manager gets no turn for a while, as on a loaded machine: its window becomes the icon
// the program asked for once the window manager answers, however late; the program does not bring
// itself back meanwhile. Activated then from the window manager's list, as a task bar does, the
// picture comes back. For each window manager that keeps icons.
TEST_F(WindowManagerReturnsXTest, SentToTheDesktopItWaitsForASlowWindowManagersIconAndComesBackWhenActivated)
{
    if (!testkit::OnPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed (tools/setup-deps.sh installs it)";
    for (const char* manager : { "openbox", "icewm", "xfwm4" }) {
        SCOPED_TRACE(manager);
        if (!SwitchWindowManager(manager))
            continue;
        ShowThePicture();
        ASSERT_FALSE(HasFailure());
        PauseWindowManager(true);
        SendMessageA(m_owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // Longer than the window system waits for a window to be mapped, and a second more.
        Handle(std::chrono::seconds(2));
        PauseWindowManager(false);
        ::Display* x = nullptr;
        ::Window icon = 0;
        const auto anIcon = [&] {
            icon = OwnersWindow(&x);
            return IsIconic(m_owner) && icon != 0 && XWindowManagerState(x, icon) == 3 /* an icon */;
        };
        EXPECT_TRUE(HandleUntil(anIcon, kManagerAnswers)) << "the owner's window did not become an icon";
        EXPECT_EQ(g_owner.restored, 0) << "the program brought itself back before anyone asked";
        EXPECT_FALSE(PictureShown()) << "the picture came back unasked";
        if (HasFailure())
            break;
        g_owner.minimised = 0;
        const std::string activate = "DISPLAY=" + ServerName() + " xdotool windowactivate " + std::to_string(icon)
            + " >/dev/null 2>&1";
        std::future<int> activated = std::async(std::launch::async, [&] { return std::system(activate.c_str()); });
        EXPECT_TRUE(HandleUntil(
            [&] { return activated.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kManagerAnswers));
        activated.get();
        EXPECT_TRUE(HandleUntil([&] { return !IsIconic(m_owner) && PictureShown(); }, kManagerAnswers))
            << "activated, the picture did not come back";
        ExpectPictureUpAndTakingKeys("activated from the window manager's list");
        m_primary = {};
        m_directDraw->SetCooperativeLevel(m_owner, DDSCL_NORMAL);
        m_directDraw = {};
        DestroyWindow(m_owner);
        m_owner = nullptr;
        Handle();
    }
}

// Where the owner's window stands on the screen, as the X server has it, the window manager's frame
// left out.
RECT OwnersPlace()
{
    ::Display* x = nullptr;
    const ::Window window = OwnersWindow(&x);
    XWindowAttributes attributes;
    ::Window child = 0;
    int left = 0, top = 0;
    if (window == 0 || XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable
        || !XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child))
        return {};
    return { left, top, left + attributes.width, top + attributes.height };
}

// Sent to the desktop where no window manager runs, the owner is parked as its caption at the
// bottom of the screen, and the box that brings it back shows over the desktop. A window manager
// that comes takes the parked window over as an icon, the box still showing, and one that leaves
// parks the icon it kept: the picture stays away either way until the person brings it back, from
// the window manager's list or by a click on the parked caption. One that keeps no icons (i3)
// refuses the icon, and the picture is back as where it runs from the start.
TEST_F(WindowManagerReturnsXTest, SentToTheDesktopItStaysThereAsAWindowManagerComesOrLeavesUntilBroughtBack)
{
    if (!testkit::OnPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed (tools/setup-deps.sh installs it)";
    const auto parked = [] {
        const RECT at = OwnersPlace();
        return at.left == 0 && at.bottom == 768 && at.bottom - at.top <= 30;
    };
    const auto away = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(IsIconic(m_owner)) << "the picture's owner came back";
        EXPECT_EQ(g_owner.restored, 0) << "the program brought itself back before anyone asked";
        EXPECT_FALSE(PictureShown()) << "the picture came back unasked";
        EXPECT_TRUE(XViewable("Back box")) << "the box that brings it back is not shown";
    };
    struct Case {
        const char* manager;
        bool keepsIcons;
    };
    for (const Case& c : { Case { "openbox", true }, Case { "icewm", true }, Case { "xfwm4", true }, Case { "i3", false } }) {
        SCOPED_TRACE(c.manager);
        if (!Installed(c.manager))
            continue;
        StopWindowManager();
        ShowThePicture();
        ASSERT_FALSE(HasFailure());
        SendMessageA(m_owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        HWND box = OpenBackBox();
        EXPECT_TRUE(HandleUntil([&] { return !PictureShown() && parked() && XViewable("Back box"); }, kManagerAnswers))
            << "it was not parked";
        ASSERT_TRUE(StartWindowManager(c.manager) || StartWindowManager(c.manager)) << "it did not come up";
        ::Display* x = nullptr;
        if (!c.keepsIcons) {
            EXPECT_TRUE(HandleUntil([&] { return !IsIconic(m_owner); }, kManagerAnswers)) << "the refused icon stayed";
            CloseBackBox(box);
            g_owner.minimised = 0;
            ExpectPictureUpAndTakingKeys("the window manager that came keeps no icons");
        } else {
            const auto anIcon = [&] {
                const ::Window owners = OwnersWindow(&x);
                return owners != 0 && XWindowManagerState(x, owners) == 3 && XViewable("Back box");
            };
            EXPECT_TRUE(HandleUntil(anIcon, kManagerAnswers)) << "the window manager did not take it over as an icon";
            // What the window manager's arrival sends the program meanwhile has been read.
            Handle(std::chrono::milliseconds(500));
            away("the window manager came");
            if (HasFailure())
                break;
            // Activated from the window manager's list, as a task bar does.
            const std::string activate = "DISPLAY=" + ServerName() + " xdotool windowactivate "
                + std::to_string(OwnersWindow(&x)) + " >/dev/null 2>&1";
            std::future<int> activated = std::async(std::launch::async, [&] { return std::system(activate.c_str()); });
            EXPECT_TRUE(HandleUntil(
                [&] { return activated.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                kManagerAnswers));
            activated.get();
            EXPECT_TRUE(HandleUntil([&] { return !IsIconic(m_owner); }, kManagerAnswers)) << "activated, it stayed away";
            CloseBackBox(box);
            g_owner.minimised = 0;
            ExpectPictureUpAndTakingKeys("activated from the window manager's list");
            if (HasFailure())
                break;

            // Sent to the desktop under it, then it leaves.
            g_owner.restored = 0;
            SendMessageA(m_owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            box = OpenBackBox();
            EXPECT_TRUE(HandleUntil([&] { return IsIconic(m_owner) && !PictureShown(); }, kManagerAnswers));
            std::future<void> ended = std::async(std::launch::async, [this] { StopWindowManager(); });
            EXPECT_TRUE(HandleUntil(
                [&] { return ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                kManagerAnswers));
            ended.get();
            EXPECT_TRUE(HandleUntil(parked, kManagerAnswers)) << "it was not parked once the window manager left";
            Handle(std::chrono::milliseconds(500));
            away("the window manager left");
            if (HasFailure())
                break;
            const RECT at = OwnersPlace();
            input->MovePointer((at.left + at.right) / 2, (at.top + at.bottom) / 2);
            input->Click();
            EXPECT_TRUE(HandleUntil([&] { return !IsIconic(m_owner); }, kManagerAnswers)) << "clicked, it stayed away";
            CloseBackBox(box);
            g_owner.minimised = 0;
            ExpectPictureUpAndTakingKeys("clicked on its parked caption");
        }
        m_primary = {};
        m_directDraw->SetCooperativeLevel(m_owner, DDSCL_NORMAL);
        m_directDraw = {};
        DestroyWindow(m_owner);
        m_owner = nullptr;
        Handle();
    }
}

} // namespace
} // namespace ui::test
