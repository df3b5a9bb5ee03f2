// The drive and folder panes inside the explorer's main window on the headless screen, over a
// temporary C:, E: and a removable F:: the storeys and rows the drives get, the selection a
// rebuild keeps only when asked, the removable drive left unread, the folder pane following the
// drive picked, and pictures of both styles under the build tree.
#include "korrel/app/ExplorerApp.h"
#include "korrel/app/CommandIds.h"
#include "HeadlessExplorer.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/app/MainFrame.h"
#include "korrel/dialogs/CategorizeChoices.h"
#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/drive/DriveDisplayElement.h"
#include "korrel/panes/drive/DriveStatus.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/display/DisplayEvent.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "DialogFixture.h"

#include "suite/resources/ResourceScript.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/virtual/VirtualFileElement.h"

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
#include <functional>
#include <string>
#include <utility>
#include <vector>

using win32::test::TempDrive;

namespace {

class DrivePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless screen with the explorer's resources, and the suite's drive layout on the
        // temporary drive.
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
        ASSERT_TRUE(korrel::test::UseSuiteDrive(m_drive));
        // E: gets three top-level folders; Letters/Old is nested and does not show at the drive's
        // level, so E: lists four rows in the folder pane.
        for (const char* folder : { "Letters/Old", "Music", "Photos" })
            std::filesystem::create_directories(m_drive.E() + "/" + folder);
        std::filesystem::create_directories(m_drive.Base() + "/f/Stick");
        std::vector<win32::DriveInfo> drives = win32::DriveTable();
        // F: is added to the platform's drive table as removable, backed by a host folder that
        // holds one folder, Stick.
        drives.push_back({ 'F', m_drive.Base() + "/f", DRIVE_REMOVABLE, "", 0 });
        win32::SetDriveTable(drives);
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    }
    void TearDown() override
    {
        // m_app is set only by Start, so a test that fails before Start skips the shutdown.
        if (m_app) {
            if (m_app->m_pMainWnd != nullptr)
                m_app->m_pMainWnd->SendMessage(WM_CLOSE);
            m_app->ExitInstance();
            m_app.reset();
        }
        ui::ClearResources();
        win32::ResetCurrentFolder();
    }
    void Start()
    {
        m_app = std::make_unique<korrel::ExplorerApp>();
        ASSERT_TRUE(m_app->InitInstance());
        // Lets the messages posted while the windows are made be handled before the panes are
        // looked up.
        Pump();
        m_frame = dynamic_cast<korrel::CMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        // A fixed 1024x768 frame gives the coordinates and pictures that the tests compare
        // against.
        m_frame->MoveWindow(0, 0, 1024, 768);
        // The drive pane is the outer splitter's first pane and the folder pane is the inner
        // splitter's first; the file pane is the inner splitter's second.
        m_drives = dynamic_cast<korrel::CDriveView*>(m_frame->OuterSplitter().GetPane(0, 0));
        m_folders = dynamic_cast<korrel::CCorridorView*>(m_frame->InnerSplitter().GetPane(0, 0));
        ASSERT_NE(m_drives, nullptr);
        ASSERT_NE(m_folders, nullptr);
        m_document = m_drives->GetExplorerDoc();
        ASSERT_NE(m_document, nullptr);
        Pump();
        korrel::test::TakeTheFullScoresCongratulation();
    }
    static void Pump()
    {
        MSG msg;
        // Drains the queue without blocking and returns once no message is waiting.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The drives top down: name, left, top.
    std::vector<std::string> Stack()
    {
        std::vector<std::string> out;
        for (korrel::CDisplayElement* element : m_drives->List().Elements()) {
            CFileElement* drive = element->GetFileElement();
            // An element without a file element shows as ?, so the comparisons still fail
            // readably.
            out.push_back(std::string(drive ? drive->GetNameRef().c_str() : "?") + "@" + std::to_string(element->GetLeft())
                + "," + std::to_string(element->GetTop()));
        }
        return out;
    }
    korrel::DriveDisplayElement* ElementOf(const char* name)
    {
        for (korrel::CDisplayElement* element : m_drives->List().Elements()) {
            CFileElement* drive = element->GetFileElement();
            if (drive != nullptr && drive->GetNameRef() == CString(name))
                return dynamic_cast<korrel::DriveDisplayElement*>(element);
        }
        return nullptr;
    }
    void ClickDrive(const char* name)
    {
        korrel::DriveDisplayElement* element = ElementOf(name);
        ASSERT_NE(element, nullptr) << name;
        const CPoint scroll = m_drives->GetScrollPosition();
        // Five pixels inside the element's top left corner, turned from document into client
        // coordinates by subtracting the scroll position.
        const LPARAM at = MAKELPARAM(element->GetLeft() + 5 - scroll.x, element->GetTop() + 5 - scroll.y);
        // Button down then up makes a click that picks the drive; Pump lets the panes handle the
        // updates that follow.
        m_drives->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, at);
        m_drives->SendMessage(WM_LBUTTONUP, 0, at);
        Pump();
    }
    std::string Picture(const char* name) const
    {
        // Resolved from the build's art folder two levels up to korrel/tests, so the pictures land
        // beside the tests.
        return std::string(KORREL_ART_FOLDER) + "/../../korrel/tests/" + name + ".png";
    }

    TempDrive m_drive;
    std::unique_ptr<korrel::ExplorerApp> m_app;
    korrel::CMainFrame* m_frame { nullptr };
    korrel::CDriveView* m_drives { nullptr };
    korrel::CCorridorView* m_folders { nullptr };
    korrel::CExplorerDoc* m_document { nullptr };
};

