// Which programs the watchdog touches, and which windows it finds.
#include "ostrel/ProcessControl.h"

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <string>

using win32::test::TempDrive;

namespace {

TEST(ProcessControlTest, OnlyTheSuitesWatchedProgramsHaveAPath)
{
    struct Case {
        const char* registered;
        const char* path;
    };
    for (Case const c : { Case { "Pixmill.exe", "..\\Pixmill\\Pixmill.exe" }, Case { "PIXMILL.EXE", "..\\Pixmill\\Pixmill.exe" },
             Case { "C:\\Elsewhere\\Pixmill.exe", "..\\Pixmill\\Pixmill.exe" }, Case { "Pixmill", nullptr },
             Case { "Korrel.exe", nullptr }, Case { "", nullptr }, Case { "/bin/sh", nullptr } }) {
        auto const path = SuiteProgramPath(c.registered);
        if (c.path)
            EXPECT_EQ(path, std::optional<std::string>(c.path)) << c.registered;
        else
            EXPECT_EQ(path, std::nullopt) << c.registered;
    }
}

TEST(ProcessControlTest, AWatchedWindowIsFoundByItsTitleAmongTheProcesssOwnWindowsOnly)
{
    win32::test::TempDrive drive; // a runtime folder of the test's own
    DWORD const self = GetCurrentProcessId();
    HWND const dialog = win32::NewWindowHandle();
    HWND const other = win32::NewWindowHandle();
    ASSERT_TRUE(win32::RegisterTopLevelWindow(dialog, "Pixmill_class", "Quib Pixmill"));
    ASSERT_TRUE(win32::RegisterTopLevelWindow(other, "Notes_class", "Notes"));
    EXPECT_EQ(FindWatchedWindow("Quib Pixmill", self), dialog);
    EXPECT_EQ(FindWatchedWindow("Pixmill", self), dialog);
    EXPECT_EQ(FindWatchedWindow("quib pixmill", self), nullptr); // case counts
    EXPECT_EQ(FindWatchedWindow("", self), nullptr); // would match every titled window
    EXPECT_EQ(FindWatchedWindow("Quib Pixmill", self + 1), nullptr);
    // Only the first 255 characters of a title are read.
    HWND const longTitled = win32::NewWindowHandle();
    ASSERT_TRUE(win32::RegisterTopLevelWindow(longTitled, "Notes_class", std::string(250, 'x') + "Far Words"));
    EXPECT_EQ(FindWatchedWindow("Far Words", self), nullptr);
    EXPECT_EQ(FindWatchedWindow("xFar W", self), longTitled);
    win32::UnregisterTopLevelWindow(longTitled);
    win32::UnregisterTopLevelWindow(dialog);
    win32::UnregisterTopLevelWindow(other);
    EXPECT_EQ(FindWatchedWindow("Quib Pixmill", self), nullptr);
}

TEST(ProcessControlTest, AProcessRunningAnotherProgramIsNeitherEndedNorAskedToClose)
{
    win32::test::TempDrive drive;
    std::vector<std::string> const arguments { "/bin/sleep", "30" };
    DWORD pid = 0;
    HANDLE stranger = win32::StartProcess(arguments, {}, &pid);
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(KillWatchedProcess(pid, "..\\Pixmill\\Pixmill.exe", nullptr, true), 0);
    EXPECT_EQ(WaitForSingleObject(stranger, 200), WAIT_TIMEOUT);
    // Ended as the program it runs, it goes.
    EXPECT_EQ(KillWatchedProcess(pid, "/bin/sleep", nullptr, true), 1);
    EXPECT_EQ(WaitForSingleObject(stranger, 5000), WAIT_OBJECT_0);
    CloseHandle(stranger);
}

// Two copies of one program, each with its window: a close request goes only to the window of the
// process it is meant for, and only while that process runs the program.
TEST(ProcessControlTest, ACloseRequestReachesOnlyAWindowOfTheProcessItIsFor)
{
    TempDrive drive;
    struct Copy {
        HANDLE process = nullptr;
        DWORD pid = 0;
        HWND window = nullptr;
    };
    Copy copies[2];
    for (int i = 0; i < 2; ++i) {
        std::string const ready = drive.Base() + "/window" + std::to_string(i) + ".ready";
        std::vector<std::string> const arguments { OSTREL_TEST_HELPER, "window", ready };
        copies[i].process = win32::StartProcess(arguments, {}, &copies[i].pid);
        ASSERT_NE(copies[i].process, nullptr);
        ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
        copies[i].window = win32::WindowFromId(DWORD(std::stoul(TempDrive::ReadHostFile(ready))));
    }
    HWND const own = win32::NewWindowHandle();
    ASSERT_TRUE(win32::RegisterTopLevelWindow(own, "Pixmill_class", "Quib Pixmill"));
    struct Case {
        const char* what;
        DWORD pid;
        const char* program;
        HWND window;
        int done;
    };
    Case const cases[] = {
        { "its own window", copies[0].pid, OSTREL_TEST_HELPER, copies[0].window, 1 },
        { "the other copy's window", copies[0].pid, OSTREL_TEST_HELPER, copies[1].window, 0 },
        { "a window of this process", copies[0].pid, OSTREL_TEST_HELPER, own, 0 },
        { "no window", copies[0].pid, OSTREL_TEST_HELPER, nullptr, 0 },
        { "its window, but as another program", copies[0].pid, "/bin/sleep", copies[0].window, 0 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(KillWatchedProcess(c.pid, c.program, c.window, false), c.done) << c.what;
    win32::UnregisterTopLevelWindow(own);
    for (Copy const& copy : copies) {
        EXPECT_EQ(WaitForSingleObject(copy.process, 0), WAIT_TIMEOUT); // asked, never ended
        TerminateProcess(copy.process, 1);
        WaitForSingleObject(copy.process, 5000);
        CloseHandle(copy.process);
    }
}

} // namespace
