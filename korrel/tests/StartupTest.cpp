#include "korrel/app/ExplorerApp.h"
#include "korrel/app/ExplorerDoc.h"

#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/CommonFiles.h"
#include "suite/resources/ResourceScript.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>

using win32::test::TempDrive;

namespace {

// The explorer's folder on a temporary C: with the suite's layout, on the headless display.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        auto screen = std::make_unique<display::HeadlessBackend>();
        m_screen = screen.get();
        display::Install(std::move(screen));
        CFile::SetPathMapper(win32::HostPathForOpen);
        // The program's own resources, which its frame's bars are made from.
        ui::ClearResources();
        std::string error;
        ASSERT_TRUE(suite::AddProgramResources(std::string(KORREL_ART_FOLDER) + "/res", &error)) << error;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    }
    void TearDown() override
    {
        ui::ClearResources();
        win32::ResetCurrentFolder();
    }

    std::string Own(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Korrel/" + name; }
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }
    static bool Exists(const std::string& path) { return TempDrive::HostExists(path); }
    static void Write(const std::string& path, const std::string& text = {}) { TempDrive::WriteHostFile(path, text); }

    // Closes the frame (which takes the document and writes the databases), then the exit step.
    static void CloseAndExit(korrel::ExplorerApp& app)
    {
        if (app.m_pMainWnd != nullptr) {
            const HWND frame = app.m_pMainWnd->m_hWnd;
            app.m_pMainWnd->SendMessage(WM_CLOSE);
            EXPECT_FALSE(IsWindow(frame)) << "closing the frame closes it";
        }
        app.ExitInstance();
    }

    TempDrive m_drive;
    display::HeadlessBackend* m_screen { nullptr };
};

// A start-up whose shell command fails (the document or its frame could not be made).
class FailingShellApp : public korrel::ExplorerApp {
protected:
    BOOL RunShellCommand() override { return FALSE; }
};

