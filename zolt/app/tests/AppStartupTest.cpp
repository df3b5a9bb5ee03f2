#include "zolt/app/tests/AppFixture.h"

#include "zolt/app/MainWindow.h"
#include "zolt/app/StartupErrors.h"
#include "zolt/building/FilmControl.h"
#include "zolt/world/DatabaseManager.h"
#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/CommonFiles.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/database/TreeReadAhead.h"

#include "platform/ui/Script.h"
#include "rtzy/rtzyDirectX.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zolt::test {
namespace {

using StartupTest = AppFixture;

constexpr const char* kClosing = "\n\nIf this error persists, please contact Tarvik using the 'feedback'\n"
                                 "application included in the suite.";

std::vector<ui::ModalRequest> Boxes(const ui::ScriptedAnswers& answers)
{
    return answers.Asked();
}

TEST_F(StartupTest, ARunningExplorerIsRefusedBeforeAnythingElse)
{
    SingleInstanceGuard explorer(kExplorerInstanceName);
    ui::ScriptedAnswers answers { IDOK };
    zoltApp app(Recording());
    EXPECT_EQ(app.Construct(), 0);
    ASSERT_EQ(Boxes(answers).size(), 1u);
    EXPECT_EQ(Boxes(answers)[0].text, "Korrel is already running. Please quit\nthis application before running QUIB Zolt.");
    EXPECT_EQ(Boxes(answers)[0].caption, "QUIB Zolt");
    EXPECT_EQ(Boxes(answers)[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(Log().empty());
}

TEST_F(StartupTest, TheHandOverMarkerIsWaitedForAtMostFifteenSeconds)
{
    const std::string marker = Common() + "/Share.txt";
    {
        // Nobody deletes it: the wait gives up after 15,000 ms of the clock.
        Write(marker);
        std::atomic<DWORD> now { 1000 };
        SetTimeSource([&] { return now += 500; });
        zoltApp app(Recording());
        EXPECT_EQ(app.Construct(), std::nullopt);
        EXPECT_GE(now.load() - 1000, suite::kHandOverWait);
        EXPECT_LT(now.load() - 1000, suite::kHandOverWait + 2000);
        SetTimeSource(nullptr);
    }
    {
        // The explorer deletes it: start-up goes on at once.
        std::thread explorer([marker] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::remove(marker.c_str());
        });
        const auto start = std::chrono::steady_clock::now();
        zoltApp app(Recording());
        EXPECT_EQ(app.Construct(), std::nullopt);
        explorer.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST_F(StartupTest, MissingSettingsStartTheSettingsProgramAndEndBeforeAnyLog)
{
    std::remove((Windows() + "/zolt.ini").c_str());
    const std::string started = m_drive.Base() + "/started";
    EXPECT_EXIT(
        {
            auto services = Recording();
            services.execute = [&](SHELLEXECUTEINFOA* info) {
                std::ofstream(started) << info->lpVerb << " " << info->lpFile << " " << info->nShow;
                return TRUE;
            };
            zoltApp app(std::move(services));
            app.InitInstance();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(started), "open QuibSettings.exe 1");
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(Exists(Zolt() + "/Crash.txt"));

    // Without the settings program the user is told what to do, and the program ends with 1.
    EXPECT_EXIT(
        {
            ui::ScriptedAnswers answers { IDOK };
            auto services = Recording();
            services.execute = [](SHELLEXECUTEINFOA*) { return FALSE; };
            zoltApp app(std::move(services));
            app.InitInstance();
        },
        ::testing::ExitedWithCode(1), "no settings file zolt.ini in C:\\\\Windows, and QuibSettings could not be started");
}

// The settings program's first run ended before its benchmark did: the file it left is its default
// one, never chosen, so the settings are offered again before anything else.
TEST_F(StartupTest, AnUnfinishedFirstSettingsRunStartsTheSettingsProgramAgain)
{
    ASSERT_TRUE(Exists(Windows() + "/zolt.ini"));
    std::ofstream(Windows() + "/zolt.ini.unfinished").flush();
    const std::string started = m_drive.Base() + "/started";
    EXPECT_EXIT(
        {
            auto services = Recording();
            services.execute = [&](SHELLEXECUTEINFOA* info) {
                std::ofstream(started) << info->lpFile;
                return TRUE;
            };
            zoltApp app(std::move(services));
            app.InitInstance();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(started), "QuibSettings.exe");
    EXPECT_TRUE(Log().empty());
}

// A first start's settings run still going when the browser is started again, in its benchmark
// (the settings not chosen yet) or past it in its dialog (a "zolt.ini" written): no second settings
// program over the same "zolt.ini", no browser beside the one it starts; the person is told, and
// the one running is brought forward.
class RunningSettingsProgramTest : public StartupTest, public ::testing::WithParamInterface<bool> { };

TEST_P(RunningSettingsProgramTest, IsBroughtForwardInsteadOfStartingAnother)
{
    const bool benchmarkDone = GetParam();
    if (benchmarkDone)
        std::ofstream(Windows() + "/zolt.ini") << "[Render]\nDisplayWidth=640\n";
    else
        std::ofstream(Windows() + "/zolt.ini.unfinished").flush();
    const std::string ready = m_drive.Base() + "/settings-ready";
    // The settings program: its block held, its window stored, as once its dialog is up.
    const std::vector<std::string> standIn { SUITE_TEST_HELPER, "first", kSettingsInstanceName, "SettingsStandInClass",
        ready, "store" };
    HANDLE settings = win32::StartProcess(standIn);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(win32::test::TempDrive::WaitForHostFile(ready));
    const std::string started = m_drive.Base() + "/started";
    const std::string told = m_drive.Base() + "/told";
    EXPECT_EXIT(
        {
            ui::SetModalResponder([&](const ui::ModalRequest& box) -> std::optional<int> {
                const bool forwardAlready = win32::test::TempDrive::HostExists(ready + ".restore");
                std::ofstream(told) << box.caption << "|" << box.text << (forwardAlready ? "|after" : "");
                return IDOK;
            });
            auto services = Recording();
            services.execute = [&](SHELLEXECUTEINFOA* info) {
                std::ofstream(started) << info->lpFile;
                return TRUE;
            };
            zoltApp app(std::move(services));
            app.InitInstance();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(Exists(started)) << "a second settings program was started";
    EXPECT_TRUE(win32::test::TempDrive::WaitForHostFile(ready + ".restore")) << "the running one was not brought forward";
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(told),
        "QUIB Zolt|The settings program QuibSettings is already running: it is brought forward.\n\nQUIB Zolt "
        "starts from it once you have chosen your settings there and pressed OK.");
    EXPECT_TRUE(Log().empty());
    TerminateProcess(settings, 9);
    WaitForSingleObject(settings, 10000);
    CloseHandle(settings);
}

INSTANTIATE_TEST_SUITE_P(StartupTest, RunningSettingsProgramTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "InItsDialog" : "InItsBenchmark"; });

TEST_F(StartupTest, ASecondCopyEndsWithZeroAndLeavesTheFirstCopysCrashMarker)
{
    SingleInstanceGuard first(kZoltInstanceName);
    Write(Zolt() + "/Crash.txt");
    EXPECT_EXIT(
        {
            zoltApp app(Recording());
            app.InitInstance();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(Exists(Zolt() + "/Crash.txt"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(StartupTest, ANormalRunLogsItsHeaderAndFooterAndLeavesNoMarker)
{
    Write(Common() + "/Share.txt");
    std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::remove((Common() + "/Share.txt").c_str());
    }).detach();
    zoltApp app(Recording());
    ASSERT_EQ(app.Construct(), std::nullopt);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(Exists(Zolt() + "/Crash.txt"));
    ASSERT_NE(app.MainWindow(), nullptr);
    EXPECT_EQ(app.m_pMainWnd, app.MainWindow());
    // Started, then the activation that came as the window was shown.
    EXPECT_EQ(calls, (std::vector<std::string> { "Start", "OnActivateApp" }));
    // The first copy's window is known to the guard's block.
    EXPECT_NE(FindInstanceWindow(kZoltInstanceName), nullptr);
    EXPECT_NE(FindInstanceWindow(kZoltInstanceName), kInstanceWindowUnknown);

    Write(Common() + "/Share.txt");
    app.ExitInstance();
    EXPECT_FALSE(Exists(Zolt() + "/Crash.txt"));
    EXPECT_FALSE(Exists(Common() + "/Share.txt"));
    EXPECT_TRUE(Exists(Common() + "/FileSystem.zydb"));
    EXPECT_EQ(FindInstanceWindow(kZoltInstanceName), nullptr);
    const std::string log = Log();
    EXPECT_EQ(log.rfind("\r\nQUIB Zolt(tm) 1.3b **DEBUG LOG** Started at: ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\nRunning on a "), std::string::npos);
    const auto exited = log.find("\r\n\r\n----> Quib exited okay!\r\nQUIB Zolt(tm) 1.3b **DEBUG LOG** Ended at: ");
    ASSERT_NE(exited, std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(StartupTest, ShutdownWritesTheDatabaseBeforeTheHandOverMarkerGoes)
{
    zoltApp app(Recording());
    ASSERT_TRUE(app.InitInstance());
    Write(Common() + "/Share.txt");
    // What happens in the shared folder, in order.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, Common().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE), 0);
    app.ExitInstance();
    std::vector<std::string> seen;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name == "Share.txt" && (event->mask & IN_DELETE))
                seen.push_back("marker deleted");
            if (name == "FileSystem.zydb" && (event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)))
                seen.push_back("database written");
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "marker deleted");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "database written"), seen.end());
}

TEST_F(StartupTest, OnlyARemainderOfExactlyDashD2TurnsOnTheDetailedLibraryLog)
{
    const std::pair<const char*, bool> cases[] = { { "-d2", true }, { "-D2", true }, { "-d2 x", false }, { "", false },
        { "x -d2", false } };
    for (const auto& [line, detailed] : cases) {
        SCOPED_TRACE(line);
        zoltApp app(Recording());
        app.m_lpCmdLine = line;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(theDirectX.IsVerboseLogOn(), detailed);
        app.ExitInstance();
    }
    theDirectX.SetVerboseLogOn(false);
}

TEST_F(StartupTest, ACrashMarkerOffersTheResetOfTheFourDatabases)
{
    // A first run leaves a database behind.
    {
        zoltApp app(Recording());
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    const char* databases[] = { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "FilmClips.zydb" };
    // 0: Enter pressed on the box, as a stray key would; it must not wipe the user's databases.
    for (const int answer : { IDNO, 0, IDYES }) {
        const bool reset = answer == IDYES;
        SCOPED_TRACE(answer == 0 ? "Enter" : reset ? "Yes"
                                                   : "No");
        for (const char* name : databases)
            if (std::string(name) != "FileSystem.zydb")
                Write(Common() + "/" + name, "kept");
        ASSERT_TRUE(Exists(Common() + "/FileSystem.zydb"));
        Write(Zolt() + "/Crash.txt", "old");
        ui::ScriptedAnswers answers {};
        if (answer != 0)
            answers.Add(answer);
        bool pressed = false;
        ui::SetIdleHook([&] {
            if (answer == 0 && !pressed && GetFocus() != nullptr) {
                pressed = true;
                PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
            }
        });
        zoltApp app(Recording());
        ASSERT_TRUE(app.InitInstance());
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(pressed, answer == 0) << "answered by Enter";
        ASSERT_EQ(Boxes(answers).size(), 1u);
        EXPECT_EQ(Boxes(answers)[0].caption, "Crash Detection");
        EXPECT_EQ(Boxes(answers)[0].type & (MB_ICONMASK | 0xF), MB_ICONWARNING | MB_YESNO);
        EXPECT_EQ(Boxes(answers)[0].text.rfind("Zolt was not shut down properly during the last session.\n", 0), 0u);
        // The marker is a fresh, empty one.
        EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Zolt() + "/Crash.txt"), "");
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "FilmClips.zydb" })
            EXPECT_EQ(Exists(Common() + "/" + name), !reset) << name;
        EXPECT_EQ(Log().find("\r\n**--** Deleting databases **--**") != std::string::npos, reset);
        app.ExitInstance();
        EXPECT_FALSE(Exists(Zolt() + "/Crash.txt"));
    }
}

// A Yes that cannot remove one of the four files removes none: the person is told so, and the run
// starts on the files as they are, as after a No.
TEST_F(StartupTest, ACrashResetThatCannotRemoveADatabaseKeepsThemAllAndSaysSo)
{
    {
        zoltApp app(Recording());
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "FilmClips.zydb" })
        Write(Common() + "/" + name, name);
    const std::string tree = win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb");
    ASSERT_FALSE(tree.empty());
    ASSERT_EQ(chmod((Common() + "/FilmClips.zydb").c_str(), 0444), 0);
    Write(Zolt() + "/Crash.txt", "old");
    calls.clear();
    ui::ScriptedAnswers answers { IDYES, IDOK };
    zoltApp app(Recording());
    ASSERT_TRUE(app.InitInstance());
    const auto boxes = Boxes(answers);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Crash Detection");
    EXPECT_EQ(boxes[1].text,
        "Sorry! Zolt couldn't re-initialise the database files.\nZolt has no permission to change them.\n\nNothing was "
        "changed.");
    EXPECT_EQ(boxes[1].type & (MB_ICONMASK | 0xF), MB_ICONWARNING | MB_OK);
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb"), tree);
    for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "FilmClips.zydb" })
        EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Common() + "/" + name), name);
    EXPECT_NE(Log().find("\r\n**--** Databases kept: they could not be deleted (error 5) **--**"), std::string::npos);
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Zolt() + "/Crash.txt"), "");
    EXPECT_EQ(calls, (std::vector<std::string> { "Start", "OnActivateApp" }));
    app.ExitInstance();
    chmod((Common() + "/FilmClips.zydb").c_str(), 0644);
}

