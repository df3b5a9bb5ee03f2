// The preview generator and the watchdog as the user runs them, both real programs on a virtual X
// server (one case under openbox): the generator starts the watchdog itself, and a hang of its
// preview pass (the process stopped with SIGSTOP, or only its main thread held at a document's
// open) must bring the watchdog's question once its silence limit has passed, whatever happened
// to an earlier watchdog or an earlier copy of the generator; the generator the watchdog restarts
// skips the file it hung on and stores the other previews. Run it from a shell that stays until it
// ends: once the shell that started it is gone, the kernel continues the stopped generator (SIGHUP
// and SIGCONT to an orphaned process group).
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

#include "testkit/VirtualScreen.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using win32::test::TempDrive;

namespace {

constexpr int kDocuments = 40;
constexpr int kFolders = 10000;
constexpr int kScanButton = 1005;
// The watchdog's silence limit, and as long again for a loaded machine to show the question (the
// limit itself is held to the second by the watch's own tests).
constexpr int kQuestionLimit = 30000 + 30000;
constexpr const char* kWatchdogCaption = "QUIB OVMonitor";
constexpr int kRestartButton = 1001;
constexpr int kWaitButton = 1003;
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 6;

// The files of the suite's folders a process holds open, by name.
std::vector<std::string> SuiteFilesHeld(pid_t pid)
{
    std::vector<std::string> held;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().find("/Program Files/Tarvik/") != std::string::npos)
            held.push_back(target.filename().string());
    }
    return held;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds, DWORD every = 20)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        ::Sleep(every);
    }
    return condition();
}

// Tells when a program lists a folder, or one of the folders in it.
class FolderListings {
public:
    explicit FolderListings(const std::string& folder)
        : m_notify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_notify >= 0)
            inotify_add_watch(m_notify, folder.c_str(), IN_OPEN | IN_ONLYDIR);
    }
    ~FolderListings()
    {
        if (m_notify >= 0)
            close(m_notify);
    }
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;

    // Returns as soon as one is listed: false when none is within the time.
    bool Wait(int milliseconds)
    {
        if (m_notify < 0)
            return false;
        pollfd ready { m_notify, POLLIN, 0 };
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
            int const left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) + 1;
            if (poll(&ready, 1, left) > 0)
                return true;
        }
        return false;
    }

private:
    int m_notify;
};

// Holds one thread of another process at its open of a file, as a disk that does not answer
// would, while the process's other threads run on: a process of its own traces that thread (no
// other) from now on and keeps it at the start of its first open of `hostPath`. Once this is gone
// the thread goes on and opens the file.
class OpenHold {
public:
    OpenHold(pid_t thread, const std::string& hostPath)
    {
        int ready[2] { -1, -1 };
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_tracer = fork();
        if (m_tracer == 0) {
            close(ready[0]);
            Trace(thread, hostPath.c_str(), ready[1]);
        }
        close(ready[1]);
        m_ready = ready[0];
    }
    ~OpenHold()
    {
        if (m_tracer > 0) {
            kill(m_tracer, SIGKILL);
            waitpid(m_tracer, nullptr, 0);
        }
        if (m_ready >= 0)
            close(m_ready);
    }
    OpenHold(const OpenHold&) = delete;
    OpenHold& operator=(const OpenHold&) = delete;

