// Doorways walked in the running program as a user walks them: whatever way the user comes at an
// open door, the arrow keys take them back out.

#include "zolt/app/testing/RunningBrowser.h"

#include "platform/display/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using namespace zolt::apptest;

// Into the corner beside the anteroom's open far door, at a slant: the wall and the open leaf stop
// the user there, and the arrow keys take the user back into the anteroom. (A slide along the open
// leaf was refused wherever it crossed the door's blocker, the box across the doorway that is
// passable while the door stands open, and the user ended held beside the door.)
TEST(Doorway, AUserWedgedBesideAnOpenDoorWalksBackOut)
{
    RunningBrowser zolt({ { 'D', "HOME", { "a.txt", "b.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zolt.Main().overlayState.skillModeDialogPending = false;
    zolt.Pass(10);
    // From the foyer through the lift lobby and the lobby into the floor's anteroom.
    for (const auto& [x, z] : { std::pair { 21.9f, 6.25f }, { 19.0f, 6.25f }, { 17.4625f, 4.5f }, { 16.8f, 6.25f },
             { 13.5f, 6.25f }, { 3.75f, 13.0f }, { 3.75f, 17.5f } })
        ASSERT_TRUE(zolt.WalkTo(x, z)) << x << "," << z;

    ASSERT_TRUE(zolt.TurnTowards(5.2f, 24.0f, 1.5f));
    zolt.Host().held = { int(VK_UP) };
    zolt.Pass(100);
    zolt.Host().held.clear();
    EXPECT_GT(zolt.Position().z, 19.5f) << "the user did not come to the doorway";
    EXPECT_TRUE(zolt.WalkTo(3.75f, 17.5f, 0.4f, 400)) << "held beside the door at " << zolt.Position().x << ","
                                                      << zolt.Position().z;
}

} // namespace
