// An automatic run of the display benchmark over the headless display's one DirectDraw device
// (its software and accelerated Direct3D devices at 640 x 480, bilinear off and on: four tests),
// on the real clock. The host either calls as fast as it can or spends 33 ms per pass, as a host
// busy with other work would, which keeps the rate under the benchmark's 40 frames per second cap
// so that the measured rate can be checked.
//
// Counters: measured_fps (the benchmark's rate of the last test), counted_fps (frames presented
// on the display over the same interval, counted by this program), agreement_pct (the measured
// rate's difference from the counted one, capped as the benchmark caps its rates at 40 a second,
// in per cent; goal under 3: a host calling as fast as it can draws far more frames than that,
// and the benchmark is right to tell 40), run_s (the whole run), part_s (the warm-ups, rests and
// turns it is made of: 11 s per test; goal run_s under part_s + 10%).

#include "pivmark/BenchmarkWnd.h"
#include "pivmark/Pivmark.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"
#include "testkit/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr double kPartSecondsPerTest = 2.0 + 1.0 + 8.0; // warm-up, rest, a turn at a quarter turn per second

void BM_AutomaticRun(benchmark::State& state)
{
    const auto passMs = std::chrono::milliseconds(state.range(0));
    testkit::TempFolder folder("pivmark-bench");
    for (const char* name : { "Artwork_pivmark.zybf", "Artwork_pivmark.idx", "lj1_mockup.model" })
        std::filesystem::copy_file(std::filesystem::path(PIVMARK_ART_DIR) / name, folder / name);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    auto backend = std::make_unique<display::HeadlessBackend>();
    backend->SetModes({ { 640, 480, 16 } });
    display::Install(std::move(backend));

    for (auto _ : state) {
        CBenchmarkWnd* window = InitialisePivmark();
        if (window == nullptr)
            std::abort();
        const DWORD start = timeGetTime();
        Start();
        int lastFrames = 0;
        int presentsAtTiming = display::Get().PresentCount();
        DWORD timingAt = start;
        double counted = 0;
        std::size_t measuredTests = 0;
        // A test just measured: the frames presented since its timing began, less those of the
        // next test drawn in the same pass.
        auto countMeasured = [&] {
            const auto& tests = window->Tests();
            while (measuredTests < tests.size() && tests[measuredTests].fps > 0) {
                const bool nextStarted = !window->IsDone();
                const int frames = display::Get().PresentCount() - presentsAtTiming - (nextStarted ? window->FrameCount() : 0);
                counted = frames * 1000.0 / (timeGetTime() - timingAt);
                ++measuredTests;
            }
        };
        for (bool done = false; !done;) {
            done = Idle();
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            countMeasured();
            // The benchmark's timing restarts when its frame count falls back.
            if (window->FrameCount() < lastFrames) {
                presentsAtTiming = display::Get().PresentCount() - window->FrameCount();
                timingAt = timeGetTime();
            }
            lastFrames = window->FrameCount();
            if (passMs.count() > 0)
                std::this_thread::sleep_for(passMs);
        }
        const double runSeconds = (timeGetTime() - start) / 1000.0;
        const auto& tests = window->Tests();
        const double measured = tests.empty() ? 0 : tests.back().fps;
        state.counters["measured_fps"] = measured;
        state.counters["counted_fps"] = counted;
        const double expected = std::min(counted, kBenchmarkFpsCap);
        state.counters["agreement_pct"] = expected > 0 ? std::fabs(measured - expected) * 100.0 / expected : 100.0;
        state.counters["run_s"] = runSeconds;
        state.counters["part_s"] = kPartSecondsPerTest * double(tests.size());
        CleanUp();
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_AutomaticRun)->Arg(0)->Arg(33)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
