/*
 * Derives the shown rate, the gauge frame and the camera's turn step from the times of drawn
 * frames.
 */
#include "pivmark/FrameRateSampler.h"

#include <algorithm>

namespace {

constexpr int kSampleInterval = 4;
constexpr double kQuarterTurn = 0.7853981625;
constexpr double kUnsampledRate = 90.0;
constexpr int kLastGaugeFrame = 10;

} // namespace

void FrameRateSampler::Frame(DWORD now)
{
    // The countdown starts at 0, so the second frame samples; after that it falls from 4 to -1
    // over five frames, so every sixth frame samples.
    if (m_countdown < 0) {
        m_countdown = kSampleInterval;
        // Two frames within one millisecond give no rate; the last sample stands.
        if (const DWORD interval = now - m_lastFrame; interval != 0)
            m_sample = 1000.0 / interval;
    } else {
        --m_countdown;
    }
    m_lastFrame = now;
}

int FrameRateSampler::GaugeFrame() const
{
    // For example, 20 frames per second gives frame 6, and 50 gives 16, clamped to 10.
    return std::clamp(static_cast<int>(m_sample / 3.0), 0, kLastGaugeFrame);
}

double FrameRateSampler::TurnStep() const
{
    return kQuarterTurn / (m_sample == 0.0 ? kUnsampledRate : m_sample);
}
