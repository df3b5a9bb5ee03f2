// A program whose X server goes away (a crash, the session's end) ends as when the host asks it
// to: its main window is told to close, so that what it saves on the way out is saved, within a
// few seconds and without spinning on the dead connection.

#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/tests/VirtualServerTests.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace ui::test {
namespace {

namespace fs = std::filesystem;

struct ProcessState {
    bool ended { false }; // a zombie: it has ended and waits to be reaped
    long long processorMilliseconds { 0 }; // all of its threads
};

ProcessState StateOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto name = text.rfind(')');
    if (name == std::string::npos)
        return { true, 0 };
    // After the name: state (3), then fields 4..13, then utime (14) and stime (15) in clock ticks.
    std::istringstream fields(text.substr(name + 2));
    std::string state, skip;
    fields >> state;
    for (int field = 4; field <= 13; ++field)
        fields >> skip;
    long long user = 0, system = 0;
    fields >> user >> system;
    return { state == "Z" || state == "X", (user + system) * 1000 / sysconf(_SC_CLK_TCK) };
}

struct LostCase {
    const char* mode; // the helper's
    bool windowManager;
};

TEST(LostServer, AProgramWhoseServerGoesAwayClosesItsMainWindowAndEndsWithoutSpinning)
{
    static testkit::TempFolder runtime("ui-lost-runtime");
    if (const std::string why = VirtualServerUnavailable(runtime); !why.empty())
        GTEST_SKIP() << why;
    const LostCase cases[] = {
        { "waiting", false },
        { "waiting", true },
        { "drawing", false },
        { "hidden", false },
        // Closing the main window only took away what stood in front: it is asked again.
        { "asks-twice", true },
    };
    for (const LostCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.windowManager ? ", with a window manager" : ""));
        testkit::TempFolder folder("ui-lost");
        testkit::VirtualServer server(folder / "screen", 640, 480);
        ASSERT_FALSE(server.Display().empty());
        if (c.windowManager && !server.StartWindowManager()) {
            std::cout << "openbox is not installed: case skipped\n";
            continue;
        }
        // Under the leak checker: the loss ends the X call it interrupts by a jump out of the
        // library, which leaves what that call had allocated; the process ends right after.
        const fs::path suppressions = folder / "leaks.supp";
        std::ofstream(suppressions) << "leak:libX11.so\n";
        const std::string leakOptions = "suppressions=" + suppressions.string();
        testkit::ChildProcess program;
        program.Start([&] {
            setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
            setenv("DISPLAY", server.Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(UI_LOST_HELPER, "tarvik_ui_lost_helper", c.mode, folder.Path().c_str(), static_cast<char*>(nullptr));
        });
        ASSERT_TRUE(WaitForReadyFile((folder / "ready").string()));
        const long long before = StateOf(program.Pid()).processorMilliseconds;

        server.Stop();
        // It ends in a second or two; the limit leaves room for a loaded machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        ProcessState state = StateOf(program.Pid());
        while (!state.ended && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state = StateOf(program.Pid());
        }
        EXPECT_TRUE(state.ended) << "still running 15 s after its server went away";
        // A loop on the dead connection would have used most of that time.
        EXPECT_LT(state.processorMilliseconds - before, 1500) << "ms of processor time after the server went";
        const int status = program.Wait(std::chrono::seconds(1));
        EXPECT_EQ(status, 0) << "it did not end through its own shutdown";
        EXPECT_TRUE(fs::exists(folder / "closed")) << "its main window was not told to close";
        if (std::string(c.mode) == "asks-twice") {
            EXPECT_TRUE(fs::exists(folder / "asked")) << "the first request to close did not come";
        }
    }
}

} // namespace
} // namespace ui::test
