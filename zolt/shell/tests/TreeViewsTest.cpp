// The views' ear on the file tree: a tree started anew is listened to, also when it is made at
// the address the old one had.

#include "TemporaryDrive.h"

#include "zolt/shell/TreeViews.h"

#include "fslib/database/FileSystemRoot.h"

#include "testkit/TempFolder.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <new>

namespace zolt::test {
namespace {

TEST(TreeViewsTest, ATreeMadeWhereTheOldOneWasIsListenedTo)
{
    testkit::TempFolder folder("tree-views");
    TemporaryDrive drive(folder.Path());
    // The allocator often hands the new tree the old one's memory; here it always does.
    alignas(FileSystemRoot) std::byte place[sizeof(FileSystemRoot)];
    zoltTreeViews views;
    auto* old = new (place) FileSystemRoot(kListDrives, "Views");
    EXPECT_TRUE(views.TreeChanged(old));
    EXPECT_FALSE(views.TreeChanged(old));
    old->~FileSystemRoot();

    auto* anew = new (place) FileSystemRoot(kListDrives, "Views");
    EXPECT_TRUE(views.TreeChanged(anew)) << "another tree: what it holds was never shown";
    ASSERT_NE(anew->AddVirtualDrive("Ann"), nullptr);
    EXPECT_TRUE(views.TreeChanged(anew)) << "a floor added to the new tree";
    EXPECT_FALSE(views.TreeChanged(anew));
    views.TreeChanged(nullptr);
    anew->~FileSystemRoot();
}

} // namespace
} // namespace zolt::test
