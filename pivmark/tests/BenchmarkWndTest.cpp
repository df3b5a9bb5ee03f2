// The test driver on a scripted clock: warm-up, turns, the order of set-ups and releases, the
// sampler, keys, and what a run answers.

#include "PivmarkFixture.h"

#include "pivmark/BenchmarkWnd.h"

#include "platform/display/Headless.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Windows.h"

#include <cmath>
#include <memory>

namespace {

constexpr DWORD kFrameMs = 30; // 33.3 frames per second

class BenchmarkWndTest : public PivmarkTest {
protected:
    // Two display devices: the first with a software device (640 and 800, with filtering), the
    // second with a hardware device offering 640 only and no filtering.
    std::unique_ptr<CBenchmarkWnd> MakeWindow(bool secondDevice = true, int failingSetUp = 0)
    {
        auto devices = std::make_unique<FakeDevices>();
        devices->directDraws.push_back(
            MakeDirectDraw(true, 32u << 20, { SoftwareDevice(true) }, { { 640, 480, 16 }, { 800, 600, 16 } }));
        if (secondDevice)
            devices->directDraws.push_back(
                MakeDirectDraw(false, 8u << 20, { HardwareDevice(false) }, { { 640, 480, 16 } }));
        auto scene = std::make_unique<FakeScene>();
        scene->calls = &m_calls;
        scene->setUps = &m_setUps;
        scene->turnSteps = &m_turnSteps;
        scene->overlays = &m_overlays;
        scene->failingSetUp = failingSetUp;
        auto window = std::make_unique<CBenchmarkWnd>(std::move(devices), std::move(scene));
        EXPECT_TRUE(window->CreateBenchmarkWindow());
        return window;
    }

    // Idle steps a frame apart until the run ends; the number of steps taken.
    int RunToEnd(CBenchmarkWnd& window, int limit = 20000)
    {
        for (int step = 1; step <= limit; ++step) {
            m_now += kFrameMs;
            if (window.IdleStep())
                return step;
        }
        return -1;
    }