// A drag of the picked drive begins only from a press on it, still held: a press on the sky or the
// lawn with the drive picked before drags nothing (a drag of a whole drive onto a folder).
TEST_F(DrivePaneTest, OnlyAPressOnThePickedDriveDragsIt)
{
    struct Case {
        const char* what;
        bool pressOnDrive; // else on empty space, after a click picked the drive
        int button;
        bool dragged;
    };
    const Case cases[] = {
        { "the left press on the drive held and moved", true, 1, true },
        { "a click on the drive, then a left press on empty space", false, 1, false },
        { "a click on the drive, then a right press on it held and moved", true, 3, true },
        { "a click on the drive, then a right press on empty space", false, 3, false },
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a click on E:, so E: is the picked drive before the press.
        ClickDrive("E:\\");
        korrel::DriveDisplayElement* drive = ElementOf("E:\\");
        ASSERT_NE(drive, nullptr);
        const CPoint scroll = m_drives->GetScrollPosition();
        const CPoint onDrive(drive->GetLeft() + 5 - scroll.x, drive->GetTop() + 5 - scroll.y);
        RECT client {};
        m_drives->GetClientRect(&client);
        CPoint empty(-1, -1);
        // Scans the client area on a 4-pixel grid for a point that no element covers, hit-tested
        // in document coordinates.
        for (int y = 2; y < client.bottom && empty.x < 0; y += 4)
            for (int x = 2; x < client.right && empty.x < 0; x += 4)
                if (m_drives->List().HitTest(0, x + scroll.x, y + scroll.y) == nullptr)
                    empty = CPoint(x, y);
        ASSERT_GE(empty.x, 0) << "no empty space in the pane";
        // The press lands on the drive or on empty space, as the case asks.
        const LPARAM press = c.pressOnDrive ? MAKELPARAM(onDrive.x, onDrive.y) : MAKELPARAM(empty.x, empty.y);
        const UINT down = c.button == 1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        const UINT up = c.button == 1 ? WM_LBUTTONUP : WM_RBUTTONUP;
        const WPARAM held = c.button == 1 ? display::MK_LBUTTON : display::MK_RBUTTON;
        m_drives->SendMessage(down, held, press);
        bool dragRan = false;
        // A drag loop runs the idle hook while it waits. The first call posts Escape to end the
        // drag, and dragRan records that a drag began at all.
        ui::SetIdleHook([&] {
            if (!dragRan)
                PostMessageA(m_drives->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            dragRan = true;
        });
        // A 30-pixel move with the button held is what starts a drag when the press allows one.
        m_drives->SendMessage(WM_MOUSEMOVE, held, MAKELPARAM(onDrive.x + 30, onDrive.y + 30));
        // Cleared before the next case, so no later loop is ended by it.
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(dragRan, c.dragged);
        // The right button picks on its release: the press that dragged nothing is let go where it was.
        if (c.button == 1)
            m_drives->SendMessage(up, 0, press);
        Pump();
    }
}

TEST_F(DrivePaneTest, DrivesStandAsStoreysFromTheBasementUpAndAsRowsInTheListStyle)
{
    Start();
    // The virtual drive goes last in the list, so it becomes the roof.
    ASSERT_NE(m_document->Drives().AddVirtualDrive("Mine"), nullptr);
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    // Walked from the last drive: the roof (Mine), floors, the ground floor, the basement (C:).
    EXPECT_EQ(Stack(), (std::vector<std::string> { "Mine@10,10", "F:\\@10,76", "E:\\@10,105", "C:\\@10,160" }));
    m_document->SetFloorGaps(true);
    // With gaps on, a gap of 10 opens where the kind changes from virtual to physical, so every
    // storey below the roof moves down 10.
    EXPECT_EQ(Stack(), (std::vector<std::string> { "Mine@10,10", "F:\\@10,86", "E:\\@10,115", "C:\\@10,170" }));
    ASSERT_TRUE(ui::SaveWindowPng(m_frame->m_hWnd, Picture("drive-pane-building")));

    // In the list style the rows go top down in list order, 40 apart, with the gap of 10 still
    // before the virtual drive: 90 + 40 + 10 = 140.
    m_document->SetGraphicStyle(false);
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    EXPECT_EQ(Stack(), (std::vector<std::string> { "C:\\@10,10", "E:\\@10,50", "F:\\@10,90", "Mine@10,140" }));
    ClickDrive("E:\\");
    ASSERT_TRUE(ui::SaveWindowPng(m_frame->m_hWnd, Picture("drive-pane-list")));
}

TEST_F(DrivePaneTest, ARebuildKeepsTheSelectedDriveOnlyWhenAskedAndLeavesAnUnselectedRemovableDriveUnread)
{
    Start();
    CFileElement* removable = m_document->Drives().FindChildByName("F:\\");
    ASSERT_NE(removable, nullptr);
    // At start the removable drive has no child list, so its medium was not read.
    EXPECT_FALSE(removable->HasChildList()) << "the medium is not read while the drive is not selected";

    ClickDrive("E:\\");
    // One element answers: the clicked E:.
    ASSERT_EQ(m_drives->List().CountAnswering(), 1);
    // A keep-selection hint is sent, so the rebuilt pane still has E: selected.
    m_document->SetFloorGaps(!m_document->FloorGaps()); // asks to keep the selection
    ASSERT_EQ(m_drives->List().CountAnswering(), 1);
    EXPECT_TRUE(ElementOf("E:\\")->IsSelected());
    // A plain rebuild with no hint object drops the selection.
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    EXPECT_EQ(m_drives->List().CountAnswering(), 0) << "any other rebuild clears the selection";
    EXPECT_FALSE(removable->HasChildList());

    ClickDrive("F:\\");
    // Toggling the gaps again rebuilds while keeping F: selected, and a selected removable drive
    // gets read.
    m_document->SetFloorGaps(!m_document->FloorGaps());
    EXPECT_TRUE(ElementOf("F:\\")->IsSelected());
    EXPECT_TRUE(removable->HasChildList()) << "the selected removable drive is read";
}

// A drive that hangs after the start (a dead network mount): the pane is built again waiting for
// it at most the bounded time once, asking it only through that bounded reading, and still shows
// it; a rebuild while it hangs does not wait again.
TEST_F(DrivePaneTest, ADriveThatHangsDoesNotHoldUpThePane)
{
    Start();
    // Holds E:'s root on a clock that moves on while it is waited for; Now() reads that clock and
    // Count() tells how often E: was asked.
    fslib::testing::HeldDriveRootsOnAMovingClock heldE("E");
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    // Under twice the patience means at most one bounded wait.
    EXPECT_LT(heldE.Now(), 2 * kDriveRootPatience);
    EXPECT_EQ(heldE.Count(), 1u) << "the drive was asked outside its bounded reading";
    // After the wait runs out, E: is marked as not answering, yet it keeps its element.
    EXPECT_TRUE(DriveRootIsNotAnswering('E'));
    EXPECT_NE(ElementOf("E:\\"), nullptr);

    const DWORD before = heldE.Now();
    // A second rebuild while E: is marked takes less than one patience and does not ask the drive
    // again.
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    EXPECT_LT(heldE.Now() - before, kDriveRootPatience);
    EXPECT_EQ(heldE.Count(), 1u);
    // Still three drives shown, E: among them.
    EXPECT_EQ(Stack().size(), 3u);

    // Its space, shown while the pointer is over it, is not asked of it either.
    const DWORD beforeSpace = heldE.Now();
    // A drive marked as not answering gives no space, and gives it without a wait.
    EXPECT_FALSE(korrel::QueryDriveSpace("E:\\").has_value());
    EXPECT_LT(heldE.Now() - beforeSpace, kDriveRootPatience);
    EXPECT_TRUE(korrel::QueryDriveSpace("C:\\").has_value()) << "a drive that answers still shows its space";
}

TEST_F(DrivePaneTest, TheToolbarsDeleteAndPropertiesPicturesFollowThePickInTheDriveAndFolderPanes)
{
    Start();
    ASSERT_NE(m_document->Drives().AddVirtualDrive("Mine"), nullptr);
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    korrel::ZyToolBar& bar = m_frame->ToolBar();
    // Delete, then Properties, as the interface update leaves them with the pane active.
    const auto pictures = [&](CView* pane) {
        m_frame->SetActiveView(pane);
        m_app->OnIdle(0);
        return std::pair { bar.ImageState(korrel::kImageDelete), bar.ImageState(korrel::kImageProperties) };
    };
    using Shown = std::pair<bool, bool>;
    // A file picked in the file pane left both active.
    bar.SetImageState(korrel::kImageDelete, true);
    // Both pictures are set active first, so a pane that failed to update them would be noticed.
    bar.SetImageState(korrel::kImageProperties, true);
    EXPECT_EQ(pictures(m_drives), Shown(false, false)) << "no drive picked";
    ClickDrive("C:\\");
    EXPECT_EQ(pictures(m_drives), Shown(false, true)) << "a disk has properties but is not deleted";
    ClickDrive("Mine");
    EXPECT_EQ(pictures(m_drives), Shown(true, true)) << "a virtual drive";

    ClickDrive("E:\\");
    korrel::FolderListBox* box = m_folders->ListBox();
    ASSERT_NE(box, nullptr);
    // Four rows: E:'s three folders and, last, the drive itself.
    ASSERT_EQ(box->GetCount(), 4);
    // The last row is the drive's own row.
    box->SetCurSel(box->GetCount() - 1);
    EXPECT_EQ(pictures(m_folders), Shown(false, true)) << "the drive's own row";
    box->SetCurSel(0);
    EXPECT_EQ(pictures(m_folders), Shown(true, true)) << "a folder";
    // -1 clears the selection.
    box->SetCurSel(-1);
    EXPECT_EQ(pictures(m_folders), Shown(false, false)) << "no row";

    // The buttons act only while they show active: nothing is asked, nothing goes.
    ui::ScriptedAnswers answers { korrel::kConfirmYes };
    // The folder pane has no row selected, so Delete is inactive and this command must do nothing.
    m_folders->SendMessage(WM_COMMAND, korrel::kCmdToolbarDelete, 0);
    m_frame->SetActiveView(m_drives);
    ClickDrive("C:\\");
    m_app->OnIdle(0);
    // With C: picked in the drive pane, Delete is inactive as well, so the one scripted answer
    // stays unused.
    m_drives->SendMessage(WM_COMMAND, korrel::kCmdToolbarDelete, 0);
    EXPECT_EQ(answers.Remaining(), 1u);
}

TEST_F(DrivePaneTest, ReadingEveryFolderListsALinkUpTheTreeWithoutGoingIntoIt)
{
    std::filesystem::create_directories(m_drive.E() + "/Letters/Old/Older");
    // A directory link inside E: that points back at E:'s root; following it would lead into the
    // same tree again.
    std::filesystem::create_directory_symlink(m_drive.E(), m_drive.E() + "/Letters/Old/up");
    Start();
    // Reads every folder of every drive.
    m_drives->SendMessage(WM_COMMAND, korrel::kCmdLoadAllDrives, 0);
    Pump();
    const auto found = [&](const char* path) {
        CFileElement* element = nullptr;
        // FindPath returns 0 on success; any other result gives null here.
        return m_document->Drives().FindPath(path, element) == 0 ? element : nullptr;
    };
    CFileElement* older = found("E:\\Letters\\Old\\Older");
    ASSERT_NE(older, nullptr);
    EXPECT_NE(older->GetChildList(), nullptr) << "every real folder was read";
    CFileElement* up = found("E:\\Letters\\Old\\up");
    ASSERT_NE(up, nullptr) << "the link is listed";
    EXPECT_EQ(up->GetChildList(), nullptr) << "and never read";
}

// The first folder of this name at any depth below an element.
CFileElement* FolderBelow(CFileElement& element, const char* name)
{
    // Searches depth first over directory children only; files and null entries are skipped.
    FileElementList* children = element.GetChildren();
    for (POSITION at = children != nullptr ? children->GetHeadPosition() : nullptr; at != nullptr;) {
        CFileElement* child = children->GetNext(at);
        if (child == nullptr || !child->IsDirectory())
            continue;
        if (child->GetDisplayName() == name)
            return child;
        // A match deeper in an earlier child wins over a later sibling.
        if (CFileElement* found = FolderBelow(*child, name))
            return found;
    }
    return nullptr;
}

TEST_F(DrivePaneTest, DeletingAVirtualOrCategorisedEntryInTheFilePaneRepaintsThePanesAroundIt)
{
    std::filesystem::create_directories(m_drive.C() + "/Music");
    // One file in C:\Music, so the folder under test holds exactly one entry.
    TempDrive::WriteHostFile(m_drive.C() + "/Music/song.txt", "song");
    Start();
    auto* files = dynamic_cast<korrel::CRoomView*>(m_frame->InnerSplitter().GetPane(0, 1));
    ASSERT_NE(files, nullptr);
    // The folder whose entry for song.txt is deleted.
    struct Case {
        const char* what;
        std::function<CFileElement*()> folder;
    };
    const Case cases[] = {
        { "virtual",
            [&]() -> CFileElement* {
                // A virtual drive holding an entry for the real song.txt.
                CVirtualFileElement* mine = m_document->Drives().AddVirtualDrive("Mine");
                CFileElement* song = nullptr;
                // Gives null if any step fails, and the loop below asserts against that.
                if (mine == nullptr || m_document->Drives().FindPath("C:\\Music\\song.txt", song) != 0 || mine->AddChild(song) == nullptr)
                    return nullptr;
                return mine;
            } },
        { "categorised",
            [&]() -> CFileElement* {
                korrel::RememberedCategorizeChoices() = {}; // by type, the local drives
                ui::ScriptedAnswers ok { IDOK };
                // The categorise dialog is answered OK once.
                m_frame->SendMessage(WM_COMMAND, korrel::kCmdCategorizeToo, 0);
                // Categorising by type makes a drive named .txt whose tree holds a Music folder
                // with song.txt.
                for (POSITION at = m_document->Drives().GetHeadPosition(); at != nullptr;)
                    if (CFileElement* drive = m_document->Drives().GetNext(at); drive != nullptr && drive->GetDisplayName() == ".txt")
                        return FolderBelow(*drive, "Music");
                return nullptr;
            } },
    };
    // The outer splitter window contains the panes around the file pane; its pending update area
    // shows whether they were invalidated.
    const HWND around = m_frame->OuterSplitter().m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileElement* folder = c.folder();
        ASSERT_NE(folder, nullptr);
        korrel::ExplorerHint hint(*folder);
        // Shows the folder's contents in the file pane: the one entry for song.txt.
        m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, &hint);
        ASSERT_EQ(files->List().Elements().size(), 1u);
        korrel::CDisplayElement* entry = files->List().Elements()[0];
        // The toggle selects the entry before it is deleted.
        korrel::DisplayEvent pick(korrel::kDisplayToggle);
        entry->OnEvent(pick);
        Pump(); // everything painted
        RECT pending {};
        // Nothing waits to be painted here, so any update area found after the delete comes from
        // it.
        ASSERT_FALSE(GetUpdateRect(around, &pending, FALSE));
        // The delete the pane fans out, answered beforehand: no question box comes and goes.
        korrel::DisplayEvent remove(korrel::kDisplayDelete);
        // The stop state preset to don't-ask, so no question box comes up.
        remove.stop = kAnswerStateDontAsk;
        // Returns 1 for the one entry deleted.
        EXPECT_EQ(entry->OnEvent(remove), 1);
        EXPECT_TRUE(std::filesystem::exists(m_drive.C() + "/Music/song.txt")) << "only the entry goes";
        EXPECT_TRUE(GetUpdateRect(around, &pending, FALSE)) << "the panes around it are repainted";
        // The refresh after the operation drops the deleted entry from the file pane.
        m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation);
        EXPECT_TRUE(files->List().Elements().empty());
    }
}

