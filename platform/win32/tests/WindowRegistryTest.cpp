/*
 * Tests the window registry that spans processes. Each process leaves a "<pid>.sock" entry and
 * each registered top-level window a ".win" entry in the runtime "windows" subfolder. Windows are
 * found by class or title without regard to case, and messages posted to them come back through
 * ReceiveWindowMessage. Other processes are played by the WIN32_TEST_HELPER program, which reports
 * readiness by creating a host file. Windows of dead processes must be ignored and their entries
 * swept.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Process.h"
#include "platform/win32/WindowRegistry.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

// What a process left in the registry's folder: its socket and window entries.
std::vector<std::string> RegistryFilesOf(DWORD processId)
{
    std::vector<std::string> names;
    const std::string folder = RuntimeSubfolder("windows");
    DIR* dir = opendir(folder.c_str());
    // A missing folder counts as no entries.
    if (dir == nullptr)
        return names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const bool socket = name == std::to_string(processId) + ".sock";
        // A window entry's name is eight hex digits of the window id plus ".win", twelve
        // characters. The id is parsed back and kept only if this process owns it.
        const bool window = name.size() == 12 && name.ends_with(".win")
            && WindowOwnerProcess(WindowFromId(static_cast<DWORD>(std::stoul(name.substr(0, 8), nullptr, 16))))
                == processId;
        if (socket || window)
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Waits up to ten seconds for the child to end and closes it: its exit code, 99 when it did not end.
DWORD ExitCodeOnceEnded(HANDLE child)
{
    DWORD code = 99;
    if (WaitForSingleObject(child, 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(child, &code);
    CloseHandle(child);
    return code;
}

TEST(WindowRegistry, WindowsOfThisProcessAreFoundAndReceiveMessages)
{
    TempDrive drive;
    HWND window = NewWindowHandle();
    // A new handle belongs to this process, and each call yields a different handle.
    EXPECT_EQ(WindowOwnerProcess(window), static_cast<DWORD>(getpid()));
    EXPECT_NE(NewWindowHandle(), window);
    ASSERT_TRUE(RegisterTopLevelWindow(window, "KR__explorer_class_thingy", "Korrel"));
    // Class and title match without regard to case. Passing nullptr leaves that criterion out.
    EXPECT_EQ(FindRegisteredWindow("kr__EXPLORER_class_thingy", nullptr), window);
    EXPECT_EQ(FindRegisteredWindow(nullptr, "korrel"), window);
    EXPECT_EQ(FindRegisteredWindow("other", nullptr), nullptr);
    ASSERT_TRUE(SetRegisteredWindowTitle(window, "Korrel - C:\\"));
    EXPECT_EQ(FindRegisteredWindowInfo(window)->title, "Korrel - C:\\");

    ASSERT_TRUE(PostWindowMessage(window, WM_CLOSE, 1, 2));
    WindowMessage message;
    ASSERT_TRUE(ReceiveWindowMessage(message, 1000));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, WM_CLOSE);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.lParam, 2);
    // The one posted message was already taken, so a 10 ms wait finds the queue empty.
    EXPECT_FALSE(ReceiveWindowMessage(message, 10));

    UnregisterTopLevelWindow(window);
    EXPECT_EQ(FindRegisteredWindow("KR__explorer_class_thingy", nullptr), nullptr);
    EXPECT_FALSE(PostWindowMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowRegistry, AnotherProgramsWindowComesForwardAndClosesOnWmClose)
{
    TempDrive drive;
    std::string ready = drive.Base() + "/window-ready";
    // Helper mode, class, title, and the ready file the child creates.
    std::vector<std::string> arguments { WIN32_TEST_HELPER, "window", "Pixmill_class", "Pixmill Application", ready };
    DWORD childId = 0;
    HANDLE child = StartProcess(arguments, {}, &childId);
    ASSERT_NE(child, nullptr);
    // The lookup waits for the ready file so it does not race the child's start.
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));

    HWND window = FindRegisteredWindow("Pixmill_class", nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowOwnerProcess(window), childId);
    auto info = FindRegisteredWindowInfo(window);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->title, "Pixmill Application");
    EXPECT_EQ(info->processId, childId);

    ASSERT_TRUE(BringWindowForward(window));
    // The child answers the request to come forward with a second file named after the ready file.
    EXPECT_TRUE(TempDrive::WaitForHostFile(ready + ".forward"));
    ASSERT_TRUE(PostWindowMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(ExitCodeOnceEnded(child), 0u);
    EXPECT_EQ(FindRegisteredWindow("Pixmill_class", nullptr), nullptr);
}

TEST(WindowRegistry, AProgramThatEndsLeavesNothingInTheRuntimeFolder)
{
    // Covers both ways the child can end, returning from main or calling ExitProcess. Either way
    // must leave no entries.
    for (const bool exitProcess : { false, true }) {
        SCOPED_TRACE(exitProcess ? "ExitProcess" : "return from main");
        TempDrive drive;
        std::string ready = drive.Base() + "/window-ready";
        std::vector<std::string> arguments { WIN32_TEST_HELPER, "window", "Ending", "", ready };
        if (exitProcess)
            arguments.push_back("exitprocess");
        DWORD childId = 0;
        HANDLE child = StartProcess(arguments, {}, &childId);
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
        // The entries exist while the child runs, so the empty result after it ends is meaningful.
        EXPECT_FALSE(RegistryFilesOf(childId).empty());
        HWND window = FindRegisteredWindow("Ending", nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PostWindowMessage(window, WM_CLOSE, 0, 0));
        EXPECT_EQ(ExitCodeOnceEnded(child), 0u);
        EXPECT_EQ(RegistryFilesOf(childId), std::vector<std::string> {});
    }
}

TEST(WindowRegistry, AnotherProgramReachesUsAlsoAfterTheRuntimeFolderMoved)
{
    {
        TempDrive first;
        ASSERT_TRUE(RegisterTopLevelWindow(NewWindowHandle(), "Earlier", ""));
    }
    TempDrive drive;
    HWND window = NewWindowHandle();
    ASSERT_TRUE(RegisterTopLevelWindow(window, "The Zolt App class", "QUIB Zolt"));
    // In "post" mode the helper finds the window by its class in different case. It posts WM_CLOSE
    // with wParam 5 and lParam 6, as checked below.
    std::vector<std::string> arguments { WIN32_TEST_HELPER, "post", "the zolt app CLASS" };
    HANDLE child = StartProcess(arguments);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ExitCodeOnceEnded(child), 0u);
    WindowMessage message;
    ASSERT_TRUE(ReceiveWindowMessage(message, 5000));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, WM_CLOSE);
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_EQ(message.lParam, 6);
    UnregisterTopLevelWindow(window);
}

TEST(WindowRegistry, WindowsOfDeadProcessesAreIgnored)
{
    TempDrive drive;
    std::string ready = drive.Base() + "/window-ready";
    std::vector<std::string> arguments { WIN32_TEST_HELPER, "window", "Crashing", "", ready };
    DWORD childId = 0;
    HANDLE child = StartProcess(arguments, {}, &childId);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    HWND window = FindRegisteredWindow("Crashing", nullptr);
    ASSERT_NE(window, nullptr);
    // Terminating the child keeps it from removing its own entries. Only the registry's check of
    // the owner can tell that the window is dead.
    TerminateProcess(child, 1);
    ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
    CloseHandle(child);

    // With its owner gone, the window counts as not alive. Lookups skip it, it refuses messages,
    // and RegisteredWindows leaves it out.
    EXPECT_FALSE(IsRegisteredWindowAlive(window));
    EXPECT_EQ(FindRegisteredWindow("Crashing", nullptr), nullptr);
    EXPECT_FALSE(PostWindowMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_TRUE(RegisteredWindows().empty());
    // The scan also swept the killed process's socket away.
    EXPECT_EQ(RegistryFilesOf(childId), std::vector<std::string> {});
}

}
