// How panes side by side share a room too small for the lengths they were made with.

#include "korrel/app/PaneFit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

namespace {

using korrel::FitPaneLengths;
using korrel::PaneLength;

// FitPaneLengths gives no lengths when the room left after the other panes' made lengths is at
// least the last pane's least, or at least what it was made with: 592 - 309 = 283 against a least
// of 64, and 500 - 480 = 20 for a pane made 20.
TEST(PaneFit, LengthsThatLeaveTheLastPaneInViewStandAsMade)
{
    struct Case {
        const char* what;
        std::vector<PaneLength> panes;
        int room;
    };
    const Case cases[] = {
        { "every length fits", { { 200, 64 }, { 300, 64 } }, 600 },
        { "the last exactly as wanted", { { 200, 64 }, { 300, 64 } }, 500 },
        { "the last below what it wanted, still above its least", { { 309, 64 }, { 309, 64 } }, 592 },
        { "the last at its least", { { 436, 64 }, { 300, 64 } }, 500 },
        { "the last made smaller than the least and given that", { { 480, 64 }, { 20, 64 } }, 500 },
        { "three panes", { { 100, 64 }, { 100, 64 }, { 100, 64 } }, 270 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPaneLengths(c.panes, c.room), std::nullopt) << c.what;
}

// Otherwise each pane gets its least, even one made smaller, and the rest is shared in proportion
// to how far each made length exceeds its least; the last takes what rounding leaves, as 208 over
// three equal shares gives 69, 69, 70.
TEST(PaneFit, LengthsThatSqueezeTheLastPaneAreShared)
{
    struct Case {
        const char* what;
        std::vector<PaneLength> panes;
        int room;
        std::vector<int> lengths;
    };
    // Below the summed leasts, the leasts themselves are scaled: 48 split as 64 : 32 gives 32 and
    // 16.
    const Case cases[] = {
        // Each its 64, the other 102 pixels as 245 : 169.
        { "a grid of a larger screen", { { 309, 64 }, { 233, 64 } }, 230, { 124, 106 } },
        { "the first wider than the room", { { 900, 64 }, { 300, 64 } }, 500, { 354, 146 } },
        { "the last made small, squeezed below that", { { 495, 64 }, { 20, 64 } }, 500, { 436, 64 } },
        { "a pane made small raised to its least", { { 300, 64 }, { 20, 64 }, { 300, 64 } }, 300, { 118, 64, 118 } },
        { "a room too small for the least lengths", { { 309, 64 }, { 233, 32 } }, 48, { 32, 16 } },
        { "no room", { { 309, 64 }, { 233, 64 } }, 0, { 0, 0 } },
        { "three panes", { { 300, 64 }, { 300, 64 }, { 300, 64 } }, 400, { 133, 133, 134 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::vector<int>> lengths = FitPaneLengths(c.panes, c.room);
        ASSERT_TRUE(lengths.has_value());
        EXPECT_EQ(*lengths, c.lengths);
        // Every case sums exactly to the room, the zero room included.
        EXPECT_EQ(std::accumulate(lengths->begin(), lengths->end(), 0), c.room) << "the room is used whole";
    }
}

} // namespace