TEST_F(DrivePaneTest, TheFolderPaneShowsTheDrivePickedAndFollowsItThroughOperations)
{
    Start();
    ClickDrive("E:\\");
    korrel::FolderListBox* box = m_folders->ListBox();
    ASSERT_NE(box, nullptr);
    const int graphicRows = box->GetCount();
    EXPECT_EQ(graphicRows, 4) << "E: with Letters, Music and Photos";
    // The drive's own row comes last, below its folders.
    EXPECT_EQ(box->GetItemElement(graphicRows - 1)->GetNameRef(), CString("E:\\"));
    std::filesystem::create_directories(m_drive.E() + "/Work");
    // A folder made outside the program shows up after the refresh that follows an operation.
    m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation);
    EXPECT_EQ(box->GetCount(), 5) << "a refresh finds the new folder";
    ASSERT_TRUE(ui::SaveWindowPng(m_frame->m_hWnd, Picture("drive-and-folder-panes")));

    // A drive-selected hint with no hint object means no drive is picked.
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveSelected);
    EXPECT_EQ(box->GetCount(), 0) << "no drive picked: an empty outline";
    m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation);
    // Neither refresh brings the outline back while no drive is picked.
    m_document->UpdateAllViews(nullptr, korrel::kHintFullRefresh);
    EXPECT_EQ(box->GetCount(), 0) << "and it stays empty";
}

} // namespace

