// The running 3D browser as `zolt` runs it (the main object over the building's places, the suite
// staged with the generated artwork and the settings `make run` writes) on a 640 x 480 16-bit
// headless screen with the software device. Scripted walks: down the corridor of a folder of 500
// files (taken there as the maps take the user, by a folder teleport), turning back at its end,
// and around the foyer. Targets: at least 60 passes a second, the 99th percentile of a pass under
// 25 ms. Two viewports each: the software device's own 320 x 240 and the whole screen.
// ZOLT_WALK_PICTURE=<file.png> keeps the last frame shown.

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

RunningBrowser& TheBrowser()
{
    static auto* browser = new RunningBrowser(Drives());
    return *browser;
}

LONG FolderKey(const char* path)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = nullptr;
    if (root == nullptr || root->FindPath(path, element) != 0 || element == nullptr)
        return -1;
    return element->GetKey();
}

// Holds the keys of the walk for one pass: along the corridor (+z) while the way ahead is free,
// a half turn where the user stands still against its end, and the same the other way.
class CorridorWalk {
public:
    void Step(RunningBrowser& zolt)
    {
        const D3DVECTOR at = zolt.Position();
        auto& held = zolt.Host().held;
        held.clear();
        if (m_turning > 0) {
            held.insert(int(VK_LEFT));
            --m_turning;
            return;
        }
        held.insert(int(VK_UP));
        const float moved = std::hypot(at.x - m_last.x, at.z - m_last.z);
        m_still = moved < 0.001f ? m_still + 1 : 0;
        m_last = at;
        // Stuck at an end: turn round (the turn rate gives about a half turn in this many passes).
        if (m_still > 10) {
            m_turning = 45;
            m_still = 0;
        }
    }

private:
    D3DVECTOR m_last {};
    int m_still = 0;
    int m_turning = 0;
};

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
    std::vector<double> milliseconds;
    for (auto _ : state) {
        walk.Step(zolt);
        const auto started = std::chrono::steady_clock::now();
        zolt.Pass();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double p99 = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    state.counters["passes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = milliseconds.back();
    if (const char* picture = std::getenv("ZOLT_WALK_PICTURE"))
        zolt.WriteFrame(picture);
}

// Into the corridor of the folder of 500 files, as a folder teleport of the maps takes the user.
bool EnterCorridor(RunningBrowser& zolt)
{
    static bool entered = false;
    if (entered)
        return true;
    const LONG many = FolderKey("D:\\Many");
    if (many == -1)
        return false;
    zolt.Main().skillModeDialogPending = false;
    zolt.Main().MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(many));
    zolt.Pass(20);
    entered = zolt.Main().browser != nullptr;
    return entered;
}

void Corridor(benchmark::State& state, int viewportSize)
{
    RunningBrowser& zolt = TheBrowser();
    if (!zolt.Started() || !EnterCorridor(zolt)) {
        state.SkipWithError("the browser did not start or reach the corridor");
        return;
    }
    static CorridorWalk walk;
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
    zolt.Main().skillModeDialogPending = false;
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

BENCHMARK_MAIN();
