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
#include "bench/stage/StagedSuite.h"

#include "suite/layout/CommonFiles.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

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

const fs::path kZolt = "Zolt/zolt";

struct Suite {
    bench::StagedSuite staged { "zolt_start_bench" };
    double firstStartSeconds = 0;
    std::size_t elements = 0;
    std::string problem;

    Suite()
    {
        const fs::path home = staged.Base() / "home";
        // The home as drive D: of its own; the user's own home folder is another, empty one (were
        // it the generated home, its ".cache" would be the cache folder the tree leaves out).
        std::ofstream(staged.Base() / "data/tarvik/drives.ini") << "[D]\nPath=" << home.string() << "\nLabel=HOME\n";
        if (!bench::WriteHome(home, bench::HomeEntries(bench::HomeShapeFromEnvironment()))) {
            problem = "the home could not be written";
            return;
        }
        if (!staged.Stage(kZolt, true)) {
            problem = "the suite could not be staged";
            return;
        }
        if (!staged.StartServer(640, 480)) {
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

    // Seconds from the program's start to its first frame; nothing when none was seen in time.
    // The program is asked to quit after it.
    std::optional<double> Start() const
    {
        // The last run's frame gone: what is seen next is this run's.
        if (!staged.WaitForLastProgramGone(std::chrono::seconds(10)))
            return std::nullopt;
        const auto started = StartClock::now();
        testkit::ChildProcess zolt;
        staged.Start(zolt, kZolt, false);
        const std::optional<double> seconds = staged.SecondsUntilShown(started, std::chrono::seconds(60), 640, ShowsTheFirstFrame);
        kill(zolt.Pid(), SIGTERM);
        if (zolt.Wait(std::chrono::seconds(60)) != 0)
            return std::nullopt;
        return seconds;
    }

    // Every folder of the home read into the database the first start wrote, and saved: the
    // elements the tree holds.
    std::size_t FillDatabase() const
    {
        staged.SetEnvironment();
        return bench::ReadHomeIntoDatabase(suite::kFileSystemDatabase.base);
    }
};

void BM_StartToFirstFrameWithHomeDatabase(benchmark::State& state)
{
    Suite* const ready = bench::ReadySuite<Suite>(state);
    if (ready == nullptr)
        return;
    if (!bench::TimeStarts(
            state, [&] { return ready->Start(); }, "a later start showed no first frame", "first_frame_ms_median"))
        return;
    state.counters["first_start_ms"] = ready->firstStartSeconds * 1000;
    state.counters["elements"] = double(ready->elements);
}
BENCHMARK(BM_StartToFirstFrameWithHomeDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
