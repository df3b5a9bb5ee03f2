#include "suite/score/HelpScore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void PutScoreLong(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// A score file: usage, the count written, then `entries` (topic, value) pairs.
std::vector<std::uint8_t> ScoreBytes(std::int32_t usage, std::int32_t count, std::vector<std::pair<int, int>> entries)
{
    std::vector<std::uint8_t> bytes;
    PutScoreLong(bytes, usage);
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
    EXPECT_EQ(score->Known(), 2);
    EXPECT_EQ(score->entries[2].topic, 12);
    EXPECT_DOUBLE_EQ(score->Percentage(), 200.0 / 3);

    const auto empty = suite::ParseHelpScore(ScoreBytes(0, 0, {}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->Percentage(), 0.0);
}

TEST(HelpScore, BytesThatCannotBeAScoreGiveNothing)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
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
        { "negative usage", ScoreBytes(-5, 0, {}) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(suite::ParseHelpScore(c.bytes).has_value()) << c.name;
}

TEST(HelpScore, TheRankIsTheFirstRowWhoseBoundHolds)
{
    struct Case {
        int known;
        int total;
        const char* text;
    };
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
        const double percentage = c.total == 0 ? 0.0 : c.known * 100.0 / c.total;
        EXPECT_EQ(suite::SkillRankText(c.known, c.total, percentage), c.text);
    }
}

} // namespace
