// The help's element setters against a drives tree on a temporary C:.
#include "korrel/help/OVHelp.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/core/CFile.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using win32::test::TempDrive;

namespace {

// Each test gets its own temporary C: with the suite's layout plus C:\Docs\Letters, and it runs
// from the program's folder on that drive.
class OVHelpElementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before anything opens a file, so CFile opens made during the test go through
        // win32::HostPathForOpen.
        CFile::SetPathMapper(win32::HostPathForOpen);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        // Letters gives Docs a subfolder, which the kFolderHasSubfolders check on Docs expects.
        std::filesystem::create_directories(m_drive.C() + "/Docs/Letters");
        // The tree path the test passes is relative and resolves against this folder.
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        FileSystemRoot::ForgetFirstRoot();
    }
    // Puts the current folder back so that the one set in SetUp does not carry into later tests.
    void TearDown() override { win32::ResetCurrentFolder(); }

    TempDrive m_drive;
};

TEST_F(OVHelpElementsTest, DrivesAndFoldersAreDescribedByKindAndByWhetherTheyAreTheirDrivesRoot)
{
    // Held in a unique_ptr so that the test can destroy the tree at the end and check the names it
    // gave the help.
    auto tree = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
    FileSystemRoot& root = *tree;
    CFileElement* drive = nullptr;
    // FindPath returns 0 on success and writes the element through its second argument.
    ASSERT_EQ(root.FindPath("C:\\", drive), 0);
    CFileElement* docs = nullptr;
    ASSERT_EQ(root.FindPath("C:\\Docs", docs), 0);
    CVirtualFileElement* mine = root.AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);

    korrel::COVHelp help;
    using namespace korrel;
    help.SetDrive(drive);
    EXPECT_EQ(help.Condition(kDriveReal), 1);
    EXPECT_EQ(help.Condition(kDriveVirtual), 0);
    EXPECT_EQ(*help.Phrase(kPhraseDrive), drive->GetDisplayName());
    // A virtual drive flips the real and virtual conditions and also sets kDriveVirtualToo.
    help.SetDrive(mine);
    EXPECT_EQ(help.Condition(kDriveReal), 0);
    EXPECT_EQ(help.Condition(kDriveVirtual), 1);
    EXPECT_EQ(help.Condition(kDriveVirtualToo), 1);

    // The second argument shows up as kFolderSubfoldersFlagged (1 here, 0 for Docs below), apart
    // from kFolderHasSubfolders, which both folders have.
    help.SetFolder(drive, true);
    EXPECT_EQ(help.Condition(kFolderIsRoot), 1);
    EXPECT_EQ(help.Condition(kFolderRealRoot), 1);
    EXPECT_EQ(help.Condition(kFolderHasSubfolders), 1);
    EXPECT_EQ(help.Condition(kFolderSubfoldersFlagged), 1);
    EXPECT_EQ(help.Condition(kDriveReal), 1) << "the folder's drive is told too";

    help.SetFolder(docs, false);
    EXPECT_EQ(help.Condition(kFolderIsRoot), 0);
    EXPECT_EQ(help.Condition(kFolderIsNotRoot), 1);
    EXPECT_EQ(help.Condition(kFolderRealRoot), 0);
    EXPECT_EQ(help.Condition(kFolderHasSubfolders), 1);
    EXPECT_EQ(help.Condition(kFolderSubfoldersFlagged), 0);
    EXPECT_EQ(*help.Phrase(kPhraseFolder), CString("Docs"));

    help.SetSelectedFolder(docs);
    EXPECT_EQ(help.Condition(kSelectedFolderNotRoot), 1);
    EXPECT_EQ(help.Condition(kSelectedFolderRoot), 0);
    EXPECT_EQ(help.Condition(kSelectedDriveReal), 1);
    EXPECT_EQ(*help.Phrase(kPhraseSelectedFolder), CString("Docs"));

    // A null folder clears every folder condition from kFolderSubfoldersFlagged to
    // kFolderCategorisedRoot even with the flag true; the loop takes those ids to be consecutive.
    help.SetFolder(nullptr, true);
    for (int id = kFolderSubfoldersFlagged; id <= kFolderCategorisedRoot; ++id)
        EXPECT_EQ(help.Condition(id), 0) << id;

    // The names are copies: they outlive the elements they came from.
    tree.reset();
    EXPECT_EQ(*help.Phrase(kPhraseFolder), CString("Docs"));
}

} // namespace
