// The real window back end on a virtual X server: the program's windows are stacked there as the
// display raises them, and take the keyboard only from themselves. Kept out of the unity batches for
// the X headers' macros.

#include "platform/display/Backend.h"

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <gtest/gtest.h>

// After the test framework, whose own names the X headers' macros would replace.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace display {
std::unique_ptr<Backend> MakeWindowBackend(); // WindowBackend.cpp
}

namespace {

// A virtual X server of the test's own, ended with it.
class VirtualScreen {
public:
    const std::string& Name() const { return m_server.Display(); }

private:
    testkit::TempFolder m_folder { "xstacking" };
    testkit::VirtualServer m_server { m_folder.Path(), 320, 240 };
};

// The X windows directly under the root, bottom first.
std::vector<::Window> StackedOnRoot(::Display* x)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0 && children != nullptr) {
        out.assign(children, children + count);
        XFree(children);
    }
    return out;
}

::Window XWindowOfSdl(Uint32 sdlId)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(sdlId);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

class XStacking : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
        m_screen = std::make_unique<VirtualScreen>();
        ASSERT_FALSE(m_screen->Name().empty()) << "the virtual X server did not start";
        setenv("DISPLAY", m_screen->Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    void TearDown() override
    {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        m_screen.reset();
    }
    const VirtualScreen& screen() const
    {
        return *m_screen;
    }

private:
    std::unique_ptr<VirtualScreen> m_screen;
};

TEST_F(XStacking, ARaisedWindowGoesAboveTheProgramsOthersOnTheServer)
{
    {
        std::unique_ptr<display::Backend> backend = display::MakeWindowBackend();
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(backend->OpenWindow(1, { 10, 10, 110, 110 }, "frame", display::Opening::Inactive));
        ASSERT_TRUE(backend->OpenWindow(2, { 40, 40, 90, 90 }, "box", display::Opening::Inactive));
        std::vector<::Window> mine;
        for (Uint32 id = 1; id < 64; ++id)
            if (::Window w = XWindowOfSdl(id))
                mine.push_back(w);
        ASSERT_EQ(mine.size(), 2u);

        ::Display* x = XOpenDisplay(screen().Name().c_str());
        ASSERT_NE(x, nullptr);
        auto topOfMine = [&] {
            XSync(x, False);
            const std::vector<::Window> stack = StackedOnRoot(x);
            ::Window top = 0;
            for (::Window w : stack)
                if (std::find(mine.begin(), mine.end(), w) != mine.end())
                    top = w;
            return top;
        };
        EXPECT_EQ(topOfMine(), mine[1]);
        backend->RaiseWindow(1);
        EXPECT_EQ(topOfMine(), mine[0]);
        backend->RaiseWindow(2);
        EXPECT_EQ(topOfMine(), mine[1]);
        XCloseDisplay(x);
    }
}

// Without a window manager SDL gives every window it shows the keyboard. A window the program opens
// while another program holds the keyboard (a box waiting behind the program it started) must leave
// it there; while the program holds it, a new window takes it as before.
TEST_F(XStacking, AnOpenedWindowTakesTheKeyboardOnlyFromTheProgramItself)
{
    std::unique_ptr<display::Backend> backend = display::MakeWindowBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->OpenWindow(1, { 10, 10, 110, 110 }, "frame", display::Opening::Inactive));
    ::Display* x = XOpenDisplay(screen().Name().c_str());
    ASSERT_NE(x, nullptr);
    auto focused = [&] {
        XSync(x, False);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus;
    };
    auto lastOfMine = [] {
        ::Window last = 0;
        for (Uint32 id = 1; id < 64; ++id)
            if (::Window w = XWindowOfSdl(id))
                last = w;
        return last;
    };
    EXPECT_EQ(focused(), lastOfMine());
    ASSERT_TRUE(backend->OpenWindow(2, { 40, 40, 90, 90 }, "box of its own", display::Opening::Inactive));
    EXPECT_EQ(focused(), lastOfMine());

    // Another program's window takes the keyboard.
    const ::Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 150, 20, 100, 100, 0, 0, 0);
    XMapWindow(x, other);
    XSync(x, False);
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    ASSERT_EQ(focused(), other);
    ASSERT_TRUE(backend->OpenWindow(3, { 60, 60, 120, 120 }, "box behind the other program", display::Opening::Inactive));
    EXPECT_EQ(focused(), other);
    // Asked for by the program (activation), the keyboard comes.
    backend->FocusWindow(3);
    EXPECT_EQ(focused(), lastOfMine());
    // A window the program activates as it opens (its answer to the user) keeps it from the start.
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    ASSERT_EQ(focused(), other);
    ASSERT_TRUE(backend->OpenWindow(4, { 70, 70, 130, 130 }, "the program's answer", display::Opening::Active));
    EXPECT_EQ(focused(), lastOfMine());
    XDestroyWindow(x, other);
    XCloseDisplay(x);
}

