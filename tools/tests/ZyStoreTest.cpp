#include "ToolTestSupport.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/ZyArtworkPayload.h"
#include "rtzy/ZyStoreBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <png.h>

namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

std::vector<std::uint8_t> InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t colorsUsed)
{
    std::vector<std::uint8_t> h;
    Put32(h, 40);
    Put32(h, std::uint32_t(width));
    Put32(h, std::uint32_t(height));
    Put16(h, 1);
    Put16(h, bits);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, colorsUsed);
    Put32(h, 0);
    return h;
}

// A BMP file: file header, the DIB's header and table, `gap` spare bytes, then the pixels.
std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& headerAndTable, const std::vector<std::uint8_t>& pixels,
    std::size_t gap = 0)
{
    std::vector<std::uint8_t> file { 'B', 'M' };
    const std::uint32_t offset = std::uint32_t(14 + headerAndTable.size() + gap);
    Put32(file, std::uint32_t(offset + pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), headerAndTable.begin(), headerAndTable.end());
    file.resize(file.size() + gap, 0xEE);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> PngFile(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// A PNG whose header claims another size than its pixels hold (the chunk's check value made good).
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    auto bytes = PngFile(1, 1, { 1, 2, 3 });
    auto putBig = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
    };
    putBig(16, width);
    putBig(20, height);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 12; i < 29; ++i) { // "IHDR" and its 13 bytes
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    putBig(29, ~crc);
    return bytes;
}

std::vector<std::uint8_t> WaveFile(std::size_t dataBytes)
{
    std::vector<std::uint8_t> w { 'R', 'I', 'F', 'F' };
    Put32(w, std::uint32_t(4 + 8 + 16 + 8 + dataBytes));
    w.insert(w.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, 1);
    Put32(w, 22050);
    Put32(w, 44100);
    Put16(w, 2);
    Put16(w, 16);
    w.insert(w.end(), { 'd', 'a', 't', 'a' });
    Put32(w, std::uint32_t(dataBytes));
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < dataBytes; ++i) {
        seed = seed * 1103515245 + 12345;
        w.push_back(std::uint8_t(seed >> 16));
    }
    return w;
}

struct Artwork {
    std::vector<std::uint8_t> smallDib, flatDib, pngDib, wave;
};

// Fills a folder with one file of each kind and returns the payloads the store must hold.
Artwork WriteArtworkFolder(const std::string& folder)
{
    Artwork art;
    // 8 bits, 3 x 2, a two-entry table and spare bytes before the pixels.
    const auto small = Concat(InfoHeader(3, 2, 8, 2), { 0, 0, 255, 0, 255, 255, 255, 0 });
    const std::vector<std::uint8_t> smallPixels { 0, 1, 0, 0, 1, 1, 0, 0 };
    WriteBytes(folder + "/Wall1.BMP", BmpFile(small, smallPixels, 6));
    art.smallDib = Concat(small, smallPixels);

    const auto flat = InfoHeader(64, 64, 24, 0);
    const std::vector<std::uint8_t> flatPixels(64 * 64 * 3, 0x80);
    WriteBytes(folder + "/stack.bmp", BmpFile(flat, flatPixels));
    art.flatDib = Concat(flat, flatPixels);

    // 2 x 2 PNG: top row red, green; bottom row blue, white.
    WriteBytes(folder + "/Poster.Big.png", PngFile(2, 2, { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 }));
    std::vector<std::uint8_t> pngHeader = InfoHeader(2, 2, 24, 0);
    for (int i = 0; i < 4; ++i)
        pngHeader[20 + i] = std::uint8_t((16 >> (8 * i)) & 0xFF); // image size 16
    pngHeader[24] = 0x13;
    pngHeader[25] = 0x0B; // 2835 pixels per metre
    pngHeader[28] = 0x13;
    pngHeader[29] = 0x0B;
    art.pngDib = Concat(pngHeader, { 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0 });

    art.wave = WaveFile(3000);
    WriteBytes(folder + "/click_22-16.wav", art.wave);
    WriteBytes(folder + "/readme.txt", { 'x' });
    return art;
}

std::vector<std::uint8_t> GetRecord(ZyDataStore& store, const char* name)
{
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (store.Get(name, data, size) != 0)
        return {};
    std::vector<std::uint8_t> bytes(data, data + size);
    store.Free(data);
    return bytes;
}

TEST(ZyStoreBuilder, StoreReadsBackThroughTheDataStore)
{
    ToolTempFolder folder;
    std::filesystem::create_directory(folder / "art");
    const auto art = WriteArtworkFolder(folder / "art");

    const auto result = BuildZyStore(folder / "art", folder / "Artwork");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.entries.size(), 4u);
    // Numbered from 1 in name order; the flat bitmap compresses, the noisy sound does not.
    EXPECT_EQ(result.entries[0].recordName, "click_22-16");
    EXPECT_FALSE(result.entries[0].compressed);
    EXPECT_EQ(result.entries[1].recordName, "poster");
    EXPECT_EQ(result.entries[2].recordName, "stack");
    EXPECT_TRUE(result.entries[2].compressed);
    EXPECT_EQ(result.entries[3].recordName, "wall1");
    EXPECT_EQ(result.entries[3].id, 4u);

    ZyDataStore store;
    ASSERT_EQ(store.Open(folder / "Artwork", true), 1);
    EXPECT_EQ(store.GetNameCount(), 4);
    EXPECT_EQ(GetRecord(store, "wall1"), art.smallDib);
    EXPECT_EQ(GetRecord(store, "stack"), art.flatDib);
    EXPECT_EQ(GetRecord(store, "poster"), art.pngDib);
    EXPECT_EQ(GetRecord(store, "click_22-16"), art.wave);
    EXPECT_TRUE(GetRecord(store, "Wall1").empty());
    EXPECT_TRUE(GetRecord(store, "readme").empty());
    store.Close();
    EXPECT_FALSE(std::filesystem::exists(folder / "Artwork.building.zybf"));
}

