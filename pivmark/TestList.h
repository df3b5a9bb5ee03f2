#pragma once

// The candidate configurations of each display device and the tests made from them, in rising
// preference per device: software before hardware, 640 x 480 before 800 x 600, bilinear
// filtering off before on.

#include "pivmark/BenchmarkConfig.h"
#include "pivmark/DeviceFacts.h"

#include <vector>

// Appends the candidates of DirectDraw device dd: every 16-bit mode from 640 x 480 to 800 x 600
// of each of its Direct3D devices that fits the device's video memory.
void EnumerateDevice(BenchmarkDevices& devices, int dd, std::vector<BenchmarkConfig>& candidates);

// Every device's candidates (appended to the list) and the tests made from them.
std::vector<BenchmarkConfig> BuildTestList(BenchmarkDevices& devices, std::vector<BenchmarkConfig>& candidates);
