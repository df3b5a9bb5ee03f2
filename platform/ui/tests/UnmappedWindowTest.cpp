// A window manager that does not map a program's window (one starting up loses the requests that
// came before it was ready; a hung one answers none): the program comes up all the same, its
// window shown once the window manager answers a request made again. Kept out of the unity
// batches for the X headers' macros.

#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/tests/VirtualServerTests.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <gtest/gtest.h>

// After the test framework, whose own names the X headers' macros would replace.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace ui::test {
namespace {

// Takes the window manager's place on the root window and answers the programs' requests to map
// their windows after the first `dropped` (all dropped: none). Stops when it goes.
class SilentWindowManager {
public:
    SilentWindowManager(const std::string& server, int dropped)
        : m_dropped(dropped)
    {
        m_x = XOpenDisplay(server.c_str());
        if (m_x == nullptr)
            return;
        XSelectInput(m_x, DefaultRootWindow(m_x), SubstructureRedirectMask);
        XSync(m_x, False);
        m_thread = std::thread([this] { Run(); });
    }
    ~SilentWindowManager()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_x != nullptr)
            XCloseDisplay(m_x);
    }
    bool Up() const { return m_x != nullptr; }
    int Requests() const { return m_requests; }

private:
    void Run()
    {
        while (!m_stop) {
            while (XPending(m_x) > 0) {
                XEvent event;
                XNextEvent(m_x, &event);
                if (event.type != MapRequest)
                    continue;
                if (++m_requests > m_dropped)
                    XMapWindow(m_x, event.xmaprequest.window);
            }
            XFlush(m_x);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    ::Display* m_x { nullptr };
    int m_dropped { 0 };
    std::atomic<int> m_requests { 0 };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// The map state of the top-level window of that name, -1 when there is none.
int MapStateOf(const std::string& server, const char* name)
{
    ::Display* x = XOpenDisplay(server.c_str());
    if (x == nullptr)
        return -1;
    int state = -1;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count; ++i) {
            char* title = nullptr;
            if (XFetchName(x, children[i], &title) != 0 && title != nullptr) {
                XWindowAttributes attributes;
                if (std::strcmp(title, name) == 0 && XGetWindowAttributes(x, children[i], &attributes) != 0)
                    state = attributes.map_state;
                XFree(title);
            }
        }
        if (children != nullptr)
            XFree(children);
    }
    XCloseDisplay(x);
    return state;
}

TEST(UnmappedWindow, AProgramComesUpWhenTheWindowManagerDoesNotMapItsWindow)
{
    static testkit::TempFolder runtime("ui-unmapped-runtime");
    if (const std::string why = VirtualServerUnavailable(runtime); !why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* what;
        int dropped; // map requests the window manager loses
        bool shown; // whether the window ends up on the screen
    };
    const Case cases[] = {
        { "the first request lost", 1, true },
        { "no request answered", 1000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempFolder folder("ui-unmapped");
        testkit::VirtualServer server(folder / "screen", 640, 480);
        ASSERT_FALSE(server.Display().empty());
        SilentWindowManager manager(server.Display(), c.dropped);
        ASSERT_TRUE(manager.Up());
        testkit::ChildProcess program;
        program.Start([&] {
            setenv("DISPLAY", server.Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(UI_LOST_HELPER, "tarvik_ui_lost_helper", "waiting", folder.Path().c_str(), static_cast<char*>(nullptr));
        });
        // Its window is up once the program says it is ready: it waits for the window manager a
        // few seconds at most.
        ASSERT_TRUE(WaitForReadyFile((folder / "ready").string())) << "the program hangs as its window is shown";
        EXPECT_GE(manager.Requests(), 1);
        EXPECT_EQ(MapStateOf(server.Display(), "Lost helper") == IsViewable, c.shown);

        ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
        EXPECT_EQ(program.Wait(std::chrono::seconds(15)), 0);
        EXPECT_TRUE(std::filesystem::exists(folder / "closed"));
    }
}

} // namespace
} // namespace ui::test
