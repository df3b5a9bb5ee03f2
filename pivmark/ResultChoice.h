#pragma once

// The best configuration of an automatic run: per device the last test that reaches 20 frames
// per second, else its fastest; across devices a later device's choice wins when it is faster
// than a choice below 20 frames per second, or, both reaching 20, when it adds bilinear
// filtering or is wider.

#include "pivmark/BenchmarkConfig.h"

#include <optional>
#include <span>

// Nothing without tests. The tests are in device order, as the test list holds them.
std::optional<BenchmarkConfig> ChooseBestTest(std::span<const BenchmarkConfig> tests);

// The rate a choice needs to be judged by its picture rather than its speed.
inline constexpr double kSmoothFps = 20.0;
