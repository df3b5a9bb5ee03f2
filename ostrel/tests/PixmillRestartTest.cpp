// The preview generator itself under the watchdog: killed in its preview pass, it is started
// again by the watchdog, the user answers its question about the file it died on, and it finishes
// the scan on its own. The program, its windows, the block and the store are real; the watchdog's
// clock moves by what its watch sleeps, and the user is messages posted to the program's windows.
#include "ostrel/SystemWatchPorts.h"
#include "ostrel/Watchdog.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbIndex.h"
#include "suite/watchdog/WatchdogBlock.h"

#include "platform/ui/Messages.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Environment.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/testing/TempDrive.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

constexpr int kRestartDocuments = 40;
constexpr int kRestartScanButton = 1005;
constexpr int kRestartAnswerYes = 6;

// The system's ports, but the clock moves by what the watches sleep (once the test lets it run)
// and the restart is left to the test, which starts the program as the watchdog program does once
// the block is let go.
class FastClockPorts : public SystemWatchPorts {
public:
    FastClockPorts(WatchdogShared& shared, std::atomic<DWORD>& now, std::atomic<bool>& runs)
        : SystemWatchPorts(shared)
        , m_now(now)
        , m_runs(runs)
    {
    }
    DWORD Now() override { return m_now; }
    void Sleep(DWORD milliseconds) override
    {
        if (m_runs)
            m_now += milliseconds;
        if (!m_shared.stopping)
            ::Sleep(1);
    }
    void Beep() override { }
    void ShowNotice(const std::string&, const std::string&) override { }
    void Launch(std::string_view) override { }

private:
    std::atomic<DWORD>& m_now;
    std::atomic<bool>& m_runs;
};

// Bounded in real time: the steps themselves take long on a loaded machine.
bool WaitFor(const std::function<bool()>& condition, int milliseconds, const std::function<void()>& meanwhile = {})
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        if (meanwhile)
            meanwhile();
        ::Sleep(5);
    }
    return condition();
}

std::string DocumentName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "doc%03d.txt", n);
    return name;
}

