// The map panel's medium check: a click on a removable or CD drive reads its contents again only
// when the disc in it is another than at the last such click.
#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/MapControl.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Drives.h"

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

class MapMediumTest : public MapViewFixture {
protected:
    void Insert(DWORD serial)
    {
        win32::SetDriveTable({
            win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', (m_temp / "D").string(), DRIVE_FIXED, "DATA", 0x5678 },
            win32::DriveInfo { 'H', (m_temp / "H").string(), DRIVE_CDROM, "DISC", serial },
        });
    }
    int FilesInSub()
    {
        CFileElement* sub = Element("H:\\sub");
        FileElementList* children = sub ? sub->GetChildList() : nullptr;
        return children ? children->GetCount() : -1;
    }
    void Click(CFileElement* drive) { m_map.MessagePump(CMDMSG_DRIVEMAP, CMDDATA_MAP_PICK, drive); }

    zoltMapControl m_map;
};

TEST_F(MapMediumTest, AChangedDiscIsReadAgainOnceOnItsClick)
{
    zoltMapControl::ForgetVolumeSerial();
    std::filesystem::create_directories(m_temp / "D" / "work");
    MakeFolder("H:\\sub");
    Insert(0x1111);
    ASSERT_TRUE(TheDatabaseManager().Init());
    ASSERT_NE(Element("H:\\sub"), nullptr);
    Element("H:\\sub")->GetChildren();
    ASSERT_EQ(FilesInSub(), 0);

    MakeFile("H:\\sub\\new.txt");
    Click(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 1);
    // The same disc again: nothing is read.
    MakeFile("H:\\sub\\newer.txt");
    Click(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 1);
    // A fixed drive is never checked, and does not count as a disc seen.
    Click(Element("D:\\"));
    Click(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 1);
    // Another disc.
    Insert(0x2222);
    Click(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 2);
    // The folder map follows the drive clicked.
    EXPECT_EQ(m_map.folderMap.view.rootKey, Element("H:\\")->GetKey());
}

} // namespace
} // namespace zolt::test
