#include "platform/d3drm/RenderThreads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sched.h>
#include <thread>
#include <time.h>
#include <vector>

namespace d3drm {
namespace {

// The cores this process may run on (fewer than the machine's when it is pinned to some): more
// threads than that would take turns on a core, each waiting for the others' time slices.
int Cores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The processor time of the calling thread, in seconds.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The count the environment sets; 0 when it sets none.
int ThreadsFromEnvironment()
{
    if (const char* env = std::getenv("TARVIK_RENDER_THREADS"))
        return std::max(0, std::atoi(env));
    return 0;
}

// A frame's work each thread may have before the next frame takes another one.
constexpr double kFrameSecondsPerThread = 0.002;

std::atomic<int> g_setting { 0 };

// A job's tasks are split into one run of neighbouring tasks per thread taking part. Each thread
// takes the tasks of its own run first, then helps with what is left of the others', so that fast
// bands leave their thread free for the slow ones. The same thread gets the same run job after job:
// the rows a thread cleared are the rows it draws, still in its cache, frame after frame (a row
// last written by another core costs a transfer between caches for every line).
//
// Each run's counter holds the job's generation in its high half and the run's next task in its
// low half. A job is set up under an odd generation (no task can be taken) and opened under the
// next even one, so a thread late from the last job never takes a task with this job's fields;
// the caller waits only for tasks taken, never for a worker that has not come.
//
// A frame runs several jobs a few microseconds apart (clear, transform, bands), and waking a
// sleeping thread costs tens of microseconds, more on a busy or virtual machine: workers therefore
// spin for a while after a job before they sleep, unless the caller has said that the frame is
// done (the next frame is milliseconds away, and every thread spinning until then would cost a
// core's worth of waiting for each frame).
class Pool {
public:
    ~Pool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop.store(true);
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers)
            t.join();
    }

    double Run(int count, int threads, const std::function<void(int)>& task)
    {
        std::unique_lock busy(m_runMutex, std::try_to_lock);
        if (!busy.owns_lock() || threads <= 1 || count <= 1) {
            // the thread's own processor time: time the machine gave to other programs meanwhile
            // is no work of the job's (on a busy machine it would ask for threads that do not help)
            const double start = ThreadSeconds();
            for (int i = 0; i < count; ++i)
                task(i);
            return ThreadSeconds() - start;
        }
        const int takers = std::min({ threads, count, kMaxTakers });
        while (static_cast<int>(m_workers.size()) < takers - 1) {
            const int index = static_cast<int>(m_workers.size());
            m_workers.emplace_back([this, index] { Work(index + 1); });
        }
        // close every run the last job had before its fields change
        const std::uint64_t last = m_generation.load();
        const std::uint64_t closed = (last + 1) << 32;
        m_generation.store(last + 1);
        for (int r = 0; r < m_openRuns; ++r)
            m_shares[r].next.store(closed);
        m_task.store(&task);
        m_takers.store(takers);
        m_finished.store(0);
        m_busyNanoseconds.store(0);
        const std::uint64_t generation = last + 2;
        for (int r = 0; r < takers; ++r) {
            m_shares[r].end.store(static_cast<int>(static_cast<std::int64_t>(count) * (r + 1) / takers));
            m_shares[r].next.store(generation << 32 | static_cast<std::uint64_t>(static_cast<std::int64_t>(count) * r / takers));
        }
        m_openRuns = takers;
        m_generation.store(generation);
        if (m_sleepers.load() > 0) {
            std::lock_guard lock(m_mutex);
            m_wake.notify_all();
        }
        Take(generation, 0);
        // the tasks still running on workers are about as long as the ones just drawn here
        for (int spins = 0; m_finished.load() < count; ++spins)
            Pause(spins);
        return static_cast<double>(m_busyNanoseconds.load()) * 1e-9;
    }

