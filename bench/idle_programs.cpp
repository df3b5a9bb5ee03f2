// Each 2D program of the suite started as a user starts it, on a virtual X server of 1024 x 768, and
// left waiting for the user: the explorer (also with the pointer resting on its toolbar, whose
// hover timer runs every 10 ms), the preview generator's dialog, the watchdog it starts (watching
// the generator), the feedback program and the settings program (its welcome box answered). Each
// one's processor time, wake-ups a second and processor time per wake-up are read from /proc over
// 30 s once it has settled (target: under 0.2 % of a core each, under 1 % with the pointer on the
// toolbar). The anchor is a process that does nothing but wake about as often (every 100 ms or
// 10 ms for the explorer): what a wake-up costs on this machine before a program does anything,
// measured alone and over the same seconds beside each program. The suite is staged as `make run`
// stages it. TARVIK_IDLE_SECONDS sets another measuring time.
#include "bench/stage/ProcessUsage.h"
#include "bench/stage/StagedSuite.h"

#include "testkit/XInput.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <poll.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Suite : bench::SuiteOnScreen {
    Suite()
        : SuiteOnScreen("idle_programs_bench")
    {
    }
};

std::chrono::seconds MeasuringTime()
{
    return bench::SecondsFromEnvironment("TARVIK_IDLE_SECONDS", 30);
}

enum class Watched { Program,
    Watchdog };

// Where the explorer's toolbar is on a first start at 1024 x 768 (its window placed by default).
constexpr int kToolbarX = 233;
constexpr int kToolbarY = 131;

// The counters of one measured process from two readings `seconds` apart, named after `prefix`
// (the iteration's time is the caller's to set, once: each setting adds to it).
void ReportIdle(benchmark::State& state, const bench::ProcessUsage& before, const bench::ProcessUsage& after,
    double seconds, const std::string& prefix = "")
{
    const double cpuSeconds = static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9;
    const double wakeups = static_cast<double>(after.wakeups - before.wakeups);
    state.counters[prefix + "core_percent"] = 100.0 * cpuSeconds / seconds;
    state.counters[prefix + "wakeups_per_second"] = wakeups / seconds;
    state.counters[prefix + "cpu_ms_per_wakeup"] = wakeups > 0 ? 1000.0 * cpuSeconds / wakeups : 0.0;
}

// A process that only sleeps and wakes every `milliseconds`: what a wake-up costs on this machine
// before a program does anything.
void StartSleeper(testkit::ChildProcess& sleeper, int milliseconds)
{
    sleeper.Start([milliseconds] {
        for (;;)
            poll(nullptr, 0, milliseconds);
    });
}

// Starts `program` (its folder under the suite's), lets it settle, then measures the program or
// the watchdog it started; `answerBox` presses Enter once to answer a box shown at start, and
// `pointOnToolbar` rests the pointer on the explorer's toolbar. A bare process waking every
// `anchorMilliseconds` (none for 0) is measured over the same seconds beside it (anchor_...): the
// load of a shared machine changes what a wake-up costs from one minute to the next.
void MeasureIdle(benchmark::State& state, const char* program, Watched watched, bool answerBox,
    int anchorMilliseconds, bool pointOnToolbar = false)
{
    Suite* const ready = bench::ReadySuite<Suite>(state);
    if (ready == nullptr)
        return;
    Suite& suite = *ready;
    const fs::path folder = std::string(program) == "Ostrel" ? "Common Files"
        : std::string(program) == "QuibSettings"             ? "Zolt"
                                                             : program;
    const fs::path file = fs::path(folder) / program;
    for (auto _ : state) {
        testkit::ChildProcess child;
        suite.staged.Start(child, file, true);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        testkit::XInput input(suite.staged.Server().Display());
        if (answerBox)
            input.Keys("Return");
        input.MovePointer(pointOnToolbar ? kToolbarX : 1020, pointOnToolbar ? kToolbarY : 760);
        // Start-up done: its drawing, the window manager's answers, first timers.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        pid_t measured = child.Pid();
        if (watched == Watched::Watchdog)
            measured = bench::ProcessOf(suite.staged.Programs() / "Common Files/Ostrel");
        testkit::ChildProcess anchor;
        if (anchorMilliseconds > 0) {
            StartSleeper(anchor, anchorMilliseconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        bench::ProcessUsage before, after, anchorBefore, anchorAfter;
        const bool read = measured > 0 && bench::ReadProcessUsage(measured, before);
        const bool anchorRead = anchorMilliseconds > 0 && bench::ReadProcessUsage(anchor.Pid(), anchorBefore);
        const auto started = Clock::now();
        std::this_thread::sleep_for(MeasuringTime());
        const bool readAgain = read && bench::ReadProcessUsage(measured, after);
        const bool anchorReadAgain = anchorRead && bench::ReadProcessUsage(anchor.Pid(), anchorAfter);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (anchorMilliseconds > 0)
            anchor.Stop(SIGKILL);
        // Ended as the host ends a program, so that the next start finds no marker of a crash;
        // the watchdog the preview generator started goes too.
        kill(child.Pid(), SIGTERM);
        if (child.Wait(std::chrono::seconds(15)) < 0)
            child.Stop(SIGKILL);
        if (const pid_t watchdog = bench::ProcessOf(suite.staged.Programs() / "Common Files/Ostrel"); watchdog > 0)
            kill(watchdog, SIGKILL);
        if (!readAgain) {
            state.SkipWithError("the program was not running throughout");
            return;
        }
        state.SetIterationTime(seconds);
        ReportIdle(state, before, after, seconds);
        if (anchorReadAgain)
            ReportIdle(state, anchorBefore, anchorAfter, seconds, "anchor_");
    }
}

// The sleeping process alone, measured as the programs are.
void BM_IdleBareWakeupsAnchor(benchmark::State& state)
{
    const int milliseconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        testkit::ChildProcess sleeper;
        StartSleeper(sleeper, milliseconds);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        bench::ProcessUsage before, after;
        const bool read = bench::ReadProcessUsage(sleeper.Pid(), before);
        const auto started = Clock::now();
        std::this_thread::sleep_for(MeasuringTime());
        const bool readAgain = read && bench::ReadProcessUsage(sleeper.Pid(), after);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        sleeper.Stop(SIGKILL);
        if (!readAgain) {
            state.SkipWithError("the sleeping process went");
            return;
        }
        state.SetIterationTime(seconds);
        ReportIdle(state, before, after, seconds);
    }
}

void BM_IdleKorrel(benchmark::State& state)
{
    MeasureIdle(state, "Korrel", Watched::Program, false, 100);
}
void BM_IdleKorrelPointerOnToolbar(benchmark::State& state)
{
    MeasureIdle(state, "Korrel", Watched::Program, false, 10, true);
}
void BM_IdlePixmill(benchmark::State& state)
{
    MeasureIdle(state, "Pixmill", Watched::Program, false, 500);
}
void BM_IdleOstrelWatching(benchmark::State& state)
{
    MeasureIdle(state, "Pixmill", Watched::Watchdog, false, 300);
}
void BM_IdleFeedback(benchmark::State& state)
{
    MeasureIdle(state, "Feedback", Watched::Program, false, 0);
}
void BM_IdleQuibSettings(benchmark::State& state)
{
    MeasureIdle(state, "QuibSettings", Watched::Program, true, 0);
}

BENCHMARK(BM_IdleKorrel)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleKorrelPointerOnToolbar)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleBareWakeupsAnchor)
    ->ArgName("period_ms")
    ->Arg(100)
    ->Arg(10)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_IdlePixmill)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleOstrelWatching)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleFeedback)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleQuibSettings)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace
