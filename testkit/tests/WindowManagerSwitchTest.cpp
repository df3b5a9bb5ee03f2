// A window manager stopped on a virtual server lets go of the screen before the stop returns, so that
// the next one started takes it. Kept out of the unity batches for the X headers' macros.

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace testkit;

namespace {

// Whether a window manager holds the server's screen (owns WM_S0).
bool ScreenHeld(const std::string& server)
{
    ::Display* x = XOpenDisplay(server.c_str());
    if (x == nullptr)
        return false;
    const bool held = XGetSelectionOwner(x, XInternAtom(x, "WM_S0", False)) != None;
    XCloseDisplay(x);
    return held;
}

// PATH with a folder of the test's own first, as it was again at the end.
class PathFirst {
public:
    explicit PathFirst(const std::filesystem::path& folder)
        : m_old(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "")
    {
        setenv("PATH", (folder.string() + ":" + m_old).c_str(), 1);
    }
    ~PathFirst() { setenv("PATH", m_old.c_str(), 1); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    std::string m_old;
};

} // namespace

// A launcher that ends as soon as it is told to, while the window manager it ran goes on a while
// (xfwm4 under its session bus tidies up after the bus ended).
TEST(VirtualServer, AStoppedWindowManagerHasLetGoOfTheScreenForTheNextOne)
{
    if (!OnPath("Xvfb") || !OnPath("openbox") || !OnPath("setsid"))
        GTEST_SKIP() << "needs Xvfb and openbox (tools/setup-deps.sh installs them)";
    TempFolder folder;
    const std::filesystem::path bin = folder / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "lingering-wm") << "#!/bin/sh\n"
                                           "setsid openbox --sm-disable &\n"
                                           "wm=$!\n"
                                           "trap '(sleep 1; kill $wm) & exit 0' TERM\n"
                                           "wait\n";
    std::filesystem::permissions(bin / "lingering-wm", std::filesystem::perms::owner_all);
    const PathFirst path(bin);

    VirtualServer server(folder / "fb", 320, 240);
    ASSERT_FALSE(server.Display().empty());
    ASSERT_TRUE(server.StartWindowManager("lingering-wm"));
    ASSERT_TRUE(ScreenHeld(server.Display()));
    server.StopWindowManager();
    EXPECT_FALSE(ScreenHeld(server.Display())) << "the stop returned while the window manager still held the screen";
    EXPECT_TRUE(server.StartWindowManager("openbox"));
    EXPECT_TRUE(ScreenHeld(server.Display()));
}