TEST_F(StartupTest, ACrashMarkerThatCannotBeMadeIsReportedAndTheStartGoesOn)
{
    // A folder of that name: the marker can neither be deleted nor made anew.
    mkdir((Zolt() + "/Crash.txt").c_str(), 0700);
    ui::ScriptedAnswers answers { IDNO, IDOK };
    zoltApp app(Recording());
    ASSERT_TRUE(app.InitInstance());
    const auto boxes = Boxes(answers);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Crash Detection");
    EXPECT_EQ(boxes[1].text, "Unable to initialise the crash detection system");
    EXPECT_EQ(boxes[1].type & 0xF, unsigned(MB_OK));
    EXPECT_EQ(calls, (std::vector<std::string> { "Start", "OnActivateApp" }));
    app.ExitInstance();
    EXPECT_NE(Log().find("\r\n\r\n----> Quib exited okay!"), std::string::npos);
    rmdir((Zolt() + "/Crash.txt").c_str());
}

// Each damage is told once, at the start, with the name its copy was kept under; the end of the
// run saves the new tree and says nothing of the damage again. A second damage keeps its own copy.
// A database read ahead (from the program's first moment) is told and set aside at the same step
// of the start, not while it is read.
TEST_F(StartupTest, ADamagedDatabaseIsKeptAsideWithANoticeAndTheWorldStartsAnew)
{
    struct Damage {
        const char* bytes;
        const char* aside;
        bool readAhead;
    };
    const Damage damages[] = {
        { "this is no database at all", "FileSystem.zydb.bad", false },
        { "damaged again", "FileSystem.zydb.2.bad", false },
        { "damaged and read ahead", "FileSystem.zydb.3.bad", true },
    };
    for (const auto& [bytes, aside, readAhead] : damages) {
        SCOPED_TRACE(aside);
        Write(Common() + "/FileSystem.zydb", bytes);
        ui::ScriptedAnswers answers { IDOK };
        zoltApp app(Recording());
        if (readAhead) {
            std::unique_ptr<fslib::TreeReadAhead> ahead = zoltApp::ReadDatabaseAhead();
            ASSERT_NE(ahead, nullptr);
            ASSERT_TRUE(ahead->WaitFor(std::chrono::minutes(1)));
            EXPECT_TRUE(Boxes(answers).empty());
            EXPECT_FALSE(Exists(Common() + "/" + aside));
            app.UseDatabaseReadAhead(std::move(ahead));
        }
        ASSERT_TRUE(app.InitInstance());
        ASSERT_EQ(Boxes(answers).size(), 1u);
        // Named where a person finds it: its drive path, and where it lies on this computer.
        const std::string named = std::string("\"C:\\Program Files\\Tarvik\\Common Files\\") + aside
            + " (on this computer: " + Common() + "/" + aside + ")\"";
        EXPECT_NE(Boxes(answers)[0].text.find(named), std::string::npos) << Boxes(answers)[0].text;
        EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Common() + "/" + aside), bytes);
        app.ExitInstance();
        EXPECT_EQ(Boxes(answers).size(), 1u) << "the good save at the end told as a failure: " << Boxes(answers).back().text;
        // The fresh tree was written in its place.
        EXPECT_NE(win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb"), bytes);
    }
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb.bad"), "this is no database at all");
}

