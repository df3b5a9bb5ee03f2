#include "suite/layout/CommonFiles.h"
#include "suite/layout/Markers.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "platform/win32/testing/TempDrive.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using win32::test::TempDrive;

namespace {

// A program's folder on a temporary C: with the suite's layout beside it.
class MarkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    }
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }
    std::string Own(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Zolt/" + name; }

    TempDrive m_drive;
};

TEST_F(MarkersTest, TheHandOverMarkerIsMadeInCommonFilesAndWaitedForUntilItGoes)
{
    suite::WaitForHandOver(60000); // no marker: no wait
    ASSERT_TRUE(suite::CreateHandOverMarker());
    EXPECT_TRUE(TempDrive::HostExists(Common("Share.txt")));

    std::atomic<bool> removed { false };
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        removed = true;
        suite::RemoveHandOverMarker();
    });
    suite::WaitForHandOver(60000);
    EXPECT_TRUE(removed);
    other.join();
    EXPECT_FALSE(TempDrive::HostExists(Common("Share.txt")));

    // A marker nobody deletes holds a start up for the bound only.
    ASSERT_TRUE(suite::CreateHandOverMarker());
    const DWORD start = timeGetTime();
    suite::WaitForHandOver(300);
    EXPECT_GE(timeGetTime() - start, 300u);
    EXPECT_LT(timeGetTime() - start, 5000u);
}

TEST_F(MarkersTest, ACrashMarkerOffersTheResetAndGoesWhateverTheAnswer)
{
    const char* databases[] = { suite::kFileSystemDatabase.file, suite::kThumbIndexFile };
    struct Case {
        bool marker;
        bool answer;
        bool asked;
        bool deleted;
    };
    for (const Case c : { Case { false, true, false, false }, Case { true, false, true, false }, Case { true, true, true, true } }) {
        TempDrive::WriteHostFile(Common("FileSystem.zydb"), "tree");
        TempDrive::WriteHostFile(Common("Thumbs.idx"), "index");
        if (c.marker) {
            ASSERT_TRUE(suite::WriteCrashMarker());
        }
        EXPECT_EQ(TempDrive::HostExists(Own("Crash.txt")), c.marker);
        bool asked = false;
        EXPECT_EQ(suite::RecoverFromCrash(
                      [&] {
                          asked = true;
                          return c.answer;
                      },
                      databases),
            c.marker);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(TempDrive::HostExists(Common("FileSystem.zydb")), !c.deleted);
        EXPECT_EQ(TempDrive::HostExists(Common("Thumbs.idx")), !c.deleted);
        EXPECT_FALSE(suite::CrashMarkerFound());
    }
}

} // namespace
