/*
 * Tests the file-based feedback probes on a temporary drive: the score text from GetExplorerScore,
 * the database sizes in the common folder, and program dates from GetExeDates. The fixture makes
 * the feedback program's folder current, and the files are written under its parent folder.
 * WriteScore builds a score file value by value, so each test can shape a valid, short or
 * out-of-range file.
 */
#include "feedback/PcProbes.h"

#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using win32::test::TempDrive;

// The feedback program's folder as current folder, its siblings beside it.
class FileProbesTest : public ::testing::Test {
protected:
    FileProbesTest() { SetCurrentDirectory("C:\\Program Files\\Tarvik\\Feedback"); }

    std::string Suite() const { return m_drive.C() + "/Program Files/Tarvik"; }
    std::string Common() const { return Suite() + "/Common Files"; }

    void WriteScore(std::int32_t usage, std::int32_t count, int entries, int known)
    {
        std::string bytes;
        // Writes each 32-bit value low byte first, from its two's-complement form, so negative
        // values such as -3600 keep their bit pattern.
        auto put = [&bytes](std::int32_t value) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>(static_cast<std::uint32_t>(value) >> shift);
        };
        put(usage);
        put(count);
        // Each entry is a pair of values whose second value is 1 for the first known entries and 0
        // after them; 45 known of 50 shows as 45/50 (90.0%).
        for (int i = 0; i < entries; ++i) {
            put(1000 + i);
            put(i < known ? 1 : 0);
        }
        TempDrive::WriteHostFile(Common() + "/Korrel.zyscr", bytes);
    }

    CString Score() const
    {
        CString text;
        feedback::GetExplorerScore(text);
        return text;
    }

    TempDrive m_drive;
};

TEST_F(FileProbesTest, ScoreFixtures)
{
    EXPECT_EQ(Score(), "Not Available");

    WriteScore(0, 0, 0, 0);
    EXPECT_EQ(Score(), "Beginner. 0/0 (0.0%) Timer: 0/00/00");

    // 3 days, 4 hours, 25 minutes and 59 seconds, in seconds; the timer shows days/hours/minutes
    // as 3/04/25 and drops the seconds.
    WriteScore(((3 * 24 + 4) * 60 + 25) * 60 + 59, 50, 50, 45);
    EXPECT_EQ(Score(), "Expert. 45/50 (90.0%) Timer: 3/04/25");

    WriteScore(-3600, 50, 50, 45); // the clock went back during a run: no time yet
    EXPECT_EQ(Score(), "Expert. 45/50 (90.0%) Timer: 0/00/00");

    WriteScore(60, 50, 49, 45); // truncated: one entry short
    EXPECT_EQ(Score(), "Not Available");
    WriteScore(60, 0x7FFFFFFF, 2, 1); // a huge count is refused before any entry is read
    EXPECT_EQ(Score(), "Not Available");
    WriteScore(60, -3, 0, 0);
    EXPECT_EQ(Score(), "Not Available");
}

TEST_F(FileProbesTest, DatabaseSizesFoundAndMissingUnderTheirWritersNames)
{
    TempDrive::WriteHostFile(Common() + "/FileSystem.zydb", std::string(2048, 'f'));
    TempDrive::WriteHostFile(Common() + "/Thumbs.zydb", std::string(1536, 't'));
    CString text = "stale";
    // Starting from "stale" shows the sizes replace the text. 2048 bytes show as 2.00 KB and 1536
    // as 1.50 KB, so bytes are divided by 1024 and shown to two places.
    feedback::GetDatabaseSizes(text);
    EXPECT_EQ(text, "FileSystem = 2.00 KB, Pinboard (Not found), Thumbs = 1.50 KB, KR Score (Not found)");

    // The explorer writes its clipboard tree as "PinBoard.zydb".
    TempDrive::WriteHostFile(Common() + "/PinBoard.zydb", std::string(512, 'p'));
    // 8 bytes give 8/1024, about 0.0078, shown as 0.01 KB.
    TempDrive::WriteHostFile(Common() + "/Korrel.zyscr", std::string(8, '\0'));
    feedback::GetDatabaseSizes(text);
    EXPECT_EQ(text, "FileSystem = 2.00 KB, Pinboard = 0.50 KB, Thumbs = 1.50 KB, KR Score = 0.01 KB");
}

TEST_F(FileProbesTest, ProgramDatesWithOrWithoutTheirExeName)
{
    CString text;
    // Both programs missing: each gets its own line, in a fixed order.
    feedback::GetExeDates(text);
    EXPECT_EQ(text, "Korrel (Not Found)\nQUIB Zolt (Not Found)");

    // Programs here have no ".exe"; 14 March 1995, 12:41:29 UTC (the tests run in UTC).
    const std::string explorer = Suite() + "/Korrel/Korrel";
    TempDrive::WriteHostFile(explorer, "program");
    // Access and modification times are both set to the same instant, so the date shown does not
    // depend on which one the probe reads.
    const struct timespec times[2] = { { 795184889, 0 }, { 795184889, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, explorer.c_str(), times, 0), 0);
    feedback::GetExeDates(text);
    EXPECT_EQ(text, "Korrel: Tue, Mar 14, 1995 12:41:29\nQUIB Zolt (Not Found)");
}

} // namespace
