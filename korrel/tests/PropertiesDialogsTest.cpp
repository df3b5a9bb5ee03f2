// The drive and file properties boxes over a drives tree on temporary drives, including drives
// and files that went away after the tree was read.
#include "DialogFixture.h"

#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/FilePropertiesDialog.h"

#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/util/PathText.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/ui/Dialogs.h"

#include <filesystem>
#include <string>

namespace {

using korrel::test::ScriptedSteps;

// Adds to the dialog fixture a way to run a properties box modally and capture what it put on
// screen; m_caption is overwritten by each Show, so it always holds the caption of the last box
// shown.
class PropertiesDialogsTest : public korrel::test::DialogFixture {
protected:
    // Runs the box and keeps its caption and the text of one control as shown.
    template<class Dialog>
    void Show(Dialog& dialog, int control, std::string& controlText)
    {
        // The single scripted step answers the box's modal request while the window still exists.
        // It reads the caption and the chosen control's text, then closes the box with IDOK, which
        // DoModal returns below.
        ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            // 600 chars hold the 255-character name of the last test plus " Properties" (266
            // chars) and the terminator.
            char text[600] = {};
            GetWindowTextA(request.window, text, sizeof text);
            m_caption = text;
            // The same buffer is reused; GetDlgItemTextA writes a fresh terminated string over the
            // caption.
            GetDlgItemTextA(request.window, control, text, sizeof text);
            controlText = text;
            return IDOK;
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    std::string m_caption;
};

TEST_F(PropertiesDialogsTest, ARealDriveShowsItsSpaceAndOneThatWentAwaySaysItIsNotAccessible)
{
    CFileElement* c = Find("C:\\");
    ASSERT_NE(c, nullptr);
    korrel::DrivePropertiesDialog local(nullptr, *c);
    EXPECT_EQ(local.TypeText(), "Local Drive");
    EXPECT_EQ(local.LocationText(), "C:\\");
    EXPECT_NE(local.UsedText(), korrel::kDriveNotAccessible);
    EXPECT_FALSE(local.FreeText().IsEmpty());

    CFileElement* e = Find("E:\\");
    ASSERT_NE(e, nullptr);
    // The E: host folder is removed after the tree already holds its element, so the box is built
    // over a drive that no longer exists.
    win32::test::RemoveHostTree(m_drive.E());
    korrel::DrivePropertiesDialog gone(nullptr, *e);
    std::string used;
    // The used-space text is read from the shown control, not only from UsedText, so what the box
    // displays is checked too.
    Show(gone, korrel::kPropertiesSize, used);
    EXPECT_EQ(used, korrel::kDriveNotAccessible);
    EXPECT_TRUE(gone.FreeText().IsEmpty());
    // The caption is built as the drive's name followed by " Properties".
    EXPECT_EQ(m_caption, gone.NameText() + " Properties");
}

TEST_F(PropertiesDialogsTest, AVirtualDriveIsNamedInTheCaptionAndItsTypeEndsWithABlank)
{
    CVirtualFileElement* work = Tree().AddVirtualDrive("Work");
    ASSERT_NE(work, nullptr);
    // A folder of the current one by the drive's name is no drive of it.
    std::filesystem::create_directories(HostC("Program Files/Tarvik/Korrel/Work"));
    korrel::DrivePropertiesDialog dialog(nullptr, *work);
    std::string type;
    Show(dialog, korrel::kPropertiesType, type);
    // The expected type text keeps its trailing blank, so a trimmed string would fail.
    EXPECT_EQ(type, "Virtual Drive ");
    EXPECT_EQ(m_caption, "Work Properties");
    // The test expects no space figures for a virtual drive, even though a real folder by that
    // name exists.
    EXPECT_EQ(dialog.UsedText(), korrel::kDriveNotAccessible);
    EXPECT_TRUE(dialog.FreeText().IsEmpty());
}

TEST_F(PropertiesDialogsTest, SizesAreTheCallersTotalOrAFoldersContentsWithItsOwn)
{
    std::filesystem::create_directories(HostC("Docs/Deep"));
    // 600 bytes directly in Docs and 300 one level deeper in Deep, so the folder's size must
    // include nested files to reach 900.
    win32::test::TempDrive::WriteHostFile(HostC("Docs/a.txt"), std::string(600, 'a'));
    win32::test::TempDrive::WriteHostFile(HostC("Docs/Deep/b.txt"), std::string(300, 'b'));
    CFileElement* docs = Find("C:\\Docs");
    CFileElement* a = Find("C:\\Docs\\a.txt");
    ASSERT_NE(docs, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(Find("C:\\Docs\\Deep\\b.txt"), nullptr);

    korrel::FilePropertiesDialog folder(nullptr, *docs, FALSE, 0);
    ASSERT_NE(docs->GetChildList(), nullptr);
    // The expected folder size is its child list's total plus the folder element's own size.
    const ULONGLONG expected = docs->GetChildList()->GetTotalSize() + docs->GetSize();
    EXPECT_GE(expected, 900u);
    EXPECT_EQ(folder.SizeText(), FormatFileSize(LONGLONG(expected)));
    EXPECT_EQ(folder.TypeText(), "Physical Folder");
    EXPECT_EQ(folder.LocationText(), "C:\\");

    // TRUE with 5000 stands for a multiple selection whose total the caller supplies: 5000 / 1024
    // = 4.88, shown as "4.9kb".
    korrel::FilePropertiesDialog several(nullptr, *a, TRUE, 5000);
    std::string name;
    Show(several, korrel::kPropertiesName, name);
    EXPECT_EQ(name, "Multiple Files");
    EXPECT_EQ(m_caption, "Multiple Files Properties");
    EXPECT_EQ(several.SizeText(), "4.9kb");

    korrel::FilePropertiesDialog one(nullptr, *a, FALSE, 0);
    // A single file under 1024 bytes is shown in whole bytes from its own size.
    EXPECT_EQ(one.SizeText(), "600 bytes");
    EXPECT_EQ(one.TypeText(), "Physical File");
    // The location is the containing folder with a trailing backslash; for Docs itself it was the
    // drive root "C:\".
    EXPECT_EQ(one.LocationText(), "C:\\Docs\\");
    EXPECT_EQ(one.NameText(), "a.txt");
}

TEST_F(PropertiesDialogsTest, AFileRemovedMeanwhileAndA255ByteNameShowWhatTheTreeKnows)
{
    // 251 n's plus ".txt" make a 255-character file name.
    const std::string longName = std::string(251, 'n') + ".txt";
    win32::test::TempDrive::WriteHostFile(HostC(longName), "x");
    win32::test::TempDrive::WriteHostFile(HostC("gone.txt"), "xy");
    CFileElement* longFile = Find(("C:\\" + longName).c_str());
    CFileElement* gone = Find("C:\\gone.txt");
    ASSERT_NE(longFile, nullptr);
    ASSERT_NE(gone, nullptr);

    korrel::FilePropertiesDialog wide(nullptr, *longFile, FALSE, 0);
    std::string name;
    Show(wide, korrel::kPropertiesName, name);
    EXPECT_EQ(name, longName);
    EXPECT_EQ(m_caption, longName + " Properties");

    // The file is deleted from the host after the tree recorded it; the name and the 2-byte size
    // must still come from the tree.
    std::filesystem::remove(HostC("gone.txt"));
    korrel::FilePropertiesDialog removed(nullptr, *gone, FALSE, 0);
    std::string size;
    Show(removed, korrel::kPropertiesSize, size);
    EXPECT_EQ(removed.NameText(), gone->GetDisplayName());
    EXPECT_EQ(size, "2 bytes");
}

} // namespace