    // The tracer was let trace the thread; a machine may forbid one process tracing another.
    bool Traced(int milliseconds) { return Said('t', milliseconds); }
    // The thread is held at the open, within the time.
    bool Held(int milliseconds) { return Said('h', milliseconds); }

private:
    // In the forked tracer: system calls only.
    [[noreturn]] static void Trace(pid_t thread, const char* hostPath, int ready)
    {
        if (ptrace(PTRACE_SEIZE, thread, nullptr, PTRACE_O_TRACESYSGOOD) != 0
            || ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0)
            _exit(write(ready, "n", 1) == 1 ? 1 : 4);
        if (write(ready, "t", 1) != 1)
            _exit(3);
        while (true) {
            int status = 0;
            if (waitpid(thread, &status, __WALL) != thread || !WIFSTOPPED(status))
                _exit(2);
            int passOn = 0;
            if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
                __ptrace_syscall_info call {};
                if (ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof call, &call) > 0
                    && call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_openat) {
                    char name[4096] {};
                    iovec here { name, sizeof name - 1 };
                    iovec there { reinterpret_cast<void*>(call.entry.args[1]), sizeof name - 1 };
                    if (process_vm_readv(thread, &here, 1, &there, 1, 0) > 0 && std::strcmp(name, hostPath) == 0) {
                        if (write(ready, "h", 1) != 1)
                            _exit(3);
                        while (true)
                            pause();
                    }
                }
            } else if ((status >> 16) == 0) {
                passOn = WSTOPSIG(status); // a signal for the thread
            }
            ptrace(PTRACE_SYSCALL, thread, nullptr, passOn);
        }
    }

    bool Said(char expected, int milliseconds)
    {
        pollfd said { m_ready, POLLIN, 0 };
        char word = 0;
        return m_ready >= 0 && poll(&said, 1, milliseconds) > 0 && read(m_ready, &word, 1) == 1 && word == expected;
    }

    pid_t m_tracer = -1;
    int m_ready = -1;
};

class WatchedHangTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string const c = win32::DataRoot() + "/C";
        win32::SetDriveTable({ win32::DriveInfo { 'C', c, DRIVE_FIXED, "System", 0x1234ABCD } });
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(c));
        std::string const suiteFolder = c + "/Program Files/Tarvik";
        std::filesystem::copy(PIXMILL_ART, suiteFolder + "/Pixmill", std::filesystem::copy_options::recursive);
        ASSERT_EQ(symlink(PIXMILL_PROGRAM, (suiteFolder + "/Pixmill/Pixmill").c_str()), 0);
        std::filesystem::copy(OSTREL_ART, suiteFolder + "/Common Files",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(symlink(OSTREL_PROGRAM, (suiteFolder + "/Common Files/Ostrel").c_str()), 0);
        std::filesystem::create_directories(c + "/Docs");
        for (int n = 0; n < kDocuments; ++n)
            TempDrive::WriteHostFile(c + "/Docs/doc" + std::to_string(n) + ".txt", "Page " + std::to_string(n) + "\r\n");
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Common Files"));
        // On an X server of its own: a modal loop on the headless display gives up without input.
        m_server = std::make_unique<testkit::VirtualServer>(m_drive.Base() + "/screen", 1024, 768);
        ASSERT_FALSE(m_server->Display().empty());
        setenv("DISPLAY", m_server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TARVIK_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The test reads the block beside the programs.
        ASSERT_TRUE(m_block.Attach());
    }

    void TearDown() override
    {
        for (pid_t pid : m_started)
            kill(pid, SIGKILL);
        if (HWND watchdog = win32::FindRegisteredWindow(nullptr, kWatchdogCaption))
            kill(pid_t(win32::WindowOwnerProcess(watchdog)), SIGKILL);
    }

    // Started as the user starts it; its window once it is up.
    HWND StartPixmill(DWORD& pid)
    {
        HANDLE process = win32::StartProcess(std::vector<std::string> { "..\\Pixmill\\Pixmill.exe" }, {}, &pid);
        EXPECT_NE(process, nullptr);
        if (process == nullptr)
            return nullptr;
        CloseHandle(process);
        m_started.push_back(pid_t(pid));
        HWND dialog = nullptr;
        auto const ours = [&] {
            for (win32::RegisteredWindow const& entry : win32::RegisteredWindows()) {
                if (entry.processId == pid && entry.title == "Quib Pixmill")
                    dialog = entry.window;
            }
            return dialog != nullptr;
        };
        EXPECT_TRUE(WaitFor(ours, 20000));
        return dialog;
    }

    bool WatchdogUp()
    {
        return WaitFor(
            [&] { return m_block.AttachedCount() >= 2 && win32::FindRegisteredWindow(nullptr, kWatchdogCaption); }, 20000);
    }

    // Presses Scan and waits until the preview pass of that copy runs.
    bool ScanUntilPreviewPass(HWND dialog, DWORD pid)
    {
        if (!win32::PostWindowMessage(dialog, WM_COMMAND, kScanButton, 0))
            return false;
        suite::WatchdogSlot slot = m_block.Slot(0);
        return WaitFor(
            [&] {
                return slot.Load(suite::SlotWord::ProcessId) == std::int32_t(pid)
                    && slot.Load(suite::SlotWord::Monitoring) == 1;
            },
            30000);
    }

    // The watchdog has found the silence (its time-out closes the slot while the program is
    // stopped) and its question is on the screen.
    bool QuestionWithin(int milliseconds)
    {
        return WaitFor(
            [&] {
                if (m_block.Slot(0).Load(suite::SlotWord::Closed) != 1)
                    return false;
                std::string said;
                m_server->Run({ "xwininfo", "-name", kWatchdogCaption }, &said);
                return said.find("IsViewable") != std::string::npos;
            },
            milliseconds);
    }

    // What the block and the screen show, for a failure's message.
    std::string State()
    {
        suite::WatchdogSlot slot = m_block.Slot(0);
        std::string said;
        m_server->Run({ "xwininfo", "-root", "-tree" }, &said);
        return "attached " + std::to_string(m_block.AttachedCount()) + ", watchdog present "
            + std::to_string(suite::WatchdogPresent(kWatchdogBlockName)) + ", slot 0: new registration "
            + std::to_string(slot.Load(suite::SlotWord::NewRegistration)) + ", closed "
            + std::to_string(slot.Load(suite::SlotWord::Closed)) + ", monitoring "
            + std::to_string(slot.Load(suite::SlotWord::Monitoring)) + ", heartbeat "
            + std::to_string(slot.Load(suite::SlotWord::Heartbeat)) + "\n" + said;
    }

    TempDrive m_drive;
    std::unique_ptr<testkit::VirtualServer> m_server;
    suite::WatchdogBlock m_block;
    std::vector<pid_t> m_started;
};

