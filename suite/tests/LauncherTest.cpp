// What a started target came to once its process ended, or once the wait for it gave up.
#include "suite/launch/Launcher.h"

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LauncherTest, OnlyADocumentWhoseOpenerEndedWithAFailureFoundNoViewer)
{
    struct Case {
        const char* what;
        bool document;
        const char* command; // run by the shell; null for no process
        bool waitForEnd;
        suite::LaunchOutcome outcome;
    };
    const Case cases[] = {
        { "a document opened", true, "exit 0", true, suite::LaunchOutcome::Started },
        { "a document nothing opens", true, "exit 3", true, suite::LaunchOutcome::NoViewer },
        { "a program that failed", false, "exit 3", true, suite::LaunchOutcome::Started },
        { "a document whose opener still runs", true, "sleep 30", false, suite::LaunchOutcome::Started },
        { "a document without a process", true, nullptr, false, suite::LaunchOutcome::Started },
    };
    // The processes start in the current folder, which needs a drive table.
    win32::test::TempDrive drive;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        suite::LaunchTarget target;
        target.document = c.document;
        HANDLE process = nullptr;
        if (c.command != nullptr) {
            const std::vector<std::string> arguments { "/bin/sh", "-c", c.command };
            process = win32::StartProcess(arguments);
            ASSERT_NE(process, nullptr);
            if (c.waitForEnd) {
                ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
            }
        }
        EXPECT_EQ(suite::OutcomeOfEndedLaunch(target, process), c.outcome);
        if (process != nullptr) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}

} // namespace
