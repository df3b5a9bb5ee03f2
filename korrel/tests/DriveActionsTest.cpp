// Deleting the user's own drives and putting drives on the copy clipboard, on a temporary C:.
#include "korrel/panes/drive/DriveActions.h"
#include "korrel/panes/drive/DriveStatus.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

// Answers every confirmation of the library alike.
class DriveTestHost : public fslib::SilentLibraryHost {
public:
    // Counts every file-operation confirmation the library asks for and gives each one the same
    // answer, so a test can make the library refuse by setting answer.
    int ConfirmFileOperation(CConfirmAnswers&, int, const char*, const char*, INT_PTR, INT_PTR) override
    {
        ++asked;
        return answer;
    }
    int answer { fslib::AnswerYes };
    int asked { 0 };
};

class DriveActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Selects the headless display through the environment and also installs its backend, so
        // no real window system is needed.
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        CFile::SetPathMapper(win32::HostPathForOpen);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        // Called before the roots are made, so each test's roots start from the same state as in
        // the first test.
        FileSystemRoot::ForgetFirstRoot();
        // The database paths are relative to the program folder entered above, so they name files
        // in Common Files on the temporary C:.
        m_drives = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
        m_clipboards = std::make_unique<FileSystemRoot>(3, "..\\Common Files\\PinBoard");
    }
    void TearDown() override
    {
        // The roots are destroyed in the reverse order of their creation, clipboard first, while
        // the current folder is still the program's.
        m_clipboards.reset();
        m_drives.reset();
        win32::ResetCurrentFolder();
    }
    std::vector<std::string> DriveNames() const
    {
        std::vector<std::string> names;
        // GetNext returns the element at pos and moves pos on; the loop ends when pos becomes null
        // after the last drive.
        for (POSITION pos = m_drives->GetHeadPosition(); pos;)
            names.emplace_back(m_drives->GetNext(pos)->GetNameRef().c_str());
        return names;
    }

    TempDrive m_drive;
    DriveTestHost m_host;
    // Installs m_host as the library host for the fixture's lifetime. It is declared after m_host,
    // so it is built after it and destroyed before it.
    fslib::ScopedLibraryHost m_scopedHost { m_host };
    std::unique_ptr<FileSystemRoot> m_drives;
    std::unique_ptr<FileSystemRoot> m_clipboards;
};

TEST_F(DriveActionsTest, AVirtualDriveOnTheClipboardIsAnnouncedAndLeavesTogetherWithItsEntry)
{
    CVirtualFileElement* mine = m_drives->AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    bool added = false;
    // Returns 0 on success; added tells whether a new entry was made.
    ASSERT_EQ(korrel::CopyDriveToClipboard(*mine, *m_clipboards, added), 0);
    ASSERT_TRUE(added);
    // The key is read beforehand, because mine is not touched again once DeleteUserDrive has
    // removed it.
    const LONG key = mine->GetKey();

    // The one scripted OK answers the box announcing that the drive also leaves the clipboard.
    ui::ScriptedAnswers answers { IDOK };
    const korrel::DriveDeletion done = korrel::DeleteUserDrive(*mine, *m_clipboards, nullptr, nullptr);
    EXPECT_TRUE(done.deleted);
    EXPECT_TRUE(done.clipboardChanged);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "Completing this operation will remove \nMine from the clipboard");
    EXPECT_EQ(answers.Asked()[0].caption, "Korrel");
    EXPECT_EQ(m_clipboards->GetCount(), 0);
    CFileElement* gone = nullptr;
    // The lookup by key failing shows that the element left the whole tree, not only the drive
    // list.
    EXPECT_FALSE(m_drives->Lookup(key, gone));
}

TEST_F(DriveActionsTest, AFailedDeletionPutsTheDriveBackWhereItStood)
{
    CVirtualFileElement* first = m_drives->AddVirtualDrive("First");
    CVirtualFileElement* second = m_drives->AddVirtualDrive("Second");
    // Keys are handed out tree-wide: the drives' keys do not follow each other.
    CFileElement* folder = nullptr;
    // Reading this path makes elements whose keys fall between those of Second and Third, so
    // putting drives back in key order would not match their list order.
    ASSERT_EQ(m_drives->FindPath("C:\\Program Files", folder), 0);
    m_drives->AddVirtualDrive("Third");
    ASSERT_NE(second, nullptr);
    const auto before = DriveNames();
    bool added = false;
    ASSERT_EQ(korrel::CopyDriveToClipboard(*second, *m_clipboards, added), 0);

    // The library's confirmation is cancelled while the clipboard warning box is answered OK, so
    // the deletion gets past the warning and then fails in the library.
    m_host.answer = fslib::AnswerCancel;
    ui::ScriptedAnswers answers { IDOK };
    const korrel::DriveDeletion done = korrel::DeleteUserDrive(*second, *m_clipboards, nullptr, nullptr);
    EXPECT_FALSE(done.deleted);
    // Exactly one confirmation shows that the library was reached.
    EXPECT_EQ(m_host.asked, 1);
    EXPECT_EQ(DriveNames(), before) << "the drive stands between the same neighbours";
    EXPECT_EQ(m_clipboards->GetCount(), 1) << "its clipboard entry stays with it";
    EXPECT_EQ(second->GetOwningList(), static_cast<FileElementList*>(m_drives.get()));

    // The last drive goes back to the end.
    CFileElement* third = m_drives->FindChildByName("Third");
    ASSERT_NE(third, nullptr);
    // Third is last in the list, and the host still cancels, so its failed deletion must put it
    // back at the end and not in front of a neighbour.
    korrel::DeleteUserDrive(*third, *m_clipboards, nullptr, nullptr);
    EXPECT_EQ(DriveNames(), before);
    (void)first;
}

