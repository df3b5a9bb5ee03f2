// Mixing 32 playing 3D buffers into 22,050 Hz stereo: the time to mix one second of sound, which is
// the share of one core the mixer takes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/dsound/Mixer.h"

namespace {

void BM_Mix32ThreeDBuffers(benchmark::State& state)
{
    dsound::Mixer mixer(22050);
    std::vector<dsound::Voice> voices(32);
    for (int i = 0; i < 32; ++i) {
        dsound::Voice& v = voices[i];
        v.flags = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;
        v.format.wFormatTag = WAVE_FORMAT_PCM, v.format.nChannels = 1, v.format.nSamplesPerSec = 22050;
        v.format.wBitsPerSample = 16, v.format.nBlockAlign = 2, v.format.nAvgBytesPerSec = 44100;
        v.data.resize(2 * 22050);
        auto* s = reinterpret_cast<std::int16_t*>(v.data.data());
        for (int k = 0; k < 22050; ++k)
            s[k] = static_cast<std::int16_t>(8000 * std::sin(k * 0.05 * (i + 1)));
        v.playing = v.looping = true;
        v.frequency = 20000 + 100 * i; // most sounds are resampled
        v.params3D.position = { static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8) + 1 };
        mixer.Add(&v);
    }
    std::vector<std::int16_t> out(2 * 1024);
    std::vector<HANDLE> signals;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < 22050; done += 1024) {
            const int n = std::min(1024, 22050 - done);
            mixer.Mix(out.data(), static_cast<std::size_t>(n), signals);
        }
        benchmark::DoNotOptimize(out.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // one iteration mixes one second of sound
    state.counters["core_percent"] = 100.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mix32ThreeDBuffers)->Unit(benchmark::kMillisecond);

} // namespace
