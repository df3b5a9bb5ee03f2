#include <gtest/gtest.h>

#include <cmath>

#include "platform/dsound/Mixer.h"

namespace dsound {
namespace {

// A looping 3D voice of constant samples at half scale.
Voice MakeVoice(DWORD flags)
{
    Voice v;
    v.flags = flags | DSBCAPS_CTRL3D;
    v.format.wFormatTag = WAVE_FORMAT_PCM, v.format.nChannels = 1, v.format.nSamplesPerSec = 22050;
    v.format.wBitsPerSample = 16, v.format.nBlockAlign = 2, v.format.nAvgBytesPerSec = 44100;
    v.data.resize(2 * 2205);
    for (std::size_t i = 0; i < v.data.size(); i += 2)
        v.data[i] = 0x00, v.data[i + 1] = 0x40; // 16384
    v.playing = true;
    v.looping = true;
    return v;
}

// Mean left and right output levels (0..1) over a short mix.
std::pair<double, double> Levels(Mixer& mixer, Voice& voice)
{
    std::vector<std::int16_t> out(2 * 256);
    std::vector<HANDLE> signals;
    mixer.Add(&voice);
    mixer.Mix(out.data(), 256, signals);
    mixer.Remove(&voice);
    double l = 0, r = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
        l += out[i], r += out[i + 1];
    return { l / 256 / 32767.0, r / 256 / 32767.0 };
}

TEST(MixerTest, ThreeDAttenuationFollowsDistance)
{
    struct Case {
        float distance;
        float expected; // level: half scale times min distance over distance, within the limits
    };
    const Case cases[] = { { 0.5f, 0.5f }, { 1, 0.5f }, { 2, 0.25f }, { 4, 0.125f }, { 8, 0.0625f }, { 100, 0.0625f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Mixer mixer(22050);
        Voice v = MakeVoice(0);
        v.params3D.position = { 0, 0, c.distance }; // straight ahead of the listener
        v.params3D.maxDistance = 8;
        auto [l, r] = Levels(mixer, v);
        EXPECT_NEAR(l, c.expected, 0.002);
        EXPECT_NEAR(r, c.expected, 0.002);
    }
}

TEST(MixerTest, ThreeDPlacementPansAndMutes)
{
    Mixer mixer(22050);
    Voice v = MakeVoice(DSBCAPS_MUTE3DATMAXDISTANCE);
    v.params3D.position = { 2, 0, 0 }; // to the listener's right
    auto [l, r] = Levels(mixer, v);
    EXPECT_NEAR(l, 0, 0.002);
    EXPECT_NEAR(r, 0.25, 0.002);
    // turn the listener round: now it is on the left
    mixer.Listener().front = { 0, 0, -1 };
    std::tie(l, r) = Levels(mixer, v);
    EXPECT_NEAR(l, 0.25, 0.002);
    EXPECT_NEAR(r, 0, 0.002);
    // beyond the maximum distance a muting buffer is silent
    v.params3D.maxDistance = 1.5f;
    std::tie(l, r) = Levels(mixer, v);
    EXPECT_EQ(l + r, 0);
    // head-relative: placed relative to the listener whatever it faces
    v.params3D.maxDistance = 100;
    v.params3D.mode = DS3DMODE_HEADRELATIVE;
    mixer.Listener().position = { 50, 0, 0 };
    std::tie(l, r) = Levels(mixer, v);
    EXPECT_NEAR(r, 0.25, 0.002);
    // disabled 3D: plain volume and pan
    v.params3D.mode = DS3DMODE_DISABLE;
    v.volume = -600; // 6 dB down
    std::tie(l, r) = Levels(mixer, v);
    EXPECT_NEAR(l, 0.5 * std::pow(10.0, -0.3), 0.002);
}

TEST(MixerTest, ConeMakesTheBackQuieter)
{
    Mixer mixer(22050);
    Voice v = MakeVoice(0);
    v.params3D.position = { 0, 0, 1 };
    v.params3D.insideAngle = 90, v.params3D.outsideAngle = 180;
    v.params3D.coneOutsideVolume = -2000; // 20 dB
    v.params3D.coneOrientation = { 0, 0, -1 }; // facing the listener
    auto [front, unused] = Levels(mixer, v);
    v.params3D.coneOrientation = { 0, 0, 1 }; // facing away
    auto [back, unused2] = Levels(mixer, v);
    EXPECT_NEAR(front, 0.5, 0.002);
    EXPECT_NEAR(back, 0.05, 0.002);
}

} // namespace
} // namespace dsound
