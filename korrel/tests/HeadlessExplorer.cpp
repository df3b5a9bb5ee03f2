/*
 * Sets up what the explorer's window tests stand on: a headless display loaded with the explorer's
 * resources, and a temporary C: drive with the suite's layout. Each setup step returns a gtest
 * assertion result that carries the reason for a failure, and a last helper answers the full-score
 * congratulation ahead of time.
 */
#include "HeadlessExplorer.h"

#include "korrel/help/OVHelp.h"
#include "suite/resources/ResourceScript.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace korrel::test {

::testing::AssertionResult UseHeadlessScreenWithExplorerResources()
{
    setenv("TARVIK_DISPLAY", "headless", 1);
    display::Install(std::make_unique<display::HeadlessBackend>());
    // Resources are cleared first, so none left from an earlier setup stay alongside the
    // explorer's.
    ui::ClearResources();
    std::string error;
    if (!suite::AddProgramResources(std::string(KORREL_ART_FOLDER) + "/res", &error))
        return ::testing::AssertionFailure() << "the explorer's resources: " << error;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UseSuiteDrive(const win32::test::TempDrive& drive)
{
    CFile::SetPathMapper(win32::HostPathForOpen);
    if (!win32::MakeSuiteDriveLayout(drive.C()))
        return ::testing::AssertionFailure() << "the suite's layout on " << drive.C();
    return ::testing::AssertionSuccess();
}

void TakeTheFullScoresCongratulation()
{
    // The scripted OK answers the congratulation, which ShowScore raises now instead of at the
    // frame's first tick.
    ui::ScriptedAnswers congratulated { IDOK };
    korrel::TheHelp().ShowScore();
}

} // namespace korrel::test
