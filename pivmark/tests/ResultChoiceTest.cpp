// The configuration an automatic run answers with, per device and across devices.

#include "pivmark/ResultChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// d3d is 1 exactly when hardware, the flags join the hardware and filtering bits, height follows
// width (640 gives 480, anything else 600), and bpp is always 16; Measured(1, 800, true, true, 22)
// gives {1, 1, hardware|filtering, 800, 600, 16, 22}.
BenchmarkConfig Measured(int dd, int width, bool hardware, bool bilinear, double fps)
{
    return { dd, hardware ? 1 : 0, (hardware ? kBenchmarkHardware : 0) | (bilinear ? kBenchmarkFiltering : 0), width,
        width == 640 ? 480 : 600, 16, fps };
}

struct ChoiceCase {
    const char* what;
    std::vector<BenchmarkConfig> tests;
    // Because this is an index, the expectation compares the whole configuration at that place,
    // fps included.
    int chosen; // index into tests
};

TEST(ResultChoice, Table)
{
    // Each list is in run order. In the first case, the 20 fps test at index 3 is chosen over the
    // 40 fps one at index 2 because it is the later test reaching 20, and the 12 fps test after it
    // does not reach 20.
    const ChoiceCase cases[] = {
        { "one device: the last test reaching 20 wins, however slow against the others",
            { Measured(0, 640, false, false, 39), Measured(0, 800, false, false, 35), Measured(0, 640, true, false, 40),
                Measured(0, 800, true, true, 20), Measured(0, 800, true, false, 12) },
            3 },
        { "one device below 20: the fastest",
            { Measured(0, 640, false, false, 8), Measured(0, 640, false, true, 15), Measured(0, 800, false, false, 9) }, 1 },
        { "equal rates below 20: the later",
            { Measured(0, 640, false, false, 12), Measured(0, 640, false, true, 12), Measured(0, 800, false, false, 11) }, 1 },
        { "a later device at 20 with bilinear beats one without",
            { Measured(0, 640, false, false, 30), Measured(1, 640, true, true, 22) }, 1 },
        { "a later device at 20 that is wider beats a faster one",
            { Measured(0, 640, false, true, 40), Measured(1, 800, true, false, 21) }, 1 },
        { "a later device at 20 neither wider nor bilinear leaves the choice",
            { Measured(0, 800, false, true, 25), Measured(1, 640, true, false, 40) }, 0 },
        { "a later device below 20 wins only by speed",
            { Measured(0, 640, false, false, 10), Measured(1, 800, true, true, 9), Measured(2, 640, true, false, 11) }, 2 },
        { "a slow choice gives way to a later device reaching 20",
            { Measured(0, 640, false, true, 5), Measured(1, 640, true, false, 35) }, 1 },
        { "below 20 a later device is no better for equal speed",
            { Measured(0, 640, false, false, 10), Measured(1, 800, true, true, 10) }, 0 },
    };
    for (const ChoiceCase& c : cases) {
        const auto chosen = ChooseBestTest(c.tests);
        // has_value is asserted first, so the dereference on the next line is never made on an
        // empty optional.
        ASSERT_TRUE(chosen.has_value()) << c.what;
        EXPECT_EQ(*chosen, c.tests[std::size_t(c.chosen)]) << c.what;
    }
}

TEST(ResultChoice, NoTestsNoResult)
{
    // An empty list gives an empty optional, not a default configuration.
    EXPECT_FALSE(ChooseBestTest({}).has_value());
}

} // namespace