TEST_F(DriveActionsTest, PhysicalDrivesAreNotDeleted)
{
    CFileElement* driveC = nullptr;
    ASSERT_EQ(m_drives->FindPath("C:\\", driveC), 0);
    const auto before = DriveNames();
    // C: is a physical drive, so nothing is asked, not even of the library host.
    const korrel::DriveDeletion done = korrel::DeleteUserDrive(*driveC, *m_clipboards, nullptr, nullptr);
    EXPECT_FALSE(done.deleted);
    EXPECT_EQ(m_host.asked, 0);
    EXPECT_EQ(DriveNames(), before);
}

TEST_F(DriveActionsTest, ADriveGoesOnTheCopyClipboardOnceAndNotBeyondTenEntries)
{
    CFileElement* driveC = nullptr;
    ASSERT_EQ(m_drives->FindPath("C:\\", driveC), 0);
    bool added = false;
    ASSERT_EQ(korrel::CopyDriveToClipboard(*driveC, *m_clipboards, added), 0);
    EXPECT_TRUE(added);
    // Copying the same drive again still returns 0 but adds nothing.
    ASSERT_EQ(korrel::CopyDriveToClipboard(*driveC, *m_clipboards, added), 0);
    EXPECT_FALSE(added) << "a drive already there is left as it is";
    EXPECT_EQ(m_clipboards->GetCount(), 1);

    // Nine virtual drives, V1 to V9, bring the clipboard to ten entries together with C:.
    for (int i = 1; i < 10; ++i) {
        CVirtualFileElement* drive = m_drives->AddVirtualDrive(CString("V") + CString(std::to_string(i).c_str()));
        ASSERT_NE(drive, nullptr);
        ASSERT_EQ(korrel::CopyDriveToClipboard(*drive, *m_clipboards, added), 0) << i;
    }
    EXPECT_EQ(m_clipboards->GetCount(), 10);
    CVirtualFileElement* eleventh = m_drives->AddVirtualDrive("Eleventh");
    // A full clipboard returns 2, where success is 0, and nothing is added.
    EXPECT_EQ(korrel::CopyDriveToClipboard(*eleventh, *m_clipboards, added), 2);
    EXPECT_FALSE(added);
    EXPECT_EQ(m_clipboards->GetCount(), 10);
}

} // namespace

namespace {

TEST_F(DriveActionsTest, TheStatusTextSaysWhatIsSelectedAndADisksSpace)
{
    CFileElement* driveC = nullptr;
    ASSERT_EQ(m_drives->FindPath("C:\\", driveC), 0);
    CVirtualFileElement* mine = m_drives->AddVirtualDrive("Mine");
    // No element means no selection, hence the count 0.
    EXPECT_EQ(korrel::DriveStatusText(nullptr, std::nullopt), CString("0 Objects selected"));
    EXPECT_EQ(korrel::DriveStatusText(mine, std::nullopt), CString("1 Object selected"));
    EXPECT_EQ(korrel::DriveStatusText(driveC, std::nullopt), CString("Drive is not accessible"));
    // 2048 bytes show as 2048 / 1024 = 2.0kb. 10,485,760 bytes show as 10.2Mb, which matches
    // dividing by 1024 and then by 1000 (10.24), not by 1024 twice (10.0).
    EXPECT_EQ(korrel::DriveStatusText(driveC, korrel::DriveSpace { 2048, 10 * 1024 * 1024 }),
        CString("1 Object selected  Free space 2.0kb, capacity 10.2Mb"));

    const std::optional<korrel::DriveSpace> space = korrel::QueryDriveSpace("C:\\");
    ASSERT_TRUE(space.has_value()) << "the temporary C: lies on a real file system";
    EXPECT_GT(space->total, 0u);
    EXPECT_LE(space->free, space->total);
    // Other programs write to the same disk: the free space is compared at a moment when the readings
    // around it agree.
    bool agreed = false;
    // Up to 1000 tries to find a moment when the two space readings around the free-space reading
    // agree with it.
    for (int attempt = 0; attempt < 1000 && !agreed; ++attempt) {
        const std::optional<korrel::DriveSpace> before = korrel::QueryDriveSpace("C:\\");
        const ULONGLONG free = korrel::GetDriveFreeSpace("C:\\");
        const std::optional<korrel::DriveSpace> after = korrel::QueryDriveSpace("C:\\");
        agreed = before && after && before->free == free && after->free == free;
    }
    EXPECT_TRUE(agreed) << "the free space is the drive's free bytes, as its space says";
    EXPECT_FALSE(korrel::QueryDriveSpace("Q:\\").has_value()) << "no such drive";
    // An unknown drive gives all bits set for its free space, not 0.
    EXPECT_EQ(korrel::GetDriveFreeSpace("Q:\\"), ~ULONGLONG(0));
}

} // namespace
