// The database update made a slice at a time: every folder read is read again, and folders the
// user removed from the tree between two slices are passed over.

#include "TemporaryDrive.h"

#include "zolt/shell/TreeUpdate.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "testkit/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zolt::test {
namespace {

bool Holds(CFileElement* folder, const char* name)
{
    const FileElementList* list = folder != nullptr ? folder->GetChildList() : nullptr;
    return list != nullptr && list->FindChildByName(CString(name)) != nullptr;
}

TEST(TreeUpdateTest, ReadsEveryFolderAgainOneSliceAtATimeAndPassesOverFoldersRemovedMeanwhile)
{
    testkit::TempFolder folder("tree-update");
    TemporaryDrive drive(folder.Path());
    for (const char* file : { "Work\\One\\a.txt", "Work\\Two\\b.txt", "Work\\Two\\Deep\\c.txt" })
        drive.MakeFile(file);
    FileSystemRoot& root = drive.Root();
    // Read down to the deepest folder, as the views read them.
    ASSERT_NE(drive.Find("C:\\Work\\One\\a.txt"), nullptr);
    ASSERT_NE(drive.Find("C:\\Work\\Two\\Deep\\c.txt"), nullptr);
    drive.MakeFile("Work\\One\\added.txt");
    drive.MakeFile("Work\\Two\\Deep\\added.txt");
    CFileElement* one = drive.Find("C:\\Work\\One");
    ASSERT_FALSE(Holds(one, "added.txt"));

    zoltTreeUpdate update;
    update.Start(root);
    ASSERT_TRUE(update.Running());
    // No time at all for a slice: one folder each.
    int slices = 1;
    ASSERT_FALSE(update.Continue(0));
    // Deleted, from the disk and the tree, while its turn is still to come.
    CFileElement* two = drive.Find("C:\\Work\\Two");
    ASSERT_NE(two, nullptr);
    std::filesystem::remove_all(folder.Path() / "C" / "Work" / "Two");
    two->RemoveAndDelete();
    while (!update.Continue(0))
        ++slices;
    EXPECT_GT(slices, 3);
    EXPECT_FALSE(update.Running());
    EXPECT_TRUE(Holds(drive.Find("C:\\Work\\One"), "added.txt"));
    EXPECT_EQ(drive.Find("C:\\Work\\Two"), nullptr);

    // With time to spare the whole update is one slice.
    drive.MakeFile("Work\\One\\again.txt");
    update.Start(root);
    EXPECT_TRUE(update.Continue(60000));
    EXPECT_TRUE(Holds(drive.Find("C:\\Work\\One"), "again.txt"));
}

} // namespace
} // namespace zolt::test
