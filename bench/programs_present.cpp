// How the suite's programs show their frames on a machine without a graphics card, each row side by
// side with the same program made to present the way it did before (SDL's default renderer, which is
// OpenGL, here a software one) and with its anchor (SDL's software renderer asked for by name), all
// in the same run, on a virtual X server of 1024 x 768:
// - the 3D browser standing in the foyer (its 640 x 480 picture scaled to the screen, about 40
//   frames a second): processor time over 10 s, and the part of it the OpenGL rasteriser's own
//   threads take (target: under 15 % of a core);
// - the resident memory of the explorer, the feedback program, the preview generator and the
//   watchdog it starts, after 10 s of waiting (target: under 40 MB each).
// The suite is staged as `make run` stages it. TARVIK_PRESENT_SECONDS sets another measuring time.
#include "bench/stage/ProcessUsage.h"
#include "bench/stage/StagedSuite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How a program is made to present its frames.
enum class Presenting { Before,
    Now,
    Anchor };

const char* NameOf(Presenting presenting)
{
    return presenting == Presenting::Before ? "before (SDL's default, OpenGL)"
        : presenting == Presenting::Now     ? "now (the program's own choice)"
                                            : "anchor (SDL's software renderer)";
}

void SetPresenting(Presenting presenting)
{
    if (presenting == Presenting::Before)
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
    else if (presenting == Presenting::Anchor)
        setenv("SDL_RENDER_DRIVER", "software", 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
}

struct Suite : bench::SuiteOnScreen {
    Suite()
        : SuiteOnScreen("programs_present_bench")
    {
    }
};

std::chrono::seconds MeasuringTime()
{
    return bench::SecondsFromEnvironment("TARVIK_PRESENT_SECONDS", 10);
}

// Ends a program as the host ends it, and the watchdog a preview generator started.
void EndProgram(const Suite& suite, testkit::ChildProcess& child)
{
    kill(child.Pid(), SIGTERM);
    if (child.Wait(std::chrono::seconds(15)) < 0)
        child.Stop(SIGKILL);
    if (const pid_t watchdog = bench::ProcessOf(suite.staged.Programs() / "Common Files/Ostrel"); watchdog > 0)
        kill(watchdog, SIGKILL);
}

void BM_BrowserInTheFoyer(benchmark::State& state)
{
    Suite* const ready = bench::ReadySuite<Suite>(state);
    if (ready == nullptr)
        return;
    const auto presenting = static_cast<Presenting>(state.range(0));
    state.SetLabel(NameOf(presenting));
    for (auto _ : state) {
        testkit::ChildProcess zolt;
        ready->staged.Start(zolt, "Zolt/zolt", false, [&] { SetPresenting(presenting); });
        // Its start done: the database made, the foyer built, the first frames shown.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        bench::ProcessUsage before, after;
        const bool read = bench::ReadProcessUsage(zolt.Pid(), before, "llvmpipe");
        const auto started = Clock::now();
        std::this_thread::sleep_for(MeasuringTime());
        const bool readAgain = read && bench::ReadProcessUsage(zolt.Pid(), after, "llvmpipe");
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        EndProgram(*ready, zolt);
        if (!readAgain) {
            state.SkipWithError("the browser was not running throughout");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["core_percent"] = 100.0 * static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9 / seconds;
        state.counters["opengl_threads_percent"]
            = 100.0 * static_cast<double>(after.namedNanoseconds - before.namedNanoseconds) / 1e9 / seconds;
    }
}

struct Program {
    const char* file; // under the suite's folder
    bool watchdog; // the watchdog it starts is measured
};

constexpr Program kPrograms[] = {
    { "Korrel/Korrel", false },
    { "Feedback/Feedback", false },
    { "Pixmill/Pixmill", false },
    { "Pixmill/Pixmill", true },
};

void BM_ResidentAfterWaiting(benchmark::State& state)
{
    Suite* const ready = bench::ReadySuite<Suite>(state);
    if (ready == nullptr)
        return;
    const Program& program = kPrograms[state.range(0)];
    const auto presenting = static_cast<Presenting>(state.range(1));
    state.SetLabel(std::string(program.watchdog ? "Ostrel" : fs::path(program.file).filename().string()) + ", "
        + NameOf(presenting));
    for (auto _ : state) {
        testkit::ChildProcess child;
        ready->staged.Start(child, program.file, true, [&] { SetPresenting(presenting); });
        const auto started = Clock::now();
        std::this_thread::sleep_for(MeasuringTime());
        const pid_t measured
            = program.watchdog ? bench::ProcessOf(ready->staged.Programs() / "Common Files/Ostrel") : child.Pid();
        const double megabytes = measured > 0 ? bench::ResidentMegabytes(measured) : -1;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        EndProgram(*ready, child);
        if (megabytes < 0) {
            state.SkipWithError("the program was not running throughout");
            return;
        }
        state.counters["resident_mb"] = megabytes;
    }
}

BENCHMARK(BM_BrowserInTheFoyer)
    ->ArgName("presenting")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_ResidentAfterWaiting)
    ->ArgNames({ "program", "presenting" })
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 0, 1, 2 } })
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
