// PlaySound with a silent recording player: resources, loops, stops, and the wave reader's limits.

#include "platform/ui/Sound.h"

#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <cstring>

// Builds minimal PCM WAVE files in memory and checks three things. PlaySoundA hands a parsed
// resource wave to the player installed with SetSoundPlayer, or a null sound when stopping.
// ReadWave refuses short, non-PCM or odd-width data. A stored fuzz corpus replays through the
// fuzzer entry point declared here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace ui::test {
namespace {

std::vector<std::uint8_t> WaveFile(WORD channels, DWORD rate, WORD bits, std::vector<std::uint8_t> samples)
{
    // Every field is written little-endian, lowest byte first.
    auto put32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    };
    auto put16 = [](std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    };
    // The fmt chunk is 16 bytes: format 1, channels, rate, bytes per second and bytes per frame,
    // then bits. For 2 channels of 16 bits at 8000, that is 32000 bytes per second and 4 bytes per
    // frame.
    std::vector<std::uint8_t> body { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' };
    put32(body, 16);
    put16(body, 1);
    put16(body, channels);
    put32(body, rate);
    put32(body, rate * channels * bits / 8);
    put16(body, static_cast<std::uint16_t>(channels * bits / 8));
    put16(body, bits);
    body.insert(body.end(), { 'd', 'a', 't', 'a' });
    put32(body, static_cast<std::uint32_t>(samples.size()));
    body.insert(body.end(), samples.begin(), samples.end());
    std::vector<std::uint8_t> file { 'R', 'I', 'F', 'F' };
    // The RIFF size counts everything after the size field itself.
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

struct Played {
    bool stop;
    std::size_t bytes;
    DWORD rate;
    DWORD flags;
};

TEST(SoundTest, PlaySoundHandsTheResourceWaveToThePlayer)
{
    std::vector<Played> played;
    SetSoundPlayer([&](const WaveSound* sound, DWORD flags) {
        // A null sound is recorded as a stop request.
        played.push_back({ sound == nullptr, sound != nullptr ? sound->samples.size() : 0,
            sound != nullptr ? sound->samplesPerSecond : 0, flags });
        return true;
    });
    AddWave(298, WaveFile(1, 22050, 16, std::vector<std::uint8_t>(400, 0)));
    EXPECT_TRUE(PlaySoundA(MAKEINTRESOURCEA(298), nullptr, SND_RESOURCE | SND_SYNC));
    EXPECT_TRUE(PlaySoundA(MAKEINTRESOURCEA(298), nullptr, SND_RESOURCE | SND_ASYNC | SND_LOOP));
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    // A missing resource fails before the player is called, which is why only three entries are
    // expected.
    EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCEA(299), nullptr, SND_RESOURCE)) << "no such wave";
    SetSoundPlayer(nullptr);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].bytes, 400u);
    EXPECT_EQ(played[0].rate, 22050u);
    EXPECT_EQ(played[1].flags & SND_LOOP, SND_LOOP);
    EXPECT_TRUE(played[2].stop);
}

TEST(SoundTest, TheWaveReaderTakesWholeFramesOfPcmOnly)
{
    const auto good = ReadWave(WaveFile(2, 8000, 16, std::vector<std::uint8_t>(10, 1)));
    ASSERT_TRUE(good);
    // Ten bytes of 4-byte frames hold two whole frames, or 8 bytes.
    EXPECT_EQ(good->samples.size(), 8u) << "a half frame at the end is left out";
    auto cut = WaveFile(1, 8000, 8, std::vector<std::uint8_t>(10, 1));
    // Dropping 3 bytes leaves the data chunk claiming more bytes than the file holds.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(ReadWave(cut)) << "data longer than the file";
    auto compressed = WaveFile(1, 8000, 8, { 1, 2 });
    // The format tag's low byte sits at offset 20: RIFF, its size, WAVE, fmt and the chunk size
    // take 4 bytes each.
    compressed[20] = 2; // not PCM
    EXPECT_FALSE(ReadWave(compressed));
    EXPECT_FALSE(ReadWave(WaveFile(1, 8000, 12, { 1, 2 }))) << "12-bit samples";
    EXPECT_FALSE(ReadWave(std::vector<std::uint8_t> { 'R', 'I', 'F', 'F' }));
}

TEST(FuzzCorpus, WaveInputsReplay)
{
    testkit::ExpectCorpusReplays("ui_wave", LLVMFuzzerTestOneInput);
}

} // namespace
} // namespace ui::test
