// Which programs the watchdog touches, and which windows it finds.
#include "ostrel/ProcessControl.h"

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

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

} // namespace