namespace {

TEST_F(DrivePaneTest, TheFolderPanePutsRowsOnTheClipboardsOnceAndNotBeyondTenEntries)
{
    // Eleven subfolders, f10 to f20, more than the clipboard can take.
    for (int i = 0; i < 11; ++i)
        std::filesystem::create_directories(m_drive.E() + "/Many/f" + std::to_string(10 + i));
    Start();
    ClickDrive("E:\\");
    korrel::FolderListBox* box = m_folders->ListBox();
    auto select = [&](const char* path) {
        CFileElement* element = nullptr;
        ASSERT_EQ(m_document->Drives().FindPath(path, element), 0) << path;
        // If the element has no row, the selection ends up below 0 and the assert catches it.
        box->SetCurSel(box->FindItem(element));
        ASSERT_GE(box->GetCurSel(), 0) << path;
    };
    auto command = [&](UINT id) { m_folders->SendMessage(WM_COMMAND, id); };

    // Three OK answers for the three boxes expected: two for duplicates and one for a full
    // clipboard.
    ui::ScriptedAnswers answers { IDOK, IDOK, IDOK };
    select("E:\\Music");
    command(korrel::kCmdCopy);
    // A second copy of the same folder is refused with a message.
    command(korrel::kCmdCopy);
    select("E:\\");
    command(korrel::kCmdCopy);
    command(korrel::kCmdCopy);
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[0].text, "This folder already exists on the Clipboard");
    EXPECT_EQ(answers.Asked()[1].text, "This drive already exists on the Clipboard");

