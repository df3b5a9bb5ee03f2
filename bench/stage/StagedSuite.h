#pragma once

// The suite staged as `make run` stages it, under a temporary folder of its own, and its programs
// started on a virtual X server as a user starts them: for the benchmarks that measure the programs
// themselves (their start, their waiting).

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bench {

class StagedSuite {
public:
    // The folders of the suite's drive, the runtime folder and the user's home under a temporary
    // folder named `name`; nothing is staged yet.
    explicit StagedSuite(const char* name);

    const std::filesystem::path& Base() const { return m_base.Path(); }
    // The suite's folder on its drive: "C:\Program Files\Tarvik".
    std::filesystem::path Programs() const;

    // Stages the suite with tools/run-suite.sh (with the browser's settings in place first when
    // asked: without them the first start of the browser or the settings program runs the
    // display benchmark); false when it fails or `check` (a file under Programs()) is not there.
    bool Stage(const std::filesystem::path& check, bool browserSettings);
    // Starts the virtual X server; false when it does not come up.
    bool StartServer(int width, int height);
    const testkit::VirtualServer& Server() const { return *m_server; }

    // The environment of the suite's programs: its drive, runtime folder and home.
    void SetEnvironment() const;
    // Starts `program` (a file under Programs()) in `child` on the virtual server, in its own
    // folder when `inItsFolder`; `inChild` changes its environment further before it starts.
    void Start(testkit::ChildProcess& child, const std::filesystem::path& program, bool inItsFolder,
        const std::function<void()>& inChild = {}) const;

    // Waits until the last run's program, its process ended, has no window left on the screen, so
    // that what is seen next is the next run's; false after `limit`. Not a black screen: the
    // server keeps the pointer drawn where that program left it.
    bool WaitForLastProgramGone(std::chrono::seconds limit) const;
    // Seconds from `started` until the screen, `width` pixels wide, shows what `shown` looks for;
    // nothing when it does not within `limit`.
    std::optional<double> SecondsUntilShown(std::chrono::steady_clock::time_point started, std::chrono::seconds limit,
        int width, const std::function<bool(const testkit::ScreenPixels&)>& shown) const;

private:
    testkit::TempFolder m_base;
    std::optional<testkit::VirtualServer> m_server;
};

// The suite staged with the browser's settings in place (without them the settings program's first
// start runs the display benchmark instead of waiting) and a virtual X server of 1024 x 768 started,
// for the benchmarks that leave the 2D programs waiting; `problem` says what failed.
struct SuiteOnScreen {
    explicit SuiteOnScreen(const char* name);
    StagedSuite staged;
    std::string problem;
};

// The seconds the environment variable `name` asks for, else `fallback`.
std::chrono::seconds SecondsFromEnvironment(const char* name, int fallback);

// Runs the benchmark's iterations, each one start of a program timed by `start` (its seconds; nothing
// when the program was not seen, which skips the benchmark with `unseen`), and puts the median in
// milliseconds into the counter `median`. False when the benchmark was skipped.
bool TimeStarts(benchmark::State& state, const std::function<std::optional<double>()>& start, const char* unseen,
    const char* median);

// The benchmark's suite (a type with a `problem` text, empty when it is ready), made on first use;
// nothing, and the benchmark skipped with the reason, where Xvfb is missing or the suite is not ready.
template<class Suite>
Suite* ReadySuite(benchmark::State& state)
{
    if (!testkit::OnPath("Xvfb")) {
        state.SkipWithError("Xvfb is not installed (tools/setup-deps.sh installs it)");
        return nullptr;
    }
    static Suite suite;
    if (!suite.problem.empty()) {
        state.SkipWithError(suite.problem.c_str());
        return nullptr;
    }
    return &suite;
}

} // namespace bench