// A damaged database that cannot be set aside (its folder lets nothing be renamed) is told once, at
// the start, with why; it is never saved over, and the end says nothing more.
TEST_F(StartupTest, ADamagedDatabaseThatCannotBeSetAsideIsToldAndLeftAsItIs)
{
    Write(Common() + "/FileSystem.zydb", "this is no database at all");
    ui::ScriptedAnswers answers { IDOK };
    zoltApp app(Recording());
    win32::InjectFileFault(win32::FileOperation::Move, 1, EACCES);
    ASSERT_TRUE(app.InitInstance());
    win32::ClearFileFaults();
    ASSERT_EQ(Boxes(answers).size(), 1u);
    const std::string text = Boxes(answers)[0].text;
    const std::string aside = "could not be kept aside as \"C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb.bad "
                              "(on this computer: "
        + Common() + "/FileSystem.zydb.bad)\" (Access is denied)";
    EXPECT_NE(text.find(aside), std::string::npos) << text;
    EXPECT_NE(text.find("not saved over it"), std::string::npos) << text;
    app.ExitInstance();
    EXPECT_EQ(Boxes(answers).size(), 1u) << Boxes(answers).back().text;
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb"), "this is no database at all");
}

// Another program saved the database during the run: the end's save keeps that copy beside and
// says so, never that the save failed.
TEST_F(StartupTest, ASaveOverAnotherProgramsCopyIsToldAsDoneWithWhereTheCopyIs)
{
    ui::ScriptedAnswers answers { IDOK };
    zoltApp app(Recording());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(Boxes(answers).empty());
    Write(Common() + "/FileSystem.zydb", "saved by the explorer meanwhile");
    app.ExitInstance();
    const auto boxes = Boxes(answers);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.find("couldn't save"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("FileSystem.zydb.other"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb.other"), "saved by the explorer meanwhile");
    EXPECT_NE(win32::test::TempDrive::ReadHostFile(Common() + "/FileSystem.zydb"), "saved by the explorer meanwhile");
}

// The box says what the next start finds: the copy saved before where there is one, else a fresh
// look at the drives.
TEST_F(StartupTest, ADatabaseThatCannotBeSavedAtTheEndIsToldWithWhatTheNextStartOpens)
{
    struct Case {
        const char* what;
        bool folderInItsPlace;
        const char* next;
    };
    const Case cases[] = {
        { "the disk is full", false, "the copy saved before is kept as it was, and the next start opens it" },
        // Its place is taken by a folder: the database cannot be written there, nor read.
        { "a folder in its place", true, "no copy of it was saved before, so the next start looks at your drives afresh" },
    };
    const std::string database = Common() + "/FileSystem.zydb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.folderInItsPlace) {
            // A run before this one saved its copy.
            ui::ScriptedAnswers none {};
            zoltApp before(Recording());
            ASSERT_TRUE(before.InitInstance());
            before.ExitInstance();
            ASSERT_TRUE(Boxes(none).empty());
        }
        ui::ScriptedAnswers answers { IDOK };
        zoltApp app(Recording());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(Boxes(answers).empty());
        std::string before;
        if (c.folderInItsPlace) {
            std::remove(database.c_str());
            ASSERT_EQ(mkdir(database.c_str(), 0700), 0);
        } else {
            before = win32::test::TempDrive::ReadHostFile(database);
            ASSERT_FALSE(before.empty());
            // Something the person did in this run, which the end has to write.
            ASSERT_NE(TheDatabaseManager().GetRoot(), nullptr);
            TheDatabaseManager().GetRoot()->NoteUserChange();
            win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        }
        app.ExitInstance();
        win32::ClearFileFaults();
        const auto boxes = Boxes(answers);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("couldn't save"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("(on this computer: " + database + ")"), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.next), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("made again"), std::string::npos) << boxes[0].text;
        if (c.folderInItsPlace)
            rmdir(database.c_str());
        else
            EXPECT_EQ(win32::test::TempDrive::ReadHostFile(database), before);
    }
}

