/*
 * Checks the shell's overlay makers against the generated art. Each maker builds a control for a
 * recording owner, and the paired functions show a tip, start and retarget the walk-through, and
 * report whether the tutorial is visible. The walk-through's maker returns null once its panel
 * sprite is gone from the list.
 */
#include "HelpFixture.h"

#include "zolt/shell/Main.h"
#include "zolt/shell/ToolTip.h"
#include "zolt/shell/TutorialDialog.h"
#include "zolt/shell/WalkThrough.h"

namespace zolt::test {
namespace {

class HelpOverlaysTest : public HelpTest { };

TEST_F(HelpOverlaysTest, TheMakersBuildAndDriveTheHelp)
{
    zoltMainOverlays overlays = zoltMainOverlays::Shell();
    RecordingTarget owner;

    std::unique_ptr<zoltControl> tip(overlays.toolTip(owner));
    ASSERT_NE(tip, nullptr);
    overlays.showTip(*tip, 26);
    EXPECT_TRUE(static_cast<zoltToolTip&>(*tip).Visible());

    std::unique_ptr<zoltControl> walk(overlays.walkThrough(owner));
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(overlays.walkThroughRunning(*walk));
    overlays.startWalkThrough(*walk, 5);
    EXPECT_TRUE(overlays.walkThroughRunning(*walk));
    overlays.setWalkThroughTip(*walk, 13);
    EXPECT_EQ(static_cast<zoltWalkThrough&>(*walk).Tip(), 13);

    std::unique_ptr<zoltControl> tutorial(overlays.tutorial(owner, 3, 0));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->controlType, kControlTutorialDialog);
    EXPECT_EQ(static_cast<zoltTutorialDialog&>(*tutorial).Page(), 3);
    // A tutorial is built hidden and shows only when its owner tells it to.
    EXPECT_FALSE(overlays.tutorialVisible(*tutorial)) << "it waits for the owner's word";

    // Without the walk-through's panel its maker fails, as the set-up expects.
    rtzySprite* panel = m_sprites.Find("walk_lcd.bmp");
    m_sprites.Remove(panel);
    delete panel;
    EXPECT_EQ(overlays.walkThrough(owner), nullptr);
}

}
}
