#pragma once

// One candidate configuration of the display, or one test of it with its measured frame rate.

struct BenchmarkConfig {
    int dd { 0 }; // DirectDraw device, in the library's order
    int d3d { 0 }; // Direct3D device of that DirectDraw device
    int flags { 0 }; // kBenchmark* bits
    int width { 0 };
    int height { 0 };
    int bpp { 0 };
    double fps { 0.0 }; // tests only; 0 until measured

    bool operator==(const BenchmarkConfig&) const = default;
};

// In a candidate: the device filters textures. In a test: bilinear filtering is on.
inline constexpr int kBenchmarkFiltering = 0x1;
// Candidates only: the device can dither.
inline constexpr int kBenchmarkDither = 0x2;
inline constexpr int kBenchmarkHardware = 0x4;
