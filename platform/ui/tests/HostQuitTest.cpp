#include "platform/ui/testing/HelperWindow.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace ui::test {
namespace {

// SIGTERM (a logout, `kill`) closes the program's main window as the window system would, even
// where the window is hidden or inactive and its window menu refuses to close.
TEST(HostQuit, TerminationClosesTheMainWindowAndTheProgramEndsNormally)
{
    for (const char* mode : { "shown-inactive", "hidden" }) {
        SCOPED_TRACE(mode);
        testkit::TempFolder folder("ui-quit");
        const auto ready = folder / "ready";
        const std::vector<std::string> arguments { UI_QUIT_HELPER, mode, ready.string() };
        DWORD childId = 0;
        HANDLE child = win32::StartProcess(arguments, {}, &childId);
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(WaitForReadyFile(ready.string()));

        ASSERT_EQ(kill(static_cast<pid_t>(childId), SIGTERM), 0);
        const bool ended = WaitForSingleObject(child, 10000) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(child, 9);
        EXPECT_TRUE(ended) << "the program did not end within 10 s";
        DWORD code = 99;
        GetExitCodeProcess(child, &code);
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(std::filesystem::exists(ready.string() + ".closed")) << "the window was not told to close";
        CloseHandle(child);
    }
}

// A program that stays open when told to close still ends when the host asks a second time.
TEST(HostQuit, ASecondRequestEndsAProgramThatStaysOpen)
{
    testkit::TempFolder folder("ui-quit-stuck");
    const auto ready = folder / "ready";
    const std::vector<std::string> arguments { UI_QUIT_HELPER, "stuck", ready.string() };
    DWORD childId = 0;
    HANDLE child = win32::StartProcess(arguments, {}, &childId);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(WaitForReadyFile(ready.string()));

    ASSERT_EQ(kill(static_cast<pid_t>(childId), SIGTERM), 0);
    EXPECT_TRUE(WaitForReadyFile(ready.string() + ".closed")) << "the window was not told to close";
    EXPECT_EQ(WaitForSingleObject(child, 200), static_cast<DWORD>(WAIT_TIMEOUT)) << "it should still run";
    ASSERT_EQ(kill(static_cast<pid_t>(childId), SIGTERM), 0);
    const bool ended = WaitForSingleObject(child, 10000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(child, 9);
    EXPECT_TRUE(ended) << "the second request did not end it within 10 s";
    CloseHandle(child);
}

} // namespace
} // namespace ui::test
