// The watchdog against real programs: a preview generator that stops answering is ended and
// started again, one that unregisters ends the watchdog, and a process id that now belongs to
// another program is left alone. Time is fake (each sleep of a watch moves it); processes,
// windows and the block are real.
#include "ostrel/SystemWatchPorts.h"
#include "ostrel/Watchdog.h"

#include "platform/win32/Drives.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/testing/TempDrive.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

using win32::test::TempDrive;

namespace {

// The system's ports with a clock that moves by what the watches sleep, and the user's box and
// the restart recorded instead of shown and started.
struct Recorded {
    std::atomic<DWORD> now { 0 };
    std::mutex mutex;
    std::vector<std::string> notices;
    std::vector<std::string> launches;
};

class RecordingPorts : public SystemWatchPorts {
public:
    RecordingPorts(WatchdogShared& shared, Recorded& recorded)
        : SystemWatchPorts(shared)
        , m_recorded(recorded)
    {
    }
    DWORD Now() override { return m_recorded.now; }
    void Sleep(DWORD milliseconds) override
    {
        m_recorded.now += milliseconds;
        if (!m_shared.stopping)
            ::Sleep(1);
    }
    void Beep() override { }
    void ShowNotice(const std::string& text, const std::string& caption) override
    {
        std::lock_guard lock(m_recorded.mutex);
        m_recorded.notices.push_back(text + " | " + caption);
    }
    void Launch(std::string_view program) override
    {
        std::lock_guard lock(m_recorded.mutex);
        m_recorded.launches.emplace_back(program);
    }

private:
    Recorded& m_recorded;
};

class WatchdogProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        // The helper stands where the preview generator is installed.
        std::string const pixmill = m_drive.C() + "/Program Files/Tarvik/Pixmill/Pixmill";
        ASSERT_EQ(symlink(OSTREL_TEST_HELPER, pixmill.c_str()), 0);
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Common Files"));
        ASSERT_TRUE(m_watchdog.Attach());
        m_watchdog.CountDialog();
    }

    HANDLE Start(std::vector<std::string> arguments, const std::string& ready, DWORD* pid = nullptr)
    {
        HANDLE process = win32::StartProcess(arguments, {}, pid);
        EXPECT_NE(process, nullptr);
        EXPECT_TRUE(TempDrive::WaitForHostFile(ready));
        return process;
    }

    // Runs the dialog's timer until a watch ends the watchdog, answering Restart when asked.
    bool RunUntilEnding()
    {
        for (int tick = 0; tick < 4000; ++tick) {
            m_watchdog.StartNewWatches();
            if (m_watchdog.Shared().questionPending)
                m_watchdog.Shared().restartAnswer = true;
            if (m_watchdog.Ending())
                return true;
            ::Sleep(5);
        }
        return false;
    }

    TempDrive m_drive;
    Recorded m_recorded;
    Watchdog m_watchdog { [this](WatchdogShared& shared) { return std::make_unique<RecordingPorts>(shared, m_recorded); } };
};

