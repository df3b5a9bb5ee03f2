// Sound images: the chunk walk with every size checked, and loading from store records and files.
#include "ArtworkStoreFixture.h"
#include "WaveFixture.h"

#include "rtzy/ZyWave.h"

#include <gtest/gtest.h>

std::vector<std::uint8_t> RiffImage(const std::vector<WaveChunk>& chunks, std::uint32_t riffSizeAdjust)
{
    // The RIFF size at bytes 4 to 7 stays zero until all chunks are written.
    std::vector<std::uint8_t> out { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E' };
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    for (const WaveChunk& chunk : chunks) {
        out.insert(out.end(), chunk.tag.begin(), chunk.tag.end());
        // The value 0xFFFFFFFF means unset; any other value is written as given, so a chunk can
        // claim a size its body lacks.
        put32(chunk.declaredSize == 0xFFFFFFFF ? std::uint32_t(chunk.body.size()) : chunk.declaredSize);
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
        // An odd body gets a pad byte that its declared size does not count; the 5-byte LIST body
        // takes 6 bytes.
        if (chunk.body.size() % 2)
            out.push_back(0);
    }
    // The size counts everything after the 8-byte header, including "WAVE". The adjustment wraps
    // as uint32, so std::uint32_t(-12) lowers it by 12.
    const std::uint32_t riffSize = std::uint32_t(out.size() - 8) + riffSizeAdjust;
    for (int i = 0; i < 4; ++i)
        out[4 + std::size_t(i)] = std::uint8_t(riffSize >> (8 * i));
    return out;
}

std::vector<std::uint8_t> PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t length)
{
    // For example, 2 channels of 16 bits give align 4, and at 44100 a second that is 176400 bytes
    // per second.
    const std::uint16_t align = std::uint16_t(channels * bits / 8);
    const std::uint32_t perSecond = rate * align;
    // Tag 1 (PCM), then channels, rate, bytes per second, align and bits, all little-endian: 16
    // bytes in all.
    std::vector<std::uint8_t> body { 1, 0, std::uint8_t(channels), std::uint8_t(channels >> 8) };
    for (std::uint32_t v : { rate, perSecond })
        for (int i = 0; i < 4; ++i)
            body.push_back(std::uint8_t(v >> (8 * i)));
    for (std::uint16_t v : { align, bits }) {
        body.push_back(std::uint8_t(v));
        body.push_back(std::uint8_t(v >> 8));
    }
    // A shorter length cuts the trailing fields (14 drops the bits); a longer one adds zero bytes,
    // as in the 18-byte case.
    body.resize(length, 0);
    return body;
}

std::vector<std::uint8_t> PcmWave(std::uint32_t rate, std::size_t dataBytes, std::uint8_t fill)
{
    // Sizes add up as header 12, format chunk 8 + 16, data 8 + dataBytes, so 100 data bytes give a
    // 144-byte image.
    return RiffImage({ { "fmt ", PcmFormat(1, rate, 16) }, { "data", std::vector<std::uint8_t>(dataBytes, fill) } });
}

