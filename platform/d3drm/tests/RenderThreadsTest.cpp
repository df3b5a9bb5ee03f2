#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/d3drm/RenderThreads.h"

using d3drm::ParallelFor;
using d3drm::SetRenderThreads;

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

} // namespace
