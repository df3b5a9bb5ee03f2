#pragma once

// The explorer's help score, "..\Common Files\Korrel.zyscr": which help topics the user has marked
// as known and how long the explorer has been used. The explorer writes it at exit; the explorer
// and the feedback program read it.
//
// | offset | size  | field                                                        |
// | 0      | 4     | usage: seconds of use, all runs together (signed)            |
// | 4      | 4     | n: number of entries (signed)                                |
// | 8      | n × 8 | entries: topic id (32-bit), value (32-bit, non-zero = known) |
//
// Little-endian, as the class library's archive writes it. Entries are in no particular order.
// The file is replaced whole (written beside it and renamed over it), so an exit cut short keeps
// the score of the run before.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace suite {

struct HelpScoreEntry {
    LONG topic { 0 };
    LONG value { 0 };
};

struct HelpScore {
    LONG usageSeconds { 0 }; // below zero when the clock was set back during a run
    // The usage to show: a negative one counts as none.
    LONG ShownUsageSeconds() const { return usageSeconds < 0 ? 0 : usageSeconds; }
    std::vector<HelpScoreEntry> entries;

    int Known() const; // entries with a non-zero value
    int Total() const { return static_cast<int>(entries.size()); }
    // known × 100 / total, 0 without entries.
    double Percentage() const;
};

// The score from the file's bytes; nothing when they cannot be one: shorter than the two counts,
// a negative count, or a count whose entries do not fit in the bytes that follow.
std::optional<HelpScore> ParseHelpScore(std::span<const std::uint8_t> bytes);
// The score file at path (a Windows path); nothing when it does not open or cannot be a score.
std::optional<HelpScore> ReadHelpScore(LPCSTR path);

// The file's bytes for a score.
std::vector<std::uint8_t> HelpScoreBytes(const HelpScore& score);
// Replaces the score file at path (a Windows path) whole; false when it could not be written
// (the old file then stays).
bool WriteHelpScore(LPCSTR path, const HelpScore& score);

// The skill rank's text for a score: "Expert. 45/50 (90.0%)" (the first row of the rank table
// whose percentage bound holds).
CString SkillRankText(int known, int total, double percentage);

} // namespace suite
