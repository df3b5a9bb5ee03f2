// The feedback program started as a user starts it, staged as `make run` stages it, on a virtual X
// server of 1024 x 768: from the process's start to its dialog on the screen, painted (target: under
// 1 s). Each iteration is a new start, killed once its dialog is seen. The second case starts it in a
// session without a bus, where starting one (dbus-launch) takes 5 s; the program starts none.
#include "bench/stage/StagedSuite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using StartClock = std::chrono::steady_clock;

const fs::path kFeedback = "Feedback/Feedback";

// The dialog (638 x 478, centred) painted: its paper in the margin and the page container's
// picture at the top of the first page.
bool ShowsTheDialog(const testkit::ScreenPixels& screen)
{
    return screen.Lit(200, 200, 360, 360) > 20000 && screen.Lit(380, 390, 800, 450) > 10000;
}

struct Suite {
    bench::StagedSuite staged { "feedback_start_bench" };
    std::string problem;

    Suite()
    {
        if (!staged.Stage(kFeedback, false)) {
            problem = "the suite could not be staged";
            return;
        }
        if (!staged.StartServer(1024, 768))
            problem = "the virtual X server did not start";
        const fs::path slow = staged.Base() / "slow";
        fs::create_directories(slow);
        std::ofstream(slow / "dbus-launch") << "#!/bin/sh\nsleep 5\nexit 1\n";
        fs::permissions(slow / "dbus-launch", fs::perms::owner_all);
    }

    // Seconds from the program's start to its dialog on the screen; nothing when none was seen in
    // time. The program is killed after it.
    std::optional<double> Start(bool withoutSessionBus) const
    {
        if (!staged.WaitForLastProgramGone(std::chrono::seconds(10)))
            return std::nullopt;
        const auto started = StartClock::now();
        testkit::ChildProcess feedback;
        staged.Start(feedback, kFeedback, true, [&] {
            if (withoutSessionBus) {
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
                const char* searched = std::getenv("PATH");
                const std::string path = (staged.Base() / "slow").string() + ":" + (searched ? searched : "/usr/bin:/bin");
                setenv("PATH", path.c_str(), 1);
            }
        });
        const std::optional<double> seconds = staged.SecondsUntilShown(started, std::chrono::seconds(30), 1024, ShowsTheDialog);
        feedback.Stop(SIGKILL);
        return seconds;
    }
};

void MeasureStart(benchmark::State& state, bool withoutSessionBus)
{
    Suite* const ready = bench::ReadySuite<Suite>(state);
    if (ready == nullptr)
        return;
    bench::TimeStarts(
        state, [&] { return ready->Start(withoutSessionBus); }, "the dialog was not seen", "dialog_ms_median");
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
