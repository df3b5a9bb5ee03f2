// What a program other than the 3D browser does with the suite library alone (this test binary
// links no 3D library, DirectDraw or sound): it keeps previews in the shared thumbnail store and
// probes the browser's instance block.
#include "fslib/PlatformTypes.h"

#include "SecondProgramFixture.h"

#include "suite/host/ProgramLibraryHost.h"
#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/LeadToolsLib.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using win32::test::TempDrive;

namespace {

using SecondProgramTest = SecondProgramFixture;

// Storing a preview, closing the store, and reading it back in a second store object all work
// without any host or 3D library installed.
TEST_F(SecondProgramTest, APreviewStoredInTheSharedStoreIsReadBackAfterAClose)
{
    // Builds the tree from the fixture's drives and the file system database; FindPath returns 0
    // when it finds the path and fills the element pointer.
    FileSystemRoot root(kListDrives, suite::kFileSystemDatabase.base);
    CFileElement* letter = nullptr;
    ASSERT_EQ(root.FindPath("C:\\Docs\\letter.txt", letter), 0);

    BITMAPHANDLE picture {};
    // The 32 by 24 size given here is what the reader must report at the end, which shows that the
    // stored picture came back whole.
    ASSERT_EQ(L_CreateBitmap(&picture, 0, 32, 24, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    {
        // The writer is scoped so that it is destroyed, closing the store, before the host files
        // are checked and a second store is opened.
        zoltThumbDatabase store;
        // Open reports success with 1, while PutThumbnail and LoadThumbnail report it with 0.
        ASSERT_EQ(store.Open(zoltThumbDatabase::kStorePath), 1);
        ASSERT_EQ(store.PutThumbnail(nullptr, &picture, letter, nullptr, 0), 0);
    }
    // The store lies in two host files under the suite's Common Files folder, the data file and
    // its index, and both must exist after the close.
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.zydb"));
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.idx"));

    // This is a separate instance opened after the writer was destroyed, so it can only load what
    // the writer's close left on disk.
    zoltThumbDatabase reader;
    ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
    BITMAPHANDLE loaded {};
    ASSERT_EQ(reader.LoadThumbnail(letter, &loaded), 0);
    EXPECT_EQ(loaded.width, 32);
    EXPECT_EQ(loaded.height, 24);
    // Both bitmaps are freed: the test owns the one it created and the one LoadThumbnail filled.
    L_FreeBitmap(&loaded);
    L_FreeBitmap(&picture);
}

TEST_F(SecondProgramTest, TheSuitesHostGivesFilesTheirIconsWhileItLives)
{
    FileSystemRoot root(kListDrives, suite::kFileSystemDatabase.base);
    CFileElement* letter = nullptr;
    ASSERT_EQ(root.FindPath("C:\\Docs\\letter.txt", letter), 0);
    CFileElement* mine = root.AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(letter->GetLargeIcon(), 0u) << "no program host, no icons";
    {
        suite::ProgramLibraryHost host;
        // The host is declared before the installer, so the installer is destroyed first and
        // uninstalls the host before the host itself goes.
        fslib::ScopedLibraryHost installed(host);
        const std::uintptr_t large = letter->GetLargeIcon();
        const std::uintptr_t small = letter->GetSmallIcon();
        ASSERT_NE(large, 0u);
        ASSERT_NE(small, 0u);
        ICONINFO info {};
        // GetIconInfo proves that the value is a real icon handle. It also creates colour and mask
        // bitmaps that the caller must delete.
        EXPECT_TRUE(GetIconInfo(reinterpret_cast<HICON>(large), &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        // Each handle taken from GetLargeIcon or GetSmallIcon is handed back through ReleaseIcon
        // on the same element.
        letter->ReleaseIcon(large);
        letter->ReleaseIcon(small);
        // A program without icon 156 shows the shell's folder for its virtual drives.
        const std::uintptr_t drive = mine->GetLargeIcon();
        EXPECT_NE(drive, 0u);
        mine->ReleaseIcon(drive);
    }
    EXPECT_EQ(letter->GetLargeIcon(), 0u) << "the extractor went with the host";
}

// A SingleInstanceGuard made in this process counts as the running browser. Probing the name
// before and after shows that the probes neither create the block nor keep it alive.
TEST_F(SecondProgramTest, TheBrowsersBlockIsProbedWithoutBeingMade)
{
    EXPECT_FALSE(IsInstanceRunning(kZoltInstanceName));
    EXPECT_EQ(FindInstanceWindow(kZoltInstanceName), nullptr);
    {
        SingleInstanceGuard browser(kZoltInstanceName);
        ASSERT_TRUE(browser.IsGuarding());
        EXPECT_TRUE(IsInstanceRunning(kZoltInstanceName));
        // A held block with no window class stored gives kInstanceWindowUnknown, which differs
        // from nullptr, the answer when nothing holds the name.
        EXPECT_EQ(FindInstanceWindow(kZoltInstanceName), kInstanceWindowUnknown);
        // Blocks are kept per name, so holding the browser's name leaves the explorer's name free.
        EXPECT_FALSE(IsInstanceRunning(kExplorerInstanceName));
    }
    // The guard's destructor released the block, so the name probes as not running again.
    EXPECT_FALSE(IsInstanceRunning(kZoltInstanceName));
}

} // namespace
