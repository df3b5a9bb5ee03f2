#pragma once

// What the benchmarks of the running browser share: the walk down a corridor and back, a folder's
// key, and the passes timed one by one (the rate, the 99th percentile and the longest).

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/VirtualKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {

inline LONG FolderKey(const char* path)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = nullptr;
    if (root == nullptr || root->FindPath(path, element) != 0 || element == nullptr)
        return -1;
    return element->GetKey();
}

// Holds the keys of the walk for one pass: along the corridor (+z) while the way ahead is free,
// a half turn where the user stands still against its end, and the same the other way.
class CorridorWalk {
public:
    void Step(zolt::apptest::RunningBrowser& zolt)
    {
        const D3DVECTOR at = zolt.Position();
        auto& held = zolt.Host().held;
        held.clear();
        if (m_turning > 0) {
            held.insert(int(VK_LEFT));
            --m_turning;
            return;
        }
        held.insert(int(VK_UP));
        const float moved = std::hypot(at.x - m_last.x, at.z - m_last.z);
        m_still = moved < 0.001f ? m_still + 1 : 0;
        m_last = at;
        // Stuck at an end: turn round (the turn rate gives about a half turn in this many passes).
        if (m_still > 10) {
            m_turning = 45;
            m_still = 0;
        }
    }

private:
    D3DVECTOR m_last {};
    int m_still = 0;
    int m_turning = 0;
};

// The passes of a timed run, each measured on its own.
class PassTimes {
public:
    template<class Walk>
    void Pass(zolt::apptest::RunningBrowser& zolt, Walk& walk)
    {
        walk.Step(zolt);
        const auto started = std::chrono::steady_clock::now();
        zolt.Pass();
        m_milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }

    void Report(benchmark::State& state)
    {
        if (m_milliseconds.empty())
            return;
        std::sort(m_milliseconds.begin(), m_milliseconds.end());
        const std::size_t count = m_milliseconds.size();
        state.counters["passes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["p99_ms"] = m_milliseconds[std::min(count - 1, count * 99 / 100)];
        state.counters["max_ms"] = m_milliseconds.back();
    }

private:
    std::vector<double> m_milliseconds;
};

} // namespace bench
