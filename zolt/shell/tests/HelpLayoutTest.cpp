#include "zolt/shell/HelpLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zolt::test {
namespace {

// Six pixels a character keeps the cases readable: 28 characters fill the help box's line.
int SixPixelsEach(std::string_view piece)
{
    return int(piece.size()) * 6;
}

struct LaidPiece {
    std::string_view text;
    int x;
    int y;
    int target; // -2 for a word
    friend bool operator==(const LaidPiece&, const LaidPiece&) = default;
};

std::vector<LaidPiece> LayHelp(std::string_view text, const HelpLayoutRules& rules)
{
    std::vector<LaidPiece> placed;
    for (const auto& piece : LayoutHelpText(text, rules, SixPixelsEach).pieces)
        placed.push_back({ piece.text, piece.x, piece.y, piece.link ? piece.target : -2 });
    return placed;
}

TEST(HelpLayoutTest, ToolTipPiecesBreaksLinksAndWrapping)
{
    const std::string_view full = "abcdefghijklmnopqrstuvwxyzab"; // 168 pixels
    const std::string_view wide = "abcdefghijklmnopqrstuvwxyzabcd"; // 180 pixels
    struct Case {
        std::string text;
        std::vector<LaidPiece> placed;
    };
    const Case cases[] {
        { "one two ", { { "one", 0, 0, -2 }, { "two", 22, 0, -2 } } },
        // Without a blank after it the last word is not drawn.
        { "one two", { { "one", 0, 0, -2 } } },
        { "a /0b ", { { "a", 0, 0, -2 }, { "b", 0, 12, -2 } } },
        { "/0/0c ", { { "c", 0, 24, -2 } } },
        // A break written straight after a word is part of the word.
        { "word/0 next ", { { "word/0", 0, 0, -2 }, { "next", 40, 0, -2 } } },
        // A link is one piece in its own colour; nothing is added after it.
        { "<008:Categorizing>s ", { { "Categorizing", 0, 0, 8 }, { "s", 72, 0, -2 } } },
        { "<500:3D>/0<501:3D Engine>", { { "3D", 0, 0, 500 }, { "3D Engine", 0, 12, 501 } } },
        { "see <008:Categorizing", { { "see", 0, 0, -2 } } },
        // A link whose id is not three digits and ":" leads nowhere.
        { "<0a8:Bad><12:Short>", { { "Bad", 0, 0, -1 }, { "hort", 18, 0, -1 } } },
        // Exactly the width fits; one pixel more starts the next line.
        { std::string(full) + " b ", { { full, 0, 0, -2 }, { "b", 0, 12, -2 } } },
        { "a " + std::string(wide) + " ", { { "a", 0, 0, -2 }, { wide, 0, 12, -2 } } },
        { std::string(wide) + " ", { { wide, 0, 12, -2 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayHelp(c.text, kToolTipLayout), c.placed) << c.text;
}

TEST(HelpLayoutTest, WalkThroughReadsNoLinksAndWrapsEarlier)
{
    // 24 characters (144 pixels) fit the 145-pixel panel; 25 do not.
    const auto placed = LayHelp("<008:Cat> abcdefghijklmnopqrstuvwx /0y abcdefghijklmnopqrstuvwxy ", kWalkThroughLayout);
    const std::vector<LaidPiece> expected { { "<008:Cat>", 0, 0, -2 }, { "abcdefghijklmnopqrstuvwx", 0, 10, -2 },
        { "y", 0, 20, -2 }, { "abcdefghijklmnopqrstuvwxy", 0, 30, -2 } };
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(LayoutHelpText("a /0/0b /0", kWalkThroughLayout, SixPixelsEach).lastLineY, 30);
    EXPECT_EQ(LayoutHelpText("", kWalkThroughLayout, SixPixelsEach).lastLineY, 0);
}

}
}