namespace {

TEST(ZyWaveImage, ReadsTheFirstFormatAndDataChunksPastOtherChunks)
{
    // The second data chunk must be passed over: only the first chunk's 8 bytes come back.
    const auto image = RiffImage({ { "LIST", { 'I', 'N', 'F', 'O', 'x' } }, // odd: padded
        { "fmt ", PcmFormat(2, 44100, 16, 18) }, { "fact", { 1, 2, 3, 4 } },
        { "data", { 1, 2, 3, 4, 5, 6, 7, 8 } }, { "data", { 9, 9 } } });
    std::string error;
    const auto view = ParseZyWave(image, &error);
    ASSERT_TRUE(view) << error;
    EXPECT_EQ(view->format.formatTag, 1);
    EXPECT_EQ(view->format.channels, 2);
    EXPECT_EQ(view->format.samplesPerSec, 44100u);
    EXPECT_EQ(view->format.avgBytesPerSec, 176400u);
    EXPECT_EQ(view->format.blockAlign, 4);
    EXPECT_EQ(view->format.bitsPerSample, 16);
    EXPECT_EQ(view->data.size(), 8u);
    EXPECT_EQ(view->data[7], 8);

    // A 14-byte format chunk is enough; the bits are then not given.
    const auto shortFormat = ParseZyWave(RiffImage({ { "fmt ", PcmFormat(1, 8000, 8, 14) }, { "data", { 0x80, 0x80 } } }));
    ASSERT_TRUE(shortFormat);
    EXPECT_EQ(shortFormat->format.bitsPerSample, 0);
    EXPECT_EQ(shortFormat->format.samplesPerSec, 8000u);
}

struct BadImage {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const BadImage& c, std::ostream* out)
{
    *out << c.name;
}

class ZyWaveRefuses : public testing::TestWithParam<BadImage> { };

TEST_P(ZyWaveRefuses, ImagesThatAreNotWholeWaves)
{
    std::string error;
    EXPECT_FALSE(ParseZyWave(GetParam().bytes, &error));
    EXPECT_FALSE(error.empty());
}

// Both helpers take the vector by value, so each case changes its own copy.
std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

// Cutting to 11 bytes leaves less than the 12-byte RIFF header, and byte 11 is the last letter of
// "WAVE". DataPastTheEnd cuts a 144-byte image to 90, inside its data. ChunkHeaderCut pads the
// 36-byte image with four zero bytes while the RIFF size, raised by 8, claims a whole chunk
// header. In DataBeyondTheRiffSize the size, lowered by 12, ends at byte 36, before the data
// chunk.
INSTANTIATE_TEST_SUITE_P(Rtzy, ZyWaveRefuses,
    testing::Values(BadImage { "Empty", {} }, BadImage { "ShorterThanTheRiffHeader", Cut(PcmWave(22050, 4), 11) },
        BadImage { "NotRiff", WithByte(PcmWave(22050, 4), 0, 'X') },
        BadImage { "NotWave", WithByte(PcmWave(22050, 4), 11, 'X') },
        BadImage { "FormatShorterThan14", RiffImage({ { "fmt ", PcmFormat(1, 8000, 8, 13) }, { "data", { 1, 2 } } }) },
        BadImage { "NoFormat", RiffImage({ { "data", { 1, 2 } } }) },
        BadImage { "NoData", RiffImage({ { "fmt ", PcmFormat(1, 8000, 8) } }) },
        BadImage { "DataPastTheEnd", Cut(PcmWave(22050, 100), 90) },
        BadImage { "HugeDataSize", RiffImage({ { "fmt ", PcmFormat(1, 8000, 8) }, { "data", { 1, 2 }, 0xFFFFFFF0u } }) },
        BadImage { "HugeChunkBeforeData",
            RiffImage({ { "fmt ", PcmFormat(1, 8000, 8) }, { "junk", { 1, 2 }, 0xFFFFFFFEu }, { "data", { 1, 2 } } }) },
        BadImage { "ChunkHeaderCut", Cut(RiffImage({ { "fmt ", PcmFormat(1, 8000, 8) } }, 8), 36 + 4) },
        BadImage { "DataBeyondTheRiffSize",
            RiffImage({ { "fmt ", PcmFormat(1, 8000, 8) }, { "data", { 1, 2, 3, 4 } } }, std::uint32_t(-12)) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZyWaveLoading, FromStoreRecordsAndFiles)
{
    // The image holds 3000 bytes of 0x11 at 22050 Hz; index 2999 is the last data byte.
    const auto wave = PcmWave(22050, 3000, 0x11);
    ArtworkStore art({ { "17_collide_22-16.wav", wave } });
    ASSERT_TRUE(art.Built()) << art.Error();

    std::string error;
    const auto loaded = LoadZyWaveFromStore(art.Store(), "17_collide_22-16.wav", &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->DataLength(), 3000u);
    EXPECT_EQ(loaded->Format().samplesPerSec, 22050u);
    EXPECT_EQ(loaded->Data()[2999], 0x11);

    EXPECT_FALSE(LoadZyWaveFromStore(art.Store(), "missing.wav", &error));
    EXPECT_EQ(error, "no such record");

    TempFolder folder;
    WriteFileBytes(folder / "click.wav", wave);
    const auto fromFile = LoadZyWaveFromFile(folder / "click.wav", &error);
    ASSERT_TRUE(fromFile) << error;
    // The same bytes read from a file must give an equal format.
    EXPECT_EQ(fromFile->Format(), loaded->Format());
    EXPECT_FALSE(LoadZyWaveFromFile(folder / "none.wav", &error));
    WriteFileBytes(folder / "cut.wav", Cut(wave, 100));
    // At 100 bytes the file ends inside the data chunk and is refused.
    EXPECT_FALSE(LoadZyWaveFromFile(folder / "cut.wav", &error));
}

}
