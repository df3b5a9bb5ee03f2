// The feedback program started as a user starts it, staged as `make run` stages it, on a virtual X
// server of 1024 x 768: from the process's start to its dialog on the screen, painted (target: under
// 1 s). Each iteration is a new start, ended by a request to quit. The second case starts it in a
// session without a bus, where starting one (dbus-launch) takes 5 s; the program starts none.
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using StartClock = std::chrono::steady_clock;

// The dialog (638 x 478, centred) painted: its paper in the margin and the page container's
// picture at the top of the first page.
bool ShowsTheDialog(const testkit::ScreenPixels& screen)
{
    return screen.Lit(200, 200, 360, 360) > 20000 && screen.Lit(380, 390, 800, 450) > 10000;
}

bool IsBlack(const testkit::ScreenPixels& screen)
{
    return screen.Lit(0, 0, screen.width, screen.height) == 0;
}

struct Suite {
    testkit::TempFolder base { "feedback_start_bench" };
    std::optional<testkit::VirtualServer> server;
    fs::path program;
    std::string problem;

    Suite()
    {
        for (const char* folder : { "data/tarvik", "run", "user" })
            fs::create_directories(base / folder);
        fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);
        program = base / "data/tarvik/C/Program Files/Tarvik/Feedback/Feedback";
        if (!Stage()) {
            problem = "the suite could not be staged";
            return;
        }
        server.emplace(base / "screen", 1024, 768);
        if (server->Display().empty())
            problem = "the virtual X server did not start";
        fs::create_directories(base / "slow");
        std::ofstream(base / "slow/dbus-launch") << "#!/bin/sh\nsleep 5\nexit 1\n";
        fs::permissions(base / "slow/dbus-launch", fs::perms::owner_all);
    }

    void SetEnvironment() const
    {
        setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
        setenv("HOME", (base / "user").c_str(), 1);
    }

    bool Stage() const
    {
        testkit::ChildProcess stage;
        stage.Start([&] {
            SetEnvironment();
            setenv("TARVIK_STAGE_ONLY", "1", 1);
            const std::string script = (fs::path(TARVIK_SOURCE_ROOT) / "tools/run-suite.sh").string();
            execl("/bin/bash", "bash", script.c_str(), TARVIK_BUILD_DIR, static_cast<char*>(nullptr));
        });
        return stage.Wait(std::chrono::seconds(120)) == 0 && fs::exists(program);
    }

    // Seconds from the program's start to its dialog on the screen; nothing when none was seen in
    // time. The program is asked to quit after it.
    std::optional<double> Start(bool withoutSessionBus) const
    {
        const auto clear = StartClock::now() + std::chrono::seconds(10);
        for (auto screen = server->Screen(); !screen || !IsBlack(*screen); screen = server->Screen()) {
            if (StartClock::now() > clear)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto started = StartClock::now();
        testkit::ChildProcess feedback;
        feedback.Start([&] {
            SetEnvironment();
            setenv("DISPLAY", server->Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (withoutSessionBus) {
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
                const char* searched = std::getenv("PATH");
                const std::string path = (base / "slow").string() + ":" + (searched ? searched : "/usr/bin:/bin");
                setenv("PATH", path.c_str(), 1);
            }
            if (chdir(program.parent_path().c_str()) != 0)
                _exit(127);
            execl(program.c_str(), "Feedback", static_cast<char*>(nullptr));
        });
        std::optional<double> seconds;
        const auto end = started + std::chrono::seconds(30);
        while (!seconds && StartClock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (auto screen = server->Screen(); screen && screen->width == 1024 && ShowsTheDialog(*screen))
                seconds = std::chrono::duration<double>(StartClock::now() - started).count();
        }
        feedback.Stop(SIGKILL);
        return seconds;
    }
};

Suite& TheSuite()
{
    static Suite suite;
    return suite;
}

void MeasureStart(benchmark::State& state, bool withoutSessionBus)
{
    if (!testkit::OnPath("Xvfb")) {
        state.SkipWithError("Xvfb is not installed (tools/setup-deps.sh installs it)");
        return;
    }
    Suite& suite = TheSuite();
    if (!suite.problem.empty()) {
        state.SkipWithError(suite.problem.c_str());
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        const std::optional<double> start = suite.Start(withoutSessionBus);
        if (!start) {
            state.SkipWithError("the dialog was not seen");
            return;
        }
        seconds.push_back(*start);
        state.SetIterationTime(*start);
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["dialog_ms_median"] = seconds[seconds.size() / 2] * 1000;
}

void BM_StartToDialogShown(benchmark::State& state)
{
    MeasureStart(state, false);
}
void BM_StartToDialogShownWithoutSessionBus(benchmark::State& state)
{
    MeasureStart(state, true);
}
BENCHMARK(BM_StartToDialogShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartToDialogShownWithoutSessionBus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
