/*
 * Builds an artwork store from a folder with BuildZyStore and checks each record by reading it
 * back through ZyDataStore. It then makes a second build fail with an injected ENOSPC write fault.
 * The old index and data files must stay byte-for-byte the same, and no building files may be left
 * behind. The other tests check how file names map to record names and kinds. They also check that
 * ArtworkPayload refuses a set of malformed bitmap, PNG and wave files, leaving a non-empty error
 * each time. The fault is cleared straight after the failing build, so only that build sees it.
 */
#include "TempFolder.h"

#include "rtzy/ZyArtworkPayload.h"
#include "rtzy/ZyDataStore.h"
#include "rtzy/ZyStoreBuilder.h"
#include "rtzy/testing/BuilderInputs.h"
#include "platform/win32/FileFaults.h"
#include "testkit/Bitmap.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

using rtzy::test::NoiseWaveFile;
using rtzy::test::PngClaiming;
using rtzy::test::StoreRecord;
using rtzy::test::WriteArtworkFolder;

TEST(ZyStoreBuilder, StoreReadsBackThroughTheDataStore)
{
    TempFolder folder;
    // The source folder must exist before WriteArtworkFolder fills it. The returned struct holds
    // the bytes each record must read back as.
    std::filesystem::create_directory(folder / "art");
    const auto art = WriteArtworkFolder(folder / "art");

    // The store base has no extension. The builder writes Artwork.idx and Artwork.zybf beside it,
    // as the later reads show.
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
    // Ids follow the sorted name order from 1, so wall1, the fourth name, gets id 4.
    EXPECT_EQ(result.entries[3].id, 4u);

    ZyDataStore store;
    // Open returns 1 when the store opens.
    ASSERT_EQ(store.Open(folder / "Artwork", true), 1);
    EXPECT_EQ(store.GetNameCount(), 4);
    EXPECT_EQ(StoreRecord(store, "wall1"), art.smallDib);
    EXPECT_EQ(StoreRecord(store, "stack"), art.flatDib);
    EXPECT_EQ(StoreRecord(store, "poster"), art.pngDib);
    EXPECT_EQ(StoreRecord(store, "click_22-16"), art.wave);
    // Record names are stored lowercased (see ArtworkRecordName), so a capitalised lookup misses.
    // The name "readme" must have no record either.
    EXPECT_TRUE(StoreRecord(store, "Wall1").empty());
    EXPECT_TRUE(StoreRecord(store, "readme").empty());
    store.Close();
    // A successful build leaves no temporary building file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "Artwork.building.zybf"));

    // The new index cannot be written: the build fails, saying so, and the old store stays whole.
    const auto oldIndex = testkit::ReadFileBytes(folder / "Artwork.idx");
    const auto oldData = testkit::ReadFileBytes(folder / "Artwork.zybf");
    // Makes a write fail with ENOSPC. The expected error names the index, so the injected failure
    // must land on the index write.
    win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
    const auto failed = BuildZyStore(folder / "art", folder / "Artwork");
    // Cleared at once, so the fault reaches only the build above.
    win32::ClearFileFaults();
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("cannot write the index"), std::string::npos) << failed.error;
    EXPECT_EQ(testkit::ReadFileBytes(folder / "Artwork.idx"), oldIndex);
    EXPECT_EQ(testkit::ReadFileBytes(folder / "Artwork.zybf"), oldData);
    // Both temporary files of the failed build must be gone.
    for (const char* name : { "Artwork.building.zybf", "Artwork.building.idx" })
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

TEST(ArtworkPayload, RecordNamesAndKinds)
{
    // Everything from the first dot on is dropped and the rest is lowercased, so "a.b.png" gives
    // "a".
    EXPECT_EQ(ArtworkRecordName("Wall1.BMP"), "wall1");
    EXPECT_EQ(ArtworkRecordName("stack.bmp"), "stack");
    EXPECT_EQ(ArtworkRecordName("a.b.png"), "a");
    // The kind comes from the last extension, in any case. "x.bmp.txt" ends in .txt, so it has no
    // kind.
    EXPECT_EQ(ArtworkKindOf("x.Wav"), ArtworkKind::Wave);
    EXPECT_EQ(ArtworkKindOf("x.bmp.txt"), std::nullopt);
    EXPECT_EQ(ArtworkKindOf("noextension"), std::nullopt);
}

TEST(ArtworkPayload, MalformedFilesAreRefused)
{
    const auto good = testkit::Bmp24File(4, 4, [](int, int) { return 0u; });
    auto truncated = good;
    truncated.pop_back();
    auto topDown = good;
    // Bytes 22 to 25 are the little-endian biHeight field after the 14-byte file header.
    // 0xFFFFFFFC is -4, which makes the rows top-down.
    topDown[25] = topDown[24] = topDown[23] = 0xFF, topDown[22] = 0xFC; // height -4
    // An 8-bit bitmap can index at most 256 colours, but this table lists 300.
    auto hugeTable = testkit::BmpFile(testkit::PackedDib({ .width = 4, .height = 4, .bitCount = 8, .colors = std::vector<std::uint32_t>(300) }));
    auto offsetInsideTable = good;
    // Byte 10 is the low byte of the file header's pixel offset. The value 20 points inside the 54
    // bytes of headers.
    offsetInsideTable[10] = 20;
    auto badWave = NoiseWaveFile(10);
    // Byte 4 starts the little-endian RIFF chunk size. Setting its low byte to 0xFF claims more
    // bytes than the file holds.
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
    // The unaltered file passes, so each refusal below comes from its one change.
    EXPECT_TRUE(ArtworkPayload(ArtworkKind::Bitmap, good, error));
    for (const auto& c : cases) {
        // Cleared for each case, so a message left by an earlier case cannot satisfy the non-empty
        // check.
        error.clear();
        EXPECT_FALSE(ArtworkPayload(c.kind, c.file, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}
