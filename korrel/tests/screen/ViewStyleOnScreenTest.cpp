// The View Style button as a user presses it on a real X screen: each style shows the drive,
// folder and files the user had picked, and the button comes back up.
#include "ScreenExplorer.h"

#include "korrel/app/CommandIds.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/display/DisplayElement.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "fslib/tree/FileElement.h"

#include "platform/ui/Windows.h"

#include <filesystem>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;
namespace fs = std::filesystem;

// The toolbar's number for the View Style button, as Button and ShowsSecondImage take it.
constexpr int kViewStyleButton = 10;

class ViewStyleOnScreen : public ScreenExplorer {
protected:
    // Gives E: two folders and a file under Pictures\Holiday, so the folder outline has more than
    // one row once E: is picked, and Pictures has a child to open.
    void SetUp() override
    {
        ScreenExplorer::SetUp();
        fs::create_directories(HostE("Documents"));
        fs::create_directories(HostE("Pictures/Holiday"));
        win32::test::TempDrive::WriteHostFile(HostE("Pictures/Holiday/sea.bmp"), "sea");
    }

    // The name of the first selected drive element; empty when none is selected.
    std::string SelectedDrive()
    {
        for (korrel::CDisplayElement* element : Drives().List().Elements())
            if (element->IsSelected())
                if (CFileElement* drive = element->GetFileElement())
                    return drive->GetNameRef().c_str();
        return {};
    }
    std::string SelectedFolder()
    {
        korrel::FolderListBox* box = Folders().ListBox();
        CFileElement* folder = box != nullptr ? box->GetItemElement(box->GetCurSel()) : nullptr;
        return folder != nullptr ? folder->GetNameRef().c_str() : "";
    }
    // The folder the file pane shows, which the test checks apart from the outline's selection,
    // since the two can differ.
    std::string ShownFolder()
    {
        CFileElement* folder = Files().GetCurrentFolder();
        return folder != nullptr ? folder->GetNameRef().c_str() : "";
    }
    bool ButtonLooksPushed()
    {
        // A button holding the keyboard is drawn with a dark frame and dots over its picture.
        CButton* button = korrel::TheToolBar()->Button(kViewStyleButton);
        // Pushed, holding the focus or showing its second image each count as looking pushed.
        return (button->SendMessage(BM_GETSTATE) & (BST_PUSHED | BST_FOCUS)) != 0
            || korrel::TheToolBar()->ShowsSecondImage(kViewStyleButton);
    }
};

TEST_P(ViewStyleOnScreen, EachStyleKeepsTheDriveAndFolderPickedAndTheButtonComesBackUp)
{
    Start();
    ClickAt(DriveAt("E:\\"));
    // The outline fills only after the drive click has been handled.
    ASSERT_TRUE(PumpUntil([&] { return Folders().ListBox()->GetCount() > 1; }));
    ClickAt(FolderRowAt("Pictures"));
    // Opening Pictures (a double click on its name) shows Holiday, which the user picks.
    ASSERT_TRUE(m_input->Click(1));
    ASSERT_TRUE(m_input->Click(1));
    PumpFor(std::chrono::milliseconds(300));
    ClickAt(FolderRowAt("Holiday"));
    ASSERT_EQ(SelectedFolder(), "Holiday");
    ASSERT_EQ(ShownFolder(), "Holiday");

    CButton* button = korrel::TheToolBar()->Button(kViewStyleButton);
    ASSERT_NE(button, nullptr);
    // Three presses; each waits until GraphicStyle or m_standardView differs from before the
    // press, so each press has to change the style.
    for (int style = 0; style < 3; ++style) {
        const bool graphicBefore = Document().GraphicStyle();
        const bool standardBefore = Document().m_standardView;
        CRect place;
        button->GetWindowRect(&place);
        ClickAt(POINT { place.CenterPoint().x, place.CenterPoint().y });
        ASSERT_TRUE(PumpUntil([&] {
            return Document().GraphicStyle() != graphicBefore || Document().m_standardView != standardBefore;
        })) << "style "
            << style << " never came";
        // Lets the loop handle what the style change queued before the panes are read.
        PumpFor(std::chrono::milliseconds(200));
        EXPECT_EQ(SelectedDrive(), "E:\\") << "after style change " << style;
        EXPECT_EQ(SelectedFolder(), "Holiday") << "after style change " << style;
        EXPECT_EQ(ShownFolder(), "Holiday") << "after style change " << style;
        EXPECT_FALSE(ButtonLooksPushed()) << "after style change " << style;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewStyleOnScreen,
    ::testing::Values(ScreenSize { 1024, 768, false }, ScreenSize { 640, 480, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        // Names the cases from the parameter, such as "1024x768Bare" or
        // "640x480WithWindowManager".
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
