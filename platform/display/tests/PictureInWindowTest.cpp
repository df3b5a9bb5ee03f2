// A picture shown in a window of another size: scaled to fit with bars where the shapes differ,
// and the pointer's window pixels read back as the picture pixels drawn under them.

#include "platform/display/PictureInWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureInWindow, EveryPicturePixelIsReachedAndReadBackAndTheBarsLieOutside)
{
    struct Case {
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        int x, y, width, height; // where the picture is drawn
    };
    const Case cases[] {
        { 1024, 768, 640, 480, 0, 0, 1024, 768 },
        { 1024, 768, 800, 600, 0, 0, 1024, 768 },
        { 1024, 768, 1024, 768, 0, 0, 1024, 768 },
        { 1280, 720, 800, 600, 160, 0, 960, 720 }, // bars left and right
        { 1280, 1024, 1024, 768, 0, 32, 1280, 960 }, // bars above and below
        { 1366, 768, 640, 480, 171, 0, 1024, 768 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in " << c.windowWidth << "x"
                                          << c.windowHeight);
        const auto shown = display::PictureInWindow::Fit(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(shown.x, c.x);
        EXPECT_EQ(shown.y, c.y);
        EXPECT_EQ(shown.width, c.width);
        EXPECT_EQ(shown.height, c.height);
        // A pointer put on a picture pixel reads back as that pixel, inside the drawn picture.
        for (int p = 0; p < c.pictureWidth; ++p) {
            const POINT w = shown.ToWindow(p, p % c.pictureHeight);
            ASSERT_EQ(shown.ToPicture(w.x, w.y).x, p);
            ASSERT_EQ(shown.ToPicture(w.x, w.y).y, p % c.pictureHeight);
            ASSERT_GE(w.x, c.x);
            ASSERT_LT(w.x, c.x + c.width);
        }
        // Each window pixel of the picture reads as a picture pixel, the bars outside it.
        for (int wx = 0; wx < c.windowWidth; ++wx) {
            const int p = shown.ToPicture(wx, c.windowHeight / 2).x;
            const bool inPicture = wx >= c.x && wx < c.x + c.width;
            ASSERT_EQ(p >= 0 && p < c.pictureWidth, inPicture) << wx;
        }
    }
}

} // namespace
