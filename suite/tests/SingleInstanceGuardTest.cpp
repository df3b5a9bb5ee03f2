/*
 * Starts copies of a helper program as separate processes to check SingleInstanceGuard and the
 * probe functions across processes. Copy runs the helper with a role, "first" or "second", and its
 * arguments; each test waits for the first copy's ready file before probing. The test then talks
 * to the first copy through its window and through the files that appear beside the ready path
 * (".restore" when asked forward, ".restored" when restored from minimised). GuardTest runs every
 * test headless on a TempDrive, and BlockFile maps an instance name to the host file that backs
 * its block. A first copy ends with WM_CLOSE, or else Copy's destructor kills it.
 */
#include "suite/instance/SingleInstanceGuard.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/Threads.h"
#include "platform/win32/testing/TempDrive.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using win32::test::TempDrive;

namespace {

// This class name is given to the first copy for its main window, and two tests also register it,
// or the window, in this process.
constexpr const char* kClass = "zoltMainWindowClass";

// A program copy started for a test, ended by the test at the latest.
class Copy {
public:
    // The arguments are taken by value so that the helper's path can be put in front as the first
    // argument.
    explicit Copy(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), SUITE_TEST_HELPER);
        m_process = win32::StartProcess(arguments);
    }
    ~Copy()
    {
        if (m_process != nullptr) {
            // A copy still running, for example after a failed assertion, is killed and waited on
            // for up to 10 s before its handle is closed.
            TerminateProcess(m_process, 9);
            WaitForSingleObject(m_process, 10000);
            CloseHandle(m_process);
        }
    }
    bool Started() const { return m_process != nullptr; }
    // The exit code, or 999 when it does not end within 10 s.
    DWORD Wait()
    {
        // A copy that has not ended within 10 s gives 999; 998 stays only if GetExitCodeProcess
        // does not fill the code.
        if (WaitForSingleObject(m_process, 10000) != WAIT_OBJECT_0)
            return 999;
        DWORD code = 998;
        GetExitCodeProcess(m_process, &code);
        return code;
    }
    // Kill neither waits nor closes the handle, so Wait can still be called afterwards, and the
    // destructor closes the handle.
    void Kill() { TerminateProcess(m_process, 9); }

private:
    HANDLE m_process { nullptr };
};

class GuardTest : public ::testing::Test {
protected:
    // Set in every test before any copy is started.
    void SetUp() override { setenv("TARVIK_DISPLAY", "headless", 1); }
    // Each space in the name becomes %20, so the name "a b" maps to Base() +
    // "/run/tarvik/shm/a%20b".
    std::string BlockFile(const std::string& name) const
    {
        std::string file;
        for (char c : name)
            file += c == ' ' ? std::string("%20") : std::string(1, c);
        return m_drive.Base() + "/run/tarvik/shm/" + file;
    }
    TempDrive m_drive;
};

TEST_F(GuardTest, ASecondCopyBringsTheFirstForwardKeepsItsCrashMarkerAndEndsWithZero)
{
    const std::string ready = m_drive.Base() + "/ready";
    // In the "store" mode the first copy stores its window class in the block, so
    // FindInstanceWindow can return its window.
    Copy first({ "first", kZoltInstanceName, kClass, ready, "store" });
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    HWND window = FindInstanceWindow(kZoltInstanceName);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window, kInstanceWindowUnknown);
    char name[64] {};
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(name, kClass);

    // An empty crash marker is written while the first copy runs. The second copy must leave it in
    // place, because it belongs to the running copy.
    TempDrive::WriteHostFile(m_drive.C() + "/Crash.txt", "");
    Copy second({ "second", kZoltInstanceName, m_drive.C() });
    // The second copy finds the name held, asks the holder forward and ends with 0 rather than
    // running on.
    EXPECT_EQ(second.Wait(), 0u);
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Crash.txt")) << "the running copy's marker stays";
    EXPECT_TRUE(TempDrive::WaitForHostFile(ready + ".restore")) << "the first copy was asked forward";

    // Closing the first copy's window ends it with 0 and releases the block, so the probe then
    // finds no window.
    EXPECT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(first.Wait(), 0u);
    EXPECT_EQ(FindInstanceWindow(kZoltInstanceName), nullptr);
}

// A class may be another program's too (every dialog's is the same): the window found, and asked
// forward, is the one of the program holding the block, not another of its class (here this
// process's own, which a look for the class alone finds first).
TEST_F(GuardTest, TheHoldersWindowIsFoundAndBroughtForwardNotAnotherOfItsClass)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kClass;
    // The result of RegisterClassA is not checked; only the window created from the class is.
    RegisterClassA(&wc);
    HWND mine = CreateWindowExA(0, kClass, "Another program's", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10,
        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(mine, nullptr);
    const std::string ready = m_drive.Base() + "/ready";
    // Uses the settings name with the same class, which shows that the window is looked up through
    // the block's holder and not through the class.
    Copy first({ "first", kSettingsInstanceName, kClass, ready, "store" });
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));

    HWND window = FindInstanceWindow(kSettingsInstanceName);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window, kInstanceWindowUnknown);
    EXPECT_NE(window, mine);
    EXPECT_TRUE(BringInstanceForward(kSettingsInstanceName));
    EXPECT_TRUE(TempDrive::WaitForHostFile(ready + ".restore")) << "the holder was not asked forward";

    EXPECT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(first.Wait(), 0u);
    // Once the holder has exited, BringInstanceForward returns false because there is nobody to
    // ask.
    EXPECT_FALSE(BringInstanceForward(kSettingsInstanceName)) << "nobody holds it any more";
    DestroyWindow(mine);
    UnregisterClassA(kClass, nullptr);
}

