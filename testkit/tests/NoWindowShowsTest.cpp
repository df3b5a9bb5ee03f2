// The wait for the last program's picture to be gone, on a virtual server that does not reset when
// its last client leaves: the pointer the server draws stays where that program left it, and a
// window painted black shows as much as a lit one. Kept out of the unity batches for the X
// headers' macros.

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>

using namespace testkit;

namespace {

// What a program leaves on the server before the wait.
enum class Left {
    PointerOnly, // its window gone, the pointer drawn where it was over it
    ClientGone, // its window still mapped as it ended: the server takes it down
    WindowUnmapped, // its connection kept, its window unmapped
    BlackWindow, // its window still mapped, painted black
};

struct NoWindowCase {
    const char* name;
    Left left;
    bool gone;
};

const NoWindowCase kNoWindowCases[] = {
    { "the pointer drawn, no window", Left::PointerOnly, true },
    { "its client gone with the window mapped", Left::ClientGone, true },
    { "its window unmapped", Left::WindowUnmapped, true },
    { "a black window mapped", Left::BlackWindow, false },
};

// A window of `display` over the place the pointer is moved to, mapped, with the pointer hidden over
// it as a full-screen program hides it: once it goes, the server draws the root's pointer again.
::Window MapWindow(::Display* display)
{
    const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 200, 200, 240, 200, 0, 0, 0);
    const char noBits[1] = {};
    const Pixmap empty = XCreateBitmapFromData(display, window, noBits, 1, 1);
    XColor black {};
    const Cursor hidden = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XDefineCursor(display, window, hidden);
    XFreeCursor(display, hidden);
    XFreePixmap(display, empty);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

} // namespace

TEST(VirtualServer, WaitsForTheLastProgramsWindowsNotForABlackScreen)
{
    if (!OnPath("Xvfb"))
        GTEST_SKIP() << "needs Xvfb (tools/setup-deps.sh installs it)";
    for (const NoWindowCase& c : kNoWindowCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        VirtualServer server(folder.Path(), 640, 480);
        ASSERT_FALSE(server.Display().empty());
        ::Display* program = XOpenDisplay(server.Display().c_str());
        ASSERT_NE(program, nullptr);
        const ::Window window = MapWindow(program);
        // The pointer over the window, as a user leaves it over a program that then ends.
        XInput input(server.Display());
        ASSERT_TRUE(input.MovePointer(305, 330));
        switch (c.left) {
        case Left::PointerOnly:
            XDestroyWindow(program, window);
            XSync(program, False);
            break;
        case Left::WindowUnmapped:
            XUnmapWindow(program, window);
            XSync(program, False);
            break;
        case Left::ClientGone:
            XCloseDisplay(program);
            program = nullptr;
            break;
        case Left::BlackWindow:
            break;
        }
        if (c.gone) {
            EXPECT_TRUE(server.WaitUntilNoWindowShows(std::chrono::seconds(30)));
            // What fooled a wait for a black screen: the pointer's cross is still drawn.
            const std::optional<ScreenPixels> screen = server.Screen();
            ASSERT_TRUE(screen);
            EXPECT_GT(screen->Lit(0, 0, screen->width, screen->height), 0);
        } else {
            EXPECT_FALSE(server.WaitUntilNoWindowShows(std::chrono::seconds(1)));
        }
        if (program != nullptr)
            XCloseDisplay(program);
    }
}