TEST_F(WatchdogProcessTest, ASilentPreviewGeneratorIsEndedAndStartedAgainAfterTheBlockIsLetGo)
{
    std::string const ready = m_drive.Base() + "/hang.ready";
    HANDLE child = Start({ "..\\Pixmill\\Pixmill.exe", "hang", m_drive.C(), ready }, ready);
    ASSERT_TRUE(RunUntilEnding());
    EXPECT_EQ(WaitForSingleObject(child, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(child, &code);
    EXPECT_NE(code, 3u); // ended, not run out
    CloseHandle(child);
    EXPECT_GE(m_recorded.now.load(), 30000u);
    EXPECT_TRUE(m_watchdog.Shared().watchingPreviewGenerator);
    EXPECT_EQ(m_recorded.notices, std::vector<std::string> { "ReStarting... | Pixmill Application not Responding" });
    // Started only once the watchdog has let go of the block.
    EXPECT_TRUE(m_recorded.launches.empty());
    EXPECT_EQ(m_watchdog.Stop(), "..\\Pixmill\\Pixmill.exe");
    suite::WatchdogBlock next;
    ASSERT_TRUE(next.Attach());
    EXPECT_TRUE(next.WasCreated()); // the restarted program finds no watchdog and starts one
}

TEST_F(WatchdogProcessTest, APreviewGeneratorThatUnregistersEndsTheWatchdog)
{
    std::string const ready = m_drive.Base() + "/unregister.ready";
    HANDLE child = Start({ "..\\Pixmill\\Pixmill.exe", "unregister", m_drive.C(), ready }, ready);
    ASSERT_TRUE(RunUntilEnding());
    EXPECT_EQ(m_watchdog.Block().AttachedCount(), 0);
    EXPECT_EQ(m_watchdog.Stop(), "");
    EXPECT_EQ(WaitForSingleObject(child, 5000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(child, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(child);
    EXPECT_TRUE(m_recorded.notices.empty());
}

TEST_F(WatchdogProcessTest, AProcessIdNowRunningAnotherProgramIsLeftAlone)
{
    std::string const ready = m_drive.Base() + "/window.ready";
    // Another program: a copy of the helper, not the file installed as the preview generator.
    std::string const other = m_drive.Base() + "/other-program";
    std::filesystem::copy_file(OSTREL_TEST_HELPER, other);
    DWORD pid = 0;
    HANDLE stranger = Start({ other, "window", ready }, ready, &pid);
    DWORD const window = DWORD(std::stoul(TempDrive::ReadHostFile(ready)));
    // The slot of a preview generator that has gone, whose process id another program now has.
    suite::WatchdogSlot slot = m_watchdog.Block().Slot(0);
    slot.SetTitle("Pixmill Application");
    slot.SetProgram("Pixmill.exe");
    slot.Store(suite::SlotWord::Flags, suite::kRestartWithoutAsking);
    slot.Store(suite::SlotWord::ProcessId, std::int32_t(pid));
    slot.Store(suite::SlotWord::Window, std::int32_t(window));
    slot.Store(suite::SlotWord::NewRegistration, 1);
    // The registered program is gone: the watch ends without touching the process and, being the
    // last, ends the watchdog with nothing to start.
    ASSERT_TRUE(RunUntilEnding());
    EXPECT_EQ(m_watchdog.Stop(), "");
    EXPECT_TRUE(m_recorded.notices.empty());
    EXPECT_EQ(WaitForSingleObject(stranger, 200), WAIT_TIMEOUT);
    TerminateProcess(stranger, 1);
    WaitForSingleObject(stranger, 5000);
    CloseHandle(stranger);
}

} // namespace

namespace {

// The restart starts the program again only after the old process has ended, and a watchdog that
// is stopping waits no longer.
TEST(WatchdogRestartTest, WaitingForTheOldProcessReturnsOnlyOnceItHasEnded)
{
    TempDrive drive;
    DWORD pid = 0;
    std::vector<std::string> const arguments { "/bin/sleep", "2" };
    HANDLE old = win32::StartProcess(arguments, {}, &pid);
    ASSERT_NE(old, nullptr);
    WatchdogShared shared;
    SystemWatchPorts ports(shared);
    auto const identity = ports.IdentifyProgram(pid, "sleep");
    ASSERT_TRUE(identity.has_value());
    shared.stopping = true;
    EXPECT_FALSE(ports.WaitUntilGone(*identity));
    shared.stopping = false;
    EXPECT_TRUE(ports.WaitUntilGone(*identity));
    EXPECT_FALSE(ports.ProcessLives(*identity));
    EXPECT_EQ(WaitForSingleObject(old, 5000), WAIT_OBJECT_0);
    CloseHandle(old);
}

TEST(WatchdogRestartTest, TheProgramStartsInItsOwnFolderWhereItKeepsItsCrashMarker)
{
    TempDrive drive;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    std::string const folder = drive.C() + "/Program Files/Tarvik/Pixmill";
    std::string const marker = drive.Base() + "/started-in";
    // Written aside and renamed: the marker is whole once it is there.
    TempDrive::WriteHostFile(folder + "/Pixmill", "#!/bin/sh\npwd > '" + marker + ".new' && mv '" + marker + ".new' '" + marker + "'\n");
    std::filesystem::permissions(folder + "/Pixmill", std::filesystem::perms::owner_all);
    // The watchdog runs in its own folder, not the program's.
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Common Files"));
    WatchdogShared shared;
    SystemWatchPorts(shared).Launch("..\\Pixmill\\Pixmill.exe");
    ASSERT_TRUE(TempDrive::WaitForHostFile(marker));
    EXPECT_EQ(TempDrive::ReadHostFile(marker), std::filesystem::canonical(folder).string() + "\n");
}

} // namespace
