#pragma once

// The frame rate shown while a test runs: a sample from the second frame on, then every sixth,
// from the time since the frame before it.

#include "platform/win32/Types.h"

class FrameRateSampler {
public:
    // Called once per drawn frame.
    void Frame(DWORD now);
    // 0 until the first sample.
    double Sample() const { return m_sample; }
    // The gauge's frame for the sample: one per 3 frames per second, 10 at most.
    int GaugeFrame() const;
    // The camera's turn per frame for a quarter turn per second at the sampled rate (before any
    // sample, as if at 90 frames per second).
    double TurnStep() const;

private:
    int m_countdown { 0 };
    double m_sample { 0.0 };
    DWORD m_lastFrame { 0 };
};