    void Rest()
    {
        // a job running now (from another thread) is not the last one
        std::unique_lock busy(m_runMutex, std::try_to_lock);
        if (busy.owns_lock())
            m_restAfter.store(m_generation.load());
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxTakers = 256;

    static void CpuPause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    static void Pause(int spins)
    {
        if (spins < 4096)
            CpuPause();
        else
            std::this_thread::yield();
    }

    // Runs tasks of the given generation, its own run's first, until none is left or another job
    // has begun.
    void Take(std::uint64_t generation, int self)
    {
        const int takers = m_takers.load();
        for (int k = 0; k < takers; ++k) {
            Share& run = m_shares[(self + k) % takers];
            std::uint64_t ticket = run.next.load();
            for (;;) {
                if ((ticket >> 32) != generation)
                    return;
                const int index = static_cast<int>(ticket & 0xFFFFFFFFu);
                if (index >= run.end.load())
                    break;
                const std::function<void(int)>* task = m_task.load();
                if (!run.next.compare_exchange_weak(ticket, ticket + 1))
                    continue;
                const auto start = Clock::now();
                (*task)(index);
                m_busyNanoseconds.fetch_add(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
                m_finished.fetch_add(1);
                ticket = run.next.load();
            }
        }
    }

    // A generation a worker can join: a new one that is not being set up.
    static bool Open(std::uint64_t generation, std::uint64_t seen)
    {
        return generation != seen && (generation & 1) == 0;
    }

    void Work(int self)
    {
        std::uint64_t seen = 0;
        for (;;) {
            // spin a while for the next job, then sleep until one comes
            std::uint64_t generation = m_generation.load(std::memory_order_relaxed);
            const auto until = std::chrono::steady_clock::now() + kSpin;
            for (int spins = 0; !Open(generation, seen) && !m_stop.load(std::memory_order_relaxed); ++spins) {
                if ((spins & 63) == 63 && std::chrono::steady_clock::now() > until)
                    break;
                if (m_restAfter.load(std::memory_order_relaxed) == generation)
                    break;
                CpuPause();
                generation = m_generation.load(std::memory_order_relaxed);
            }
            if (!Open(generation, seen)) {
                std::unique_lock lock(m_mutex);
                m_sleepers.fetch_add(1);
                m_wake.wait(lock, [&] {
                    generation = m_generation.load();
                    return m_stop.load() || Open(generation, seen);
                });
                m_sleepers.fetch_sub(1);
            }
            if (m_stop.load())
                return;
            seen = generation;
            if (self < m_takers.load())
                Take(generation, self);
        }
    }

    static constexpr std::chrono::microseconds kSpin { 300 };

    // one thread's run of tasks, on a cache line of its own
    struct alignas(64) Share {
        std::atomic<std::uint64_t> next { 0 }; // generation << 32 | next task
        std::atomic<int> end { 0 };
    };

    std::mutex m_runMutex; // one job at a time
    std::mutex m_mutex; // sleeping and waking only
    std::condition_variable m_wake;
    std::vector<std::thread> m_workers;
    std::array<Share, kMaxTakers> m_shares;
    int m_openRuns = 0;
    std::atomic<const std::function<void(int)>*> m_task { nullptr };
    std::atomic<int> m_takers { 0 };
    std::atomic<int> m_finished { 0 };
    std::atomic<std::int64_t> m_busyNanoseconds { 0 }; // the job's tasks' times added up
    std::atomic<int> m_sleepers { 0 };
    std::atomic<std::uint64_t> m_generation { 0 };
    std::atomic<std::uint64_t> m_restAfter { ~std::uint64_t { 0 } }; // the last job of a frame
    std::atomic<bool> m_stop { false };
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

void SetRenderThreads(int count)
{
    g_setting.store(std::max(0, count));
}

namespace {

// The count set by SetRenderThreads or the environment; 0 when none is.
int SetCount()
{
    static const int fromEnvironment = ThreadsFromEnvironment();
    const int n = g_setting.load();
    return n > 0 ? n : fromEnvironment;
}

} // namespace

int RenderThreads()
{
    static const int cores = Cores();
    const int n = SetCount();
    return n > 0 ? n : cores;
}

int FrameThreads(double seconds, int now)
{
    return SetCount() > 0 ? RenderThreads() : ThreadsForWork(seconds, now, RenderThreads());
}

int ThreadsForWork(double seconds, int now, int most)
{
    most = std::max(1, most);
    const auto threadsFor = [&](double share) {
        const double wanted = std::ceil(std::max(0.0, seconds) / share);
        return wanted >= most ? most : std::max(1, static_cast<int>(wanted));
    };
    // more as soon as the work asks for them, fewer only once it is well below what they are for,
    // so that a frame near a step does not change the count (and the bands) back and forth
    const int needed = threadsFor(kFrameSecondsPerThread);
    const int ample = threadsFor(kFrameSecondsPerThread * 0.6);
    return std::clamp(now, needed, ample);
}

double ParallelFor(int count, const std::function<void(int)>& task)
{
    return ThePool().Run(count, RenderThreads(), task);
}

double ParallelFor(int count, const std::function<void(int)>& task, int threads)
{
    return ThePool().Run(count, std::min(threads, RenderThreads()), task);
}

void RestRenderThreads()
{
    ThePool().Rest();
}

} // namespace d3drm
