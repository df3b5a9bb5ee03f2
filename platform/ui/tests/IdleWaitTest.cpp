// A program waiting for the user on a real X server sleeps: it uses next to no processor time, yet
// its timer runs, and a click, a post from another program or thread and the host's request to end
// each end its wait.

#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/tests/VirtualServerTests.h"
#include "platform/win32/WindowRegistry.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace ui::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the scheduler counted for all threads of a process so far: processor time in nanoseconds,
// and the times a thread was run (each wake-up at least once).
struct SchedulerCount {
    long long nanoseconds { 0 };
    long long runs { 0 };
};

SchedulerCount Counted(pid_t pid)
{
    SchedulerCount total;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        long long ran = 0, waited = 0, runs = 0;
        if (std::ifstream(task.path() / "schedstat") >> ran >> waited >> runs) {
            total.nanoseconds += ran;
            total.runs += runs;
        }
    }
    return total;
}

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Whether the file appeared within a limit: long on a loaded machine, short beside the minutes a
// wait that nothing from outside ends lasts in the helper (until its give-up).
bool Appears(const fs::path& path)
{
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(path)) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(IdleWait, AWaitingProgramSleepsYetItsTimerRunsAndInputPostsAndTheHostEndItsWait)
{
    static testkit::TempFolder runtime("ui-idle-runtime");
    if (const std::string why = VirtualServerUnavailable(runtime); !why.empty())
        GTEST_SKIP() << why;
    for (const bool windowManager : { false, true }) {
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        testkit::TempFolder folder("ui-idle");
        testkit::VirtualServer server(folder / "screen", 640, 480);
        ASSERT_FALSE(server.Display().empty());
        if (windowManager && !server.StartWindowManager())
            GTEST_SKIP() << "openbox is not installed";
        testkit::ChildProcess program;
        program.Start([&] {
            setenv("DISPLAY", server.Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            execl(UI_WAIT_HELPER, "tarvik_ui_wait_helper", folder.Path().c_str(), static_cast<char*>(nullptr));
        });
        ASSERT_TRUE(WaitForReadyFile((folder / "ready").string()));
        const HWND window = win32::WindowFromId(static_cast<DWORD>(std::stoul(ReadText(folder / "ready"))));
        // What start-up draws and the window manager's first answers are done by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        // Waiting, with a timer of 100 ms: 2 s of it wake the program about 20 times (a loop that
        // looks every few milliseconds wakes it hundreds of times) and cost a small part of a core.
        // The wake-ups are the measure that does not grow on a loaded machine.
        const SchedulerCount before = Counted(program.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const SchedulerCount after = Counted(program.Pid());
        EXPECT_LT(after.runs - before.runs, 100) << "wake-ups in 2 s of waiting";
        EXPECT_LT(after.nanoseconds - before.nanoseconds, 50'000'000) << "ns of processor time in 2 s of waiting";
        EXPECT_TRUE(Appears(folder / "ticked")) << "the timer did not run while the program waited";

        // Its timer stopped, nothing of its own ends its wait any more: what follows reaches it only
        // if it wakes the program (a wait it did not end would last until the helper gives up).
        ASSERT_TRUE(win32::PostWindowMessage(window, WM_APP + 3, 0, 0));
        ASSERT_TRUE(Appears(folder / "quiet")) << "the post that stops the timer did not arrive";

        // A click through the X server, where the window stands on the screen.
        std::string geometry;
        ASSERT_EQ(server.Run({ "xdotool", "search", "--name", "Wait helper", "getwindowgeometry", "--shell" }, &geometry), 0);
        int x = 0, y = 0;
        for (std::istringstream lines(geometry); std::getline(lines, geometry);) {
            if (geometry.starts_with("X="))
                x = std::stoi(geometry.substr(2));
            if (geometry.starts_with("Y="))
                y = std::stoi(geometry.substr(2));
        }
        testkit::XInput input(server.Display());
        ASSERT_TRUE(input.Connected());
        ASSERT_TRUE(input.MovePointer(x + 120, y + 100));
        ASSERT_TRUE(input.Click(1));
        EXPECT_TRUE(Appears(folder / "clicked")) << "the click did not arrive";

        // A post from another program, then one from another thread of the program.
        ASSERT_TRUE(win32::PostWindowMessage(window, WM_APP + 1, 0, 0));
        EXPECT_TRUE(Appears(folder / "posted")) << "the other program's post did not arrive";
        EXPECT_TRUE(Appears(folder / "thread")) << "the other thread's post did not arrive";

        // The host's request to end closes the window.
        ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
        EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0);
        EXPECT_TRUE(fs::exists(folder / "closed"));
    }
}

} // namespace
} // namespace ui::test
