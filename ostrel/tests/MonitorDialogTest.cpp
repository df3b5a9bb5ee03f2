// The watchdog's dialog on the headless display, on a fake clock: hidden while it watches, shown
// with the registered title when a program stops answering, hidden again on Wait; Restart ends the
// program, the "ReStarting..." box comes from the dialog, and the watchdog ends. The caption
// cannot close it. TARVIK_UI_SHOTS=<folder> keeps the question's picture.
#include "ostrel/MonitorDialog.h"
#include "ostrel/SystemWatchPorts.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/testing/TempDrive.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <gtest/gtest.h>

using win32::test::TempDrive;

namespace {

// The system's ports, but the watched program, the clock and the start are the test's.
class DialogTestPorts : public SystemWatchPorts {
public:
    DialogTestPorts(WatchdogShared& shared, std::atomic<DWORD>& clock, std::atomic<bool>& clockStands,
        std::vector<std::string>& kills)
        : SystemWatchPorts(shared)
        , m_clock(clock)
        , m_clockStands(clockStands)
        , m_kills(kills)
    {
    }
    DWORD Now() override { return m_clock; }
    void Sleep(DWORD milliseconds) override
    {
        if (!m_clockStands)
            m_clock += milliseconds;
        if (!m_shared.stopping)
            ::Sleep(1);
    }
    std::string WindowTitle(DWORD) override { return "Quib Pixmill"; }
    HWND FindWatchedWindow(std::string_view, DWORD) override { return m_kills.empty() ? win32::WindowFromId(77) : nullptr; }
    // The made-up process 4242 runs the program registered.
    std::optional<win32::ProcessIdentity> IdentifyProgram(DWORD processId, std::string_view) override
    {
        return win32::ProcessIdentity { processId, 1 };
    }
    bool ProcessLives(const win32::ProcessIdentity&) override { return m_kills.empty(); }
    int KillWatchedProcess(const win32::ProcessIdentity& process, HWND, bool) override
    {
        m_kills.push_back(std::to_string(process.id));
        return 1;
    }
    bool WaitUntilGone(const win32::ProcessIdentity&) override { return true; }
    void Beep() override { }
    void Launch(std::string_view) override { }

private:
    std::atomic<DWORD>& m_clock;
    std::atomic<bool>& m_clockStands;
    std::vector<std::string>& m_kills;
};

class MonitorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        ui::ClearResources();
        OstrelAddResources(OSTREL_ART);
        SetTimeSource([this] { return m_now.load(); });
        // Each test plays the user with its idle hook and ends its dialog itself, on the states it
        // waits for: the headless display's give-up after a few seconds without input would answer
        // the dialog for it wherever a loaded machine gives the dialog or the watch few turns.
        ui::SetUnansweredTimeout(0);
    }
    void TearDown() override
    {
        ui::SetUnansweredTimeout(5000); // the default, for the tests after these
        ui::SetIdleHook(nullptr);
        SetTimeSource(nullptr);
        ui::ClearResources();
    }

    // A preview generator registered in slot 0 that stops answering as soon as it is monitored.
    void RegisterSilentProgram(suite::WatchdogBlock& block)
    {
        suite::WatchdogSlot slot = block.Slot(0);
        slot.SetTitle("Pixmill Application");
        slot.SetProgram("Pixmill.exe");
        slot.Store(suite::SlotWord::Flags, 30000);
        slot.Store(suite::SlotWord::ProcessId, 4242);
        slot.Store(suite::SlotWord::NewRegistration, 1);
    }

    win32::test::TempDrive m_drive;
    std::atomic<DWORD> m_now { 1000 };
    std::atomic<DWORD> m_watchClock { 0 };
    // While it stands, a silence the watch counts never times out.
    std::atomic<bool> m_watchClockStands { false };
    std::vector<std::string> m_kills;
    Watchdog m_watchdog { [this](WatchdogShared& shared) {
        return std::make_unique<DialogTestPorts>(shared, m_watchClock, m_watchClockStands, m_kills);
    } };
};

