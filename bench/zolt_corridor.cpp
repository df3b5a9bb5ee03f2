// A corridor of 5,000 files in the generated artwork: the folder read into its description, and
// the user's walk down its whole length, each batch door opened (the next batch built and shown)
// and closed behind (the batch left behind dropped). Target: no step over 25 ms; the longest is
// reported as max_step_ms (wall clock) and max_step_cpu_ms (this thread's processor time, which
// a busy machine does not inflate), with the step it was (max_step_at: twice the segment's index,
// plus one for the closing) and the 99th percentile of the steps' processor time
// (p99_step_cpu_ms); entering the corridor (reading and describing the folder, building its
// first batch) as enter_ms. max_step_faults counts the page faults of the slowest step: the first
// batch door is the first moment two batches stand at once, and the memory of the second one's
// pictures is touched for the first time there (later doors reuse what the batch left behind
// freed), which on a virtual machine can cost more than the drawing of the pictures.
// Between two doors the corridor is ticked as often as the user, at the settings' fastest speed
// (8.94 m/s) and 40 frames a second, takes to walk from one to the next; the corridor letters the
// next batch's name boards in those ticks, and the longest of them is max_walk_tick_cpu_ms.
#include "fslib/PlatformTypes.h"

#include "bench/stage/HeadlessStage.h"

#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDraw4.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <ctime>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 5000;

struct Building {
    bench::HeadlessStage stage { "zolt_corridor_bench" };
    LONG bigKey = -1;
    bool ok = false;

    Building()
    {
        const std::filesystem::path& folder = stage.Folder();
        std::filesystem::create_directories(folder / "C" / "Big");
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(folder / "C" / "Big" / ("file" + std::to_string(10000 + i) + ".txt")) << "x";
        if (!stage.StartDevice({}) || !stage.LoadArtwork())
            return;
        zoltConfig.Reset();
        zoltConfig.SetSkillMode(0);
        TheDatabaseManager().Init();
        ::SetCurrentDirectory("E:\\");
        CFileElement* big = nullptr;
        if (TheDatabaseManager().GetRoot()->FindPath("C:\\Big", big) != 0 || !big)
            return;
        bigKey = big->GetKey();
        ok = true;
    }
};

Building& TheBuilding()
{
    static Building building;
    return building;
}

void BM_CorridorDescription5000(benchmark::State& state)
{
    Building& building = TheBuilding();
    if (!building.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    zoltCorridorDesc description;
    description.SetKey(building.bigKey);
    for (auto _ : state) {
        description.SetPath();
        benchmark::DoNotOptimize(description.GetCount());
    }
    state.counters["segments"] = description.GetCount();
}
BENCHMARK(BM_CorridorDescription5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// This thread's processor time in milliseconds: on a shared machine the wall clock also counts
// the time other programs had the processor.
// The ticks of a walk over `segments` segments at the fastest speed, 40 frames a second.
int WalkTicks(int segments, float segmentLength)
{
    constexpr double kFastestMetresPerTick = 8.940778 / 40.0;
    return int(std::ceil(double(segments) * segmentLength / kFastestMetresPerTick));
}

double ThreadMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The page faults this thread has taken so far (first touches of memory included).
long ThreadFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

zoltDoor* BatchDoor(zoltCorridor& corridor, int index)
{
    auto* segment = dynamic_cast<zoltBatchDoorSegment*>(corridor.GetSegment(index));
    return segment ? segment->door : nullptr;
}

// The batch size of the configuration (1 to 3) as the argument.
void BM_CorridorWalk5000(benchmark::State& state)
{
    Building& building = TheBuilding();
    if (!building.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    zoltConfig.SetCorridorBatchSize(int(state.range(0)));
    double longest = 0;
    double longestCpu = 0;
    double entering = 0;
    int steps = 0;
    std::vector<double> stepCpu;
    int longestAt = -1;
    long longestFaults = 0;
    double longestWalkTick = 0;
    for (auto _ : state) {
        zoltBrowser browser;
        auto const start = std::chrono::steady_clock::now();
        browser.Create(nullptr, { 0, 0, 0 }, building.bigKey, true, false);
        entering = std::max(entering,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        zoltCorridor& corridor = *browser.GetCurrentCorridor();
        int const count = corridor.GetDesc().GetCount();
        int walkedTo = 0;
        for (int i = 0; i < count; ++i) {
            if (corridor.GetDesc().GetRecord(i).kind != kSegmentBatchDoor)
                continue;
            // the walk from the last door (or the entrance) to this one
            for (int tick = WalkTicks(i - walkedTo, corridor.segmentLength); tick > 0; --tick) {
                double const beginCpu = ThreadMs();
                corridor.Tick();
                longestWalkTick = std::max(longestWalkTick, ThreadMs() - beginCpu);
            }
            walkedTo = i;
            zoltDoor* door = BatchDoor(corridor, i);
            if (door == nullptr) {
                state.SkipWithError("batch door not built");
                return;
            }
            // One step: the door opens before the user, then closes behind; each message is
            // handled within one tick of the main loop.
            for (int message : { DOORMSG_OPEN_A, DOORMSG_CLOSED_B }) {
                auto const begin = std::chrono::steady_clock::now();
                double const beginCpu = ThreadMs();
                long const beginFaults = ThreadFaults();
                corridor.DoorMessage(kDoorIdBatch, message, door);
                corridor.Tick();
                const double cpu = ThreadMs() - beginCpu;
                stepCpu.push_back(cpu);
                if (cpu > longestCpu) {
                    longestAt = i * 2 + (message == DOORMSG_OPEN_A ? 0 : 1);
                    longestFaults = ThreadFaults() - beginFaults;
                }
                longestCpu = std::max(longestCpu, cpu);
                longest = std::max(longest,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
                ++steps;
            }
        }
    }
    state.counters["max_step_ms"] = longest;
    state.counters["max_step_cpu_ms"] = longestCpu;
    state.counters["max_step_at"] = longestAt;
    state.counters["max_step_faults"] = double(longestFaults);
    state.counters["max_walk_tick_cpu_ms"] = longestWalkTick;
    std::sort(stepCpu.begin(), stepCpu.end());
    if (!stepCpu.empty())
        state.counters["p99_step_cpu_ms"] = stepCpu[stepCpu.size() * 99 / 100];
    // Entering: the folder read, described and its first batch built.
    state.counters["enter_ms"] = entering;
    state.counters["steps"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_CorridorWalk5000)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
