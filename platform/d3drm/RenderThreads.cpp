#include "platform/d3drm/RenderThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace d3drm {
namespace {

int Cores()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int DefaultThreads()
{
    if (const char* env = std::getenv("TARVIK_RENDER_THREADS")) {
        int n = std::atoi(env);
        if (n > 0)
            return n;
    }
    return Cores();
}

std::atomic<int> g_setting { 0 };

// A job is a count of tasks taken one at a time from a shared ticket, so that fast bands leave
// their thread free for the next one. The ticket holds the job's generation in its high half and
// the next task in its low half: a worker takes a task only with a ticket of the generation it was
// woken for, so a worker that comes late never touches the next job's tasks, and the caller waits
// only for tasks taken, never for a worker that has not come.
//
// A frame runs several jobs a few microseconds apart (clear, transform, bands), and waking a
// sleeping thread costs tens of microseconds, more on a busy or virtual machine: workers therefore
// spin for a while after a job before they sleep.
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

    void Run(int count, int threads, const std::function<void(int)>& task)
    {
        std::unique_lock busy(m_runMutex, std::try_to_lock);
        if (!busy.owns_lock() || threads <= 1 || count <= 1) {
            for (int i = 0; i < count; ++i)
                task(i);
            return;
        }
        const int helpers = std::min(threads, count) - 1;
        while (static_cast<int>(m_workers.size()) < helpers) {
            const int index = static_cast<int>(m_workers.size());
            m_workers.emplace_back([this, index] { Work(index); });
        }
        // an odd generation marks a job being set up: no task is taken from it, so a thread late
        // from the last job never reads this job's fields against that job's ticket
        const std::uint64_t last = m_ticket.load() >> 32;
        m_ticket.store((last + 1) << 32);
        m_task.store(&task);
        m_count.store(count);
        m_helpers.store(helpers);
        m_finished.store(0);
        const std::uint64_t generation = last + 2;
        m_ticket.store(generation << 32);
        if (m_sleepers.load() > 0) {
            std::lock_guard lock(m_mutex);
            m_wake.notify_all();
        }
        Take(generation);
        // the tasks still running on workers are about as long as the ones just drawn here
        for (int spins = 0; m_finished.load() < count; ++spins)
            Pause(spins);
    }

private:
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

    // Runs tasks of the given generation until none is left or another job has begun.
    void Take(std::uint64_t generation)
    {
        std::uint64_t ticket = m_ticket.load();
        for (;;) {
            if ((ticket >> 32) != generation)
                return;
            const std::function<void(int)>* task = m_task.load();
            const int count = m_count.load();
            const int index = static_cast<int>(ticket & 0xFFFFFFFFu);
            if (index >= count)
                return;
            if (!m_ticket.compare_exchange_weak(ticket, ticket + 1))
                continue;
            (*task)(index);
            m_finished.fetch_add(1);
            ticket = m_ticket.load();
        }
    }

    // A generation a worker can join: a new one that is not being set up.
    static bool Open(std::uint64_t generation, std::uint64_t seen)
    {
        return generation != seen && (generation & 1) == 0;
    }

    void Work(int index)
    {
        std::uint64_t seen = 0;
        for (;;) {
            // spin a while for the next job, then sleep until one comes
            std::uint64_t generation = m_ticket.load(std::memory_order_relaxed) >> 32;
            const auto until = std::chrono::steady_clock::now() + kSpin;
            for (int spins = 0; !Open(generation, seen) && !m_stop.load(std::memory_order_relaxed); ++spins) {
                if ((spins & 63) == 63 && std::chrono::steady_clock::now() > until)
                    break;
                CpuPause();
                generation = m_ticket.load(std::memory_order_relaxed) >> 32;
            }
            if (!Open(generation, seen)) {
                std::unique_lock lock(m_mutex);
                m_sleepers.fetch_add(1);
                m_wake.wait(lock, [&] {
                    generation = m_ticket.load() >> 32;
                    return m_stop.load() || Open(generation, seen);
                });
                m_sleepers.fetch_sub(1);
            }
            if (m_stop.load())
                return;
            seen = generation;
            if (index < m_helpers.load())
                Take(generation);
        }
    }

    static constexpr std::chrono::microseconds kSpin { 300 };

    std::mutex m_runMutex; // one job at a time
    std::mutex m_mutex; // sleeping and waking only
    std::condition_variable m_wake;
    std::vector<std::thread> m_workers;
    std::atomic<const std::function<void(int)>*> m_task { nullptr };
    std::atomic<int> m_count { 0 };
    std::atomic<int> m_helpers { 0 };
    std::atomic<int> m_finished { 0 };
    std::atomic<int> m_sleepers { 0 };
    std::atomic<std::uint64_t> m_ticket { 0 };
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

int RenderThreads()
{
    static const int fallback = DefaultThreads();
    int n = g_setting.load();
    return n > 0 ? n : fallback;
}

void ParallelFor(int count, const std::function<void(int)>& task)
{
    ThePool().Run(count, RenderThreads(), task);
}

} // namespace d3drm
