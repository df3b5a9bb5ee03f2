#pragma once

// What the explorer's window tests stand on: the headless screen with the explorer's resources
// from the built artwork, and a temporary C: with the suite's layout whose files are opened
// through the drive table.

#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

namespace korrel::test {

::testing::AssertionResult UseHeadlessScreenWithExplorerResources();
::testing::AssertionResult UseSuiteDrive(const win32::test::TempDrive& drive);

} // namespace korrel::test
