// How the suite's programs show their frames on a machine without a graphics card, each row side by
// side with the same program made to present the way it did before (SDL's default renderer, which is
// OpenGL, here a software one) and with its anchor (SDL's software renderer asked for by name), all
// in the same run, on a virtual X server of 1024 x 768:
// - the 3D browser standing in the foyer (its picture scaled to the screen, about 40 frames a
//   second): processor time over 10 s, and the part of it the OpenGL rasteriser's own threads
//   take (target: under 15 % of a core), with the settings the benchmarks stage (a 640 x 480
//   picture on the software device, whose view is reduced) and with those a first start writes
//   (an 800 x 600 picture on device 1, which gets the full view, and the first guide open: a new
//   database), each beside a bare program showing a picture of the same size, scaled the same
//   way, 40 times a second through the same display (bench/present_anchor.cpp: what presenting
//   alone costs, measured right after it);
// - the resident memory of the explorer, the feedback program, the preview generator and the
//   watchdog it starts, after 10 s of waiting (target: under 40 MB each).
// The suite is staged as `make run` stages it. TARVIK_PRESENT_SECONDS sets another measuring time.
#include "bench/stage/ProcessUsage.h"
#include "bench/stage/StagedSuite.h"

#include "suite/layout/BrowserSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The browser's settings: those the benchmarks stage, or those its first start writes.
enum class Settings { Staged,
    FirstStart };

struct PictureSize {
    int width;
    int height;
};

PictureSize SizeOf(Settings settings)
{
    return settings == Settings::Staged ? PictureSize { 640, 480 } : PictureSize { 800, 600 };
}

// Writes the browser's settings file; a first start's also begins with no database, so the
// first guide opens.
void WriteSettings(const Suite& suite, Settings settings)
{
    const fs::path windows = suite.staged.Base() / "data/tarvik/C/Windows";
    std::string text(suite::BrowserSettingsTemplate());
    if (settings == Settings::FirstStart) {
        const auto set = [&](const std::string& key, const std::string& value) {
            const std::size_t at = text.find("\n" + key + "=");
            if (at == std::string::npos)
                return;
            const std::size_t end = text.find('\n', at + 1);
            text.replace(at + 1, end - at - 1, key + "=" + value);
        };
        set("Direct3DDevice", "1");
        set("DisplayWidth", std::to_string(SizeOf(settings).width));
        set("DisplayHeight", std::to_string(SizeOf(settings).height));
        std::error_code error;
        fs::remove(suite.staged.Programs() / "Common Files" / "FileSystem.zydb", error);
    }
    std::ofstream(windows / "zolt.ini", std::ios::trunc) << text;
}

// The processor time of a process over the measuring time, after `settle`: its share of a core,
// and the share its threads named `named` took; nothing when it ended before.
struct CoreShare {
    double percent = 0;
    double namedPercent = 0;
};

std::optional<CoreShare> MeasureCoreShare(pid_t pid, std::chrono::seconds settle, const char* named)
{
    std::this_thread::sleep_for(settle);
    bench::ProcessUsage before, after;
    const bool read = bench::ReadProcessUsage(pid, before, named);
    const auto started = Clock::now();
    std::this_thread::sleep_for(MeasuringTime());
    const bool readAgain = read && bench::ReadProcessUsage(pid, after, named);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!readAgain)
        return std::nullopt;
    return CoreShare { 100.0 * static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9 / seconds,
        100.0 * static_cast<double>(after.namedNanoseconds - before.namedNanoseconds) / 1e9 / seconds };
}

// The bare program showing a picture of that size 40 times a second, presenting as asked.
std::optional<CoreShare> MeasureBarePresenting(const Suite& suite, PictureSize size, Presenting presenting)
{
    testkit::ChildProcess bare;
    bare.Start([&] {
        suite.staged.SetEnvironment();
        setenv("DISPLAY", suite.staged.Server().Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TARVIK_DISPLAY");
        SetPresenting(presenting);
        const std::string width = std::to_string(size.width);
        const std::string height = std::to_string(size.height);
        execl(PRESENT_ANCHOR, "tarvik-present-anchor", width.c_str(), height.c_str(), "40", static_cast<char*>(nullptr));
    });
    const std::optional<CoreShare> share = MeasureCoreShare(bare.Pid(), std::chrono::seconds(2), "llvmpipe");
    bare.Stop(SIGKILL);
    return share;
}

void BM_BrowserInTheFoyer(benchmark::State& state)
{
    Suite* const ready = bench::ReadySuite<Suite>(state);
    if (ready == nullptr)
        return;
    const auto presenting = static_cast<Presenting>(state.range(0));
    const auto settings = static_cast<Settings>(state.range(1));
    const PictureSize size = SizeOf(settings);
    state.SetLabel(std::string(NameOf(presenting)) + ", " + std::to_string(size.width) + " x "
        + std::to_string(size.height) + (settings == Settings::FirstStart ? ", device 1, first guide" : ", software device"));
    for (auto _ : state) {
        WriteSettings(*ready, settings);
        testkit::ChildProcess zolt;
        ready->staged.Start(zolt, "Zolt/zolt", false, [&] { SetPresenting(presenting); });
        // Its start done: the database made, the foyer built, the first frames shown.
        const auto started = Clock::now();
        const std::optional<CoreShare> browser = MeasureCoreShare(zolt.Pid(), std::chrono::seconds(8), "llvmpipe");
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        EndProgram(*ready, zolt);
        if (!browser) {
            state.SkipWithError("the browser was not running throughout");
            return;
        }
        // The anchor right after, on the same screen.
        const std::optional<CoreShare> bare = MeasureBarePresenting(*ready, size, presenting);
        state.SetIterationTime(seconds);
        state.counters["core_percent"] = browser->percent;
        state.counters["opengl_threads_percent"] = browser->namedPercent;
        if (bare) {
            state.counters["bare_core_percent"] = bare->percent;
            state.counters["x_bare"] = bare->percent > 0 ? browser->percent / bare->percent : 0;
        }
    }
    WriteSettings(*ready, Settings::Staged);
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
    ->ArgNames({ "presenting", "settings" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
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