TEST_F(MonitorDialogTest, TheQuestionShowsTheRegisteredTitleAndWaitHidesIt)
{
    CMonitorDlg dialog(m_watchdog);
    ASSERT_TRUE(m_watchdog.IsAttached());
    RegisterSilentProgram(m_watchdog.Block());
    std::vector<std::string> seen;
    ui::WindowPicture question;
    // A bound in real time, not in idle passes: a loaded machine gives the watch thread few turns
    // while the dialog idles thousands of times.
    auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ui::SetIdleHook([&] {
        m_now += 50;
        HWND window = dialog.GetSafeHwnd();
        if (window == nullptr)
            return;
        suite::WatchdogSlot slot = m_watchdog.Block().Slot(0);
        std::string const state = !IsWindowVisible(window) ? "hidden" : IsIconic(window) ? "minimised"
                                                                                         : "shown";
        if (seen.empty() || seen.back() != state)
            seen.push_back(state);
        if (slot.Load(suite::SlotWord::NewRegistration) == 0)
            slot.Store(suite::SlotWord::Monitoring, 1);
        if (state == "shown" && question.width == 0) {
            UpdateWindow(window);
            question = ui::CaptureWindow(window);
            if (const char* shots = std::getenv("TARVIK_UI_SHOTS"))
                ui::SaveWindowPng(window, std::string(shots) + "/ostrel-question.png");
            // The caption's close does nothing; Wait hides the question. The program stays silent,
            // and the watch's clock (a thread of its own) would ask again after its next 30
            // seconds, which may pass before the dialog's timer has had its turn to hide it.
            m_watchClockStands = true;
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(CMonitorDlg::kWaitButton, BN_CLICKED), 0);
        }
        if (question.width != 0 && state == "hidden")
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0); // Escape ends the watchdog
        if (std::chrono::steady_clock::now() > giveUp)
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    EXPECT_EQ(seen, (std::vector<std::string> { "minimised", "hidden", "shown", "hidden" }));
    ASSERT_GT(question.width, 0);
    EXPECT_EQ(m_watchdog.Shared().QuestionTitle(), "Pixmill Application");
    EXPECT_TRUE(m_kills.empty());
    // The title is written in the panel at (200, 70) of the client area: dark text there.
    int dark = 0;
    for (int y = 0; y < question.height; ++y)
        for (int x = 0; x < question.width; ++x) {
            std::uint32_t const p = question.At(x, y);
            if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80)
                ++dark;
        }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(m_watchdog.Stop(), "");
}

// Started with nothing to watch (by hand, or after the program it was started for went), the
// watchdog ends by itself instead of waiting unseen for ever; a registration in time is watched.
TEST_F(MonitorDialogTest, StartedWithNothingToWatchItEndsByItselfWithinSeconds)
{
    struct Case {
        const char* what;
        std::optional<DWORD> registerAt; // after the start, on the dialog's clock
        INT_PTR ended;
    };
    for (Case const& c : { Case { "nothing registered", std::nullopt, IDOK },
             Case { "a registration after 3 s", 3000, IDCANCEL } }) {
        SCOPED_TRACE(c.what);
        Watchdog watchdog { [this](WatchdogShared& shared) {
            return std::make_unique<DialogTestPorts>(shared, m_watchClock, m_watchClockStands, m_kills);
        } };
        CMonitorDlg dialog(watchdog);
        ASSERT_TRUE(watchdog.IsAttached());
        m_watchClockStands = true; // the registered program never times out
        DWORD const start = m_now;
        auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool registered = false;
        ui::SetIdleHook([&] {
            m_now += 50;
            HWND window = dialog.GetSafeHwnd();
            if (window == nullptr)
                return;
            if (c.registerAt && !registered && m_now - start >= *c.registerAt) {
                RegisterSilentProgram(watchdog.Block());
                registered = true;
            }
            // Watched twice as long as the limit: it stays; then Escape ends it.
            if (m_now - start >= 2 * Watchdog::kIdleLimit + 5000 || std::chrono::steady_clock::now() > giveUp)
                PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        });
        INT_PTR const result = dialog.DoModal();
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(result, c.ended);
        if (!c.registerAt) {
            EXPECT_GE(m_now - start, Watchdog::kIdleLimit);
            EXPECT_LE(m_now - start, Watchdog::kIdleLimit + 2000);
            EXPECT_EQ(watchdog.Block().AttachedCount(), 0);
        }
        watchdog.Stop();
        m_watchClockStands = false;
    }
}