TEST_F(WatchedHangTest, AWatchdogThatDiedIsNotCountedAndTheHangIsAskedAbout)
{
    // On a desktop with a window manager.
    ASSERT_TRUE(m_server->StartWindowManager());
    DWORD pid = 0;
    HWND dialog = StartPixmill(pid);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WatchdogUp());
    // The watchdog dies; its count stays in the block the generator keeps.
    HWND watchdog = win32::FindRegisteredWindow(nullptr, kWatchdogCaption);
    ASSERT_NE(watchdog, nullptr);
    pid_t const died = pid_t(win32::WindowOwnerProcess(watchdog));
    ASSERT_EQ(kill(died, SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return !win32::IsRegisteredWindowAlive(watchdog); }, 10000));

    ASSERT_TRUE(ScanUntilPreviewPass(dialog, pid));
    ASSERT_EQ(kill(pid_t(pid), SIGSTOP), 0);
    // Hung at once: the new watchdog was started before, and takes the registration however long
    // it takes to come up; its silence limit counts from there.
    ASSERT_TRUE(WaitFor(
        [&] {
            return suite::WatchdogPresent(kWatchdogBlockName)
                && m_block.Slot(0).Load(suite::SlotWord::NewRegistration) == 0;
        },
        60000))
        << State();
    EXPECT_TRUE(QuestionWithin(kQuestionLimit)) << State();
}

