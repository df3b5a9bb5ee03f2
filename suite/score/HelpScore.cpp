/*
 * Converts the help score file between its bytes and a HelpScore, and turns a score's percentage
 * into a skill rank text. ParseHelpScore decodes the header and the entries, least significant
 * byte first, after checking the entry count against the bytes present. HelpScoreBytes writes the
 * same layout back through PutScoreLong. ReadHelpScore and WriteHelpScore wrap these with
 * whole-file reading, capped at kHelpScoreLargestFile, and file replacement.
 */
#include "suite/score/HelpScore.h"

#include "platform/win32/Files.h"
#include "platform/win32/WholeFile.h"

#include <algorithm>

namespace suite {

namespace {

constexpr std::size_t kHelpScoreHeaderBytes = 8;
constexpr std::size_t kHelpScoreEntryBytes = 8;
// Far more than the help has topics; a larger file is not a score.
constexpr std::size_t kHelpScoreLargestFile = kHelpScoreHeaderBytes + kHelpScoreEntryBytes * 1'000'000;

// Builds the value from four bytes, lowest first, and casts it to signed: 10 00 00 00 gives 16, FF
// FF FF FF gives -1. There is no bounds check, so callers must make sure at + 4 is within the
// span.
LONG ScoreLong(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const std::uint32_t value = std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8)
        | (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
    return static_cast<LONG>(value);
}

// Appends four bytes, lowest first, in the layout ScoreLong reads back: -1 becomes FF FF FF FF.
void PutScoreLong(std::vector<std::uint8_t>& bytes, LONG value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

struct SkillRank {
    double below; // the rank holds for percentages below this
    const char* text;
};

// The last row holds for exactly 100.
constexpr SkillRank kSkillRanks[] = {
    { 1, "Beginner. %d/%d (%.1f%%)" },
    { 5, "Novice. %d/%d (%.1f%%)" },
    { 25, "Competent. %d/%d (%.1f%%)" },
    { 50, "Skilled. %d/%d (%.1f%%)" },
    { 80, "Professional. %d/%d (%.1f%%)" },
    { 91, "Expert. %d/%d (%.1f%%)" },
    { 100, "Master. %d/%d (%.1f%%)" },
    { 0, "Grand Master. %d/%d (%.1f%%)" },
};

} // namespace

int HelpScore::Known() const
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.value != 0; }));
}

double HelpScore::Percentage() const
{
    // The empty check avoids dividing by zero. 45 known of 50 entries gives 90.0.
    return entries.empty() ? 0.0 : Known() * 100.0 / Total();
}

std::optional<HelpScore> ParseHelpScore(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHelpScoreHeaderBytes)
        return std::nullopt;
    HelpScore score;
    score.usageSeconds = ScoreLong(bytes, 0);
    const LONG count = ScoreLong(bytes, 4);
    // A negative usage is a score all the same: the clock set back during a run writes one.
    if (count < 0)
        return std::nullopt;
    // Dividing the remaining bytes avoids overflowing count × 8. For example, 28 bytes leave 20
    // after the header, room for 2 entries, so a count of 3 is rejected and the 4 spare bytes of a
    // count of 2 are ignored.
    if (static_cast<std::size_t>(count) > (bytes.size() - kHelpScoreHeaderBytes) / kHelpScoreEntryBytes)
        return std::nullopt;
    score.entries.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const std::size_t at = kHelpScoreHeaderBytes + i * kHelpScoreEntryBytes;
        score.entries.push_back({ ScoreLong(bytes, at), ScoreLong(bytes, at + 4) });
    }
    return score;
}

std::optional<HelpScore> ReadHelpScore(LPCSTR path)
{
    const auto bytes = win32::ReadWholeFile(path, kHelpScoreLargestFile);
    if (!bytes)
        return std::nullopt;
    return ParseHelpScore(*bytes);
}

std::vector<std::uint8_t> HelpScoreBytes(const HelpScore& score)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHelpScoreHeaderBytes + score.entries.size() * kHelpScoreEntryBytes);
    PutScoreLong(bytes, score.usageSeconds);
    // The entry count is stored as a signed LONG, and ParseHelpScore rejects a negative one.
    PutScoreLong(bytes, static_cast<LONG>(score.entries.size()));
    for (const auto& entry : score.entries) {
        PutScoreLong(bytes, entry.topic);
        PutScoreLong(bytes, entry.value);
    }
    return bytes;
}

bool WriteHelpScore(LPCSTR path, const HelpScore& score)
{
    const auto bytes = HelpScoreBytes(score);
    return ReplaceFileContents(path, bytes.data(), bytes.size()) != FALSE;
}

CString SkillRankText(int known, int total, double percentage)
{
    // Starts at the last row, so a percentage that is not below any bound falls through to it.
    // Exactly 100 is not below 100, so it ends as Grand Master. 90.0 is not below 80 but is below
    // 91, so it gives Expert.
    const SkillRank* rank = &kSkillRanks[std::size(kSkillRanks) - 1];
    for (const auto& row : kSkillRanks)
        if (percentage < row.below) {
            rank = &row;
            break;
        }
    CString text;
    // The row's three conversions take known, total and percentage in that order, as in "Expert.
    // 45/50 (90.0%)".
    text.Format(rank->text, known, total, percentage);
    return text;
}

} // namespace suite
