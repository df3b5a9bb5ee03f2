/*
 * Chooses an automatic run's result in two passes: the first reduces each run of adjacent tests of
 * one device to one choice, the second compares those choices in device order.
 */
#include "pivmark/ResultChoice.h"

#include <vector>

namespace {

bool BeatsAcrossDevices(const BenchmarkConfig& challenger, const BenchmarkConfig& present)
{
    // Below the smooth rate speed decides (a slow choice gives way to a faster device).
    if (present.fps < kSmoothFps)
        return challenger.fps > present.fps;
    if (challenger.fps < kSmoothFps)
        return false;
    const bool addsBilinear = (challenger.flags & kBenchmarkFiltering) && !(present.flags & kBenchmarkFiltering);
    // Otherwise width alone decides, so a wider device wins even without filtering; a tie keeps
    // the earlier choice.
    return addsBilinear || challenger.width > present.width;
}

} // namespace

std::optional<BenchmarkConfig> ChooseBestTest(std::span<const BenchmarkConfig> tests)
{
    std::vector<BenchmarkConfig> perDevice;
    for (const BenchmarkConfig& test : tests) {
        if (perDevice.empty() || perDevice.back().dd != test.dd) {
            perDevice.push_back(test);
            continue;
        }
        BenchmarkConfig& choice = perDevice.back();
        // With rates 30, 25, 15 the choice ends on 25: 25 reaches 20, while 15 neither reaches 20
        // nor beats 25.
        if (test.fps >= choice.fps || test.fps >= kSmoothFps)
            choice = test;
    }
    if (perDevice.empty())
        return std::nullopt;
    BenchmarkConfig best = perDevice.front();
    for (std::size_t i = 1; i < perDevice.size(); ++i)
        if (BeatsAcrossDevices(perDevice[i], best))
            best = perDevice[i];
    return best;
}