// The user's way out of a hang: "Restart the Program", OK, and Yes to skip the file, after an earlier
// hang the user waited out. The watchdog the generator starts in its next scan (the first one ended
// with its one time-out) holds none of the generator's files: it would hand the store's lock on to
// the copy it starts. The restarted generator stores the previews.
TEST_F(WatchedHangTest, TheRestartedGeneratorSkipsTheFileItHungOnAndStoresThePreviews)
{
    std::string const folder = win32::DataRoot() + "/C/Program Files/Tarvik/Pixmill";
    // Held still while it makes a document's preview, so that the marker names the document. The
    // marker names one only while the viewer and the store work on it: looked at often.
    auto const holdWhileRendering = [&](DWORD pid) {
        return WaitFor(
            [&] {
                if (!TempDrive::ReadHostFile(folder + "/Progress").starts_with("C:\\Docs"))
                    return false;
                kill(pid_t(pid), SIGSTOP);
                if (TempDrive::ReadHostFile(folder + "/Progress").starts_with("C:\\Docs"))
                    return true;
                kill(pid_t(pid), SIGCONT);
                return false;
            },
            30000, 1);
    };
    DWORD first = 0;
    HWND dialog = StartPixmill(first);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WatchdogUp());
    ASSERT_TRUE(ScanUntilPreviewPass(dialog, first));
    ASSERT_TRUE(holdWhileRendering(first));
    ASSERT_TRUE(QuestionWithin(kQuestionLimit)) << State();
    // Waited out: the scan finishes, and the watchdog, its one time-out spent, ends.
    HWND const earlier = win32::FindRegisteredWindow(nullptr, kWatchdogCaption);
    ASSERT_NE(earlier, nullptr);
    ASSERT_TRUE(win32::PostWindowMessage(earlier, WM_COMMAND, kWaitButton, 0));
    kill(pid_t(first), SIGCONT);
    ASSERT_TRUE(WaitFor([&] { return !win32::IsRegisteredWindowAlive(earlier); }, 30000)) << State();
    ASSERT_TRUE(WaitFor([&] { return m_block.Slot(0).Load(suite::SlotWord::Monitoring) == 0; }, 30000));

    // New documents for the next scan, which starts a new watchdog as its preview pass begins.
    std::filesystem::create_directories(win32::DataRoot() + "/C/Docs/New");
    // More than are counted below: a pass long enough to be caught in on a loaded machine.
    for (int n = 0; n < 4 * kDocuments; ++n)
        TempDrive::WriteHostFile(win32::DataRoot() + "/C/Docs/New/new" + std::to_string(n) + ".txt", "New\r\n");
    ASSERT_TRUE(ScanUntilPreviewPass(dialog, first));
    ASSERT_TRUE(holdWhileRendering(first));
    ASSERT_TRUE(WatchdogUp());
    std::string const hungOn = TempDrive::ReadHostFile(folder + "/Progress");
    ASSERT_TRUE(QuestionWithin(kQuestionLimit)) << State();

    HWND const watchdog = win32::FindRegisteredWindow(nullptr, kWatchdogCaption);
    ASSERT_NE(watchdog, nullptr);
    EXPECT_EQ(SuiteFilesHeld(pid_t(win32::WindowOwnerProcess(watchdog))), std::vector<std::string> {});
    ASSERT_TRUE(win32::PostWindowMessage(watchdog, WM_COMMAND, kRestartButton, 0));
    HWND told = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] { return (told = win32::FindRegisteredWindow("#32770", "Pixmill Application not Responding")) != nullptr; },
        20000));
    ASSERT_TRUE(win32::PostWindowMessage(told, WM_COMMAND, kAnswerOk, 0));
    // The hung copy was ended; the new one comes up as slowly as a loaded machine starts it.
    EXPECT_TRUE(WaitFor([&] { return kill(pid_t(first), 0) == -1; }, 10000));

    HWND skip = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (skip = win32::FindRegisteredWindow("#32770", "Pixmill")) != nullptr; }, 60000))
        << State();
    DWORD const restarted = win32::WindowOwnerProcess(skip);
    ASSERT_NE(restarted, first);
    m_started.push_back(pid_t(restarted));
    ASSERT_TRUE(win32::PostWindowMessage(skip, WM_COMMAND, kAnswerYes, 0));

    // Every other new document gets its preview from the automatic scan.
    auto const previews = [&] {
        zoltThumbIndex index;
        index.Load(suite::kThumbStore.base);
        int found = 0;
        for (int n = 0; n < kDocuments; ++n) {
            std::uint32_t key = 0;
            found += index.Lookup("c:\\docs\\new\\new" + std::to_string(n) + ".txt", key) == 0 ? 1 : 0;
        }
        return found;
    };
    EXPECT_TRUE(WaitFor([&] { return previews() >= kDocuments - 1; }, 60000)) << previews() << "\n"
                                                                              << State();
    std::vector<std::string> const held = SuiteFilesHeld(pid_t(restarted));
    EXPECT_LE(std::count(held.begin(), held.end(), "Thumbs.zydb"), 1) << "the store open twice";
    EXPECT_TRUE(TempDrive::ReadHostFile(folder + "/Exclusion.txt").starts_with(hungOn + "\t"));
}

