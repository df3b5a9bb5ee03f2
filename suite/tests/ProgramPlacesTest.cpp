// The programs' places as the suite names them lead to the files `make run` stages (each program
// under its build target's name in its folder), on a file system where case matters.
#include "suite/layout/CommonFiles.h"
#include "suite/layout/ProgramFolder.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using win32::test::TempDrive;

namespace {

TEST(ProgramPlaces, EachSiblingProgramIsFoundWhereItIsStaged)
{
    TempDrive drive;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    const std::string suite = drive.C() + "/Program Files/Tarvik/";
    struct Case {
        const char* program;
        const char* staged; // as tools/run-suite.sh stages it
    };
    const Case cases[] = {
        { suite::kBrowserProgram, "Zolt/zolt" },
        { suite::kExplorerProgram, "Korrel/Korrel" },
        { suite::kPreviewProgram, "Pixmill/Pixmill" },
        { suite::kFeedbackProgram, "Feedback/Feedback" },
        { suite::kWatchdogProgram, "Common Files/Ostrel" },
    };
    for (const auto& c : cases) {
        const std::string host = suite + c.staged;
        TempDrive::WriteHostFile(host, "#!/bin/sh\n");
        ASSERT_EQ(chmod(host.c_str(), 0755), 0);
    }
    // From every program's folder, the watchdog's ("Common Files", where it starts Feedback) too.
    for (const char* from : { "Zolt", "Korrel", "Pixmill", "Feedback", "Common Files" }) {
        ASSERT_TRUE(SetCurrentDirectory((std::string("C:\\Program Files\\Tarvik\\") + from).c_str()));
        for (const auto& c : cases) {
            EXPECT_EQ(win32::ProgramHostPath(c.program), suite + c.staged) << from << " -> " << c.program;
            EXPECT_TRUE(suite::ProgramIsThere(c.program)) << from << " -> " << c.program;
        }
    }
    std::remove((suite + "Korrel/Korrel").c_str());
    EXPECT_FALSE(suite::ProgramIsThere(suite::kExplorerProgram));
    TempDrive::WriteHostFile(suite + "Korrel/Korrel.exe", "");
    EXPECT_TRUE(suite::ProgramIsThere(suite::kExplorerProgram)) << "a file named as the place names it";
    win32::ResetCurrentFolder();
}

} // namespace