    select("E:\\Many");
    // Opening Many shows its subfolders as rows, so they can be picked.
    command(korrel::kCmdOpen);
    // Music and E: make two entries; eight more, f10 to f17, bring the count to ten.
    for (int i = 0; i < 8; ++i) {
        select(("E:\\Many\\f" + std::to_string(10 + i)).c_str());
        command(korrel::kCmdCopy);
    }
    EXPECT_EQ(m_document->Clipboards().GetCount(), 10);
    EXPECT_EQ(answers.Asked().size(), 2u) << "the tenth goes on without a word";
    // The eleventh copy is refused with a message and nothing is added.
    select("E:\\Many\\f18");
    command(korrel::kCmdCopy);
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[2].text, "Can't complete this operation\nbecause the clipboard is full.");
    EXPECT_EQ(m_document->Clipboards().GetCount(), 10);
}

} // namespace

namespace {

TEST_F(DrivePaneTest, ANewFolderNameRefusedOrInUseMakesNothingAndIsTold)
{
    using korrel::test::Press;
    using korrel::test::ScriptedSteps;
    using korrel::test::TypeAndPress;
    Start();
    ClickDrive("E:\\");
    // Runs New Folder, typing a name and pressing OK; a refused name brings a message closed by a
    // second OK. Taken must equal the script's length, so a missing or an extra box fails.
    auto newFolder = [&](const char* name, bool refused) {
        std::vector<ScriptedSteps::Step> script { TypeAndPress(korrel::kNameEditControl, name, IDOK) };
        if (refused)
            script.push_back(Press(IDOK));
        const std::size_t expected = script.size();
        ScriptedSteps steps(std::move(script));
        m_drives->SendMessage(WM_COMMAND, korrel::kCmdNewFolder);
        EXPECT_EQ(steps.Taken(), expected) << name;
    };
    // Both a semicolon in the name and .. are refused.
    newFolder("Bills;2026", true);
    newFolder("..", true);
    EXPECT_FALSE(std::filesystem::exists(m_drive.E() + "/Bills;2026"));
    newFolder("Bills 2026", false);
    EXPECT_TRUE(std::filesystem::is_directory(m_drive.E() + "/Bills 2026"));
    // A name in use, by a folder or a file, makes nothing and is told.
    win32::test::TempDrive::WriteHostFile(m_drive.E() + "/taken.txt", "kept");
    // Names already used by a folder and by a file.
    newFolder("Music", true);
    newFolder("taken.txt", true);
    // The file in the way is left unchanged.
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(m_drive.E() + "/taken.txt"), "kept");
}

} // namespace