TEST_F(WatchedHangTest, AfterACopyKilledWhileCountingTheNextCopysHangIsAskedAbout)
{
    // Enough folders that counting them outlasts the test's look at the first one listed.
    std::string const tree = win32::DataRoot() + "/C/Tree";
    for (int n = 0; n < kFolders; ++n)
        std::filesystem::create_directories(tree + "/f" + std::to_string(n % 100) + "/g" + std::to_string(n));
    DWORD first = 0;
    HWND dialog = StartPixmill(first);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WatchdogUp());
    // Killed while it counts the folders: held still as it lists the first of them, before
    // monitoring came on.
    FolderListings listed(tree);
    ASSERT_TRUE(win32::PostWindowMessage(dialog, WM_COMMAND, kScanButton, 0));
    ASSERT_TRUE(listed.Wait(30000)) << State();
    ASSERT_EQ(kill(pid_t(first), SIGSTOP), 0);
    ASSERT_EQ(m_block.Slot(0).Load(suite::SlotWord::Monitoring), 0);
    ASSERT_EQ(kill(pid_t(first), SIGKILL), 0);
    // The watchdog lets the dead copy go: with nothing left to watch it ends. Meanwhile the user
    // moves the folders away; the next copy counting them all again is not what is looked at.
    HWND const watchdog = win32::FindRegisteredWindow(nullptr, kWatchdogCaption);
    ASSERT_NE(watchdog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !win32::IsRegisteredWindowAlive(watchdog); }, 30000)) << State();
    std::filesystem::rename(tree, m_drive.Base() + "/Tree");

    DWORD second = 0;
    dialog = StartPixmill(second);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WatchdogUp());
    ASSERT_TRUE(ScanUntilPreviewPass(dialog, second)) << State();
    ASSERT_EQ(kill(pid_t(second), SIGSTOP), 0);
    EXPECT_TRUE(QuestionWithin(kQuestionLimit)) << State();
}

