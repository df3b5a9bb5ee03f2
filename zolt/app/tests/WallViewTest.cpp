// The 3D view while the user walks into the foyer's walls and corners, in the running program: the
// user's box stops him before each wall, and however slanted the wall he stands against, the view
// shows the wall and never the black void behind it. TARVIK_KEEP_PICTURES keeps the pictures (else
// pictures/ beside the test).

#include "zolt/app/testing/RunningBrowser.h"

#include "platform/display/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace zolt::apptest;

// The software view of the 640 by 480 screen.
constexpr int kViewLeft = 160;
constexpr int kViewTop = 120;
constexpr int kViewRight = 480;
constexpr int kViewBottom = 360;

// Pixels of the view left black: where nothing at all was drawn. Against the foyer's walls every
// surface the view shows (walls, windows, floor, ceiling) is lit; farther off the fire and the map
// board have black in them.
int BlackPixels(const RunningBrowser& zolt)
{
    const int all = (kViewRight - kViewLeft) * (kViewBottom - kViewTop);
    return all - zolt.LitPixels(kViewLeft, kViewTop, kViewRight, kViewBottom);
}

class WallView : public ::testing::Test {
protected:
    // Holds the key for the passes; the most black pixels of any frame among them (a picture of
    // that frame, or of the last).
    int Hold(RunningBrowser& zolt, int key, int passes, const std::string& name)
    {
        zolt.Host().held.clear();
        zolt.Host().held.insert(key);
        int worst = 0;
        for (int i = 0; i < passes; ++i) {
            zolt.Pass();
            const int black = BlackPixels(zolt);
            if (black > worst) {
                EXPECT_TRUE(zolt.WriteFrame(m_pictures / ("wall-" + name + ".png"))) << name;
            }
            worst = std::max(worst, black);
        }
        zolt.Host().held.clear();
        if (worst == 0) {
            EXPECT_TRUE(zolt.WriteFrame(m_pictures / ("wall-" + name + ".png"))) << name;
        }
        return worst;
    }

    // Black pixels of the view where the user now stands against the wall; its picture.
    int Standing(RunningBrowser& zolt, const std::string& name)
    {
        EXPECT_TRUE(zolt.WriteFrame(m_pictures / ("wall-" + name + ".png"))) << name;
        return BlackPixels(zolt);
    }

    const std::filesystem::path m_pictures = PictureFolder(WALL_PICTURES_DIR);
};

TEST_F(WallView, WalkingOrLookingIntoTheFoyersWallsAndCornersNeverShowsTheVoidBehindThem)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zolt.Main().overlayState.skillModeDialogPending = false;
    zolt.Pass(10);

    // As a user found it: from the start, left for 1.2 s, then forward for 2 s into the corner by
    // the south windows and the lift lobby's wall.
    Hold(zolt, VK_LEFT, 48, "turned");
    Hold(zolt, VK_UP, 80, "south-west");
    EXPECT_EQ(Standing(zolt, "south-west"), 0);

    // Into every corner and at a slant into each wall, from the middle of the foyer (x 21.8 to
    // 30.5, z 2.5 to 10; the exit in the east wall and the map board on the north wall left out).
    struct Aim {
        const char* name;
        float x, z;
    };
    const Aim aims[] = {
        { "south-west-corner", 21.0f, 1.5f },
        { "south-east-corner", 31.5f, 1.5f },
        { "north-west-corner", 21.0f, 11.0f },
        { "north-east-corner", 31.5f, 11.0f },
        { "south-wall", 23.0f, 0.0f },
        { "west-wall", 19.0f, 3.5f },
        { "north-wall", 23.0f, 12.0f },
        { "east-wall", 33.0f, 3.5f },
    };
    for (const Aim& aim : aims) {
        ASSERT_TRUE(zolt.WalkTo(26.0f, 6.25f, 0.2f)) << aim.name;
        ASSERT_TRUE(zolt.TurnTowards(aim.x, aim.z)) << aim.name;
        Hold(zolt, VK_UP, 160, aim.name);
        EXPECT_EQ(Standing(zolt, aim.name), 0) << aim.name;
        // Standing there, looking up and down as far as the camera tilts, and level again.
        const std::string name = aim.name;
        EXPECT_EQ(Hold(zolt, 'A', 40, name + "-up"), 0) << aim.name;
        EXPECT_EQ(Hold(zolt, 'Z', 80, name + "-down"), 0) << aim.name;
        Hold(zolt, 'A', 40, name + "-level");
    }
}

} // namespace