TEST(ZyStoreBuilder, ProgramBuildsAStoreAndRefusesBadInput)
{
    ToolTempFolder folder;
    std::filesystem::create_directory(folder / "art");
    const auto art = WriteArtworkFolder(folder / "art");

    EXPECT_EQ(RunProgram(ZYSTORE_PATH, {}), 2);
    ASSERT_EQ(RunProgram(ZYSTORE_PATH, { folder / "art", folder / "Sounds" }), 0);
    {
        ZyDataStore store;
        ASSERT_EQ(store.Open(folder / "Sounds", true), 1);
        EXPECT_EQ(GetRecord(store, "click_22-16"), art.wave);
        store.Close();
    }

    // Two files that would be the same record: nothing is built, the old store stays.
    const auto oldIndex = ReadBytes(folder / "Sounds.idx");
    WriteBytes(folder / "art/CLICK_22-16.WAV", art.wave);
    EXPECT_EQ(RunProgram(ZYSTORE_PATH, { folder / "art", folder / "Sounds" }), 1);
    EXPECT_EQ(ReadBytes(folder / "Sounds.idx"), oldIndex);
    EXPECT_FALSE(std::filesystem::exists(folder / "Sounds.building.zybf"));

    // An old store file that is not a regular file is never replaced by one.
    ASSERT_EQ(mkfifo((folder / "Piped.idx").c_str(), 0600), 0);
    EXPECT_EQ(RunProgram(ZYSTORE_PATH, { folder / "art", folder / "Piped" }), 1);
    struct stat piped { };
    ASSERT_EQ(lstat((folder / "Piped.idx").c_str(), &piped), 0);
    EXPECT_TRUE(S_ISFIFO(piped.st_mode));
    for (const char* name : { "Piped.zybf", "Piped.building.zybf", "Piped.building.idx" })
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;

    // A PNG claiming far more pixels than the programs load: refused before anything is
    // allocated, and no store, whole or half, is left behind.
    std::filesystem::remove(folder / "art/CLICK_22-16.WAV");
    WriteBytes(folder / "art/huge.png", PngClaiming(65535, 65535));
    EXPECT_EQ(RunProgram(ZYSTORE_PATH, { folder / "art", folder / "Fresh" }), 1);
    for (const char* name : { "Fresh.zybf", "Fresh.idx", "Fresh.building.zybf", "Fresh.building.idx" })
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

TEST(ArtworkPayload, RecordNamesAndKinds)
{
    EXPECT_EQ(ArtworkRecordName("Wall1.BMP"), "wall1");
    EXPECT_EQ(ArtworkRecordName("stack.bmp"), "stack");
    EXPECT_EQ(ArtworkRecordName("a.b.png"), "a");
    EXPECT_EQ(ArtworkKindOf("x.Wav"), ArtworkKind::Wave);
    EXPECT_EQ(ArtworkKindOf("x.bmp.txt"), std::nullopt);
    EXPECT_EQ(ArtworkKindOf("noextension"), std::nullopt);
}

TEST(ArtworkPayload, MalformedFilesAreRefused)
{
    const auto header = InfoHeader(4, 4, 24, 0);
    const std::vector<std::uint8_t> pixels(48);
    const auto good = BmpFile(header, pixels);
    auto truncated = good;
    truncated.pop_back();
    auto topDown = BmpFile(InfoHeader(4, -4, 24, 0), pixels);
    auto hugeTable = BmpFile(InfoHeader(4, 4, 8, 300), std::vector<std::uint8_t>(16));
    auto offsetInsideTable = good;
    offsetInsideTable[10] = 20;
    auto badWave = WaveFile(10);
    badWave[4] = 0xFF; // RIFF size beyond the file

    struct Case {
        const char* what;
        ArtworkKind kind;
        std::vector<std::uint8_t> file;
    };
    const std::vector<Case> cases {
        { "truncated pixels", ArtworkKind::Bitmap, truncated },
        { "top-down bitmap", ArtworkKind::Bitmap, topDown },
        { "colour table too large", ArtworkKind::Bitmap, hugeTable },
        { "pixel offset inside the header", ArtworkKind::Bitmap, offsetInsideTable },
        { "not a bitmap", ArtworkKind::Bitmap, { 'B', 'X' } },
        { "not a PNG", ArtworkKind::Png, good },
        { "PNG claiming 65535 x 65535", ArtworkKind::Png, PngClaiming(65535, 65535) },
        { "PNG claiming 20000 x 20000", ArtworkKind::Png, PngClaiming(20000, 20000) },
        { "PNG claiming 16384 x 16384", ArtworkKind::Png, PngClaiming(16384, 16384) },
        { "wave size past the end", ArtworkKind::Wave, badWave },
        { "not a wave", ArtworkKind::Wave, good },
    };
    std::string error;
    EXPECT_TRUE(ArtworkPayload(ArtworkKind::Bitmap, good, error));
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(ArtworkPayload(c.kind, c.file, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}
