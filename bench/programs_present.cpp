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
//   alone costs, measured right after it); the first start's settings also with the browser and
//   the X server pinned to the same two cores, over 20 s, as a person measures it on a busy
//   machine (the X server's share is shown beside: there it takes the cores the browser waits for);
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
#include <sched.h>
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
// the share its threads named `named` took, and that of another process (`beside`, when given)
// over the same seconds; nothing when it ended before.
struct CoreShare {
    double percent = 0;
    double namedPercent = 0;
    double besidePercent = 0;
};

std::optional<CoreShare> MeasureCoreShare(pid_t pid, std::chrono::seconds settle, const char* named,
    std::chrono::seconds measuring = MeasuringTime(), pid_t beside = 0)
{
    std::this_thread::sleep_for(settle);
    bench::ProcessUsage before, after, besideBefore, besideAfter;
    const bool read = bench::ReadProcessUsage(pid, before, named);
    const bool besideRead = beside > 0 && bench::ReadProcessUsage(beside, besideBefore);
    const auto started = Clock::now();
    std::this_thread::sleep_for(measuring);
    const bool readAgain = read && bench::ReadProcessUsage(pid, after, named);
    const bool besideReadAgain = besideRead && bench::ReadProcessUsage(beside, besideAfter);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!readAgain)
        return std::nullopt;
    const auto share = [seconds](long long from, long long to) {
        return 100.0 * static_cast<double>(to - from) / 1e9 / seconds;
    };
    return CoreShare { share(before.nanoseconds, after.nanoseconds),
        share(before.namedNanoseconds, after.namedNanoseconds),
        besideReadAgain ? share(besideBefore.nanoseconds, besideAfter.nanoseconds) : 0.0 };
}

// The first two cores this process may run on, for a program and the X server to share; none when
// it has fewer.
std::optional<cpu_set_t> TwoCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::nullopt;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return taken == 2 ? std::optional(two) : std::nullopt;
}

// Every thread of a process kept to `cores` (threads started later inherit it from the thread that
// starts them).
void Pin(pid_t pid, const cpu_set_t& cores)
{
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof cores, &cores);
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
    const bool pinned = state.range(2) != 0;
    const PictureSize size = SizeOf(settings);
    state.SetLabel(std::string(NameOf(presenting)) + ", " + std::to_string(size.width) + " x "
        + std::to_string(size.height) + (settings == Settings::FirstStart ? ", device 1, first guide" : ", software device")
        + (pinned ? ", with the X server on two cores, 20 s" : ""));
    const std::optional<cpu_set_t> two = pinned ? TwoCores() : std::nullopt;
    if (pinned && !two) {
        state.SkipWithError("fewer than two cores to pin to");
        return;
    }
    for (auto _ : state) {
        WriteSettings(*ready, settings);
        testkit::ChildProcess zolt;
        const pid_t server = ready->staged.Server().Pid();
        if (two)
            Pin(server, *two);
        ready->staged.Start(zolt, "Zolt/zolt", false, [&] {
            SetPresenting(presenting);
            // Before it starts, so that every thread it makes is kept there too and its renderer
            // sizes its threads for two cores.
            if (two)
                sched_setaffinity(0, sizeof *two, &*two);
        });
        // Its start done: the database made, the foyer built, the first frames shown.
        const auto started = Clock::now();
        const std::optional<CoreShare> browser = MeasureCoreShare(zolt.Pid(), std::chrono::seconds(8), "llvmpipe",
            pinned ? std::chrono::seconds(20) : MeasuringTime(), pinned ? server : 0);
        if (two) {
            // The server goes back to every core for the rows after.
            cpu_set_t all;
            if (sched_getaffinity(0, sizeof all, &all) == 0)
                Pin(server, all);
        }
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
        if (pinned)
            state.counters["x_server_core_percent"] = browser->besidePercent;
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
    ->ArgNames({ "presenting", "settings", "pinned" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 }, { 0 } })
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
// The first start's settings as a person measures them: beside the X server on two cores.
BENCHMARK(BM_BrowserInTheFoyer)
    ->ArgNames({ "presenting", "settings", "pinned" })
    ->Args({ 1, 1, 1 })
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