// The watchdog ended during the preview pass (SIGTERM, which it ends with 0, as when its user
// ends it): the generator starts another while the pass runs, and a hang later in the same pass
// is asked about within the limit.
TEST_F(WatchedHangTest, AWatchdogEndedDuringThePassIsReplacedAndALaterHangIsAskedAbout)
{
    // A pass long enough to outlast the watchdog's replacement on a loaded machine.
    std::filesystem::create_directories(win32::DataRoot() + "/C/Docs/Many");
    for (int n = 0; n < 30 * kDocuments; ++n)
        TempDrive::WriteHostFile(win32::DataRoot() + "/C/Docs/Many/many" + std::to_string(n) + ".txt", "Many\r\n");
    DWORD pid = 0;
    HWND dialog = StartPixmill(pid);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WatchdogUp());
    ASSERT_TRUE(ScanUntilPreviewPass(dialog, pid));
    // Held while its watchdog goes, so that the pass is still running when it looks.
    ASSERT_EQ(kill(pid_t(pid), SIGSTOP), 0);
    HWND const watchdog = win32::FindRegisteredWindow(nullptr, kWatchdogCaption);
    ASSERT_NE(watchdog, nullptr);
    ASSERT_EQ(kill(pid_t(win32::WindowOwnerProcess(watchdog)), SIGTERM), 0);
    ASSERT_TRUE(WaitFor(
        [&] { return !win32::IsRegisteredWindowAlive(watchdog) && !suite::WatchdogPresent(kWatchdogBlockName); },
        30000))
        << State();
    ASSERT_EQ(kill(pid_t(pid), SIGCONT), 0);
    // A new one takes the registration while the pass runs; then the generator hangs.
    suite::WatchdogSlot slot = m_block.Slot(0);
    ASSERT_TRUE(WaitFor(
        [&] {
            return suite::WatchdogPresent(kWatchdogBlockName) && slot.Load(suite::SlotWord::NewRegistration) == 0
                && slot.Load(suite::SlotWord::Monitoring) == 1;
        },
        30000))
        << State();
    ASSERT_EQ(kill(pid_t(pid), SIGSTOP), 0);
    ASSERT_EQ(slot.Load(suite::SlotWord::Monitoring), 1) << "the pass ended before the hang";
    EXPECT_TRUE(QuestionWithin(kQuestionLimit)) << State();
}

// The watchdog ends (SIGTERM) while the generator's preview pass hangs on opening a document, so
// no beat comes after its end: the generator starts another on a thread its hung work cannot
// hold, and the hang is asked about within the limit, counted from the hang.
TEST_F(WatchedHangTest, AWatchdogEndedWhileThePassHangsIsReplacedAndTheHangIsAskedAbout)
{
    std::string const held = win32::DataRoot() + "/C/Docs/Held/held.txt";
    std::filesystem::create_directories(win32::DataRoot() + "/C/Docs/Held");
    TempDrive::WriteHostFile(held, "Held\r\n");
    DWORD pid = 0;
    HWND dialog = StartPixmill(pid);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WatchdogUp());
    HWND const watchdog = win32::FindRegisteredWindow(nullptr, kWatchdogCaption);
    ASSERT_NE(watchdog, nullptr);
    // Its main thread, which does the scan's work.
    OpenHold hold(pid_t(pid), held);
    if (!hold.Traced(10000))
        GTEST_SKIP() << "this machine lets no process trace another, which the hang is made with";
    ASSERT_TRUE(ScanUntilPreviewPass(dialog, pid));
    ASSERT_TRUE(hold.Held(60000)) << State();
    auto const hung = std::chrono::steady_clock::now();
    ASSERT_EQ(m_block.Slot(0).Load(suite::SlotWord::Monitoring), 1);
    ASSERT_EQ(kill(pid_t(win32::WindowOwnerProcess(watchdog)), SIGTERM), 0);
    ASSERT_TRUE(WaitFor([&] { return !win32::IsRegisteredWindowAlive(watchdog); }, 30000)) << State();
    EXPECT_TRUE(QuestionWithin(kQuestionLimit)) << State();
    RecordProperty("question_ms_after_hang",
        int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hung).count()));
    EXPECT_EQ(m_block.Slot(0).Load(suite::SlotWord::ProcessId), std::int32_t(pid));
}

// Started by hand with nothing to watch, the watchdog shows nothing and ends by itself.
TEST_F(WatchedHangTest, TheWatchdogStartedAloneEndsByItself)
{
    auto const started = std::chrono::steady_clock::now();
    DWORD pid = 0;
    HANDLE process = win32::StartProcess(std::vector<std::string> { "Ostrel.exe" }, {}, &pid);
    ASSERT_NE(process, nullptr);
    m_started.push_back(pid_t(pid));
    ASSERT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0) << State();
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EXPECT_EQ(code, 0u);
    // Not at once: it waited for a registration first.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(5000));
    EXPECT_FALSE(suite::WatchdogPresent(kWatchdogBlockName));
}

} // namespace
