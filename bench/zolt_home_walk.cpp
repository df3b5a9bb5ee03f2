// The running 3D browser (as `zolt` runs it, headless, 640 x 480 16-bit, the software device's
// viewport) on the generated home of 200,000 files (bench/stage/HomeTree) as D:, taken by a folder
// teleport into the folder of 10,000 files and walking down its corridor while its batches are
// built. Targets: no pass over 50 ms, the 99th percentile under 25 ms (on 2 cores: run it under
// `taskset -c 0,1`). TARVIK_HOME_SCALE=0.1 runs on a tenth of the home.
#include "bench/stage/BrowserWalk.h"
#include "bench/stage/HomeTree.h"
#include "bench/stage/RunBenchmarks.h"

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/common/CmdMsg.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using zolt::apptest::RunningBrowser;
using zolt::apptest::TestDrive;

std::vector<TestDrive> HomeDrive()
{
    TestDrive home { 'D', "HOME", {} };
    for (const bench::HomeEntry& entry : bench::HomeEntries(bench::HomeShapeFromEnvironment()))
        home.files.push_back(entry.folder ? entry.path + '/' : entry.path);
    return { home };
}

// Made on first use and ended (its staged home removed) after the benchmarks, before the
// program's own statics go.
RunningBrowser* g_browser = nullptr;

RunningBrowser& TheBrowser()
{
    if (g_browser == nullptr)
        g_browser = new RunningBrowser(HomeDrive());
    return *g_browser;
}

// From the teleport on: the passes that take the user in, then the walk along the corridor.
void BM_IntoTheBigFolderAndAlong(benchmark::State& state)
{
    RunningBrowser& zolt = TheBrowser();
    std::string path = std::string("D:\\") + bench::kHomeBigFolder;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    const LONG big = zolt.Started() ? bench::FolderKey(path.c_str()) : -1;
    if (big == -1) {
        state.SkipWithError("the browser did not start or the big folder is missing");
        return;
    }
    zolt.Main().overlayState.skillModeDialogPending = false;
    zolt.Main().SetViewport(2);
    zolt.Main().MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(big));
    bench::CorridorWalk walk;
    bench::PassTimes times;
    for (auto _ : state)
        times.Pass(zolt, walk);
    times.Report(state);
    state.counters["in_corridor"] = zolt.Main().building.browser != nullptr ? 1 : 0;
}
BENCHMARK(BM_IntoTheBigFolderAndAlong)->Unit(benchmark::kMillisecond)->MinTime(8.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv);
    delete g_browser;
    return status;
}
