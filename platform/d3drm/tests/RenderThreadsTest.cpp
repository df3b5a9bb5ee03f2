#include <gtest/gtest.h>

#include <atomic>
#include <time.h>
#include <thread>
#include <vector>

#include "platform/d3drm/RenderThreads.h"

using d3drm::FrameThreads;
using d3drm::ParallelFor;
using d3drm::SetRenderThreads;
using d3drm::ThreadsForWork;

namespace {

// Jobs of every size, one after another as a frame's steps come, on thread counts below, at and
// above the job sizes: every task runs exactly once and the call returns only when all are done.
TEST(RenderThreadsTest, EveryTaskRunsOnceBeforeTheCallReturns)
{
    for (int threads : { 1, 2, 4, 9 }) {
        SetRenderThreads(threads);
        for (int round = 0; round < 200; ++round) {
            const int count = round % 37;
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            ParallelFor(count, [&](int i) {
                // uneven tasks, so that threads overtake one another
                volatile int spin = (i * 7919) % 2000;
                while (spin > 0)
                    spin = spin - 1;
                runs[static_cast<std::size_t>(i)].fetch_add(1);
            });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << threads << " threads, task " << i;
        }
    }
    SetRenderThreads(0);
}

// A job started while another runs (a second viewport drawn from another thread) runs on its
// caller alone, and both finish whole.
TEST(RenderThreadsTest, AJobStartedDuringAnotherRunsOnItsCaller)
{
    SetRenderThreads(4);
    std::atomic<int> outer { 0 }, inner { 0 };
    std::thread other;
    ParallelFor(8, [&](int i) {
        if (i == 0)
            other = std::thread([&] { ParallelFor(50, [&](int) { inner.fetch_add(1); }); });
        outer.fetch_add(1);
    });
    other.join();
    EXPECT_EQ(outer.load(), 8);
    EXPECT_EQ(inner.load(), 50);
    // the pool is free again afterwards
    std::atomic<int> after { 0 };
    ParallelFor(30, [&](int) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 30);
    SetRenderThreads(0);
}

// A light frame is drawn on one thread, a heavy one on as many as it needs (each with about 2 ms
// of it) up to the cores; near a step the count stays where it is instead of going back and forth.
TEST(RenderThreadsTest, AFramesWorkSetsTheThreadsOfTheNext)
{
    struct Case {
        double seconds;
        int now, most, expected;
    };
    const Case cases[] = {
        { 0.0005, 8, 8, 1 }, // a still view: one thread
        { 0, 1, 8, 1 },
        { 0.003, 1, 8, 2 }, // more at once when the work grows
        { 0.015, 2, 8, 8 },
        { 0.5, 1, 8, 8 }, // never more than the cores
        { 0.5, 1, 1, 1 },
        { 0.0035, 3, 8, 3 }, // near a step: kept
        { 0.0035, 2, 8, 2 },
        { 0.0025, 5, 8, 3 }, // well below: fewer
        { -1, 4, 8, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreadsForWork(c.seconds, c.now, c.most), c.expected)
            << c.seconds << " s on " << c.now << " of " << c.most;
    // a count that was set is used as it stands, whatever the work
    SetRenderThreads(3);
    EXPECT_EQ(FrameThreads(0.0001, 1), 3);
    EXPECT_EQ(FrameThreads(1.0, 1), 3);
    SetRenderThreads(0);
}

// The seconds a job reports are its tasks' own work added up, on one thread or several.
TEST(RenderThreadsTest, AJobReportsItsTasksTimes)
{
    // each task works 2 ms of its thread's processor time
    const auto work = [](int) {
        const auto cpu = [] {
            timespec now {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        };
        const double until = cpu() + 0.002;
        while (cpu() < until) { }
    };
    for (int threads : { 1, 4 }) {
        SetRenderThreads(threads);
        EXPECT_GE(ParallelFor(8, work), 0.0159) << threads << " threads";
    }
    SetRenderThreads(0);
}

} // namespace