TEST_F(GuardTest, ASecondCopyRestoresAMinimisedFirstCopy)
{
    const std::string ready = m_drive.Base() + "/ready";
    // In the "minimised" mode the first copy starts minimised, and it writes ".restored" only when
    // it is restored.
    Copy first({ "first", kZoltInstanceName, kClass, ready, "minimised" });
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    HWND window = FindInstanceWindow(kZoltInstanceName);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(TempDrive::HostExists(ready + ".restored"));

    Copy second({ "second", kZoltInstanceName, m_drive.C() });
    EXPECT_EQ(second.Wait(), 0u);
    EXPECT_TRUE(TempDrive::WaitForHostFile(ready + ".restored")) << "the user sees the copy that runs";

    EXPECT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(first.Wait(), 0u);
}

TEST_F(GuardTest, ASecondCopyBeforeTheFirstStoredItsWindowStillEnds)
{
    const std::string ready = m_drive.Base() + "/ready";
    // In the "nostore" mode the first copy holds the block but never stores its class, so the
    // probe answers kInstanceWindowUnknown.
    Copy first({ "first", kZoltInstanceName, kClass, ready, "nostore" });
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    EXPECT_EQ(FindInstanceWindow(kZoltInstanceName), kInstanceWindowUnknown);

    Copy second({ "second", kZoltInstanceName, m_drive.C() });
    EXPECT_EQ(second.Wait(), 0u);
    // A file that must not appear cannot be waited for, so the test sleeps 300 ms to give a late
    // ".restore" time to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(TempDrive::HostExists(ready + ".restore")) << "no window known, none asked";
}

TEST_F(GuardTest, AKilledFirstCopyNeverBlocksARestart)
{
    const std::string ready = m_drive.Base() + "/ready";
    Copy first({ "first", kZoltInstanceName, kClass, ready, "store" });
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    // Killed without any cleanup of its own, so the block it held is never released by the copy
    // itself.
    first.Kill();
    EXPECT_NE(first.Wait(), 0u);

    // The killed holder's block does not count as a running instance.
    EXPECT_EQ(FindInstanceWindow(kZoltInstanceName), nullptr);
    Copy restart({ "second", kZoltInstanceName, m_drive.C() });
    // The second role ends with 7, not 0, when no running copy is found and it becomes the holder
    // itself.
    EXPECT_EQ(restart.Wait(), 7u) << "the restart holds the guard itself";
    // After the restart has exited, no block file is left behind.
    EXPECT_FALSE(TempDrive::HostExists(BlockFile(kZoltInstanceName)));
}

TEST_F(GuardTest, AProbeOfAProgramNotRunningLeavesNothingBehind)
{
    EXPECT_EQ(FindInstanceWindow(kExplorerInstanceName), nullptr);
    EXPECT_EQ(FindInstanceWindow(kPixmillInstanceName), nullptr);
    EXPECT_FALSE(TempDrive::HostExists(BlockFile(kExplorerInstanceName)));
    // The probe made no block: a program starting now is the first copy.
    SingleInstanceGuard guard(kExplorerInstanceName);
    EXPECT_TRUE(guard.IsGuarding());
    // Close releases the block before the destructor runs, and the block's file goes with it.
    guard.Close();
    EXPECT_FALSE(guard.IsGuarding());
    EXPECT_FALSE(TempDrive::HostExists(BlockFile(kExplorerInstanceName)));
}

// 511 characters plus the terminating NUL fill 512 bytes.
TEST_F(GuardTest, AClassNameOf511CharactersFits)
{
    SingleInstanceGuard guard(kPixmillInstanceName);
    ASSERT_TRUE(guard.IsGuarding());
    const std::string longName(511, 'p');
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = longName.c_str();
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, longName.c_str(), "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
        nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // After the class name of this process's window is stored in the block, the probe returns that
    // same window.
    guard.StoreWindowClass(window);
    EXPECT_EQ(FindInstanceWindow(kPixmillInstanceName), window);

    // The block is a file mapping named after the instance name. It can be read directly, and it
    // begins with the class name as a NUL-terminated string.
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, kPixmillInstanceName);
    ASSERT_NE(mapping, nullptr);
    auto* block = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(block, nullptr);
    // std::string(block) stops at the first NUL, so an equal result shows that all 511 characters
    // were kept.
    EXPECT_EQ(std::string(block), longName);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
    DestroyWindow(window);
    UnregisterClassA(longName.c_str(), nullptr);
}

}