namespace {

TEST_F(DrivePaneTest, AVirtualDriveWhoseDeletionIsCancelledInTheFolderPaneIsStillListedInItsPlace)
{
    Start();
    ASSERT_NE(m_document->Drives().AddVirtualDrive("Mine"), nullptr);
    ASSERT_NE(m_document->Drives().AddVirtualDrive("Yours"), nullptr);
    // A rebuild shows both virtual drives in the pane.
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    const auto before = Stack();
    ClickDrive("Mine");
    korrel::FolderListBox* box = m_folders->ListBox();
    // A virtual drive with no entries shows only its own row.
    ASSERT_EQ(box->GetCount(), 1);
    box->SetCurSel(0);

    {
        // The deletion question is cancelled.
        ui::ScriptedAnswers answers { IDCANCEL };
        m_folders->SendMessage(WM_COMMAND, korrel::kCmdDelete);
        EXPECT_EQ(answers.Remaining(), 0u) << "the deletion was asked about";
    }
    // After a rebuild, Mine still stands where it stood.
    m_document->UpdateAllViews(nullptr, korrel::kHintDriveList);
    EXPECT_EQ(Stack(), before);
    ASSERT_EQ(box->GetCount(), 1);
    EXPECT_EQ(box->GetItemElement(0)->GetNameRef(), CString("Mine"));

    box->SetCurSel(0);
    {
        // kConfirmYes on the confirm dialog lets the deletion go through.
        ui::ScriptedAnswers answers { korrel::kConfirmYes };
        m_folders->SendMessage(WM_COMMAND, korrel::kCmdDelete);
    }
    EXPECT_EQ(m_document->Drives().FindChildByName("Mine"), nullptr);
    // The outline of a drive that was deleted is empty.
    EXPECT_EQ(box->GetCount(), 0) << "the outline of a drive that went is empty";
    EXPECT_EQ(ElementOf("Mine"), nullptr);
}

} // namespace