// A window manager maps a window some while after the program shows it (it frames it first): the
// keyboard the program asks for meanwhile is refused by the server, and must come once the window
// is on the screen, else the program's keys would go nowhere.
TEST_F(XStacking, TheKeyboardAskedForBeforeTheWindowIsOnTheScreenComesOnceItIs)
{
    std::unique_ptr<display::Backend> backend = display::MakeWindowBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->OpenWindow(1, { 10, 10, 110, 110 }, "frame", display::Opening::Inactive));
    ::Window ours = 0;
    for (Uint32 id = 1; id < 64 && ours == 0; ++id)
        ours = XWindowOfSdl(id);
    ASSERT_NE(ours, 0u);
    ::Display* x = XOpenDisplay(screen().Name().c_str());
    ASSERT_NE(x, nullptr);
    auto focused = [&] {
        XSync(x, False);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus;
    };
    const ::Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 150, 20, 100, 100, 0, 0, 0);
    XMapWindow(x, other);
    XSync(x, False);
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    ASSERT_EQ(focused(), other);

    // Off the screen, as a window the window manager has not mapped yet.
    XUnmapWindow(x, ours);
    XSync(x, False);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x, ours, &attributes), 0);
    ASSERT_NE(attributes.map_state, IsViewable);
    backend->FocusWindow(1);
    EXPECT_EQ(focused(), other);

    XMapWindow(x, ours);
    XSync(x, False);
    // The program reads its queue as it runs; the map is among what it reads.
    bool came = false;
    for (int round = 0; round < 400 && !came; ++round) {
        while (backend->NextEvent()) { }
        came = focused() == ours;
        if (!came)
            backend->WaitForEvents(50, -1, false);
    }
    EXPECT_TRUE(came) << "the keyboard stayed with the other program";
    XDestroyWindow(x, other);
    XCloseDisplay(x);
}

} // namespace

namespace {

struct ModeWindowPlace {
    bool viewable { false };
    int x { -1 };
    int y { -1 };
    int width { 0 };
    int height { 0 };
};

ModeWindowPlace PlaceOfTheModeWindow(::Display* x)
{
    ModeWindowPlace place;
    for (Uint32 id = 1; id < 64; ++id) {
        const ::Window window = XWindowOfSdl(id);
        XWindowAttributes attributes;
        if (window == 0 || XGetWindowAttributes(x, window, &attributes) == 0)
            continue;
        ::Window child = 0;
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &place.x, &place.y, &child);
        place.viewable = attributes.map_state == IsViewable;
        place.width = attributes.width;
        place.height = attributes.height;
    }
    return place;
}

