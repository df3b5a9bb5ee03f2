#include "ToolTestSupport.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/testing/BuilderInputs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using rtzy::test::PngClaiming;
using rtzy::test::StoreRecord;
using rtzy::test::WriteArtworkFolder;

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
        EXPECT_EQ(StoreRecord(store, "click_22-16"), art.wave);
        store.Close();
    }

    // The store's writes come up short (a full disk): nothing is built, the old store stays.
    const auto oldIndex = ReadBytes(folder / "Sounds.idx");
    const auto oldData = ReadBytes(folder / "Sounds.zybf");
    ASSERT_GT(oldData.size(), 2048u);
    auto expectTheOldStore = [&](const char* what) {
        EXPECT_EQ(ReadBytes(folder / "Sounds.idx"), oldIndex) << what;
        EXPECT_EQ(ReadBytes(folder / "Sounds.zybf"), oldData) << what;
        for (const char* name : { "Sounds.building.zybf", "Sounds.building.idx" })
            EXPECT_FALSE(std::filesystem::exists(folder / name)) << what << ": " << name;
    };
    EXPECT_EQ(RunProgramWithFileSizeLimit(ZYSTORE_PATH, { folder / "art", folder / "Sounds" }, 2048), 1);
    expectTheOldStore("short write");

    // Two files that would be the same record: the same.
    WriteBytes(folder / "art/CLICK_22-16.WAV", art.wave);
    EXPECT_EQ(RunProgram(ZYSTORE_PATH, { folder / "art", folder / "Sounds" }), 1);
    expectTheOldStore("same record twice");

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

}
