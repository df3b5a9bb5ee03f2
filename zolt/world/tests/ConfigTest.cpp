/*
 * Tests the main configuration record against its database. A fresh database gives the 244-byte
 * defaults, and a saved record reaches the database file at fixed offsets and reads back. A
 * damaged stored block falls back to the defaults with a log line, and user names and resets are
 * checked byte by byte. Each test runs on the world fixture's temporary machine, with a
 * FileSystemRoot on a database folder given relative to the program's folder.
 */
#include "zolt/world/testing/WorldFixture.h"

#include "zolt/world/Config.h"

#include "fslib/database/FileSystemRoot.h"

#include "testkit/Golden.h"

#include <memory>

namespace zolt::test {

namespace {

constexpr const char* kDatabase = "..\\Common Files\\FileSystem";

std::vector<std::uint8_t> Zeros(std::size_t count)
{
    return std::vector<std::uint8_t>(count, 0);
}

// Joins byte pieces in order, so an expected record can be written as a series of hex runs and
// zero runs.
std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The stored block of the main configuration in a root, or nothing.
std::vector<std::uint8_t> StoredBlock(const FileSystemRoot& root)
{
    // Only the block named kConfigName counts; if it is missing, the empty result makes the byte
    // comparison fail instead of the test crashing.
    for (const auto& block : root.GetConfigBlocks()) {
        if (block->GetName() == kConfigName)
            return { block->GetBytes().begin(), block->GetBytes().end() };
    }
    return {};
}

class ConfigTest : public WorldFixture { };

TEST_F(ConfigTest, FreshDatabaseGivesTheDefaultsByteForByte)
{
    FileSystemRoot root(kListDrives, kDatabase);
    zoltConfigRecord config;
    ASSERT_TRUE(config.Init(&root));
    EXPECT_TRUE(config.FirstRun());
    // The sizes add up to 244: five 4-byte fields make 20, the zero run makes 18 + 2 + 4 + 4 + 64
    // = 92, then come the 4-byte ffffffff field and 128 zero bytes.
    auto const expected = Join({ testkit::Hex("01 000000  02000000  01000000  01 000000  01000000"), Zeros(18 + 2 + 4 + 4 + 64),
        testkit::Hex("ffffffff"), Zeros(128) });
    ASSERT_EQ(expected.size(), 244u);
    EXPECT_BYTES_EQ(expected, std::vector<std::uint8_t>(config.Bytes().begin(), config.Bytes().end()));
    // The log line shows that the defaults came from Reset and not from a stored block.
    EXPECT_NE(LogText().find("\r\nzoltConfig::Reset"), std::string::npos);
}

TEST_F(ConfigTest, SavedRecordComesBackFromTheDatabaseFileAtItsOffsets)
{
    {
        FileSystemRoot root(kListDrives, kDatabase);
        zoltConfigRecord config;
        config.Init(&root);
        config.SetCorridorBatchSize(3);
        config.SetDrivesPerFloor(2);
        config.SetLobbyDisplayFlag(false);
        config.SetSkillMode(0);
        config.SetTutorialShown(41, true); // offset 34
        config.SetTutorialShown(0, true); // offset 20
        config.SetTutorialScrollType(7);
        config.SetMinutesUsed(0x12345);
        config.SetUserName("Ann");
        config.SetFoyerPicture(11);
        ASSERT_TRUE(config.Save());
    } // the root writes FileSystem.zydb

    // This second root is built after the first one was destroyed, so the bytes compared below
    // come from the database file and not from memory.
    FileSystemRoot reread(kListDrives, kDatabase);
    ASSERT_EQ(reread.GetLoadState(), FileSystemRoot::LoadState::Loaded);
    // The flags run from 20 to 37, with page 0 at 20 and page 41 at 34; zeros fill 38 and 39; the
    // scroll type sits at 40; 0x12345 is stored at 44 as 45 23 01 00; "Ann" starts at 48 with 61
    // zeros after it up to 112; the foyer picture 11 is at 112.
    auto const expected = Join({ testkit::Hex("00 000000  03000000  02000000  00 000000  00000000"
                                              "01 00000000000000000000000000 01 000000"), // flags 20..37
        Zeros(2), testkit::Hex("07000000  45230100  41 6e 6e"), Zeros(61), testkit::Hex("0b000000"), Zeros(128) });
    ASSERT_EQ(expected.size(), 244u);
    EXPECT_BYTES_EQ(expected, StoredBlock(reread));

    zoltConfigRecord again;
    ASSERT_TRUE(again.Init(&reread));
    EXPECT_FALSE(again.FirstRun());
    EXPECT_EQ(again.UserName(), "Ann");
    EXPECT_TRUE(again.TutorialShown(41));
    EXPECT_FALSE(again.TutorialShown(42));
    EXPECT_EQ(again.MinutesUsed(), 0x12345);
    EXPECT_EQ(again.FoyerPicture(), 11);
}

TEST_F(ConfigTest, DamagedOrForeignBlockGivesTheDefaultsWithALogLine)
{
    FileSystemRoot root(kListDrives, kDatabase);
    const std::vector<std::uint8_t> shortData(10, 0x55);
    // One block is too short to be the record; the other has the right size, but its data was
    // never set.
    CFileConfigElement shortBlock(kConfigName, 1, 10);
    shortBlock.SetData(shortData.data());
    CFileConfigElement noData(kConfigName, 7, 244);

    for (CFileConfigElement* stored : { &shortBlock, &noData }) {
        root.StoreConfig(*stored);
        zoltConfigRecord config;
        // Set before Init, so the zero checked below shows that Init replaced it with the default.
        config.SetMinutesUsed(99);
        ASSERT_TRUE(config.Init(&root));
        EXPECT_TRUE(config.FirstRun());
        EXPECT_EQ(config.MinutesUsed(), 0);
        EXPECT_EQ(config.FoyerPicture(), -1);
    }
    // Only the short block's message is checked, and it names both sizes.
    EXPECT_NE(LogText().find("stored record holds 10 bytes, not 244"), std::string::npos);
}

// A name longer than the field keeps its whole characters only: the bytes of a character cut in
// two would be stored as text no program can read back.
TEST_F(ConfigTest, AUserNameIsNeverCutInsideACharacter)
{
    // é takes 2 bytes and each € takes 3, so é plus twenty € is 62 bytes and a twenty-first €
    // would end at 65. The cases pin the limit at 63 bytes: 61 + 2 = 63 fits, while 62 + 2 = 64
    // and 60 + 4 = 64 do not.
    std::string euros = "\xC3\xA9"; // é, then thirty €
    for (int i = 0; i < 30; ++i)
        euros += "\xE2\x82\xAC";
    struct Case {
        std::string name;
        std::size_t kept;
    };
    const Case cases[] {
        { euros, 62 }, // é and twenty €
        { "ab" + euros, 61 }, // a, b, é and nineteen €: the twentieth would end at byte 64
        { std::string(62, 'n') + "\xC3\xA9", 62 },
        { std::string(61, 'n') + "\xC3\xA9", 63 },
        { std::string(60, 'n') + "\xF0\x9F\x98\x80", 60 },
    };
    for (const Case& c : cases) {
        zoltConfigRecord config;
        config.Reset();
        config.SetUserName(c.name);
        EXPECT_EQ(config.UserName(), std::string_view(c.name).substr(0, c.kept)) << c.name.size();
    }
}

TEST_F(ConfigTest, ResetDuringARunForgetsEverything)
{
    zoltConfigRecord config;
    config.Reset();
    config.SetTutorialShown(10, true);
    config.SetMinutesUsed(300);
    config.SetUserName(std::string(100, 'n')); // kept to 63 characters
    EXPECT_EQ(config.UserName().size(), 63u);
    config.SetFoyerPicture(4);
    // A second Reset, after every field has been set, must restore all of the defaults.
    config.Reset();
    for (int page : kTutorialFlagPages)
        EXPECT_FALSE(config.TutorialShown(page)) << page;
    EXPECT_EQ(config.MinutesUsed(), 0);
    EXPECT_TRUE(config.UserName().empty());
    EXPECT_EQ(config.FoyerPicture(), -1);
    // The minute pages in the order they are offered, each with a flag of its own.
    std::vector<int> offsets;
    // kMinuteTutorials is in offer order, which differs from flag order, so the offsets are not
    // ascending.
    for (auto [minutes, page] : kMinuteTutorials)
        offsets.push_back(TutorialFlagOffset(page));
    EXPECT_EQ(offsets, (std::vector<int> { 30, 37, 31, 33, 32 }));
    // A page that has no flag answers -1.
    EXPECT_EQ(TutorialFlagOffset(3), -1);
}

} // namespace

} // namespace zolt::test