TEST_F(MonitorDialogTest, RestartEndsTheProgramTellsTheUserAndEndsTheWatchdog)
{
    // Only the box is answered; the dialog runs on.
    std::vector<ui::ModalRequest> asked;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        if (request.kind != ui::ModalRequest::Kind::MessageBox)
            return std::nullopt;
        asked.push_back(request);
        return IDOK;
    });
    CMonitorDlg dialog(m_watchdog);
    RegisterSilentProgram(m_watchdog.Block());
    ui::SetIdleHook([&] {
        m_now += 50;
        HWND window = dialog.GetSafeHwnd();
        if (window == nullptr)
            return;
        suite::WatchdogSlot slot = m_watchdog.Block().Slot(0);
        if (slot.Load(suite::SlotWord::NewRegistration) == 0 && m_watchdog.IsAttached())
            slot.Store(suite::SlotWord::Monitoring, 1);
        if (IsWindowVisible(window) && !IsIconic(window))
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(CMonitorDlg::kRestartButton, BN_CLICKED), 0);
        if (m_now > 600000)
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    ui::SetModalResponder(nullptr);
    EXPECT_LT(m_now.load(), 600000u);
    EXPECT_EQ(m_kills, std::vector<std::string> { "4242" });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "ReStarting...");
    EXPECT_EQ(asked[0].caption, "Pixmill Application not Responding");
    EXPECT_EQ(asked[0].type, UINT(MB_ICONEXCLAMATION | MB_OK));
    EXPECT_EQ(m_watchdog.Stop(), "..\\Pixmill\\Pixmill.exe");
}

TEST_F(MonitorDialogTest, TheQuestionMakesWayForTheBugReportAndComesBackWhenItIsClosed)
{
    // A report program that runs until the test ends it, where the suite keeps Feedback.
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
    std::string const feedback = m_drive.C() + "/Program Files/Tarvik/Feedback/Feedback";
    std::filesystem::create_directories(m_drive.C() + "/Program Files/Tarvik/Feedback");
    std::string const started = m_drive.Base() + "/report.pid";
    TempDrive::WriteHostFile(feedback, "#!/bin/sh\necho $$ > '" + started + "'\nexec sleep 60\n");
    chmod(feedback.c_str(), 0755);
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Common Files"));

    CMonitorDlg dialog(m_watchdog);
    RegisterSilentProgram(m_watchdog.Block());
    std::vector<std::string> seen;
    pid_t report = 0;
    auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ui::SetIdleHook([&] {
        m_now += 50;
        HWND window = dialog.GetSafeHwnd();
        if (window == nullptr)
            return;
        suite::WatchdogSlot slot = m_watchdog.Block().Slot(0);
        if (slot.Load(suite::SlotWord::NewRegistration) == 0)
            slot.Store(suite::SlotWord::Monitoring, 1);
        std::string const state = !IsWindowVisible(window) ? "hidden" : IsIconic(window) ? "minimised"
                                                                                         : "shown";
        if (seen.empty() || seen.back() != state)
            seen.push_back(state);
        if (state == "shown" && report == 0) {
            if (seen.size() == 3) // minimised, hidden, shown: the question
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(CMonitorDlg::kBugReportButton, BN_CLICKED), 0);
        }
        if (report == 0 && TempDrive::HostExists(started)) {
            std::string const pid = TempDrive::ReadHostFile(started);
            if (!pid.empty() && seen.back() == "hidden") {
                // The user writes the report, then closes it.
                report = pid_t(std::stoi(pid));
                kill(report, SIGTERM);
            }
        }
        if (report != 0 && state == "shown")
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        if (std::chrono::steady_clock::now() > giveUp)
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    EXPECT_NE(report, 0);
    EXPECT_EQ(seen, (std::vector<std::string> { "minimised", "hidden", "shown", "hidden", "shown" }));
    m_watchdog.Stop();
}

} // namespace
