#include "zolt/app/tests/AppFixture.h"

#include "zolt/app/BackDialog.h"
#include "zolt/app/MainWindow.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/shell/Execute.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace zolt::test {
namespace {

// A ".lnk" file whose link information names a local path (the documented binary layout).
std::string LinkTo(std::string_view target)
{
    std::string out;
    auto put16 = [&](std::uint32_t v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put32(0x4C);
    const unsigned char classId[16] = { 0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    out.append(reinterpret_cast<const char*>(classId), 16);
    put32(0x02); // link information only
    put32(0x20);
    for (int i = 0; i < 8; ++i)
        put32(0);
    put32(1);
    put16(0);
    put16(0);
    put32(0);
    put32(0);
    const std::size_t start = out.size();
    out.resize(start + 0x1C, 0);
    auto set32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[start + at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    set32(4, 0x1C);
    set32(8, 1);
    set32(0xC, 0x1C);
    put32(0x11);
    put32(3);
    put32(0x1234);
    put32(0x10);
    out.push_back(0);
    set32(0x10, std::uint32_t(out.size() - start));
    out.append(target);
    out.push_back(0);
    set32(0x18, std::uint32_t(out.size() - start));
    out.push_back(0);
    set32(0, std::uint32_t(out.size() - start));
    put32(0);
    return out;
}

// One launch as the shell saw it.
struct Started {
    std::string file;
    std::string parameters;
    std::string directory;
    std::string currentFolder;
    bool minimised { false };
    std::vector<std::string> callsBefore; // what the main object had been told by then
    ULONG mask { 0 };
    DWORD size { 0 };
};

class LauncherTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        mkdir((m_drive.C() + "/Docs").c_str(), 0700);
        Write(m_drive.C() + "/Docs/letter.txt", "Dear");
    }

    // An application with its main window up; the shell records and answers `result`.
    void Start(BOOL result)
    {
        auto services = Recording();
        services.execute = [this, result](SHELLEXECUTEINFOA* info) {
            Started s;
            s.file = info->lpFile;
            s.parameters = info->lpParameters != nullptr ? info->lpParameters : "";
            s.directory = info->lpDirectory != nullptr ? info->lpDirectory : "";
            s.currentFolder = win32::CurrentWindowsFolder();
            s.minimised = m_app->MainWindow() != nullptr && IsIconic(m_app->MainWindow()->GetSafeHwnd());
            s.callsBefore = calls;
            s.mask = info->fMask;
            s.size = info->cbSize;
            started.push_back(s);
            // A waitable handle stands for the started program.
            info->hProcess = result ? CreateEvent(nullptr, TRUE, TRUE, nullptr) : nullptr;
            return result;
        };
        services.waitForProcess = [this](HANDLE) { events.push_back("wait"); };
        services.runBackDialog = [this](HANDLE) { events.push_back("back dialog"); };
        m_app = std::make_unique<zoltApp>(std::move(services));
        ASSERT_TRUE(m_app->InitInstance());
        calls.clear();
    }
    void TearDown() override
    {
        ui::SetIdleHook(nullptr);
        SetTimeSource(nullptr);
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        AppFixture::TearDown();
    }
    HWND Window() const { return m_app->MainWindow() ? m_app->MainWindow()->GetSafeHwnd() : nullptr; }
    // An application whose launches start `program` (a waitable stand-in, closed by the launcher)
    // and come back through the real back dialog.
    void StartWithTheBackDialog(HANDLE program)
    {
        zoltAddAppResources(Zolt().c_str());
        auto services = Recording();
        services.execute = [program](SHELLEXECUTEINFOA* info) {
            info->hProcess = program;
            return TRUE;
        };
        services.waitForProcess = [](HANDLE) {};
        services.runBackDialog = [](HANDLE stillRunning) {
            zoltBackDialog dialog(nullptr, stillRunning);
            dialog.DoModal();
        };
        m_app = std::make_unique<zoltApp>(std::move(services));
        ASSERT_TRUE(m_app->InitInstance());
        calls.clear();
    }
    // Clicks the back dialog's button once the dialog is active (noting whether its button has the
    // keyboard), calling `meanwhile` on every idle pass until then; the clock runs on 10 ms a pass.
    void ClickBackDialogWhenActive(std::function<void(HWND)> meanwhile = {})
    {
        SetTimeSource([this] { return m_now.load(); });
        ui::SetIdleHook([this, meanwhile] {
            m_now += 10;
            HWND box = FindWindowA(nullptr, "Back to Quib");
            if (box == nullptr || m_clicked == box)
                return;
            if (meanwhile)
                meanwhile(box);
            if (GetActiveWindow() != box)
                return;
            m_clicked = box;
            m_focusOnButton = GetFocus() == GetDlgItem(box, zoltBackDialog::kButtonId);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(zoltBackDialog::kButtonId, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(box, zoltBackDialog::kButtonId)));
        });
    }
    std::unique_ptr<zoltApp> m_app;
    std::vector<Started> started;
    std::vector<std::string> events;
    std::atomic<DWORD> m_now { 10000 };
    HWND m_clicked { nullptr };
    bool m_focusOnButton { false };
};

TEST_F(LauncherTest, AProgramGivenWithItsPathStartsInItsFolderAndTheBrowserComesBackAfterIt)
{
    Start(TRUE);
    EXPECT_TRUE(m_app->LaunchFile("C:\\Docs\\letter.txt", "", "", false));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, "C:\\Docs\\letter.txt");
    EXPECT_EQ(started[0].currentFolder, "C:\\Docs");
    EXPECT_TRUE(started[0].minimised);
    // Deactivated by then, so the browser has closed the thumbnail store the started program (the
    // previewer) may write, instead of holding it until the messages are next handled.
    EXPECT_EQ(started[0].callsBefore, std::vector<std::string> { "OnDeactivateApp" });
    EXPECT_EQ(started[0].mask, 0x440u);
    EXPECT_EQ(started[0].size, 60u);
    // Back in the program's folder right after the start; waited, then the back dialog.
    EXPECT_EQ(win32::CurrentWindowsFolder(), "C:\\Program Files\\Tarvik\\Zolt");
    EXPECT_EQ(events, (std::vector<std::string> { "wait", "back dialog" }));
    Pump();
    EXPECT_FALSE(IsIconic(Window()));
    EXPECT_NE(Window(), nullptr);