    std::vector<std::string> m_calls;
    std::vector<TestSettings> m_setUps;
    std::vector<double> m_turnSteps;
    std::vector<FrameOverlays> m_overlays;
};

TEST_F(BenchmarkWndTest, AutomaticRunMeasuresEachTestForOneTurn)
{
    auto window = MakeWindow();
    ASSERT_EQ(window->Tests().size(), 5u);
    const HWND hwnd = window->GetSafeHwnd();
    ASSERT_TRUE(window->StartAll());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    const int steps = RunToEnd(*window);
    ASSERT_GT(steps, 0);

    EXPECT_EQ(m_calls,
        (std::vector<std::string> { "SetUp", "RestoreDisplay", "ReleaseAll", "SetUp", "RestoreDisplay", "ReleaseAll",
            "SetUp", "RestoreDisplay", "ReleaseAll", "SetUp", "RestoreDisplay", "ReleaseAll", "SetUp", "RestoreDisplay",
            "ReleaseAll" }));
    // Dithering on every device but the first, for the first test and the later ones alike.
    ASSERT_EQ(m_setUps.size(), 5u);
    for (const TestSettings& s : m_setUps)
        EXPECT_EQ(s.dither, s.dd != 0);
    EXPECT_TRUE(m_setUps[1].bilinear);
    EXPECT_EQ(m_setUps[4].dd, 1);

    // Each test: 2 s warm-up, 1 s at rest, then a quarter turn per second: about 11 s, measured
    // over the last 9 at 33.3 frames per second.
    const double perTest = double(steps) * kFrameMs / 5 / 1000;
    EXPECT_NEAR(perTest, 11.0, 0.2);
    for (const BenchmarkConfig& t : window->Tests())
        EXPECT_NEAR(t.fps, 1000.0 / kFrameMs, 0.2);

    EXPECT_TRUE(window->IsDone());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    Pump();
    EXPECT_FALSE(IsWindow(hwnd)); // closed by the posted message
    const auto result = window->GetResult();
    ASSERT_TRUE(result.has_value());
    // All reach 20: the first device's last (800 bilinear) stands against the narrower second.
    EXPECT_EQ(result->dd, 0);
    EXPECT_EQ(result->width, 800);
    EXPECT_EQ(result->flags, kBenchmarkFiltering);
    EXPECT_TRUE(window->IdleStep());
}

TEST_F(BenchmarkWndTest, WarmUpRestartsTimingThenFramesCount)
{
    auto window = MakeWindow(false);
    ASSERT_TRUE(window->StartAll());
    for (int i = 0; i < 60; ++i) { // 1.8 s
        m_now += kFrameMs;
        window->IdleStep();
        EXPECT_LE(window->FrameCount(), 1);
        EXPECT_EQ(window->TurnAngle(), 0.0);
    }
    for (int i = 0; i < 20; ++i) {
        m_now += kFrameMs;
        window->IdleStep();
    }
    EXPECT_GE(window->FrameCount(), 10);
    // Still within the second of rest after the warm-up: the camera has not turned.
    EXPECT_EQ(window->TurnAngle(), 0.0);
    for (int i = 0; i < 40; ++i) {
        m_now += kFrameMs;
        window->IdleStep();
    }
    EXPECT_GT(window->TurnAngle(), 0.0);
    // A quarter of pi per second at the sampled rate.
    EXPECT_NEAR(m_turnSteps.back(), 0.7853981625 / (1000.0 / kFrameMs), 1e-9);
}

TEST_F(BenchmarkWndTest, NothingIsDrawnInTheFirst25Ms)
{
    auto window = MakeWindow(false);
    ASSERT_TRUE(window->StartAll());
    m_now += 24;
    window->IdleStep();
    EXPECT_TRUE(m_overlays.empty());
    m_now += 1;
    window->IdleStep();
    EXPECT_EQ(m_overlays.size(), 1u);
}

TEST_F(BenchmarkWndTest, SamplesComeAtTheSecondFrameThenEverySixth)
{
    auto window = MakeWindow(false);
    ASSERT_TRUE(window->StartAll());
    m_now += 100;
    const DWORD intervals[] = { 10, 20, 25, 25, 25, 25, 25, 50, 40, 40, 40, 40, 40, 100 };
    for (DWORD interval : intervals) {
        m_now += interval;
        window->IdleStep();
    }
    std::vector<double> samples;
    for (const FrameOverlays& o : m_overlays)
        samples.push_back(o.sample);
    const std::vector<double> expected = { 0, 50, 50, 50, 50, 50, 50, 20, 20, 20, 20, 20, 20, 10 };
    EXPECT_EQ(samples, expected);
    // Before the first sample the turn is taken as at 90 frames per second; gauge frame by rate.
    EXPECT_EQ(m_overlays[0].gaugeFrame, 0);
    EXPECT_EQ(m_overlays[1].gaugeFrame, 10);
    EXPECT_EQ(m_overlays[7].gaugeFrame, 6);
    EXPECT_EQ(m_overlays[13].gaugeFrame, 3);
}

TEST(FrameRateSampler, GuardsAndGauge)
{
    FrameRateSampler sampler;
    EXPECT_NEAR(sampler.TurnStep(), 0.7853981625 / 90.0, 1e-12);
    sampler.Frame(1000);
    sampler.Frame(1000); // two frames in one millisecond: no rate, no infinity
    EXPECT_EQ(sampler.Sample(), 0.0);
    EXPECT_EQ(sampler.GaugeFrame(), 0);
    EXPECT_TRUE(std::isfinite(sampler.TurnStep()));
    const struct {
        DWORD interval;
        int gauge;
    } cases[] = { { 1000 / 2, 0 }, { 345, 0 }, { 333, 1 }, { 34, 9 }, { 33, 10 }, { 10, 10 }, { 1, 10 } };
    for (const auto& c : cases) {
        FrameRateSampler s;
        s.Frame(0);
        s.Frame(c.interval);
        EXPECT_EQ(s.GaugeFrame(), c.gauge) << c.interval;
    }
}

TEST_F(BenchmarkWndTest, KeyStopsSingleModeWithItsRate)
{
    auto window = MakeWindow();
    ASSERT_TRUE(window->StartMode(0, 0, 800, 600, 16, true));
    EXPECT_TRUE(m_setUps.at(0).bilinear);
    EXPECT_FALSE(m_setUps.at(0).dither);
    // A single test does not end with its turn.
    for (int i = 0; i < 600; ++i) {
        m_now += kFrameMs;
        ASSERT_FALSE(window->IdleStep());
    }
    EXPECT_TRUE(m_overlays.back().singleMode);
    m_headless->KeyDown(VK_SPACE);
    Pump();
    m_now += kFrameMs;
    EXPECT_FALSE(window->IdleStep()); // the frame that sees the key
    m_now += kFrameMs;
    EXPECT_TRUE(window->IdleStep());
    const auto result = window->GetResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->width, 800);
    EXPECT_EQ(result->flags, kBenchmarkFiltering);
    EXPECT_NEAR(result->fps, 1000.0 / kFrameMs, 0.5);
    EXPECT_EQ(m_calls.back(), "ReleaseAll");
}

