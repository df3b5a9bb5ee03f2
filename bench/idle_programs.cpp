// Each 2D program of the suite started as a user starts it, on a virtual X server of 1024 x 768, and
// left waiting for the user: the explorer, the preview generator's dialog, the watchdog it starts
// (watching the generator), the feedback program and the settings program (its welcome box
// answered). Each one's processor time is read from /proc over 30 s once it has settled (target:
// under 0.1 % of a core each). The suite is staged as `make run` stages it. TARVIK_IDLE_SECONDS
// sets another measuring time.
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
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Usage {
    long long ticks = 0; // user and system, in clock ticks
    long long nanoseconds = 0; // the scheduler's own count, all threads
};

// False when the process is gone.
bool ReadUsage(pid_t pid, Usage& usage)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream stat(folder + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the name (which may hold blanks) in parentheses; utime and stime are the
    // 14th and 15th.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    usage = {};
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index == 14 || index == 15)
            usage.ticks += std::stoll(field);
    std::error_code error;
    for (const auto& task : fs::directory_iterator(folder + "/task", error)) {
        long long ran = 0;
        if (std::ifstream(task.path() / "schedstat") >> ran)
            usage.nanoseconds += ran;
    }
    return true;
}

// The process running the program file, none when none runs it.
pid_t ProcessOf(const fs::path& program)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;
        if (fs::read_symlink(entry.path() / "exe", unreadable) == program)
            return static_cast<pid_t>(std::stol(name));
    }
    return -1;
}

struct Suite {
    bench::StagedSuite staged { "idle_programs_bench" };
    std::string problem;

    Suite()
    {
        // The browser's settings in place: the settings program's first start would run the
        // display benchmark instead of waiting.
        if (!staged.Stage("Korrel/Korrel", true)) {
            problem = "the suite could not be staged";
            return;
        }
        if (!staged.StartServer(1024, 768))
            problem = "the virtual X server did not start";
    }
};

std::chrono::seconds MeasuringTime()
{
    const char* asked = std::getenv("TARVIK_IDLE_SECONDS");
    const int seconds = asked != nullptr ? std::atoi(asked) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 30);
}

enum class Watched { Program,
    Watchdog };

// Starts `program` (its folder under the suite's), lets it settle, then measures the program or
// the watchdog it started; `answerBox` presses Enter once to answer a box shown at start.
void MeasureIdle(benchmark::State& state, const char* program, Watched watched, bool answerBox)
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
        if (answerBox) {
            testkit::XInput input(suite.staged.Server().Display());
            input.Keys("Return");
        }
        // Start-up done: its drawing, the window manager's answers, first timers.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        pid_t measured = child.Pid();
        if (watched == Watched::Watchdog)
            measured = ProcessOf(suite.staged.Programs() / "Common Files/Ostrel");
        Usage before, after;
        const bool read = measured > 0 && ReadUsage(measured, before);
        const auto started = Clock::now();
        std::this_thread::sleep_for(MeasuringTime());
        const bool readAgain = read && ReadUsage(measured, after);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        // Ended as the host ends a program, so that the next start finds no marker of a crash;
        // the watchdog the preview generator started goes too.
        kill(child.Pid(), SIGTERM);
        if (child.Wait(std::chrono::seconds(15)) < 0)
            child.Stop(SIGKILL);
        if (const pid_t watchdog = ProcessOf(suite.staged.Programs() / "Common Files/Ostrel"); watchdog > 0)
            kill(watchdog, SIGKILL);
        if (!readAgain) {
            state.SkipWithError("the program was not running throughout");
            return;
        }
        state.SetIterationTime(seconds);
        const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
        state.counters["cpu_ticks"] = static_cast<double>(after.ticks - before.ticks);
        state.counters["core_percent"] = 100.0 * static_cast<double>(after.ticks - before.ticks) / ticksPerSecond / seconds;
        state.counters["core_percent_exact"] = 100.0 * static_cast<double>(after.nanoseconds - before.nanoseconds) / 1e9 / seconds;
    }
}

void BM_IdleKorrel(benchmark::State& state)
{
    MeasureIdle(state, "Korrel", Watched::Program, false);
}
void BM_IdlePixmill(benchmark::State& state)
{
    MeasureIdle(state, "Pixmill", Watched::Program, false);
}
void BM_IdleOstrelWatching(benchmark::State& state)
{
    MeasureIdle(state, "Pixmill", Watched::Watchdog, false);
}
void BM_IdleFeedback(benchmark::State& state)
{
    MeasureIdle(state, "Feedback", Watched::Program, false);
}
void BM_IdleQuibSettings(benchmark::State& state)
{
    MeasureIdle(state, "QuibSettings", Watched::Program, true);
}

BENCHMARK(BM_IdleKorrel)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdlePixmill)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleOstrelWatching)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleFeedback)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IdleQuibSettings)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
