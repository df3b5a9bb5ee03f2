#pragma once

// What the explorer's window tests stand on: the headless screen with the explorer's resources
// from the built artwork, and a temporary C: with the suite's layout whose files are opened
// through the drive table.

#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

namespace korrel::test {

::testing::AssertionResult UseHeadlessScreenWithExplorerResources();
::testing::AssertionResult UseSuiteDrive(const win32::test::TempDrive& drive);
// Without help topics the score is full (0 of 0): its congratulation would come at the frame's
// first interface tick, a second after the start, inside whatever question a test has up by then
// on a slow machine. Called once the explorer's panes are up, it is shown and taken now instead.
void TakeTheFullScoresCongratulation();

} // namespace korrel::test
