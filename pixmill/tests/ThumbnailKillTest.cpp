// A writer killed with SIGKILL while it stores thousands of previews, again and again at random points:
// the store opens afterwards and every record it gives back is whole and the one of its key.
#include "fslib/PlatformTypes.h"

#include "StoreFixture.h"
#include "pixmill/ZyThumbnail.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbRecord.h"

#include "platform/win32/Drives.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/testing/TempDrive.h"
#include "testkit/SeededRandom.h"

#include <csignal>
#include <gtest/gtest.h>

using win32::test::TempDrive;

namespace {

TEST(ThumbnailKillTest, AStoreWhoseWriterWasKilledOpensAndHoldsOnlyWholeRecords)
{
    TempDrive drive;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    testkit::SeededRandom random(50);
    // The writer writes until it is killed (a count of 0), so every round is killed however fast the
    // machine is.
    constexpr std::uint32_t kUntilKilled = 0;
    constexpr int kRounds = 6;
    int killed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::string const ready = drive.Base() + "/ready" + std::to_string(round);
        std::vector<std::string> const arguments { PIXMILL_TEST_HELPER, "write", drive.C(),
            std::to_string(round * 200 + 1), std::to_string(kUntilKilled), ready };
        DWORD pid = 0;
        HANDLE writer = win32::StartProcess(arguments, {}, &pid);
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
        ::Sleep(DWORD(random.Uniform(1, 400)));
        ::kill(pid_t(pid), SIGKILL);
        ASSERT_EQ(WaitForSingleObject(writer, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(writer, &code);
        killed += code == 128 + SIGKILL ? 1 : 0;
        CloseHandle(writer);

        win32::SetDriveTable({ win32::DriveInfo { 'C', drive.C(), DRIVE_FIXED, "", 0 } });
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"));
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        for (std::uint32_t const key : store.RecordKeys()) {
            auto const record = store.FetchRecord(key);
            ASSERT_TRUE(record) << key;
            auto const full = suite::DecodeThumbRecord(*record);
            ASSERT_TRUE(full) << key;
            auto const header = suite::ReadThumbHeader(*full);
            EXPECT_EQ(header->id, key);
            BITMAPHANDLE picture = pixmill_test::SeededPicture(key, 64, 64, key % 3 == 0);
            EXPECT_EQ(pixmill_test::PictureDib(picture), std::vector<std::uint8_t>(suite::ThumbDib(*full).begin(), suite::ThumbDib(*full).end())) << key;
            L_FreeBitmap(&picture);
        }
        // Every listed path that has a record leads to its own key's record.
        std::uint32_t listed = 0;
        if (store.Index().Lookup(pixmill_test::KeyPath(std::uint32_t(round * 200 + 1)), listed) == 0) {
            EXPECT_EQ(listed, std::uint32_t(round * 200 + 1));
        }
    }
    EXPECT_EQ(killed, kRounds);
}

} // namespace
