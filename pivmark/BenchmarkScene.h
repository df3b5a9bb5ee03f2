#pragma once

// What a test draws with: the full-screen display of one configuration with the benchmark's room,
// set up, drawn a frame at a time and released (the 3D library's scene; fakes in tests).

#include "platform/win32/Types.h"

struct TestSettings {
    int dd { 0 };
    int d3d { 0 };
    int width { 0 };
    int height { 0 };
    int bpp { 0 };
    bool bilinear { false };
    bool dither { false };
};

// What the overlays of a frame show.
struct FrameOverlays {
    double sample { 0.0 }; // the last frame-rate sample
    int gaugeFrame { 0 };
    int width { 0 };
    int height { 0 };
    int bpp { 0 };
    bool bilinear { false };
    bool singleMode { false }; // asks for a key to stop
};

class BenchmarkScene {
public:
    virtual ~BenchmarkScene() = default;
    // False after the log line of the step that failed; what was made stays for ReleaseAll.
    virtual bool SetUp(HWND window, const TestSettings& settings) = 0;
    // Turns the camera by the step (radians), renders, draws the overlays and flips.
    virtual void RenderFrame(double turnStep, const FrameOverlays& overlays) = 0;
    virtual void RestoreDisplay() = 0;
    // Lets go of everything a set-up made, whatever it got to.
    virtual void ReleaseAll() = 0;
};