void RestartCase(bool replacedAndHung)
{
    TempDrive drive;
    // The suite's drive where the programs started find it by default, this test's C: too.
    std::string const c = win32::DataRoot() + "/C";
    std::filesystem::remove_all(c);
    win32::SetDriveTable({ win32::DriveInfo { 'C', c, DRIVE_FIXED, "System", 0x1234ABCD } });
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(c));
    std::string const folder = c + "/Program Files/Tarvik/Pixmill";
    std::filesystem::copy(PIXMILL_ART, folder, std::filesystem::copy_options::recursive);
    // Installed as the suite installs it: a copy of its own, which an installation replaces.
    std::string const installed = folder + "/Pixmill";
    if (replacedAndHung)
        std::filesystem::copy_file(PIXMILL_PROGRAM, installed);
    else
        ASSERT_EQ(symlink(PIXMILL_PROGRAM, installed.c_str()), 0);
    std::filesystem::create_directories(c + "/Docs");
    for (int n = 0; n < kRestartDocuments; ++n)
        TempDrive::WriteHostFile(c + "/Docs/" + DocumentName(n), "Page " + std::to_string(n) + "\r\n");
    setenv("TARVIK_DISPLAY", "headless", 1);
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Common Files"));

    // The watch's clock runs a thousand times faster than real time, and only once the program is
    // killed: on a loaded machine a watch counting before then found it silent between two
    // documents and ended it there, with no document named for the test to see.
    std::atomic<DWORD> now { 0 };
    std::atomic<bool> clockRuns { false };
    Watchdog watchdog(
        [&](WatchdogShared& shared) { return std::make_unique<FastClockPorts>(shared, now, clockRuns); });
    ASSERT_TRUE(watchdog.Attach());
    watchdog.CountDialog();
    auto tick = [&] {
        watchdog.StartNewWatches();
        if (watchdog.Shared().questionPending)
            watchdog.Shared().restartAnswer = true;
    };

    // The user starts it and presses Scan.
    DWORD pid = 0;
    HANDLE first = win32::StartProcess(std::vector<std::string> { "..\\Pixmill\\Pixmill.exe" }, {}, &pid);
    ASSERT_NE(first, nullptr);
    // Not left stopped when the case fails on the way.
    struct Reaper {
        HANDLE process;
        ~Reaper()
        {
            TerminateProcess(process, 9);
            CloseHandle(process);
        }
    } const reaper { first };
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = win32::FindRegisteredWindow(nullptr, "Quib Pixmill")) != nullptr; },
        20000, tick));
    ASSERT_TRUE(win32::PostWindowMessage(dialog, WM_COMMAND, kRestartScanButton, 0));

    // Killed while it makes the preview of a document: the marker names the document only while
    // it is made, so the program is held still and the marker read again before the kill.
    std::string const marker = folder + "/Progress";
    ASSERT_TRUE(WaitFor(
        [&] {
            if (watchdog.Block().Slot(0).Load(suite::SlotWord::Monitoring) != 1
                || !TempDrive::ReadHostFile(marker).starts_with("C:\\Docs\\doc"))
                return false;
            kill(pid_t(pid), SIGSTOP);
            if (TempDrive::ReadHostFile(marker).starts_with("C:\\Docs\\doc"))
                return true;
            kill(pid_t(pid), SIGCONT);
            return false;
        },
        30000, tick));
    if (replacedAndHung) {
        // Installed again while it hangs: the old file goes, a new one takes its name (as "cp -f"
        // does over a program that runs).
        std::filesystem::remove(installed);
        std::filesystem::copy_file(PIXMILL_PROGRAM, installed);
    } else {
        ASSERT_TRUE(TerminateProcess(first, 9));
    }
    clockRuns = true;
    std::string const diedOn = TempDrive::ReadHostFile(marker);
    ASSERT_TRUE(diedOn.starts_with("C:\\Docs\\")) << diedOn;

    // The watchdog finds it silent, restarts it and lets the block go; the program starts again.
    ASSERT_TRUE(WaitFor([&] { return watchdog.Ending(); }, 30000, tick));
    // The hung copy was ended by the watchdog before the new one starts.
    EXPECT_EQ(WaitForSingleObject(first, 5000), WAIT_OBJECT_0);
    std::string const program = watchdog.Stop();
    ASSERT_EQ(program, "..\\Pixmill\\Pixmill.exe");
    {
        WatchdogShared shared;
        SystemWatchPorts(shared).Launch(program);
    }

    // It asks about the file it died on; the user skips it, and the scan runs by itself.
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = win32::FindRegisteredWindow("#32770", "Pixmill")) != nullptr; }, 20000));
    ASSERT_TRUE(win32::PostWindowMessage(question, WM_COMMAND, kRestartAnswerYes, 0));
    auto previews = [] {
        zoltThumbIndex index;
        index.Load(suite::kThumbStore.base);
        int found = 0;
        for (int n = 0; n < kRestartDocuments; ++n) {
            std::uint32_t key = 0;
            std::string path = "c:\\docs\\" + DocumentName(n);
            found += index.Lookup(path, key) == 0 ? 1 : 0;
        }
        return found;
    };
    // Every document but the one it died on; that one may keep a preview from the first run.
    EXPECT_TRUE(WaitFor([&] { return previews() >= kRestartDocuments - 1; }, 60000)) << previews();
    // The path, and the file's time as it was skipped.
    EXPECT_TRUE(TempDrive::ReadHostFile(folder + "/Exclusion.txt").starts_with(diedOn + "\t"));
    EXPECT_TRUE(WaitFor([&] { return TempDrive::ReadHostFile(marker).empty(); }, 30000));

    HWND again = win32::FindRegisteredWindow(nullptr, "Quib Pixmill");
    ASSERT_NE(again, nullptr);
    DWORD const restarted = win32::WindowOwnerProcess(again);
    EXPECT_NE(restarted, pid);
    win32::PostWindowMessage(again, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !win32::IsRegisteredWindowAlive(again); }, 20000));
}

// Killed, or hung after the suite was installed again (its program file replaced while it ran):
// the watchdog knows it by its process, not by the file, ends it and starts the new file.
TEST(PixmillRestart, AKilledOrHungPreviewGeneratorIsStartedAgainByTheWatchdogAndFinishesItsScan)
{
    struct Case {
        const char* what;
        bool replacedAndHung; // else killed by the test
    };
    for (Case const& c : { Case { "killed", false }, Case { "hung after its file was replaced", true } }) {
        SCOPED_TRACE(c.what);
        RestartCase(c.replacedAndHung);
    }
}

} // namespace