unsigned long ScreenPixel(::Display* x, int px, int py)
{
    XImage* image = XGetImage(x, DefaultRootWindow(x), px, py, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

} // namespace

// No window manager runs on the virtual server: nobody would answer SDL's request for full screen,
// for which SDL waits 100 ms each time. The borderless window over the desktop is full screen there.
TEST_F(XStacking, FullScreenWithoutAWindowManagerCoversTheScreenWithoutWaiting)
{
    // A request for full screen, which SDL waits on, goes to the root as a client message (or, to a
    // window not shown yet, into its state property): the test watches both.
    ::Display* watch = XOpenDisplay(screen().Name().c_str());
    ASSERT_NE(watch, nullptr);
    XSelectInput(watch, DefaultRootWindow(watch), SubstructureNotifyMask);
    XSync(watch, False);
    const auto askedForFullScreen = [&] {
        SDL_PumpEvents();
        XSync(watch, False);
        const Atom state = XInternAtom(watch, "_NET_WM_STATE", False);
        const Atom fullScreen = XInternAtom(watch, "_NET_WM_STATE_FULLSCREEN", False);
        bool asked = false;
        XEvent event;
        while (XCheckTypedEvent(watch, ClientMessage, &event))
            asked |= event.xclient.message_type == state;
        for (Uint32 id = 1; id < 64; ++id) {
            const ::Window window = XWindowOfSdl(id);
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* value = nullptr;
            if (window != 0
                && XGetWindowProperty(watch, window, state, 0, 16, False, XA_ATOM, &type, &format, &count, &after, &value)
                    == Success
                && value != nullptr && format == 32) {
                const auto* atoms = reinterpret_cast<const Atom*>(value);
                asked |= std::find(atoms, atoms + count, fullScreen) != atoms + count;
            }
            if (value != nullptr)
                XFree(value);
        }
        return asked;
    };

    std::unique_ptr<display::Backend> backend = display::MakeWindowBackend();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->SetMode({ 160, 120, 32 }, true));
    EXPECT_FALSE(askedForFullScreen()) << "a full-screen request no window manager answers";

    std::vector<std::uint32_t> red(160 * 120, 0xFF0000);
    gdi::PixelView frame;
    frame.bits = reinterpret_cast<std::uint8_t*>(red.data());
    frame.width = 160;
    frame.height = 120;
    frame.pitch = 160 * 4;
    frame.format = gdi::PixelFormat::Xrgb8888();
    backend->Present(frame);

    ::Display* x = XOpenDisplay(screen().Name().c_str());
    ASSERT_NE(x, nullptr);
    struct Step {
        const char* what;
        bool viewable;
        int x, y, width, height;
    };
    const auto at = [&](const Step& step) {
        SDL_PumpEvents();
        const ModeWindowPlace now = PlaceOfTheModeWindow(x);
        EXPECT_EQ(now.viewable, step.viewable) << step.what;
        if (!step.viewable)
            return;
        EXPECT_EQ(now.x, step.x) << step.what;
        EXPECT_EQ(now.y, step.y) << step.what;
        EXPECT_EQ(now.width, step.width) << step.what;
        EXPECT_EQ(now.height, step.height) << step.what;
    };
    const Step full { "full screen", true, 0, 0, 320, 240 };
    at(full);
    // The frame scaled over the whole screen.
    EXPECT_EQ(ScreenPixel(x, 2, 2), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(x, 317, 237), 0xFF0000u);

    // The mode goes, then comes back windowed and full screen again.
    // It leaves the screen only as the program reads its input again: a mode set again before that
    // finds it up.
    backend->RestoreMode();
    at({ "given back, input not read yet", true, 0, 0, 320, 240 });
    backend->NextEvent();
    at({ "restored", false, 0, 0, 0, 0 });
    ASSERT_TRUE(backend->SetMode({ 160, 120, 32 }, false));
    at({ "windowed, centred", true, 80, 60, 160, 120 });
    ASSERT_TRUE(backend->SetMode({ 160, 120, 32 }, true));
    EXPECT_FALSE(askedForFullScreen()) << "a full-screen request no window manager answers, the window shown";
    at(full);
    XCloseDisplay(x);
    XCloseDisplay(watch);
}