TEST_F(StartupTest, TheBrowserRunningGetsOnlyTheBoxAndAnEndWithZero)
{
    SingleInstanceGuard browser(kZoltInstanceName);
    Write(Own("Crash.txt"));
    ui::ScriptedAnswers answers { IDOK };
    korrel::ExplorerApp app;
    EXPECT_EQ(app.Construct(), 0);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "QUIB Zolt is already running. Please quit\nthis application before running Korrel.");
    EXPECT_EQ(answers.Asked()[0].caption, "Korrel");
    EXPECT_EQ(answers.Asked()[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(Exists(Own("Crash.txt"))) << "nothing is touched";
    EXPECT_FALSE(IsInstanceRunning(kExplorerInstanceName));
}

TEST_F(StartupTest, TheHandOverMarkerIsWaitedForAtMostFifteenSeconds)
{
    Write(Common("Share.txt"));
    std::atomic<DWORD> now { 1000 };
    SetTimeSource([&] { return now += 500; });
    korrel::ExplorerApp app;
    EXPECT_EQ(app.Construct(), std::nullopt);
    SetTimeSource(nullptr);
    EXPECT_GE(now.load() - 1000, suite::kHandOverWait);
    EXPECT_LT(now.load() - 1000, suite::kHandOverWait + 2000);
}

TEST_F(StartupTest, ACrashMarkerOffersTheResetAndEitherAnswerWritesTheMarkerAfresh)
{
    struct Case {
        int answer;
        bool databasesKept;
    };
    // 0: Enter pressed on the box, as a stray key would: the default keeps the databases. It goes
    // first: the exit of a run leaves a quit request that would end the next box unanswered.
    for (const Case c : { Case { 0, true }, Case { IDYES, false }, Case { IDNO, true } }) {
        SCOPED_TRACE(c.answer);
        Write(Own("Crash.txt"), "old");
        // Not databases at all: kept, they are set aside when the document reads them.
        Write(Common("FileSystem.zydb"), "damaged");
        Write(Common("PinBoard.zydb"), "damaged");
        ui::ScriptedAnswers answers {};
        // Kept, each damaged database is set aside with a notice, which is answered too.
        auto answerNotices = [&] {
            if (c.databasesKept) {
                answers.Add(IDOK);
                answers.Add(IDOK);
            }
        };
        if (c.answer != 0) {
            answers.Add(c.answer);
            answerNotices();
        }
        bool pressed = false;
        ui::SetIdleHook([&] {
            if (c.answer == 0 && !pressed && GetFocus() != nullptr) {
                pressed = true;
                PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
                answerNotices();
            }
        });
        korrel::ExplorerApp app;
        ASSERT_TRUE(app.InitInstance());
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(pressed, c.answer == 0) << "answered by Enter";
        ASSERT_EQ(answers.Asked().size(), c.databasesKept ? 3u : 1u);
        EXPECT_EQ(answers.Asked()[0].caption, "Crash Detection");
        EXPECT_EQ(answers.Asked()[0].type & MB_TYPEMASK, MB_YESNO);
        for (std::size_t notice = 1; notice < answers.Asked().size(); ++notice)
            EXPECT_NE(answers.Asked()[notice].text.find(".zydb.bad"), std::string::npos) << answers.Asked()[notice].text;
        EXPECT_EQ(TempDrive::ReadHostFile(Own("Crash.txt")), "") << "written afresh";
        EXPECT_EQ(Exists(Common("FileSystem.zydb.bad")), c.databasesKept);
        EXPECT_EQ(Exists(Common("PinBoard.zydb.bad")), c.databasesKept);
        CloseAndExit(app);
        EXPECT_FALSE(Exists(Own("Crash.txt")));
        for (const char* name : { "FileSystem.zydb.bad", "PinBoard.zydb.bad" })
            std::remove(Common(name).c_str());
    }
}

// A Yes that cannot remove one of the databases removes neither: the person is told so, and the
// run starts on them as they stand, as after a No (here: set aside as damaged when read).
TEST_F(StartupTest, ACrashResetThatCannotRemoveADatabaseKeepsBothAndSaysSo)
{
    Write(Own("Crash.txt"), "old");
    Write(Common("FileSystem.zydb"), "damaged");
    Write(Common("PinBoard.zydb"), "damaged");
    ASSERT_EQ(chmod(Common("PinBoard.zydb").c_str(), 0444), 0);
    ui::ScriptedAnswers answers { IDYES, IDOK, IDOK, IDOK };
    korrel::ExplorerApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(answers.Asked().size(), 4u);
    EXPECT_EQ(answers.Asked()[1].caption, "Crash Detection");
    EXPECT_EQ(answers.Asked()[1].text,
        "Sorry! Korrel couldn't re-initialise the database files.\nKorrel has no permission to change them.\n\nNothing "
        "was changed.");
    EXPECT_EQ(answers.Asked()[1].type & (MB_ICONMASK | MB_TYPEMASK), MB_ICONWARNING | MB_OK);
    for (std::size_t notice = 2; notice < answers.Asked().size(); ++notice)
        EXPECT_NE(answers.Asked()[notice].text.find(".zydb.bad"), std::string::npos) << answers.Asked()[notice].text;
    EXPECT_EQ(TempDrive::ReadHostFile(Common("FileSystem.zydb.bad")), "damaged");
    EXPECT_EQ(TempDrive::ReadHostFile(Common("PinBoard.zydb.bad")), "damaged");
    EXPECT_EQ(TempDrive::ReadHostFile(Own("Crash.txt")), "") << "written afresh";
    CloseAndExit(app);
    for (const char* name : { "FileSystem.zydb.bad", "PinBoard.zydb.bad" }) {
        chmod(Common(name).c_str(), 0644);
        std::remove(Common(name).c_str());
    }
}

// The crash question blocks the start while the splash is up: a click on the splash, which a
// window manager raises, must leave the question above it rather than hide it behind.
TEST_F(StartupTest, TheCrashQuestionStaysAboveTheSplashWhenTheSplashIsClicked)
{
    Write(Own("Crash.txt"));
    korrel::ExplorerApp::Services services;
    services.showSplash = true;
    services.presentWarning = [](const korrel::DisplayWarning&) {};
    korrel::ExplorerApp app(services);
    auto onScreen = [](HWND window) { return ui::Find(window)->surface->displayWindow; };
    bool asked = false;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        if (request.caption != "Crash Detection")
            return IDOK;
        asked = true;
        // The only other window shown at this point is the splash.
        struct Search {
            HWND question;
            HWND splash;
        } search { request.window, nullptr };
        EnumWindows(
            [](HWND w, LPARAM param) {
                auto* s = reinterpret_cast<Search*>(param);
                if (w != s->question && IsWindowVisible(w))
                    s->splash = w;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        const HWND splash = search.splash;
        EXPECT_NE(splash, nullptr);
        if (splash == nullptr)
            return IDNO;
        RECT area {};
        GetWindowRect(splash, &area);
        m_screen->RaiseWindow(onScreen(splash));
        m_screen->Click(display::Button::Left, area.left + 20, area.top + 20);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(m_screen->stacking().back(), onScreen(request.window)) << "the question is on top";
        return IDNO;
    });
    ASSERT_TRUE(app.InitInstance());
    ui::SetModalResponder(nullptr);
    EXPECT_TRUE(asked);
    CloseAndExit(app);
}

TEST_F(StartupTest, ANormalRunWritesBothDatabasesAndLeavesNoMarker)
{
    Write(Common("Share.txt"));
    std::atomic<DWORD> now { 1000 };
    SetTimeSource([&] { return now += 1000; });
    korrel::ExplorerApp app;
    ASSERT_EQ(app.Construct(), std::nullopt);
    SetTimeSource(nullptr);
    ui::ScriptedAnswers answers {};
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_TRUE(Exists(Own("Crash.txt")));
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(IsInstanceRunning(kExplorerInstanceName));
    EXPECT_NE(FindInstanceWindow(kExplorerInstanceName), kInstanceWindowUnknown) << "the frame stored its class";

    CloseAndExit(app);
    EXPECT_FALSE(Exists(Own("Crash.txt")));
    EXPECT_FALSE(Exists(Common("Share.txt")));
    EXPECT_TRUE(Exists(Common("FileSystem.zydb")));
    EXPECT_TRUE(Exists(Common("PinBoard.zydb")));
    EXPECT_FALSE(IsInstanceRunning(kExplorerInstanceName));
}

TEST_F(StartupTest, AFailedShellCommandKeepsTheCrashMarker)
{
    ui::ScriptedAnswers answers {};
    FailingShellApp app;
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_TRUE(Exists(Own("Crash.txt")));
    EXPECT_FALSE(IsInstanceRunning(kExplorerInstanceName));
}

} // namespace
