#include "platform/d3drm/RenderThreads.h"

#include <algorithm>
#include <atomic>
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

// Workers sleep until a job comes; each job is a count of tasks taken one at a time from a shared
// counter, so that fast bands leave their thread free for the next one.
class Pool {
public:
    ~Pool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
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
        {
            std::lock_guard lock(m_mutex);
            while (static_cast<int>(m_workers.size()) < helpers) {
                const int index = static_cast<int>(m_workers.size());
                m_workers.emplace_back([this, index] { Work(index); });
            }
            m_task = &task;
            m_count = count;
            m_next.store(0);
            m_helpers = helpers;
            m_running = helpers;
            ++m_generation;
        }
        m_wake.notify_all();
        Take(task, count);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0; });
        m_task = nullptr;
    }

private:
    void Take(const std::function<void(int)>& task, int count)
    {
        for (int i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1))
            task(i);
    }

    void Work(int index)
    {
        unsigned seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop)
                return;
            seen = m_generation;
            if (index >= m_helpers)
                continue;
            const std::function<void(int)>* task = m_task;
            const int count = m_count;
            lock.unlock();
            Take(*task, count);
            lock.lock();
            if (--m_running == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_runMutex; // one job at a time
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_workers;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_helpers = 0;
    int m_running = 0;
    unsigned m_generation = 0;
    bool m_stop = false;
    std::atomic<int> m_next { 0 };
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
