// The real window back end under a window manager on a virtual X server: an X error is logged and
// the program goes on (Xlib's own handler ends the process), and the focus is asked for only while
// the window is on the screen. Kept out of the unity batches for the X headers' macros.

#include "platform/display/Backend.h"
#include "platform/display/HostXErrors.h"

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <gtest/gtest.h>

// After the test framework, whose own names the X headers' macros would replace.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace display {
std::unique_ptr<Backend> MakeWindowBackend(); // WindowBackend.cpp
}

namespace {

struct XOfSdl {
    ::Display* display { nullptr };
    ::Window window { 0 };
};

XOfSdl XOf(Uint32 sdlId)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(sdlId);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return { info.info.x11.display, info.info.x11.window };
}

::Window ParentOf(::Display* x, ::Window window)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree(children);
    return parent;
}

int MapState(::Display* x, ::Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(x, window, &attributes) != 0 ? attributes.map_state : -1;
}

// Exit codes of the program the cases run in: anything else is the program ended by an X error
// (Xlib's own handler exits with 1).
constexpr int kWentOn = 0;
constexpr int kNotSetUp = 10;
constexpr int kErrorsOtherThanExpected = 11;

struct Case {
    const char* what;
    // What the program meets: returns whether it was set up; `ours` is the program's window, `x`
    // a connection of another client (the window manager's side of the screen).
    // errorExpected: whether the server answers with an error (a refused request for the focus
    // is one the program should not have made).
    std::function<bool(display::Backend& backend, const XOfSdl& ours, ::Display* x)> meet;
    bool errorExpected;
};

// Runs a case as a program of its own would: the window back end with one window of its own.
[[noreturn]] void RunCase(const Case& c, const std::string& screen)
{
    alarm(30); // a window the window manager never shows would leave SDL waiting for it
    setenv("DISPLAY", screen.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::unique_ptr<display::Backend> backend = display::MakeWindowBackend();
    ::Display* other = XOpenDisplay(screen.c_str());
    if (backend == nullptr || other == nullptr || !backend->OpenWindow(1, { 20, 20, 120, 100 }, "box", display::Opening::Inactive))
        _exit(kNotSetUp);
    XOfSdl ours;
    for (Uint32 id = 1; id < 64 && ours.window == 0; ++id)
        ours = XOf(id);
    if (ours.window == 0 || !c.meet(*backend, ours, other))
        _exit(kNotSetUp);
    // Whatever the server answers reaches the program as it reads its queue.
    XSync(ours.display, False);
    while (backend->NextEvent()) { }
    XSync(ours.display, False);
    if ((display::XErrorsTaken() > 0) != c.errorExpected)
        _exit(kErrorsOtherThanExpected);
    _exit(kWentOn);
}

// A window manager shows a window in a frame of its own and takes the frame down to minimise it:
// for a while the window is mapped but not on the screen, and the server refuses it the focus
// (BadMatch on SetInputFocus), as the watchdog met it, minimised at its start.
TEST(XErrors, NoXErrorEndsTheProgramAndTheFocusIsAskedOnlyForAWindowOnTheScreen)
{
    if (!testkit::OnPath("Xvfb") || !testkit::OnPath("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup-deps.sh installs them)";
    testkit::TempFolder folder("xerrors");
    testkit::VirtualServer server(folder.Path(), 320, 240);
    ASSERT_FALSE(server.Display().empty()) << "the virtual X server did not start";
    ASSERT_TRUE(server.StartWindowManager());

    const Case cases[] = {
        { "focus asked for a window whose frame is down",
            [](display::Backend& backend, const XOfSdl& ours, ::Display* x) {
                // On a loaded machine the window manager may frame the window a while after it shows.
                ::Window frame = ParentOf(x, ours.window);
                for (int waited = 0; (frame == 0 || frame == DefaultRootWindow(x)) && waited < 20000; waited += 50) {
                    usleep(50 * 1000);
                    frame = ParentOf(x, ours.window);
                }
                if (frame == 0 || frame == DefaultRootWindow(x))
                    return false;
                XUnmapWindow(x, frame);
                XSync(x, False);
                if (MapState(x, ours.window) != IsUnviewable)
                    return false;
                backend.FocusWindow(1);
                return true;
            },
            false },
        { "focus asked for a window as it is minimised (the watchdog's start)",
            [](display::Backend& backend, const XOfSdl&, ::Display*) {
                backend.MinimiseWindow(1, { 160, 22 });
                backend.FocusWindow(1);
                return true;
            },
            false },
        { "a request for a window another program has destroyed",
            [](display::Backend&, const XOfSdl& ours, ::Display* x) {
                const ::Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
                XDestroyWindow(x, gone);
                XSync(x, False);
                XRaiseWindow(ours.display, gone);
                return true;
            },
            true },
    };
    for (const Case& c : cases)
        EXPECT_EXIT(RunCase(c, server.Display()), ::testing::ExitedWithCode(kWentOn), "") << c.what;
}

} // namespace
