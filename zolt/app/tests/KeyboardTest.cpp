// Keys pressed on the display's keyboard reach the running program as its own loop takes them: the
// display's key state, the messages handled between two passes, then the pass reading the keyboard.
// A quick press (down and up before the next pass, as xdotool or a fast typist makes it) counts.

#include "zolt/app/testing/RunningBrowser.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"

#include "platform/display/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using namespace zolt::apptest;

int ExitBoxes(zoltMain& main)
{
    int boxes = 0;
    for (POSITION position = main.controls.GetHeadPosition(); position;)
        if (auto* dialog = dynamic_cast<zoltDialog*>(main.controls.GetNext(position)); dialog && dialog->Kind() == DIALOG_EXIT)
            ++boxes;
    return boxes;
}

TEST(Keyboard, AQuickShiftEscapeOpensTheExitBoxOncePerPress)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(10);
    ASSERT_EQ(ExitBoxes(main), 0);

    zolt.Tap({ VK_SHIFT, VK_ESCAPE });
    zolt.Pass(5);
    EXPECT_EQ(ExitBoxes(main), 1);
    EXPECT_TRUE(main.overlayState.exitDialogShown);

    // No closes it; it stays closed until the keys are pressed again.
    const ScreenPoint no = zolt.DialogButton(CMDDATA_NO);
    ASSERT_TRUE(no.Found());
    zolt.Click(no);
    ASSERT_TRUE(zolt.PassUntil([&] { return ExitBoxes(main) == 0; }, 100));
    zolt.Pass(5);
    EXPECT_EQ(ExitBoxes(main), 0);
    // Either key alone, or both pressed apart on two passes, is no Shift+Escape.
    zolt.Tap({ VK_ESCAPE });
    zolt.Pass(2);
    zolt.Tap({ VK_SHIFT });
    zolt.Pass(2);
    EXPECT_EQ(ExitBoxes(main), 0);
    zolt.Tap({ VK_SHIFT, VK_ESCAPE });
    zolt.Pass(5);
    EXPECT_EQ(ExitBoxes(main), 1);
    zolt.Click(zolt.DialogButton(CMDDATA_NO));
    ASSERT_TRUE(zolt.PassUntil([&] { return ExitBoxes(main) == 0; }, 100));

    // A quick chord that falls across a pass: Shift seen down on one, Escape pressed and both let
    // go before the next.
    zolt.Press({ VK_SHIFT });
    zolt.Pass();
    zolt.Press({ VK_ESCAPE });
    zolt.Release({ VK_SHIFT, VK_ESCAPE });
    zolt.Pass(5);
    EXPECT_EQ(ExitBoxes(main), 1);
}

TEST(Keyboard, AQuickEscapeCancelsTheRenamePickOfThePanel)
{
    RunningBrowser zolt({ { 'D', "HOME", { "diary.txt" } } });
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(10);
    zoltControlPanel* panel = main.controlPanel;
    ASSERT_NE(panel, nullptr);

    panel->MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdRenameRoom, nullptr);
    zolt.Pass(5);
    ASSERT_TRUE(panel->pick.waitingForPick);
    ASSERT_NE(panel->machine.PendingState(), PanelState::Idle);

    zolt.Tap({ VK_ESCAPE });
    zolt.Pass(3);
    EXPECT_FALSE(panel->pick.waitingForPick);
    EXPECT_EQ(panel->machine.PendingState(), PanelState::Idle);
    EXPECT_FALSE(panel->lcdStrip.Shown());
    EXPECT_TRUE(panel->interactive);
    EXPECT_EQ(ExitBoxes(main), 0);
}

} // namespace