// "Common Files" read-only, as far as the program sees: every write there fails. (The tests run
// as root, whom a folder's mode does not stop.)
constexpr unsigned kWritesRefused = 8;
void RefuseWrites()
{
    for (unsigned i = 0; i < kWritesRefused; ++i)
        win32::InjectFileFault(win32::FileOperation::Write, 1, EACCES);
}

// Runs one start to end with the film's store open as the panel holds it; `change` is what the
// person changed in the run (the drives' database and the film), `refused` whether the folder
// refuses writes. The boxes shown.
std::vector<ui::ModalRequest> RunWithFilm(zoltApp::Services services, bool change, bool refused)
{
    ui::ScriptedAnswers answers { IDOK, IDOK };
    zoltApp app(std::move(services));
    EXPECT_TRUE(app.InitInstance());
    auto film = std::make_unique<zoltFilmControl>(zoltFilmControl::kArchiveName, TheDatabaseManager().GetRoot());
    if (change) {
        film->Archive()->NoteUserChange();
        TheDatabaseManager().GetRoot()->NoteUserChange();
    }
    if (refused)
        RefuseWrites();
    // The film goes with the main window, before the database.
    film.reset();
    app.ExitInstance();
    return answers.Asked();
}

// With a copy of each store saved before, the folder turned read-only: each failed save is told, in
// every run that fails, naming the store as what it is and what the next start opens; a run that
// changed nothing since those copies has nothing to write, leaves them as they are and tells no
// failure.
TEST_F(StartupTest, EveryFailedSaveIsToldNamingItsStoreAndWhatTheNextStartOpens)
{
    const std::string database = Common() + "/FileSystem.zydb";
    const std::string clips = Common() + "/FilmClips.zydb";
    ASSERT_TRUE(RunWithFilm(Recording(), true, false).empty());
    const std::string databaseBefore = win32::test::TempDrive::ReadHostFile(database);
    const std::string clipsBefore = win32::test::TempDrive::ReadHostFile(clips);
    ASSERT_FALSE(databaseBefore.empty());
    ASSERT_FALSE(clipsBefore.empty());

    const std::string next = " could not be saved; the copy saved before is kept as it was, and the next start opens it, "
                             "without the changes made since.";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("failed run " + std::to_string(run));
        const auto boxes = RunWithFilm(Recording(), true, true);
        win32::ClearFileFaults();
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& text = boxes[0].text;
        EXPECT_NE(text.find("The film-clip store \"C:\\Program Files\\Tarvik\\Common Files\\FilmClips.zydb (on this computer: "
                      + clips + ")\"" + next),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("The file-system database \"C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb (on this "
                            "computer: "
                      + database + ")\"" + next),
            std::string::npos)
            << text;
        EXPECT_EQ(text.find("what it knows of your drives"), std::string::npos) << text;
        EXPECT_EQ(win32::test::TempDrive::ReadHostFile(database), databaseBefore);
        EXPECT_EQ(win32::test::TempDrive::ReadHostFile(clips), clipsBefore);
    }

    // Nothing changed since the copies: no write is needed, so none is refused and none is told.
    const auto boxes = RunWithFilm(Recording(), false, true);
    EXPECT_EQ(win32::PendingFileFaults(win32::FileOperation::Write), kWritesRefused);
    win32::ClearFileFaults();
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(database), databaseBefore);
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(clips), clipsBefore);
}

