/*
 * Stages the suite under a temporary base folder and starts its programs there. The constructor
 * makes the drive, runtime and home folders. Stage runs tools/run-suite.sh in a child with the
 * suite's environment. StartServer must come before Start, WaitForLastProgramGone and
 * SecondsUntilShown, since each of them uses the server it makes. TimeStarts turns timed starts
 * into a benchmark's iteration times and a median counter.
 */
#include "bench/stage/StagedSuite.h"

#include "suite/layout/BrowserSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

StagedSuite::StagedSuite(const char* name)
    : m_base(name)
{
    for (const char* folder : { "data/tarvik", "run", "user" })
        fs::create_directories(Base() / folder);
    // Owner-only, as the XDG base directory rules ask of XDG_RUNTIME_DIR.
    fs::permissions(Base() / "run", fs::perms::owner_all, fs::perm_options::replace);
}

fs::path StagedSuite::Programs() const
{
    return Base() / "data/tarvik/C/Program Files/Tarvik";
}

bool StagedSuite::Stage(const fs::path& check, bool browserSettings)
{
    if (browserSettings) {
        const fs::path windows = Base() / "data/tarvik/C/Windows";
        fs::create_directories(windows);
        // Written before the staging script runs, so the settings are in place when the programs
        // first start.
        std::ofstream(windows / "zolt.ini") << suite::BrowserSettingsTemplate();
    }
    testkit::ChildProcess stage;
    stage.Start([&] {
        SetEnvironment();
        setenv("TARVIK_STAGE_ONLY", "1", 1);
        const std::string script = (fs::path(TARVIK_SOURCE_ROOT) / "tools/run-suite.sh").string();
        // execl returns only when bash could not be run.
        execl("/bin/bash", "bash", script.c_str(), TARVIK_BUILD_DIR, static_cast<char*>(nullptr));
    });
    // Success needs both an exit status of 0 within 120 seconds and the check file under
    // Programs().
    return stage.Wait(std::chrono::seconds(120)) == 0 && fs::exists(Programs() / check);
}

bool StagedSuite::StartServer(int width, int height)
{
    m_server.emplace(Base() / "screen", width, height);
    // An empty display name is taken to mean the server did not come up.
    return !m_server->Display().empty();
}

void StagedSuite::SetEnvironment() const
{
    setenv("XDG_DATA_HOME", (Base() / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Base() / "run").c_str(), 1);
    setenv("HOME", (Base() / "user").c_str(), 1);
    // Removed so that a cache folder from the benchmark's own environment does not reach the
    // programs.
    unsetenv("XDG_CACHE_HOME");
}

void StagedSuite::Start(testkit::ChildProcess& child, const fs::path& program, bool inItsFolder,
    const std::function<void()>& inChild) const
{
    const fs::path file = Programs() / program;
    child.Start([&] {
        SetEnvironment();
        // Reads m_server, so StartServer must have succeeded first.
        setenv("DISPLAY", m_server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TARVIK_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Runs after the defaults above, so it can override any of them.
        if (inChild)
            inChild();
        if (inItsFolder && chdir(file.parent_path().c_str()) != 0)
            _exit(126);
        execl(file.c_str(), file.filename().c_str(), static_cast<char*>(nullptr));
    });
}

bool StagedSuite::WaitForLastProgramGone(std::chrono::seconds limit) const
{
    return m_server->WaitUntilNoWindowShows(limit);
}

std::optional<double> StagedSuite::SecondsUntilShown(Clock::time_point started, std::chrono::seconds limit, int width,
    const std::function<bool(const testkit::ScreenPixels&)>& shown) const
{
    const auto end = started + limit;
    while (Clock::now() < end) {
        // Polls every 2 ms. The time is taken when a matching screen is seen, so it can run late
        // by up to a poll and a screen read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A screen of another width is passed over, not checked.
        if (auto screen = m_server->Screen(); screen && screen->width == width && shown(*screen))
            return std::chrono::duration<double>(Clock::now() - started).count();
    }
    return std::nullopt;
}

SuiteOnScreen::SuiteOnScreen(const char* name)
    : staged(name)
{
    if (!staged.Stage("Korrel/Korrel", true)) {
        problem = "the suite could not be staged";
        return;
    }
    if (!staged.StartServer(1024, 768))
        problem = "the virtual X server did not start";
}

std::chrono::seconds SecondsFromEnvironment(const char* name, int fallback)
{
    const char* asked = std::getenv(name);
    // atoi gives 0 for text that is not a number. So "abc", "0" and "-5" all fall back.
    const int seconds = asked != nullptr ? std::atoi(asked) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : fallback);
}

bool TimeStarts(benchmark::State& state, const std::function<std::optional<double>()>& start, const char* unseen,
    const char* median)
{
    std::vector<double> seconds;
    for (auto _ : state) {
        const std::optional<double> one = start();
        if (!one) {
            // One unseen start skips the whole benchmark, and the later iterations are not run.
            state.SkipWithError(unseen);
            return false;
        }
        seconds.push_back(*one);
        // The figure the library reports for the iteration, in place of its own timing.
        state.SetIterationTime(*one);
    }
    std::sort(seconds.begin(), seconds.end());
    // The upper middle for an even count. For example, sorted starts of 1.0, 1.2, 1.3 and 2.0 s
    // give index 2, which is 1.3 s, so the counter is 1300.
    state.counters[median] = seconds[seconds.size() / 2] * 1000;
    return true;
}

} // namespace bench
