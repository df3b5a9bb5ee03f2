// The 3D browser started as a user starts it, with the file-system database of a generated home in
// place: from the process's start to its first frame of the foyer (target: under 1.5 s). The suite is
// staged as `make run` stages it, the program runs on a virtual X server whose screen is read back,
// and the home is bench/stage/HomeTree's (200,000 files in 20,000 folders): its first start makes
// the database, which is then filled with every folder of the home as the program reads them (about
// 100,000 elements with the inclusion list a new database starts with, at the level that shows
// hidden entries). Each iteration is a later start on that database, ended by a request to quit.
// TARVIK_HOME_SCALE=0.1 runs on a tenth of the home.
#include "fslib/PlatformTypes.h"

#include "bench/stage/FolderReads.h"
#include "bench/stage/HomeTree.h"

#include "suite/layout/BrowserSettings.h"
#include "suite/layout/CommonFiles.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using StartClock = std::chrono::steady_clock;

// The first frame: the control panel in the lower left corner, the clock in the lower right and the
// program's name in the upper right (the main loop draws its overlays over the foyer).
bool ShowsTheFirstFrame(const testkit::ScreenPixels& screen)
{
    return screen.Lit(0, 400, 200, 480) > 2000 && screen.Lit(480, 440, 640, 480) > 500
        && screen.Lit(520, 8, 640, 34) > 50;
}

bool IsBlack(const testkit::ScreenPixels& screen)
{
    return screen.Lit(0, 0, screen.width, screen.height) == 0;
}

struct Suite {
    testkit::TempFolder base { "zolt_start_bench" };
    std::optional<testkit::VirtualServer> server;
    fs::path program;
    double firstStartSeconds = 0;
    std::size_t elements = 0;
    std::string problem;

    Suite()
    {
        for (const char* folder : { "data/tarvik", "run", "user" })
            fs::create_directories(base / folder);
        // The home as drive D: of its own; the user's own home folder is another, empty one (were
        // it the generated home, its ".cache" would be the cache folder the tree leaves out).
        std::ofstream(base / "data/tarvik/drives.ini") << "[D]\nPath=" << (base / "home").string() << "\nLabel=HOME\n";
        fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);
        program = base / "data/tarvik/C/Program Files/Tarvik/Zolt/zolt";
        if (!bench::WriteHome(base / "home", bench::HomeEntries(bench::HomeShapeFromEnvironment()))) {
            problem = "the home could not be written";
            return;
        }
        if (!Stage()) {
            problem = "the suite could not be staged";
            return;
        }
        server.emplace(base / "screen");
        if (server->Display().empty()) {
            problem = "the virtual X server did not start";
            return;
        }
        // The first start makes the database.
        const std::optional<double> first = Start();
        if (!first) {
            problem = "the first start showed no first frame";
            return;
        }
        firstStartSeconds = *first;
        elements = FillDatabase();
        if (elements == 0)
            problem = "the home drive was not in the database";
    }

    // The program's environment: the suite's drive and the drive table under the data folder.
    void SetEnvironment() const
    {
        setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
        setenv("HOME", (base / "user").c_str(), 1);
        unsetenv("XDG_CACHE_HOME");
    }

    bool Stage() const
    {
        const fs::path windows = base / "data/tarvik/C/Windows";
        fs::create_directories(windows);
        std::ofstream(windows / "zolt.ini") << suite::BrowserSettingsTemplate();
        testkit::ChildProcess stage;
        stage.Start([&] {
            SetEnvironment();
            setenv("TARVIK_STAGE_ONLY", "1", 1);
            const std::string script = (fs::path(TARVIK_SOURCE_ROOT) / "tools/run-suite.sh").string();
            execl("/bin/bash", "bash", script.c_str(), TARVIK_BUILD_DIR, static_cast<char*>(nullptr));
        });
        return stage.Wait(std::chrono::seconds(120)) == 0 && fs::exists(program);
    }

    // Seconds from the program's start to its first frame; nothing when none was seen in time.
    // The program is asked to quit after it.
    std::optional<double> Start() const
    {
        // The last run's frame gone: what is seen next is this run's.
        const auto clear = StartClock::now() + std::chrono::seconds(10);
        for (auto screen = server->Screen(); !screen || !IsBlack(*screen); screen = server->Screen()) {
            if (StartClock::now() > clear)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto started = StartClock::now();
        testkit::ChildProcess zolt;
        zolt.Start([&] {
            SetEnvironment();
            setenv("DISPLAY", server->Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(program.c_str(), "zolt", static_cast<char*>(nullptr));
        });
        std::optional<double> seconds;
        const auto end = started + std::chrono::seconds(60);
        while (!seconds && StartClock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (auto screen = server->Screen(); screen && screen->width == 640 && ShowsTheFirstFrame(*screen))
                seconds = std::chrono::duration<double>(StartClock::now() - started).count();
        }
        kill(zolt.Pid(), SIGTERM);
        if (zolt.Wait(std::chrono::seconds(60)) != 0)
            return std::nullopt;
        return seconds;
    }

    // Every folder of the home read into the database the first start wrote, and saved: the
    // elements the tree holds.
    std::size_t FillDatabase() const
    {
        SetEnvironment();
        win32::ResetDriveTable();
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
        FileSystemRoot root(kListDrives, suite::kFileSystemDatabase.base);
        if (root.GetLoadState() != FileSystemRoot::LoadState::Loaded)
            return 0;
        // The level that shows hidden entries too (the dot-folders).
        root.SetUserLevel(0);
        for (POSITION pos = root.GetHeadPosition(); pos;) {
            CFileElement* drive = root.GetNext(pos);
            if (drive->GetNameRef() == "D:\\")
                bench::ReadEveryFolder(drive, bench::ReadAgain::Yes);
        }
        return root.GetRegisteredCount();
    }
};

Suite& TheSuite()
{
    static Suite suite;
    return suite;
}

void BM_StartToFirstFrameWithHomeDatabase(benchmark::State& state)
{
    if (!testkit::OnPath("Xvfb")) {
        state.SkipWithError("Xvfb is not installed (tools/setup-deps.sh installs it)");
        return;
    }
    Suite& suite = TheSuite();
    if (!suite.problem.empty()) {
        state.SkipWithError(suite.problem.c_str());
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        const std::optional<double> start = suite.Start();
        if (!start) {
            state.SkipWithError("a later start showed no first frame");
            return;
        }
        seconds.push_back(*start);
        state.SetIterationTime(*start);
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["first_frame_ms_median"] = seconds[seconds.size() / 2] * 1000;
    state.counters["first_start_ms"] = suite.firstStartSeconds * 1000;
    state.counters["elements"] = double(suite.elements);
}
BENCHMARK(BM_StartToFirstFrameWithHomeDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
