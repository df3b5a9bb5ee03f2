// The notice of a new file no room shows: what its four lines say for a short folder, a long one
// broken after a separator, and one too long for both lines, on a drive with no host folder so the
// folder is the same wherever the tests run.

#include "zolt/shell/NoticeLines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Six pixels a character: 38 characters fill a line.
int SixPixelsACharacter(std::string_view text)
{
    return int(text.size()) * 6;
}

TEST(NoticeLines, TheFolderIsShownWholeOrShortenedInTheMiddle)
{
    const struct {
        const char* file;
        std::array<std::string, 4> lines;
    } cases[] = {
        { "Q:\\Work\\memo", { "No room shows memo,", "as its type is not in the inclusion list.", "The file is in Q:\\Work\\", "" } },
        { "Q:\\Letters\\Nineteen ninety-eight\\memo",
            { "No room shows memo,", "as its type is not in the inclusion list.", "The file is in Q:\\Letters\\",
                "Nineteen ninety-eight\\" } },
        { "Q:\\Quarterly reports of the board\\Nineteen ninety-eight\\Final drafts of the year\\memo",
            { "No room shows memo,", "as its type is not in the inclusion list.", "The file is in Q:\\",
                "Quarterly re...nal drafts of the year\\" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RoomNotShownLines(c.file, SixPixelsACharacter), c.lines);
    }
}

} // namespace