    // With a folder given, the current folder stays.
    started.clear();
    EXPECT_TRUE(m_app->LaunchFile("letter.txt", "C:\\Docs", "", false));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].directory, "C:\\Docs");
    EXPECT_EQ(started[0].currentFolder, "C:\\Program Files\\Tarvik\\Zolt");
    const std::string log = Log();
    // The log lines of a launch, in order (activation lines come between them).
    std::size_t at = log.find("\r\n---->ShellExecute start: file (letter.txt) dir (C:\\Docs) parameters ()");
    for (const char* line : { "\r\n^^^^---->ShellExecuteEx start", "\r\n^^^^---->ShellExecuted. Waiting for thread to terminate.",
             "\r\n^^^^---->WAKING QUIB" }) {
        ASSERT_NE(at, std::string::npos) << log;
        at = log.find(line, at);
    }
    EXPECT_NE(at, std::string::npos) << log;
}

// The user clicks the back dialog once the started program has ended: the browser comes back
// active once (one check of the files for changes) and has the keyboard.
TEST_F(LauncherTest, ComingBackThroughTheBackDialogActivatesTheBrowserOnceWithTheKeyboard)
{
    StartWithTheBackDialog(CreateEvent(nullptr, TRUE, TRUE, nullptr)); // a program that has ended
    ClickBackDialogWhenActive();
    EXPECT_TRUE(m_app->LaunchFile("C:\\Docs\\letter.txt", "", "", false));
    Pump();
    EXPECT_EQ(calls, (std::vector<std::string> { "OnDeactivateApp", "OnActivateApp" }));
    EXPECT_FALSE(IsIconic(Window()));
    EXPECT_EQ(GetActiveWindow(), Window());
    EXPECT_EQ(GetFocus(), Window());
}

// The wait ended while the started program still runs (it may fill the screen): the back dialog
// shows without taking the user from it, so the browser neither comes over it nor acts as if the
// user were back. It comes forward with the keyboard once the program ends, or once the user comes
// back to the browser; the browser is activated then, once.
TEST_F(LauncherTest, ABackDialogOpenedWhileTheProgramRunsWaitsWithoutTakingTheUser)
{
    for (const bool programEnds : { true, false }) {
        SCOPED_TRACE(programEnds ? "the program ends" : "the user comes back while it runs");
        HANDLE program = CreateEvent(nullptr, TRUE, FALSE, nullptr); // closed by the launcher
        StartWithTheBackDialog(program);
        int waited = 0;
        bool shown = false;
        bool tookTheUser = false;
        std::vector<std::string> callsMeanwhile;
        ClickBackDialogWhenActive([&](HWND box) {
            if (++waited > 30)
                return;
            shown = shown || IsWindowVisible(box);
            tookTheUser = tookTheUser || GetActiveWindow() != nullptr;
            if (waited != 30)
                return;
            callsMeanwhile = calls;
            if (programEnds) {
                SetEvent(program);
            } else {
                display::Event back;
                back.type = display::EventType::Activate;
                dynamic_cast<display::HeadlessBackend&>(display::Get().backend()).Push(back);
            }
        });
        EXPECT_TRUE(m_app->LaunchFile("C:\\Docs\\letter.txt", "", "", false));
        Pump();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(tookTheUser);
        EXPECT_EQ(callsMeanwhile, std::vector<std::string> { "OnDeactivateApp" });
        ASSERT_NE(m_clicked, nullptr);
        EXPECT_TRUE(m_focusOnButton);
        EXPECT_EQ(calls, (std::vector<std::string> { "OnDeactivateApp", "OnActivateApp" }));
        EXPECT_FALSE(IsIconic(Window()));
        EXPECT_EQ(GetFocus(), Window());
        m_app->ExitInstance();
        m_app.reset();
        m_clicked = nullptr;
    }
}

