// The running program's first frames after the splash, headless: the splash was drawn straight
// onto the screen, and the frames that follow show nothing of it around the software device's
// reduced viewport. TARVIK_KEEP_PICTURES keeps the pictures (else pictures/ beside the test).

#include "zolt/app/testing/RunningBrowser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zolt::apptest;

TEST(FirstFrames, TheFramesAfterTheSplashShowNothingOfItAroundTheViewport)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } } });
    ASSERT_TRUE(zolt.Started());
    // The first run's name dialog would stand over the view.
    zolt.Main().overlayState.skillModeDialogPending = false;
    const auto pictures = PictureFolder(FRAMES_PICTURES_DIR);
    ASSERT_TRUE(zolt.WriteFrame(pictures / "first-frames-0.png"));
    // The splash is on the screen, the picture and its status below it.
    EXPECT_GT(zolt.LitPixels(120, 110, 520, 370), 300 * 200);
    EXPECT_GT(zolt.LitPixels(240, 375, 400, 400), 100);

    struct Band {
        const char* where;
        int left, top, right, bottom;
    };
    // Around the 320 by 240 viewport in the middle, away from the overlays (frame rate and version
    // at the top, the panel in the lower left corner, the pointer and the clock at the bottom).
    const Band bands[] = {
        { "above", 60, 40, 580, 120 },
        { "left", 0, 120, 160, 280 },
        { "right", 480, 120, 640, 360 },
        { "below", 260, 360, 640, 430 },
    };
    for (int pass = 1; pass <= 2; ++pass) {
        zolt.Pass();
        ASSERT_TRUE(zolt.WriteFrame(pictures / ("first-frames-" + std::to_string(pass) + ".png")));
        for (const Band& band : bands)
            EXPECT_EQ(zolt.LitPixels(band.left, band.top, band.right, band.bottom), 0) << band.where << " pass " << pass;
        // The foyer fills the viewport.
        EXPECT_GT(zolt.LitPixels(160, 120, 480, 360), 320 * 240 * 3 / 4) << pass;
    }
}

} // namespace
