// The folder pane's list box on the headless screen over a temporary E:: its rows drawn in both
// styles (written as PNG pictures under the build tree), the plus box, and rows whose folders go
// while the box is drawn.
#include "korrel/app/ExplorerDoc.h"
#include "HeadlessExplorer.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "suite/resources/ResourceScript.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Events.h"
#include "platform/display/Headless.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using korrel::FolderListBox;
using win32::test::TempDrive;

namespace {

// Each test runs twice: GetParam() true gives the building style and false the list style, both on
// the document made in SetUp and in the names of the saved pictures.
class FolderListBoxTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The order matters here: the headless screen and its resources come first, then the suite
        // drive, then the folders on E:, and only then the document and the box.
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
        ASSERT_TRUE(korrel::test::UseSuiteDrive(m_drive));
        // Letters and Photos get sub-folders while Music and Work get none, so a fill of E: shows
        // five rows: the opened E: row plus four folders. Opening Letters adds Old and New, for
        // seven rows.
        for (const char* folder : { "Letters/Old", "Letters/New", "Music", "Photos/2026", "Work" })
            std::filesystem::create_directories(m_drive.E() + "/" + folder);
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        // Called before the document is made, so each test's document starts with no first root
        // remembered from an earlier test.
        FileSystemRoot::ForgetFirstRoot();
        // Scripted answers with none given are in force only while the document and box are made,
        // and they end with SetUp.
        ui::ScriptedAnswers quiet {};
        m_document = std::make_unique<korrel::CExplorerDoc>();
        m_document->SetGraphicStyle(GetParam());
        m_pane = new CFrameWnd; // a frame deletes itself when its window goes
        ASSERT_TRUE(m_pane->Create(nullptr, "Folders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 260, 240 }));
        m_box = std::make_unique<FolderListBox>(*m_pane, *m_document);
        ASSERT_TRUE(m_box->Create());
        // FindPath returns 0 on success here and in every test below; m_driveE then points into
        // the document's own drives tree.
        ASSERT_EQ(m_document->Drives().FindPath("E:\\", m_driveE), 0);
    }
    void TearDown() override
    {
        // The box goes before the pane it was created in, and the document after both, since the
        // box was made holding references to the two.
        m_box.reset();
        m_pane->DestroyWindow();
        m_document.reset();
        win32::ResetCurrentFolder();
        ui::ClearResources();
    }
    int RowOf(const char* path)
    {
        CFileElement* element = nullptr;
        // Gives -1 when the path is not found in the drives tree; otherwise it gives what FindItem
        // returns for that element.
        return m_document->Drives().FindPath(path, element) == 0 ? m_box->FindItem(element) : -1;
    }
    std::string Picture(const char* name) const
    {
        // For example, Picture("folder-outline") in the building style gives KORREL_ART_FOLDER +
        // "/../../korrel/tests/folder-outline-building.png", and in the list style it ends in
        // "-list.png".
        return std::string(KORREL_ART_FOLDER) + "/../../korrel/tests/" + name + (GetParam() ? "-building.png" : "-list.png");
    }
    void Click(int row, int x)
    {
        RECT rect {};
        m_box->GetItemRect(row, &rect);
        // The point is 9 pixels below the row's top, so the press lands inside that row at the
        // given x.
        const LPARAM at = MAKELPARAM(x, rect.top + 9);
        // A press and a release at the same point, with no move between, so the box sees a plain
        // click.
        m_box->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, at);
        m_box->SendMessage(WM_LBUTTONUP, 0, at);
    }

    TempDrive m_drive;
    std::unique_ptr<korrel::CExplorerDoc> m_document;
    CFrameWnd* m_pane { nullptr };
    std::unique_ptr<FolderListBox> m_box;
    CFileElement* m_driveE { nullptr };
};

TEST_P(FolderListBoxTest, TheOutlineIsDrawnWithItsBoxesAndAPlusBoxClickOpensALevelWithoutSelecting)
{
    // Five rows: the opened E: row and Letters, Music, Photos and Work.
    ASSERT_EQ(m_box->Fill(m_driveE), 0);
    ASSERT_EQ(m_box->GetCount(), 5);
    // The box and text rectangles of each item are checked only after this draw of the pane.
    ui::CaptureWindow(m_pane->m_hWnd);
    const int letters = RowOf("E:\\Letters");
    const korrel::FolderItem* item = m_box->Item(letters);
    ASSERT_GT(item->box.right, item->box.left) << "a folder with sub-folders has its box drawn";
    EXPECT_EQ(m_box->Item(RowOf("E:\\Music"))->box.right, 0) << "and one without has none";
    EXPECT_GT(item->text.right, item->text.left);

    // box.left + 4 falls inside the plus box. Opening Letters adds its two sub-folders and the
    // count goes from 5 to 7.
    Click(letters, item->box.left + 4);
    EXPECT_EQ(m_box->GetCount(), 7);
    EXPECT_EQ(m_box->GetCurSel(), -1) << "the box opens the level only";
    EXPECT_TRUE(m_box->Item(RowOf("E:\\Letters"))->expanded);

    // The rows are looked up again after the opening, because the new rows can shift them; in the
    // building style the order is upside down.
    const int photos = RowOf("E:\\Photos");
    // A click two pixels into the text picks the row instead of opening it.
    Click(photos, m_box->Item(photos)->text.left + 2);
    EXPECT_EQ(m_box->GetCurSel(), RowOf("E:\\Photos"));
    EXPECT_FALSE(m_box->Item(RowOf("E:\\Photos"))->expanded);
    ASSERT_TRUE(ui::SaveWindowPng(m_pane->m_hWnd, Picture("folder-outline")));
}