TEST_F(BenchmarkWndTest, KeyInTheWarmUpGivesARateOfZeroNotInfinity)
{
    auto window = MakeWindow();
    ASSERT_TRUE(window->StartMode(0, 0, 640, 480, 16, false));
    m_headless->KeyDown(VK_ESCAPE);
    Pump();
    m_now += kFrameMs;
    window->IdleStep();
    EXPECT_TRUE(window->IdleStep()); // the same millisecond as the timing's restart
    const auto result = window->GetResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->fps, 0.0);
}

TEST_F(BenchmarkWndTest, KeyEndsAnAutomaticRunWithoutResult)
{
    auto window = MakeWindow();
    ASSERT_TRUE(window->StartAll());
    for (int i = 0; i < 100; ++i) {
        m_now += kFrameMs;
        window->IdleStep();
    }
    m_headless->KeyDown('A');
    Pump();
    EXPECT_GT(RunToEnd(*window, 3), 0);
    EXPECT_FALSE(window->GetResult().has_value());
    EXPECT_EQ(m_setUps.size(), 1u);
}

TEST_F(BenchmarkWndTest, RateIsCappedAt40)
{
    auto window = MakeWindow(false);
    ASSERT_TRUE(window->StartAll());
    for (int i = 0; i < 200000 && !window->IsDone(); ++i) {
        m_now += 5; // 200 frames per second
        window->IdleStep();
    }
    for (const BenchmarkConfig& t : window->Tests())
        EXPECT_EQ(t.fps, 40.0);
}

TEST_F(BenchmarkWndTest, FailedSetUpOfALaterTestEndsTheRunWithoutResult)
{
    auto window = MakeWindow(true, 3);
    ASSERT_TRUE(window->StartAll());
    EXPECT_GT(RunToEnd(*window), 0);
    EXPECT_EQ(m_setUps.size(), 3u);
    EXPECT_EQ(m_calls.back(), "ReleaseAll");
    EXPECT_FALSE(window->GetResult().has_value());
    EXPECT_FALSE(IsWindowVisible(window->GetSafeHwnd()));
}

TEST_F(BenchmarkWndTest, StartsThatRunNothing)
{
    {
        auto window = MakeWindow(true, 1);
        EXPECT_FALSE(window->StartAll());
        EXPECT_TRUE(window->IdleStep());
        EXPECT_FALSE(window->GetResult().has_value());
        // What the failed set-up made is let go at once.
        EXPECT_EQ(m_calls, (std::vector<std::string> { "SetUp", "RestoreDisplay", "ReleaseAll" }));
    }
    auto devices = std::make_unique<FakeDevices>();
    auto scene = std::make_unique<FakeScene>();
    scene->calls = &m_calls;
    CBenchmarkWnd empty(std::move(devices), std::move(scene));
    EXPECT_FALSE(empty.StartAll());
    EXPECT_FALSE(empty.StartMode(0, 0, 640, 480, 16, false));
    EXPECT_TRUE(empty.IdleStep());
    EXPECT_FALSE(empty.GetResult().has_value());
}

TEST_F(BenchmarkWndTest, SingleModeOfAnUnlistedConfigurationMeasuresThatConfiguration)
{
    auto window = MakeWindow();
    // The hardware device of the second display device has no 800 x 600 test.
    ASSERT_TRUE(window->StartMode(1, 0, 800, 600, 16, false));
    EXPECT_EQ(m_setUps.at(0).width, 800);
    EXPECT_TRUE(m_setUps.at(0).dither);
    m_headless->KeyDown(VK_RETURN);
    Pump();
    for (int i = 0; i < 3 && !window->IdleStep(); ++i)
        m_now += kFrameMs;
    const auto result = window->GetResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->dd, 1);
    EXPECT_EQ(result->width, 800);
    EXPECT_EQ(result->height, 600);
}

} // namespace