TEST_F(LauncherTest, CloseAfterEndsTheBrowserWithoutWaitingAndAFailureBringsItBack)
{
    Start(TRUE);
    EXPECT_TRUE(m_app->LaunchFile("..\\Korrel\\Korrel.exe", "", "", true));
    EXPECT_TRUE(events.empty());
    Pump();
    // The window closed through its normal handling: the main object was told.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Close"), calls.end());
    EXPECT_FALSE(IsWindow(Window()));
}

TEST_F(LauncherTest, AFailedStartMaximisesTheBrowserAgainAndReportsFalse)
{
    Start(FALSE);
    EXPECT_FALSE(m_app->LaunchFile("calc", "", "", false));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].minimised);
    EXPECT_TRUE(events.empty());
    Pump();
    EXPECT_FALSE(IsIconic(Window()));
}

TEST_F(LauncherTest, ALinkThatLeadsNowhereIsReportedAndNothingStarts)
{
    Start(TRUE);
    Write(m_drive.C() + "/Docs/gone.LNK", LinkTo("C:\\Docs\\nothing-here.txt"));
    Write(m_drive.C() + "/Docs/empty.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    for (const char* link : { "gone.LNK", "empty.url" }) {
        SCOPED_TRACE(link);
        calls.clear();
        EXPECT_EQ(m_app->LaunchFile(link, "C:\\Docs", "", false).outcome, suite::LaunchOutcome::LinkNotFound);
        EXPECT_FALSE(IsIconic(Window()));
    }
    EXPECT_TRUE(started.empty());

    // A link whose target is there starts the target, with no folder.
    Write(m_drive.C() + "/Docs/letter.lnk", LinkTo("C:\\Docs\\letter.txt"));
    EXPECT_TRUE(m_app->LaunchFile("letter.lnk", "C:\\Docs", "", false));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, "C:\\Docs\\letter.txt");
    EXPECT_EQ(started[0].directory, "");
}

TEST_F(LauncherTest, AnInternetShortcutsAddressReachesTheOpenerAsOneArgument)
{
    // The opener writes down the arguments it was given, one a line.
    const std::string opener = m_drive.Base() + "/opener.sh";
    const std::string seen = m_drive.Base() + "/seen";
    Write(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + seen + "'\n");
    chmod(opener.c_str(), 0700);
    win32::SetDocumentOpener(opener);
    mkdir((Zolt() + "/docs").c_str(), 0700);
    Write(Zolt() + "/docs/q3d_Index.htm", "<html></html>");
    const std::string address = "https://example.com/a b?x=1&y=\"two words\" --new-window";
    Write(m_drive.C() + "/Docs/site.url", "[InternetShortcut]\r\nURL=" + address + "\r\n");

    auto services = Recording();
    services.runBackDialog = [](HANDLE) {};
    m_app = std::make_unique<zoltApp>(std::move(services));
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(m_app->LaunchFile("site.url", "C:\\Docs", "", false));
    win32::SetDocumentOpener("xdg-open");
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(seen), address + "\n");
}

TEST_F(LauncherTest, ADocumentNoProgramShowsComesBackAsNoViewerWithoutTheBackDialog)
{
    // A desktop opener that finds no program for the document ends with a failure, as the
    // desktop's own does; one that is missing starts nothing.
    const std::string opener = m_drive.Base() + "/opener.sh";
    Write(opener, "#!/bin/sh\nexit 3\n");
    chmod(opener.c_str(), 0700);
    struct Case {
        std::string opener;
        int exitCode;
        suite::LaunchOutcome outcome;
        std::vector<std::string> events;
    };
    const Case cases[] {
        { opener, 3, suite::LaunchOutcome::NoViewer, {} },
        { m_drive.Base() + "/missing-opener", 0, suite::LaunchOutcome::NoViewer, {} },
        // An opener that shows the document: the browser steps aside until it ends, as before.
        { opener, 0, suite::LaunchOutcome::Started, { "back dialog" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener + " " + std::to_string(c.exitCode));
        Write(opener, "#!/bin/sh\nexit " + std::to_string(c.exitCode) + "\n");
        win32::SetDocumentOpener(c.opener);
        events.clear();
        auto services = Recording();
        services.runBackDialog = [this](HANDLE) { events.push_back("back dialog"); };
        m_app = std::make_unique<zoltApp>(std::move(services));
        ASSERT_TRUE(m_app->InitInstance());
        EXPECT_EQ(m_app->LaunchFile("letter.txt", "C:\\Docs", "", false).outcome, c.outcome);
        EXPECT_EQ(events, c.events);
        Pump();
        EXPECT_FALSE(IsIconic(Window()));
        m_app->ExitInstance();
        m_app.reset();
    }
    win32::SetDocumentOpener("xdg-open");
}

} // namespace
} // namespace zolt::test