TEST_P(FolderListBoxTest, RowsOfFoldersRemovedOnDiskGoWhenTheyAreDrawn)
{
    ASSERT_EQ(m_box->Fill(m_driveE), 0);
    // The level is opened without any draw, so nothing yet checks the rows against the disk.
    m_box->ToggleExpand(RowOf("E:\\Letters"));
    ASSERT_EQ(m_box->GetCount(), 7);
    std::filesystem::remove_all(m_drive.E() + "/Letters/Old");
    std::filesystem::remove_all(m_drive.E() + "/Music");
    // The removals show only once the box is drawn: the invalidate and capture drop Old and Music,
    // and the count goes from 7 to 5.
    m_box->Invalidate();
    ui::CaptureWindow(m_pane->m_hWnd);
    EXPECT_EQ(m_box->GetCount(), 5);
    EXPECT_EQ(RowOf("E:\\Music"), -1);
    // What is left still opens and closes.
    m_box->ToggleExpand(RowOf("E:\\Letters"));
    // Closing Letters takes away New, its only row left, so the count goes from 5 to 4.
    EXPECT_EQ(m_box->GetCount(), 4);
}

TEST_P(FolderListBoxTest, AFolderThatCannotBeReadSaysSoAndLeavesTheBoxEmpty)
{
    CFileElement* work = nullptr;
    ASSERT_EQ(m_document->Drives().FindPath("E:\\Work", work), 0);
    // Work is still in the tree but no longer on the disk, so the fill below cannot read it.
    std::filesystem::remove_all(m_drive.E() + "/Work");
    // The single scripted answer, IDOK, closes the one message box that the failed fill shows.
    ui::ScriptedAnswers answers { IDOK };
    EXPECT_EQ(m_box->Fill(work), 1);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, "Error");
    EXPECT_EQ(answers.Asked()[0].text, "E:\\Work is not accesible.\n\nThe device is not ready.");
    EXPECT_EQ(m_box->GetCount(), 0);
    EXPECT_EQ(m_box->Fill(m_driveE), 0);
    // The box recovers, and E: fills with four rows: E:, Letters, Music and Photos, since Work is
    // gone.
    EXPECT_EQ(m_box->GetCount(), 4);
}

// A drag of the picked folder begins only from the press that picked it, still held: not from a
// click that ended before, when a press elsewhere is dragged over the rows.
struct RowDragCase {
    const char* what;
    bool pressHeld; // the press on the row is not let go in the box
    bool movedWithoutButton; // the pointer came over the box without a button since
    // Whether the drag loop is expected to run.
    bool dragged;
};

TEST_P(FolderListBoxTest, OnlyThePressThatPickedARowDragsItsFolder)
{
    const RowDragCase cases[] = {
        { "the press on the row held and moved", true, false, true },
        { "a click on the row, then a press elsewhere dragged over it", false, false, false },
        { "a press on the row let go outside, the pointer back without a button, then a press elsewhere dragged over it",
            true, true, false },
    };
    ASSERT_EQ(m_box->Fill(m_driveE), 0);
    for (const RowDragCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both points are recomputed on each pass, 9 pixels below the row's top and two pixels
        // into the text.
        const int music = RowOf("E:\\Music");
        RECT rect {};
        m_box->GetItemRect(music, &rect);
        const LPARAM onMusic = MAKELPARAM(m_box->Item(music)->text.left + 2, rect.top + 9);
        m_box->GetItemRect(RowOf("E:\\Work"), &rect);
        const LPARAM onWork = MAKELPARAM(m_box->Item(RowOf("E:\\Work"))->text.left + 2, rect.top + 9);
        m_box->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, onMusic);
        if (!c.pressHeld)
            m_box->SendMessage(WM_LBUTTONUP, 0, onMusic);
        if (c.movedWithoutButton)
            m_box->SendMessage(WM_MOUSEMOVE, 0, onWork);
        // A drag runs a loop of its own, which the idle hook sees; Escape ends it there.
        bool dragRan = false;
        // The hook posts Escape only the first time it runs; dragRan records whether the idle hook
        // ran at all during the move below.
        ui::SetIdleHook([&] {
            if (!dragRan)
                PostMessageA(m_box->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            dragRan = true;
        });
        m_box->SendMessage(WM_MOUSEMOVE, display::MK_LBUTTON, onWork);
        // The hook is cleared right after the move, so it cannot fire on later messages.
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(dragRan, c.dragged);
        // The release ends the press before the next case starts.
        m_box->SendMessage(WM_LBUTTONUP, 0, onWork);
        // Escape cancelled any drag, so Music is still on the disk.
        EXPECT_TRUE(std::filesystem::exists(m_drive.E() + "/Music")) << "no folder moved";
    }
}

// The instances are named Building and List, after the style flag.
INSTANTIATE_TEST_SUITE_P(Styles, FolderListBoxTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Building" : "List"; });

} // namespace