TEST_F(StartupTest, EachStartUpCodeShowsItsBoxAndEndsCleanly)
{
    // Two texts written out in full; the others checked for their number and closing paragraph.
    const std::string code1 = std::string("Error Code : 1.\n\nQuib has been unable to find certain supporting files which "
                                          "are necessary\nfor running the program.")
        + kClosing;
    const std::string code14 = std::string("Error Code : 14.\n\nQuib has been unable to read data files from the "
                                           "database. This could be that the\ndatabase is missing, or corrupted.")
        + kClosing;
    for (unsigned code = 1; code <= 17; ++code) {
        SCOPED_TRACE(code);
        calls.clear();
        ui::ScriptedAnswers answers { IDOK };
        zoltApp app(Recording(code));
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.MainWindow(), nullptr);
        // The main object went with the window.
        EXPECT_EQ(calls, (std::vector<std::string> { "Start", "destroyed" }));
        const auto boxes = Boxes(answers);
        if (code == 7 || code == 17) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, "QUIB Zolt");
            EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONERROR);
            EXPECT_EQ(boxes[0].text.rfind("Error Code : " + std::to_string(code) + ".\n\n", 0), 0u);
            EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - std::string(kClosing).size()), kClosing);
            if (code == 1) {
                EXPECT_EQ(boxes[0].text, code1);
            }
            if (code == 14) {
                EXPECT_EQ(boxes[0].text, code14);
            }
        }
        app.ExitInstance();
        const std::string log = Log();
        const auto exitLine = log.find("\r\n\r\n----> Exit code (" + std::to_string(code) + ")");
        const auto okay = log.rfind("\r\n\r\n----> Quib exited okay!");
        ASSERT_NE(exitLine, std::string::npos);
        ASSERT_NE(okay, std::string::npos);
        EXPECT_LT(exitLine, okay);
        EXPECT_FALSE(Exists(Zolt() + "/Crash.txt"));
    }
}

} // namespace
} // namespace zolt::test
