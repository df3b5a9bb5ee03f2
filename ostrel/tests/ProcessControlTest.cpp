// Which programs the watchdog touches, and which windows it finds.
#include "ostrel/ProcessControl.h"

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/testing/TempDrive.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(IdentifyProgramProcess(pid, "..\\Pixmill\\Pixmill.exe"), std::nullopt);
    auto const identity = IdentifyProgramProcess(pid, "/bin/sleep");
    ASSERT_TRUE(identity.has_value());
    // Its id, but a process started at another moment: one that had the id before, or after.
    for (std::uint64_t const other : { identity->startTime - 1, identity->startTime + 1 })
        EXPECT_EQ(KillWatchedProcess(win32::ProcessIdentity { pid, other }, nullptr, true), 0);
    EXPECT_EQ(WaitForSingleObject(stranger, 200), WAIT_TIMEOUT);
    // Ended as the process identified, it goes.
    EXPECT_EQ(KillWatchedProcess(*identity, nullptr, true), 1);
    EXPECT_EQ(WaitForSingleObject(stranger, 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(win32::ProcessLives(*identity));
    EXPECT_EQ(IdentifyProgramProcess(pid, "/bin/sleep"), std::nullopt);
    CloseHandle(stranger);
}

// The suite installed again while its program runs: the file at the program's path is another,
// the process still runs the program (the old file, gone from the disk), and is the same process.
TEST(ProcessControlTest, AProgramWhoseFileWasReplacedWhileItRunsIsStillKnownByItsProcess)
{
    TempDrive drive;
    std::string const installed = drive.Base() + "/Program";
    std::string const elsewhere = drive.Base() + "/Other";
    std::filesystem::copy_file(OSTREL_TEST_HELPER, installed);
    std::filesystem::copy_file(OSTREL_TEST_HELPER, elsewhere);
    std::string const ready = drive.Base() + "/window.ready";
    DWORD pid = 0;
    HANDLE process = win32::StartProcess(std::vector<std::string> { installed, "window", ready }, {}, &pid);
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    auto const before = IdentifyProgramProcess(pid, installed);
    ASSERT_TRUE(before.has_value());
    // As "cp -f" installs over a program that runs: the old file goes, a new one takes the name.
    std::filesystem::remove(installed);
    std::filesystem::copy_file(OSTREL_TEST_HELPER, installed);
    EXPECT_TRUE(win32::ProcessRunsProgram(pid, installed));
    EXPECT_EQ(IdentifyProgramProcess(pid, installed), before);
    // Another program's path is not its own, the same bytes though it holds.
    EXPECT_FALSE(win32::ProcessRunsProgram(pid, elsewhere));
    EXPECT_EQ(KillWatchedProcess(*before, nullptr, true), 1);
    EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
    CloseHandle(process);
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
    auto const first = IdentifyProgramProcess(copies[0].pid, OSTREL_TEST_HELPER);
    ASSERT_TRUE(first.has_value());
    win32::ProcessIdentity const later { first->id, first->startTime + 1 };
    struct Case {
        const char* what;
        win32::ProcessIdentity process;
        HWND window;
        int done;
    };
    Case const cases[] = {
        { "its own window", *first, copies[0].window, 1 },
        { "the other copy's window", *first, copies[1].window, 0 },
        { "a window of this process", *first, own, 0 },
        { "no window", *first, nullptr, 0 },
        { "its window, but its id another process's by now", later, copies[0].window, 0 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(KillWatchedProcess(c.process, c.window, false), c.done) << c.what;
    win32::UnregisterTopLevelWindow(own);
    for (Copy const& copy : copies) {
        EXPECT_EQ(WaitForSingleObject(copy.process, 0), WAIT_TIMEOUT); // asked, never ended
        TerminateProcess(copy.process, 1);
        WaitForSingleObject(copy.process, 5000);
        CloseHandle(copy.process);
    }
}

} // namespace
