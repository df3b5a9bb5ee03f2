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
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

    void Run(int count, int threads, const std::function<void(int)>& task)
    {
        std::unique_lock busy(runMutex_, std::try_to_lock);
        if (!busy.owns_lock() || threads <= 1 || count <= 1) {
            for (int i = 0; i < count; ++i)
                task(i);
            return;
        }
        const int helpers = std::min(threads, count) - 1;
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(workers_.size()) < helpers) {
                const int index = static_cast<int>(workers_.size());
                workers_.emplace_back([this, index] { Work(index); });
            }
            task_ = &task;
            count_ = count;
            next_.store(0);
            helpers_ = helpers;
            running_ = helpers;
            ++generation_;
        }
        wake_.notify_all();
        Take(task, count);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return running_ == 0; });
        task_ = nullptr;
    }

private:
    void Take(const std::function<void(int)>& task, int count)
    {
        for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1))
            task(i);
    }

    void Work(int index)
    {
        unsigned seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            if (index >= helpers_)
                continue;
            const std::function<void(int)>* task = task_;
            const int count = count_;
            lock.unlock();
            Take(*task, count);
            lock.lock();
            if (--running_ == 0)
                done_.notify_one();
        }
    }

    std::mutex runMutex_; // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int helpers_ = 0;
    int running_ = 0;
    unsigned generation_ = 0;
    bool stop_ = false;
    std::atomic<int> next_ { 0 };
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