namespace {

// The drive is read again (Update Database) while the rename question for one of its folders is
// up: right after, the folder pane shows the drive as it now is, and the name typed goes to the
// folder only while it is still there.
TEST_F(DrivePaneTest, AFolderRenamedWhileItsDriveIsReadAgainIsRenamedOnlyWhileItIsStillThere)
{
    struct Case {
        const char* what;
        bool goneMeanwhile;
        std::vector<std::string> rowsWhileAsked;
        std::vector<std::string> rowsAfter;
    };
    const Case cases[] = {
        // Bottom-up, the drive last; the renamed folder keeps its row.
        { "still there", false, { "Photos", "Music", "Letters", "E:\\" }, { "Photos", "Songs", "Letters", "E:\\" } },
        { "removed by another program", true, { "Photos", "Letters", "E:\\" }, { "Photos", "Letters", "E:\\" } },
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with Music back and Songs gone, and with the database read again.
        std::filesystem::remove_all(m_drive.E() + "/Songs");
        std::filesystem::create_directories(m_drive.E() + "/Music");
        m_frame->SendMessage(WM_COMMAND, korrel::kCommandUpdateDatabase);
        ClickDrive("E:\\");
        korrel::FolderListBox* box = m_folders->ListBox();
        auto rows = [&] {
            std::vector<std::string> names;
            for (int row = 0; row < box->GetCount(); ++row)
                names.push_back(box->GetItemElement(row)->GetNameRef().str());
            return names;
        };
        const auto listed = rows();
        const auto music = std::find(listed.begin(), listed.end(), "Music");
        ASSERT_NE(music, listed.end());
        box->SetCurSel(int(music - listed.begin()));

        std::vector<std::string> rowsWhileAsked;
        // The one modal step runs while the rename dialog is up. It may remove Music, reads the
        // database again and records the rows, then types Songs and presses OK.
        korrel::test::ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            if (c.goneMeanwhile)
                std::filesystem::remove_all(m_drive.E() + "/Music");
            m_frame->SendMessage(WM_COMMAND, korrel::kCommandUpdateDatabase);
            rowsWhileAsked = rows();
            return korrel::test::TypeAndPress(korrel::kNameEditControl, "Songs", IDOK)(request);
        } });
        m_folders->SendMessage(WM_COMMAND, korrel::kCmdRename);
        EXPECT_EQ(steps.Taken(), 1u);
        EXPECT_EQ(rowsWhileAsked, c.rowsWhileAsked);
        // Songs is made only if Music was still there when OK came.
        EXPECT_EQ(std::filesystem::is_directory(m_drive.E() + "/Songs"), !c.goneMeanwhile);
        // Music is gone either way: renamed, or removed by the case.
        EXPECT_FALSE(std::filesystem::exists(m_drive.E() + "/Music"));
        m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation);
        EXPECT_EQ(rows(), c.rowsAfter);
    }
}

} // namespace
