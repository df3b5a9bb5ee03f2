/*
 * Checks the help score's byte format, its parsing, its write and read-back, and its rank text.
 * ScoreBytes builds a score file by hand as 32-bit little-endian values: usage seconds, a count,
 * then each topic and value. That lets the tests feed the parser exact bytes and compare what
 * WriteHelpScore leaves on the temporary drive against them.
 */
#include "suite/layout/CommonFiles.h"
#include "suite/score/HelpScore.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

// Appends the value least significant byte first: 4500 is 0x1194 and gives 0x94, 0x11, 0, 0.
void PutScoreLong(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    // Shifting an unsigned copy keeps negative values exact: -5 gives 0xFB, 0xFF, 0xFF, 0xFF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// A score file: usage, the count written, then `entries` (topic, value) pairs.
std::vector<std::uint8_t> ScoreBytes(std::int32_t usage, std::int32_t count, std::vector<std::pair<int, int>> entries)
{
    std::vector<std::uint8_t> bytes;
    PutScoreLong(bytes, usage);
    // The count is written as passed, not taken from entries.size(), so a test can make it
    // disagree with the entries that follow.
    PutScoreLong(bytes, count);
    for (const auto& [topic, value] : entries) {
        PutScoreLong(bytes, topic);
        PutScoreLong(bytes, value);
    }
    return bytes;
}

TEST(HelpScore, ReadsTheEntriesAndCountsTheKnownOnes)
{
    const auto score = suite::ParseHelpScore(ScoreBytes(4500, 3, { { 10, 1 }, { 11, 0 }, { 12, -7 } }));
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->usageSeconds, 4500);
    EXPECT_EQ(score->Total(), 3);
    // Only the entry whose value is 0 is left out; the negative one counts as known, so the
    // percentage is 2 of 3, that is 200/3.
    EXPECT_EQ(score->Known(), 2);
    EXPECT_EQ(score->entries[2].topic, 12);
    EXPECT_DOUBLE_EQ(score->Percentage(), 200.0 / 3);

    const auto empty = suite::ParseHelpScore(ScoreBytes(0, 0, {}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->Percentage(), 0.0);

    // A run during which the clock went back writes a negative usage: the topics known stay.
    const auto setBack = suite::ParseHelpScore(ScoreBytes(-5, 1, { { 10, 1 } }));
    ASSERT_TRUE(setBack.has_value());
    EXPECT_EQ(setBack->usageSeconds, -5);
    // usageSeconds keeps the stored -5 while ShownUsageSeconds gives 0 for it.
    EXPECT_EQ(setBack->ShownUsageSeconds(), 0);
    EXPECT_EQ(setBack->Known(), 1);
}

TEST(HelpScore, BytesThatCannotBeAScoreGiveNothing)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each case is too short for what it declares: six bytes end two bytes into the count, a count
    // of 3 is followed by two entries, the last value loses its final byte, or the count is
    // negative or far beyond the entries present.
    const Case cases[] = {
        { "empty", {} },
        { "cut inside the count", { 1, 0, 0, 0, 2, 0 } },
        { "fewer entries than counted", ScoreBytes(10, 3, { { 1, 1 }, { 2, 1 } }) },
        { "an entry cut short", [] {
             auto bytes = ScoreBytes(10, 1, { { 1, 1 } });
             bytes.pop_back();
             return bytes;
         }() },
        { "negative count", ScoreBytes(10, -1, {}) },
        { "huge count", ScoreBytes(10, 0x7FFFFFFF, { { 1, 1 } }) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(suite::ParseHelpScore(c.bytes).has_value()) << c.name;
}

TEST(HelpScore, AWrittenScoreReadsBackAndAFailedWriteKeepsTheOldFile)
{
    win32::test::TempDrive drive;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    const std::string host = drive.C() + "/Program Files/Tarvik/Common Files/Korrel.zyscr";

    // No count is given here; the expected bytes below show that WriteHelpScore writes 3, the
    // number of entries.
    const suite::HelpScore first { 7265, { { 1100, 1 }, { 301, 0 }, { 400, 5 } } };
    ASSERT_TRUE(suite::WriteHelpScore(suite::kExplorerScoreFile, first));
    const auto expected = ScoreBytes(7265, 3, { { 1100, 1 }, { 301, 0 }, { 400, 5 } });
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(host), std::string(expected.begin(), expected.end()));
    const auto back = suite::ReadHelpScore(suite::kExplorerScoreFile);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->usageSeconds, 7265);
    EXPECT_EQ(back->Known(), 2);

    // The first host write now fails with ENOSPC; the old file must come through with its bytes
    // unchanged, so the failed write may not have emptied it.
    win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
    EXPECT_FALSE(suite::WriteHelpScore(suite::kExplorerScoreFile, suite::HelpScore { 1, {} }));
    win32::ClearFileFaults();
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(host), std::string(expected.begin(), expected.end()));
}

TEST(HelpScore, TheRankIsTheFirstRowWhoseBoundHolds)
{
    struct Case {
        int known;
        int total;
        const char* text;
    };
    // Cases sit on either side of each bound: 0.5% is still Beginner and 1.0% Novice, 90.0% is
    // still Expert and 91.0% Master, and 99.9% stays Master because only 100% reaches Grand
    // Master.
    const Case cases[] = {
        { 0, 0, "Beginner. 0/0 (0.0%)" },
        { 1, 200, "Beginner. 1/200 (0.5%)" },
        { 1, 100, "Novice. 1/100 (1.0%)" },
        { 5, 100, "Competent. 5/100 (5.0%)" },
        { 25, 100, "Skilled. 25/100 (25.0%)" },
        { 50, 100, "Professional. 50/100 (50.0%)" },
        { 80, 100, "Expert. 80/100 (80.0%)" },
        { 45, 50, "Expert. 45/50 (90.0%)" },
        { 91, 100, "Master. 91/100 (91.0%)" },
        { 999, 1000, "Master. 999/1000 (99.9%)" },
        { 7, 7, "Grand Master. 7/7 (100.0%)" },
    };
    for (const auto& c : cases) {
        // Mirrors Percentage: no topics gives 0, so 0/0 ranks as Beginner.
        const double percentage = c.total == 0 ? 0.0 : c.known * 100.0 / c.total;
        EXPECT_EQ(suite::SkillRankText(c.known, c.total, percentage), c.text);
    }
}

} // namespace
