// The preview generator answers the file-system library through the suite's silent defaults:
// nothing is asked or shown, and emptying a folder keeps "info2" files and never follows a link.
#include "fslib/PlatformTypes.h"

#include "suite/host/ProgramLibraryHost.h"

#include "platform/win32/testing/TempDrive.h"

#include <filesystem>
#include <gtest/gtest.h>

using win32::test::TempDrive;

namespace {

// A host made with no setup must give each question its fixed answer, and 0 to the library's
// delete confirmation and protected-folder calls.
TEST(PixmillLibraryHostTest, QuestionsAreAnsweredNoAndNothingIsConfirmed)
{
    suite::ProgramLibraryHost host;
    CConfirmAnswers answers;
    EXPECT_EQ(host.LibraryMessageBox("Delete?", 4, 0), 7);
    EXPECT_EQ(host.ConfirmFileOperation(answers, fslib::ConfirmFileDelete, "a", "b", 0, 0), 0);
    EXPECT_EQ(host.ProtectedFolderDoModal("C:\\Windows", 0, 0), 0);
    // A progress dialog is still handed out so the library can report work, but it never reports a
    // cancel.
    auto progress = host.NewProgressDialog(0);
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->IsCancelled());
}

TEST(PixmillLibraryHostTest, EmptyingAFolderKeepsInfo2AndLeavesWhatALinkPointsAt)
{
    TempDrive drive;
    std::string const bin = drive.C() + "/Recycled";
    // Sub holds a deeper folder and, below, a link out of the bin, so emptying must go down the
    // tree yet stop at the link.
    std::filesystem::create_directories(bin + "/Sub/Deeper");
    std::filesystem::create_directories(drive.Outside());
    TempDrive::WriteHostFile(bin + "/INFO2", "records");
    TempDrive::WriteHostFile(bin + "/old.txt", "old");
    TempDrive::WriteHostFile(bin + "/Sub/Deeper/older.txt", "older");
    TempDrive::WriteHostFile(drive.Outside() + "/precious.txt", "keep me");
    // The link leads to a folder outside the bin whose file must survive.
    std::filesystem::create_directory_symlink(drive.Outside(), bin + "/Sub/away");

    suite::ProgramLibraryHost host;
    host.DeleteFolderContents("C:\\Recycled");

    // Only INFO2 may be left at the bin's top: old.txt and all of Sub, link included, are gone.
    std::vector<std::string> left;
    for (auto const& entry : std::filesystem::directory_iterator(bin))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "INFO2" });
    // The file behind the link is untouched, so the link was removed, not followed.
    EXPECT_EQ(TempDrive::ReadHostFile(drive.Outside() + "/precious.txt"), "keep me");
}

} // namespace
