// The running 3D browser as `zolt` runs it (the main object over the building's places, the suite
// staged with the generated artwork and the settings `make run` writes) on a 640 x 480 16-bit
// headless screen with the software device. Scripted walks: down the corridor of a folder of 500
// files (taken there as the maps take the user, by a folder teleport), turning back at its end,
// and around the foyer. Targets: at least 60 passes a second, the 99th percentile of a pass under
// 25 ms. Two viewports each: the software device's own 320 x 240 and the whole screen.
// ZOLT_WALK_PICTURE=<file.png> keeps the last frame shown.

#include "bench/stage/BrowserWalk.h"
#include "bench/stage/RunBenchmarks.h"

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/VirtualKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace zolt::apptest;

constexpr int kFiles = 500;

std::vector<TestDrive> Drives()
{
    TestDrive home { 'D', "HOME", { "diary.txt" } };
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Many/file %03d.txt", i);
        home.files.emplace_back(name);
    }
    return { home };
}

// Made on first use and ended (its staged drives removed) after the benchmarks, before the
// program's own statics go.
RunningBrowser* g_browser = nullptr;

RunningBrowser& TheBrowser()
{
    if (g_browser == nullptr)
        g_browser = new RunningBrowser(Drives());
    return *g_browser;
}

// Round the foyer between its fire and its windows, clear of the exit.
class FoyerWalk {
public:
    void Step(RunningBrowser& zolt)
    {
        static constexpr float kRound[][2] = { { 23.5f, 4.0f }, { 26.5f, 4.0f }, { 26.5f, 7.5f }, { 23.5f, 7.5f } };
        if (!zolt.SteerTowards(kRound[m_next][0], kRound[m_next][1], 0.5f))
            m_next = (m_next + 1) % 4;
    }

private:
    int m_next = 0;
};

template<class Walk>
void RunPasses(benchmark::State& state, RunningBrowser& zolt, Walk& walk, int viewportSize)
{
    zolt.Main().SetViewport(viewportSize);
    bench::PassTimes times;
    for (auto _ : state)
        times.Pass(zolt, walk);
    times.Report(state);
    if (const char* picture = std::getenv("ZOLT_WALK_PICTURE"))
        zolt.WriteFrame(picture);
}

// Into the corridor of the folder of 500 files, as a folder teleport of the maps takes the user.
bool EnterCorridor(RunningBrowser& zolt)
{
    static bool entered = false;
    if (entered)
        return true;
    const LONG many = bench::FolderKey("D:\\Many");
    if (many == -1)
        return false;
    zolt.Main().overlayState.skillModeDialogPending = false;
    zolt.Main().MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(many));
    zolt.Pass(20);
    entered = zolt.Main().building.browser != nullptr;
    return entered;
}

void Corridor(benchmark::State& state, int viewportSize)
{
    RunningBrowser& zolt = TheBrowser();
    if (!zolt.Started() || !EnterCorridor(zolt)) {
        state.SkipWithError("the browser did not start or reach the corridor");
        return;
    }
    static bench::CorridorWalk walk;
    RunPasses(state, zolt, walk, viewportSize);
}

void BM_CorridorOf500FilesSoftwareViewport(benchmark::State& state)
{
    Corridor(state, 2);
}
void BM_CorridorOf500FilesFullScreen(benchmark::State& state)
{
    Corridor(state, 0);
}

// The foyer of a browser of its own (run before the corridor ones, which leave the foyer).
void Foyer(benchmark::State& state, int viewportSize)
{
    RunningBrowser& zolt = TheBrowser();
    if (!zolt.Started()) {
        state.SkipWithError("the browser did not start");
        return;
    }
    zolt.Main().overlayState.skillModeDialogPending = false;
    static FoyerWalk walk;
    RunPasses(state, zolt, walk, viewportSize);
}

void BM_FoyerSoftwareViewport(benchmark::State& state)
{
    Foyer(state, 2);
}
void BM_FoyerFullScreen(benchmark::State& state)
{
    Foyer(state, 0);
}

} // namespace

BENCHMARK(BM_FoyerSoftwareViewport)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_FoyerFullScreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CorridorOf500FilesSoftwareViewport)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CorridorOf500FilesFullScreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv);
    delete g_browser;
    return status;
}
