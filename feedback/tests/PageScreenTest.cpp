// The container's scroll table and the start-up screen checks.
#include "feedback/DisplayChecks.h"
#include "feedback/PageScroll.h"

#include "platform/ui/ScrollBars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageScroll, TheScrollTable)
{
    // The container's client area is 260 high: a page is 240.
    constexpr int kClient = 260;
    struct Case {
        UINT code;
        int position;
        int thumb;
        int maximum;
        int expected;
    };
    const Case cases[] = {
        { SB_LINEDOWN, 1970, 0, feedback::kGeneralPageRange, 1976 }, // moves 6, not 10
        { SB_LINEDOWN, 0, 0, feedback::kGeneralPageRange, 10 },
        { SB_LINEUP, 4, 0, feedback::kGeneralPageRange, 0 },
        { SB_LINEUP, 500, 0, feedback::kGeneralPageRange, 490 },
        { SB_PAGEDOWN, 1976, 0, feedback::kGeneralPageRange, 1976 }, // at the end: nothing moves
        { SB_PAGEDOWN, 100, 0, feedback::kBugPageRange, 340 },
        { SB_PAGEDOWN, 1400, 0, feedback::kBugPageRange, feedback::kBugPageRange },
        { SB_PAGEUP, 100, 0, feedback::kBugPageRange, 0 },
        { SB_PAGEUP, 1000, 0, feedback::kBugPageRange, 760 },
        { SB_THUMBTRACK, 30, 1234, feedback::kGeneralPageRange, 1234 },
        { SB_THUMBPOSITION, 30, 1234, feedback::kGeneralPageRange, 1234 },
        { SB_TOP, 700, 0, feedback::kGeneralPageRange, 700 },
        { SB_BOTTOM, 700, 0, feedback::kGeneralPageRange, 700 },
        { SB_ENDSCROLL, 700, 0, feedback::kGeneralPageRange, 700 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(feedback::ScrolledPagePosition(c.code, c.position, c.thumb, c.maximum, kClient), c.expected)
            << "code " << c.code << " at " << c.position;
}

// Focus moving to a control: the page stays when it is in sight (its edges exactly at the view's
// included), and otherwise moves just far enough, with 8 pixels around it.
TEST(PageScroll, AControlInSightKeepsThePageWhereItIs)
{
    constexpr int kClient = 260;
    struct Case {
        int position;
        int top;
        int bottom;
        int expected;
    };
    const Case cases[] = {
        { 500, 600, 640, 500 }, // in sight
        { 500, 500, 540, 500 }, // its top at the view's top
        { 500, 720, 760, 500 }, // its bottom at the view's bottom
        { 500, 499, 540, 491 }, // one pixel above
        { 500, 720, 761, 509 }, // one pixel below
        { 500, 100, 900, 92 }, // taller than the view: its top
        { 0, 4, 30, 0 }, // never above the page's start
        { 1970, 2400, 2470, feedback::kGeneralPageRange }, // nor past its end
    };
    for (const Case& c : cases)
        EXPECT_EQ(feedback::PositionShowing(c.position, c.top, c.bottom, feedback::kGeneralPageRange, kClient), c.expected)
            << c.top << " to " << c.bottom << " from " << c.position;
}

TEST(DisplayChecks, ColoursFirstThenLargeFonts)
{
    struct Case {
        int bits;
        int dpi;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        { 32, 96, {} },
        { 16, 96, {} },
        { 8, 96, { "Color-Palette warning" } },
        { 24, 120, { "Large Fonts" } },
        { 8, 120, { "Color-Palette warning", "Large Fonts" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> captions;
        for (const auto& warning : feedback::DisplayWarnings(c.bits, c.dpi))
            captions.push_back(warning.caption);
        EXPECT_EQ(captions, c.captions) << c.bits << " bits, " << c.dpi << " dpi";
    }
    const auto both = feedback::DisplayWarnings(8, 120);
    EXPECT_TRUE(std::string(both[0].text).starts_with("Your windows display is currently only delivering 256 colors to your monitor."));
    EXPECT_TRUE(std::string(both[1].text).starts_with("Your windows display is currently set to the 'Large Fonts' setting."));
}

} // namespace
