// The file pane in a frame over a temporary C:, driven as the explorer drives it: hints from the
// other panes, clicks, its commands and files dropped on it.
#include "DialogFixture.h"
#include "KeepShot.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/display/PaneFont.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/panes/file/FileDisplayElement.h"
#include "korrel/panes/file/RoomView.h"

#include "suite/host/ProgramLibraryHost.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/display/Events.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/afx/AfxWin.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include "testkit/FakeClock.h"
#include "testkit/TreeSnapshot.h"

#include "fslib/types/FileFilter.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using korrel::CFileDisplayElement;
using korrel::CRoomView;
using korrel::test::Press;
using korrel::test::ScriptedSteps;
using korrel::test::TypeAndPress;

// A pane of the same document that keeps what it is told.
class PaneHintRecorder : public CView {
public:
    void OnDraw(CDC*) override { }
    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        hints.push_back(hint);
        auto* explorerHint = dynamic_cast<korrel::ExplorerHint*>(object);
        CFileElement* element = explorerHint != nullptr ? explorerHint->Element() : nullptr;
        names.emplace_back(element != nullptr ? element->GetDisplayName().c_str() : "");
    }
    std::vector<LPARAM> hints;
    std::vector<std::string> names;
};

class FilePaneTest : public korrel::test::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        std::filesystem::create_directories(HostC("Docs/Sub"));
        for (const char* name : { "a.txt", "b.txt", "c.txt" })
            win32::test::TempDrive::WriteHostFile(HostC(std::string("Docs/") + name), name);
        std::filesystem::create_directories(HostC("Other"));
        SetTimeSource(m_clock);
        m_scopedHost = std::make_unique<fslib::ScopedLibraryHost>(m_host); // the shell's file icons
        m_document = new korrel::CExplorerDoc;
        m_document->AddView(&m_recorder);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Korrel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 300)));
        CCreateContext context;
        context.m_pCurrentDoc = m_document;
        context.m_pNewViewClass = RUNTIME_CLASS(CRoomView);
        m_pane = dynamic_cast<CRoomView*>(m_frame->CreateView(&context));
        ASSERT_NE(m_pane, nullptr);
        m_frame->InitialUpdateFrame(m_document, TRUE);
        m_frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (m_frame != nullptr)
            m_frame->DestroyWindow();
        if (m_document != nullptr) {
            m_document->RemoveView(&m_recorder);
            delete m_document;
        }
        SetTimeSource({});
        m_scopedHost.reset();
        DialogFixture::TearDown();
    }

    CFileElement* Folder(const char* path)
    {
        CFileElement* found = nullptr;
        return m_document->Drives().FindPath(path, found) == 0 ? found : nullptr;
    }
    void ShowFolder(const char* path)
    {
        CFileElement* folder = Folder(path);
        ASSERT_NE(folder, nullptr) << path;
        korrel::ExplorerHint hint(*folder);
        m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, &hint);
    }
    std::vector<CFileDisplayElement*> Elements()
    {
        std::vector<CFileDisplayElement*> elements;
        for (auto* element : m_pane->List().Elements())
            elements.push_back(dynamic_cast<CFileDisplayElement*>(element));
        return elements;
    }
    std::vector<std::string> ShownNames()
    {
        std::vector<std::string> names;
        for (auto* element : Elements())
            names.emplace_back(element->GetFileElement()->GetDisplayName().c_str());
        return names;
    }
    // A click at an element's icon, in client coordinates.
    CPoint AtIcon(const CFileDisplayElement& element)
    {
        const CPoint scroll = m_pane->GetScrollPosition();
        return CPoint(element.Geometry().iconX + 5 - scroll.x, element.Geometry().iconY + 5 - scroll.y);
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // What the pane tells the drag source: TRUE when the files have left their places.
    BOOL Drop(const std::vector<std::string>& paths, DROPEFFECT effect)
    {
        ui::DragData data;
        data.Set(CF_HDROP, ui::MakeDropFiles(paths, POINT { 10, 10 }));
        COleDataObject object(&data);
        return m_pane->DropTarget().OnDrop(m_pane, &object, effect, CPoint(10, 10));
    }
    // The files of a folder on disk, by name.
    std::vector<std::string> OnDisk(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(HostC(relative)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    suite::ProgramLibraryHost m_host;
    std::unique_ptr<fslib::ScopedLibraryHost> m_scopedHost;
    testkit::FakeClock m_clock { 5000 };
    korrel::CExplorerDoc* m_document { nullptr };
    CFrameWnd* m_frame { nullptr };
    CRoomView* m_pane { nullptr };
    PaneHintRecorder m_recorder;
};

TEST_F(FilePaneTest, TheRoomShowsTheFilesOfTheFolderFirstAtTheBottomAndFollowsTheHints)
{
    ShowFolder("C:\\Docs");
    ASSERT_EQ(ShownNames(), (std::vector<std::string> { "a.txt", "b.txt", "c.txt" })) << "files only, in folder order";
    const auto elements = Elements();
    EXPECT_EQ(elements[0]->GetTop(), 34);
    EXPECT_FALSE(elements[0]->IsRightColumn());
    EXPECT_EQ(elements[1]->GetTop(), 34);
    EXPECT_TRUE(elements[1]->IsRightColumn());
    EXPECT_EQ(elements[2]->GetTop(), 0) << "the third above the first";
    EXPECT_EQ(m_pane->StatusText(), "3 object(s)  15.0 bytes");

    // A folder without files: an empty room.
    ShowFolder("C:\\Other");
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(m_pane->List().GetExtentHeight(), 0);

    // Hint 3 without a folder empties the pane; hint 7 for a folder gone from the tree too.
    ShowFolder("C:\\Docs");
    m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, nullptr);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(m_pane->GetCurrentFolderKey(), -1);
}

TEST_F(FilePaneTest, ATallRoomOpensAtTheBottomAndARefreshAfterAnOperationKeepsTheScrollPosition)
{
    for (int i = 0; i < 40; ++i)
        win32::test::TempDrive::WriteHostFile(HostC("Other/f" + std::to_string(i) + ".txt"), "x");
    ShowFolder("C:\\Other");
    CRect client;
    m_pane->GetClientRect(&client);
    ASSERT_GT(m_pane->List().GetExtentHeight(), client.Height());
    EXPECT_GT(m_pane->GetScrollPosition().y, 0) << "scrolled towards the first files, at the bottom";
    const int bottom = m_pane->GetScrollPosition().y;
    m_pane->SendMessage(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(m_pane->GetScrollPosition().y, std::max(0, bottom - client.Height())) << "a page is what the pane shows";
    m_pane->ScrollToPosition(CPoint(0, 40));
    const int kept = m_pane->GetScrollPosition().y;
    m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation, nullptr);
    EXPECT_EQ(m_pane->GetScrollPosition().y, kept);
    EXPECT_EQ(Elements().size(), 40u);
    // A file removed on disk meanwhile goes at the next refresh.
    std::filesystem::remove(HostC("Other/f7.txt"));
    m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation, nullptr);
    EXPECT_EQ(Elements().size(), 39u);
}

TEST_F(FilePaneTest, ATallRoomEmptiedLeavesNoScrollBar)
{
    for (int i = 0; i < 40; ++i)
        win32::test::TempDrive::WriteHostFile(HostC("Other/f" + std::to_string(i) + ".txt"), "x");
    ShowFolder("C:\\Other");
    ASSERT_GT(m_pane->GetTotalSize().cy, 0);
    // What the panes are told when the drives are made again without a selection (Remove
    // Categorization, Categorize).
    m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, nullptr);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(m_pane->GetTotalSize().cy, 0);
    EXPECT_EQ(m_pane->GetScrollPosition().y, 0);
    EXPECT_EQ(::GetWindowLongA(m_pane->m_hWnd, GWL_STYLE) & WS_VSCROLL, 0) << "no scroll bar shows";
}

TEST_F(FilePaneTest, AFileGoneFromTheTreeBeforeThePaneHearsOfItIsLeftAlone)
{
    ShowFolder("C:\\Docs");
    CFileDisplayElement* third = Elements()[2];
    const CPoint at = AtIcon(*third);
    std::filesystem::remove(HostC("Docs/c.txt"));
    Folder("C:\\Docs")->Refresh(); // the tree lets it go; the pane still shows it
    EXPECT_EQ(third->GetFileElement(), nullptr);
    m_pane->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(at.x, at.y));
    m_pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    m_pane->SendMessage(WM_LBUTTONDBLCLK, display::MK_LBUTTON, MAKELPARAM(at.x, at.y));
    m_pane->OnCopy();
    m_pane->OnDelete();
    m_pane->Invalidate();
    Pump();
    EXPECT_EQ(m_document->Clipboards().GetCount(), 0);
    EXPECT_EQ(m_pane->StatusText(), "1 object(s) selected  0.0 bytes") << "it stands for nothing now";
    m_document->UpdateAllViews(nullptr, korrel::kHintRefreshAfterOperation, nullptr);
    EXPECT_EQ(ShownNames(), (std::vector<std::string> { "a.txt", "b.txt" }));
}

TEST_F(FilePaneTest, APressHeldHalfASecondShowsTheFileInThePreviewBeforeTheButtonComesUp)
{
    ShowFolder("C:\\Docs");
    CFileDisplayElement* second = Elements()[1];
    const CPoint at = AtIcon(*second);
    m_recorder.hints.clear();
    m_pane->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(second->IsSelected());
    m_clock.Advance(499);
    m_pane->CheckPreviewDue();
    EXPECT_EQ(std::count(m_recorder.hints.begin(), m_recorder.hints.end(), korrel::kHintItemSelected), 0);
    m_clock.Advance(1);
    m_pane->CheckPreviewDue();
    ASSERT_EQ(std::count(m_recorder.hints.begin(), m_recorder.hints.end(), korrel::kHintItemSelected), 1);
    EXPECT_EQ(m_recorder.names.back(), "b.txt");
    // Releasing the button later brings no second preview.
    m_pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    m_clock.Advance(20);
    m_pane->CheckPreviewDue();
    EXPECT_EQ(std::count(m_recorder.hints.begin(), m_recorder.hints.end(), korrel::kHintItemSelected), 1);

    // A quick click: the preview follows the release at the next tick.
    CFileDisplayElement* first = Elements()[0];
    const CPoint other = AtIcon(*first);
    m_pane->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(other.x, other.y));
    m_clock.Advance(60);
    m_pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(other.x, other.y));
    m_pane->CheckPreviewDue();
    EXPECT_EQ(m_recorder.names.back(), "a.txt");
    EXPECT_EQ(m_pane->StatusText(), "1 object(s) selected  5.0 bytes");
}

TEST_F(FilePaneTest, NewFileNeverTouchesAFileThatIsThereAndRefusesTheCallersCharacters)
{
    ShowFolder("C:\\Docs");
    // On disk but not yet in the tree: a file the pane has not seen.
    win32::test::TempDrive::WriteHostFile(HostC("Docs/unseen.txt"), "precious");
    {
        ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, "unseen.txt", IDOK), Press(IDOK) });
        m_pane->OnNewFile();
        EXPECT_EQ(steps.Taken(), 2u) << "the user was told the name is in use";
    }
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Docs/unseen.txt")), "precious");
    {
        ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, "a.txt", IDOK), Press(IDOK) });
        m_pane->OnNewFile(); // known to the tree: nothing made, and the user told so
        EXPECT_EQ(steps.Taken(), 2u) << "the user was told the name is in use";
    }
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Docs/a.txt")), "a.txt");
    {
        ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, "semi;colon.txt", IDOK), Press(IDOK) });
        m_pane->OnNewFile();
        EXPECT_EQ(steps.Taken(), 2u) << "the forbidden-characters message was shown";
    }
    EXPECT_FALSE(std::filesystem::exists(HostC("Docs/semi;colon.txt")));
    {
        ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, "fresh.txt", IDOK) });
        m_pane->OnNewFile();
    }
    EXPECT_TRUE(std::filesystem::exists(HostC("Docs/fresh.txt")));
    EXPECT_EQ(std::filesystem::file_size(HostC("Docs/fresh.txt")), 0u);
    EXPECT_NE(Folder("C:\\Docs\\fresh.txt"), nullptr);
    const auto names = ShownNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "fresh.txt"), names.end());
}

TEST_F(FilePaneTest, DroppedFilesAreMovedOrCopiedWithDiskAndTreeInStep)
{
    m_document->m_askBeforeDrop = false;
    ShowFolder("C:\\Other");
    // Moved (no Ctrl): gone from its folder on disk and in the tree, there in the shown folder.
    {
        ScriptedSteps steps({ Press(korrel::kConfirmDragYes) });
        EXPECT_TRUE(Drop({ "C:\\Docs\\a.txt" }, DROPEFFECT_MOVE));
    }
    EXPECT_FALSE(std::filesystem::exists(HostC("Docs/a.txt")));
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Other/a.txt")), "a.txt");
    EXPECT_EQ(Folder("C:\\Docs\\a.txt"), nullptr);
    EXPECT_NE(Folder("C:\\Other\\a.txt"), nullptr);
    EXPECT_EQ(ShownNames(), (std::vector<std::string> { "a.txt" }));

    // Copied (Ctrl): both stay.
    {
        ScriptedSteps steps({ Press(korrel::kConfirmDragYes) });
        Drop({ "C:\\Docs\\b.txt" }, DROPEFFECT_COPY);
    }
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Docs/b.txt")), "b.txt");
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Other/b.txt")), "b.txt");
    EXPECT_NE(Folder("C:\\Docs\\b.txt"), nullptr);
    EXPECT_NE(Folder("C:\\Other\\b.txt"), nullptr);

    // Onto the folder it lives in: refused with its message, nothing changes.
    {
        ScriptedSteps steps({ Press(IDOK) });
        Drop({ "C:\\Other\\b.txt" }, DROPEFFECT_MOVE);
        EXPECT_EQ(steps.Taken(), 1u);
    }
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Other/b.txt")), "b.txt");

    // Answered No to the question: nothing moves.
    {
        ScriptedSteps steps({ Press(korrel::kConfirmDragNo) });
        Drop({ "C:\\Docs\\c.txt" }, DROPEFFECT_MOVE);
        EXPECT_EQ(steps.Taken(), 1u);
    }
    EXPECT_TRUE(std::filesystem::exists(HostC("Docs/c.txt")));
    EXPECT_FALSE(std::filesystem::exists(HostC("Other/c.txt")));

    // A move the disk cannot rename becomes a copy and a delete; a copy that fails half way
    // leaves the source where it was, on disk and in the tree.
    win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    win32::InjectFileFault(win32::FileOperation::Copy, 1, ENOSPC);
    std::vector<std::string> shownAfterFailure;
    {
        ScriptedSteps steps({ Press(korrel::kConfirmDragYes), Press(IDOK), Press(IDOK) });
        // Right after, the drag source is told nothing left its place, and the pane shows the
        // folder as the disk has it.
        EXPECT_FALSE(Drop({ "C:\\Docs\\c.txt" }, DROPEFFECT_MOVE));
        shownAfterFailure = ShownNames();
    }
    win32::ClearFileFaults();
    std::sort(shownAfterFailure.begin(), shownAfterFailure.end());
    EXPECT_EQ(shownAfterFailure, OnDisk("Other"));
    EXPECT_EQ(OnDisk("Docs"), (std::vector<std::string> { "Sub", "b.txt", "c.txt" }));
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Docs/c.txt")), "c.txt");
    EXPECT_NE(Folder("C:\\Docs\\c.txt"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(HostC("Other/c.txt")) && std::filesystem::file_size(HostC("Other/c.txt")) != 5)
        << "no torn copy";
}

TEST_F(FilePaneTest, ClipboardsDeletingAndSelectingInTheRoom)
{
    ShowFolder("C:\\Docs");
    auto click = [&](int index, UINT keys) {
        const CPoint at = AtIcon(*Elements()[static_cast<std::size_t>(index)]);
        m_pane->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
        m_pane->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
    };
    // Ctrl+click adds to the selection: the file elements ignore the deselect that carries Ctrl.
    click(1, 0);
    click(2, display::MK_CONTROL);
    EXPECT_EQ(m_pane->List().CountAnswering(), 2);
    click(0, 0);
    EXPECT_EQ(m_pane->List().CountAnswering(), 1);

    // On the copy clipboard once; neither clipboard takes it a second time.
    FileSystemRoot& clipboards = m_document->Clipboards();
    m_pane->OnCopy();
    ASSERT_EQ(clipboards.GetCount(), 1);
    m_pane->OnCopy();
    m_pane->OnMove();
    ASSERT_EQ(clipboards.GetCount(), 1);
    POSITION at = clipboards.GetHeadPosition();
    EXPECT_EQ(std::string(clipboards.GetNext(at)->GetPath().c_str()), "C:\\Docs\\a.txt");

    // The toolbar's Delete does nothing while its button shows the normal picture.
    m_pane->OnToolbarDelete();
    EXPECT_TRUE(std::filesystem::exists(HostC("Docs/a.txt")));

    // Once the interface is brought up to date the button applies. Deleting says once that the
    // file leaves the clipboard, and it does.
    CCmdUI toolbarDelete;
    toolbarDelete.m_nID = 40995;
    EXPECT_TRUE(toolbarDelete.DoUpdate(m_pane, FALSE));
    {
        ScriptedSteps steps({ Press(IDOK) });
        m_pane->OnToolbarDelete();
        EXPECT_EQ(steps.Taken(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(HostC("Docs/a.txt")));
    EXPECT_EQ(clipboards.GetCount(), 0);
    EXPECT_EQ(ShownNames(), (std::vector<std::string> { "b.txt", "c.txt" }));
}

// The list face's rename says which clipboard entry the file takes with it and takes it off only
// once the file has its new name; a cancelled rename leaves the clipboard as it was.
TEST_F(FilePaneTest, RenamingInTheListAnnouncesTheClipboardEntryAndTakesItOffOnceRenamed)
{
    ShowFolder("C:\\Docs");
    m_pane->OnShowAsStandardView();
    ASSERT_TRUE(m_pane->IsListShown());
    korrel::FileListCtrl& list = m_pane->FileList();
    ASSERT_EQ(list.GetItemCount(), 3);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    FileSystemRoot& clipboards = m_document->Clipboards();
    m_pane->OnMove();
    ASSERT_EQ(clipboards.GetCount(), 1);

    {
        ScriptedSteps steps({ Press(IDOK), TypeAndPress(korrel::kNameEditControl, "z.txt", IDCANCEL) });
        m_pane->OnRename();
        EXPECT_EQ(steps.Taken(), 2u);
    }
    EXPECT_EQ(clipboards.GetCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(HostC("Docs/a.txt")));

    {
        ScriptedSteps steps({ Press(IDOK), TypeAndPress(korrel::kNameEditControl, "z.txt", IDOK) });
        m_pane->OnRename();
        EXPECT_EQ(steps.Taken(), 2u);
    }
    EXPECT_TRUE(std::filesystem::exists(HostC("Docs/z.txt")));
    EXPECT_EQ(clipboards.GetCount(), 0);
}

// A rename onto a name the pane does not show yet (made on disk since) is told as a name in use,
// and both files stay as they were.
TEST_F(FilePaneTest, RenamingOntoANameTakenOnlyOnDiskSaysSoAndKeepsBothFiles)
{
    ShowFolder("C:\\Docs");
    m_pane->OnShowAsStandardView();
    ASSERT_TRUE(m_pane->IsListShown());
    m_pane->FileList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    win32::test::TempDrive::WriteHostFile(HostC("Docs/ghost.txt"), "precious");
    korrel::ExplorerLibraryHost explorer; // the library's messages shown as the explorer shows them
    fslib::ScopedLibraryHost installed(explorer);
    {
        ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, "ghost.txt", IDOK), Press(IDOK) });
        m_pane->OnRename();
        EXPECT_EQ(steps.Taken(), 2u) << "the user was told the name is in use";
    }
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Docs/ghost.txt")), "precious");
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(HostC("Docs/a.txt")), "a.txt");
}

// Deleting in the list face treats the clipboards as the room face does: the notice once, the
// entry off once the file is gone, and kept while the file stays.
TEST_F(FilePaneTest, DeletingInTheListTakesTheFilesClipboardEntryAlong)
{
    ShowFolder("C:\\Docs");
    m_pane->OnShowAsStandardView();
    ASSERT_TRUE(m_pane->IsListShown());
    korrel::FileListCtrl& list = m_pane->FileList();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    FileSystemRoot& clipboards = m_document->Clipboards();
    m_pane->OnMove();
    ASSERT_EQ(clipboards.GetCount(), 1);

    {
        // The move into the scrapyard fails (the library's error box is the host's to answer).
        win32::InjectFileFault(win32::FileOperation::Move, 1, EACCES);
        ScriptedSteps steps({ Press(IDOK) });
        m_pane->OnDelete();
        EXPECT_EQ(steps.Taken(), 1u);
    }
    EXPECT_TRUE(std::filesystem::exists(HostC("Docs/a.txt")));
    EXPECT_EQ(clipboards.GetCount(), 1);

    {
        ScriptedSteps steps({ Press(IDOK) });
        m_pane->OnDelete();
        EXPECT_EQ(steps.Taken(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(HostC("Docs/a.txt")));
    EXPECT_EQ(clipboards.GetCount(), 0);
    EXPECT_EQ(list.GetItemCount(), 2);
}

// D: is the folder that holds C:'s and E:'s folders and the data root; "Docs" on it has links to
// the data root, to C:'s folder and to E:'s.
class FilePaneThroughLinksTest : public FilePaneTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path base = m_drive.Base();
        fs::create_directories(base / "data" / "tarvik");
        win32::test::TempDrive::WriteHostFile((base / "data" / "tarvik" / "drives.ini").string(), "[C]\n");
        fs::create_directories(base / "e" / "Films");
        win32::test::TempDrive::WriteHostFile((base / "e" / "Films" / "f.txt").string(), "film");
        fs::create_directories(base / "Docs");
        fs::create_directory_symlink(base / "data" / "tarvik", base / "Docs" / "SuiteLink");
        fs::create_directory_symlink(m_drive.C(), base / "Docs" / "Alias");
        fs::create_directory_symlink(m_drive.E(), base / "Docs" / "Ext");
        win32::SetDriveTable({ win32::DriveInfo { 'C', m_drive.C(), DRIVE_FIXED, "System", 0x1234ABCD },
            win32::DriveInfo { 'D', m_drive.Base(), DRIVE_FIXED, "HOME", 0x5678 },
            win32::DriveInfo { 'E', m_drive.E(), DRIVE_FIXED, "MEDIA", 0x9abc } });
        FilePaneTest::SetUp();
        win32::test::TempDrive::WriteHostFile(HostC("Windows/system.ini"), "system");
        win32::test::TempDrive::WriteHostFile(HostC("Program Files/Tarvik/Korrel/Korrel"), "program");
        win32::test::TempDrive::WriteHostFile(HostC("Program Files/Tarvik/Common Files/FileSystem.zydb"), "tree");
        m_document->Drives().GetFilter()->SetAcceptAll(1);
        // An expert sees the links; the tree keeps them once read.
        m_document->Drives().SetUserLevel(0);
        // The explorer's own prompts and boxes.
        m_explorerHostInstalled = std::make_unique<fslib::ScopedLibraryHost>(m_explorerHost);
        ASSERT_TRUE(m_explorerHost.CreateProgressWindow(m_frame));
    }
    void TearDown() override
    {
        m_explorerHostInstalled.reset();
        FilePaneTest::TearDown();
    }
    // The folder shown as a list with its first file selected.
    void ShowWithFirstSelected(const char* folder)
    {
        ShowFolder(folder);
        if (!m_pane->IsListShown())
            m_pane->OnShowAsStandardView();
        ASSERT_GT(m_pane->FileList().GetItemCount(), 0) << folder;
        m_pane->FileList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    }
    // What the first box or dialog an action opens is called (its text for a message box),
    // answered with Cancel; "" when none opens.
    std::string FirstAsked(const std::function<void()>& action)
    {
        auto asked = std::make_shared<std::vector<std::string>>();
        ui::SetModalResponder([asked](const ui::ModalRequest& request) -> std::optional<int> {
            asked->push_back(request.kind == ui::ModalRequest::Kind::MessageBox ? request.text : request.caption);
            return IDCANCEL;
        });
        action();
        ui::SetModalResponder({});
        return asked->empty() ? std::string() : asked->front();
    }
    // What must not change: the data root, C:'s and E:'s folders, and the links on D:.
    testkit::TreeSnapshot Snapshot() const
    {
        testkit::TreeSnapshot trees;
        for (const char* folder : { "data", "c", "e", "Docs" }) {
            for (auto& [path, content] : testkit::SnapshotTree(std::filesystem::path(m_drive.Base()) / folder))
                trees[std::string(folder) + "/" + path] = std::move(content);
        }
        return trees;
    }

    korrel::ExplorerLibraryHost m_explorerHost;
    std::unique_ptr<fslib::ScopedLibraryHost> m_explorerHostInstalled;
};

// Delete, rename, cut, new file and paste into a folder reached through a link on another drive:
// the data root, C:'s folder and a drive inside another drive are asked about as by their own
// paths, at both levels, and nothing changes.
TEST_F(FilePaneThroughLinksTest, TheSuitesFoldersAreAskedAboutThroughLinksForEveryChange)
{
    const testkit::TreeSnapshot before = Snapshot();
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "delete", [this] { m_pane->OnDelete(); } },
        { "rename", [this] { m_pane->OnRename(); } },
        { "cut", [this] { m_pane->OnMove(); } },
        { "new file", [this] { m_pane->OnNewFile(); } },
        { "paste into", [this] { Drop({ "C:\\Docs\\a.txt" }, DROPEFFECT_COPY); } },
    };
    for (int level : { 0, 1 }) {
        for (const char* folder : { "D:\\Docs\\SuiteLink", "D:\\Docs\\Alias\\Windows", "D:\\Docs\\Ext\\Films" }) {
            ShowWithFirstSelected(folder);
            m_document->Drives().SetUserLevel(level);
            for (const auto& [what, change] : changes)
                EXPECT_EQ(FirstAsked(change), "Omvar Guardian") << folder << " " << what << " " << level;
        }
    }
    EXPECT_EQ(m_document->Clipboards().GetCount(), 0);
    EXPECT_EQ(testkit::TreeChanges(before, Snapshot()), std::vector<std::string> {});
}

// D: is the home folder here: it holds the data root ("data\\tarvik"). The person's files in it and
// in the folder between it and the data root are deleted, renamed, cut, made and pasted into after
// the usual questions only, at both levels; the data root's own are asked about as ever.
TEST_F(FilePaneThroughLinksTest, TheHomeFoldersOwnFilesAreChangedAfterTheUsualQuestionsOnly)
{
    const std::filesystem::path base = m_drive.Base();
    win32::test::TempDrive::WriteHostFile((base / "victim.txt").string(), "mine");
    win32::test::TempDrive::WriteHostFile((base / "data" / "note.txt").string(), "mine");
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "delete", [this] { m_pane->OnDelete(); } },
        { "rename", [this] { m_pane->OnRename(); } },
        { "cut", [this] { m_pane->OnMove(); } },
        { "new file", [this] { m_pane->OnNewFile(); } },
        { "paste into", [this] { Drop({ "C:\\Docs\\a.txt" }, DROPEFFECT_COPY); } },
    };
    const std::pair<const char*, bool> folders[] = { { "D:\\", false }, { "D:\\data", false }, { "D:\\data\\tarvik", true } };
    for (int level : { 0, 1 }) {
        for (const auto& [folder, guarded] : folders) {
            for (const auto& [what, change] : changes) {
                m_document->Drives().SetUserLevel(0);
                ShowWithFirstSelected(folder);
                m_document->Drives().SetUserLevel(level);
                const std::string asked = FirstAsked(change);
                EXPECT_EQ(asked == "Omvar Guardian", guarded) << folder << " " << what << " " << level << ": " << asked;
            }
        }
    }

    // Deleted after the usual question (and the word that the cut entry goes), at each level.
    auto asked = std::make_shared<std::vector<std::string>>();
    ui::SetModalResponder([asked](const ui::ModalRequest& request) -> std::optional<int> {
        const bool message = request.kind == ui::ModalRequest::Kind::MessageBox;
        asked->push_back(message ? request.text : request.caption);
        return message ? IDOK : korrel::kConfirmYes;
    });
    for (const auto& [level, folder, file] : { std::tuple { 1, "D:\\", "victim.txt" }, std::tuple { 0, "D:\\data", "data/note.txt" } }) {
        m_document->Drives().SetUserLevel(0);
        ShowWithFirstSelected(folder);
        m_document->Drives().SetUserLevel(level);
        asked->clear();
        m_pane->OnDelete();
        EXPECT_EQ(asked->size(), 2u) << folder;
        EXPECT_EQ(asked->empty() ? "" : asked->back(), "Confirm File Delete") << folder;
        EXPECT_FALSE(std::filesystem::exists(base / file)) << folder;
    }
    ui::SetModalResponder({});
}

// At the expert level, where the protected-folder prompt lets the user go on, the running
// explorer's folder and the shared databases are still refused, by any path, with a notice that
// says why.
TEST_F(FilePaneThroughLinksTest, TheRunningExplorersFolderAndDatabasesAreRefusedWithANotice)
{
    const testkit::TreeSnapshot before = Snapshot();
    m_document->m_askBeforeDrop = false;
    // Every box and dialog answered OK (a rename with another name): what a box says is kept.
    auto told = std::make_shared<std::vector<std::string>>();
    ui::SetModalResponder([told](const ui::ModalRequest& request) -> std::optional<int> {
        if (request.kind == ui::ModalRequest::Kind::MessageBox)
            told->push_back(request.text);
        if (request.templateId == int(korrel::kRenameFileTemplate))
            SetDlgItemTextA(request.window, korrel::kNameEditControl, "Renamed.zydb");
        return IDOK;
    });
    auto toldAfter = [&](const std::function<void()>& change) {
        told->clear();
        change();
        return told->empty() ? std::string() : told->back();
    };
    const std::string database = "'FileSystem.zydb' is a database the suite's programs are using.";
    const std::string program = "'Korrel' is the folder of a program of the suite that is running.";
    for (const char* folder :
        { "C:\\Program Files\\Tarvik\\Common Files", "D:\\Docs\\Alias\\Program Files\\Tarvik\\Common Files" }) {
        ShowWithFirstSelected(folder);
        EXPECT_TRUE(toldAfter([this] { m_pane->OnDelete(); }).starts_with(database)) << folder;
        ShowWithFirstSelected(folder);
        const std::string renameTold = toldAfter([this] { m_pane->OnRename(); });
        EXPECT_TRUE(renameTold.starts_with(database)) << folder << ": " << renameTold;
    }
    ShowFolder("C:\\Docs");
    for (const char* moved : { "C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb",
             "D:\\Docs\\Alias\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb" })
        EXPECT_TRUE(toldAfter([&] { Drop({ moved }, DROPEFFECT_MOVE); }).starts_with(database)) << moved;
    for (const char* moved : { "C:\\Program Files\\Tarvik\\Korrel", "D:\\Docs\\Alias\\Program Files\\Tarvik\\Korrel" })
        EXPECT_TRUE(toldAfter([&] { Drop({ moved }, DROPEFFECT_MOVE); }).starts_with(program)) << moved;
    ui::SetModalResponder({});
    EXPECT_EQ(testkit::TreeChanges(before, Snapshot()), std::vector<std::string> {});
}

TEST_F(FilePaneTest, AVirtualDriveShowsDeadLinksAndMakesItsOwnNewFiles)
{
    CVirtualFileElement* mine = m_document->Drives().AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(mine->AddChild(Folder("C:\\Docs\\b.txt")), nullptr);
    {
        korrel::ExplorerHint hint(*mine);
        m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, &hint);
    }
    ASSERT_EQ(Elements().size(), 1u);
    std::filesystem::remove(HostC("Docs/b.txt"));
    Pump(); // painted: the entry finds its file gone
    KeepKorrelShot(m_frame->GetSafeHwnd(), "file-pane-dead-link.png");
    CFileDisplayElement* entry = Elements()[0];
    EXPECT_TRUE(entry->IsDeadLink());
    {
        ScriptedSteps steps({ Press(IDOK) });
        const CPoint at = AtIcon(*entry);
        m_pane->SendMessage(WM_LBUTTONDBLCLK, display::MK_LBUTTON, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(steps.Taken(), 1u) << "the dead link says so instead of opening";
    }

    std::string caption;
    {
        ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            char text[64] = {};
            GetWindowTextA(request.window, text, sizeof text);
            caption = text;
            SetDlgItemTextA(request.window, korrel::kNameEditControl, "own.txt");
            return IDOK;
        } });
        m_pane->OnNewFile();
    }
    EXPECT_EQ(caption, "New Virtual File");
    const auto names = ShownNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "own.txt"), names.end());
    EXPECT_TRUE(std::filesystem::exists(HostC("QUIB Users/Mine/own.txt")));
}

TEST_F(FilePaneTest, BothFacesAsAPersonSeesThem)
{
    win32::test::TempDrive::WriteHostFile(HostC("Docs/Quarterly figures for the board meeting.txt"), "1234567");
    win32::test::TempDrive::WriteHostFile(HostC("Docs/notes.backup.old.txt"), "x");
    ShowFolder("C:\\Docs");
    ASSERT_EQ(Elements().size(), 5u);
    Pump();
    const ui::WindowPicture room = ui::CaptureWindow(m_frame->GetSafeHwnd());
    KeepKorrelShot(m_frame->GetSafeHwnd(), "file-pane-room.png");
    // The spine: grey where the left column's elements meet the right column's branches.
    const auto& first = *Elements()[0];
    CPoint spine(first.Geometry().spineX, first.GetTop() + 2);
    m_pane->ClientToScreen(&spine);
    RECT frame;
    m_frame->GetWindowRect(&frame);
    const CPoint scroll = m_pane->GetScrollPosition();
    EXPECT_EQ(room.At(spine.x - frame.left, spine.y - scroll.y - frame.top) & 0xFFFFFF, 0x808080u);

    m_pane->OnShowAsStandardView();
    ASSERT_TRUE(m_pane->IsListShown());
    EXPECT_TRUE(m_pane->FileList().IsWindowVisible());
    EXPECT_EQ(m_pane->FileList().GetItemCount(), 5);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(m_pane->StatusText(), "5 object(s)  23.0 bytes");
    Pump();
    KeepKorrelShot(m_frame->GetSafeHwnd(), "file-pane-list.png");
    m_pane->OnShowAsStandardView();
    EXPECT_FALSE(m_pane->FileList().IsWindowVisible());
    EXPECT_EQ(Elements().size(), 5u);
}

// What a drawing left in a memory picture: the pixels that are not white, cut to the box that holds
// them, so two drawings of one text compare wherever they stand.
struct Ink {
    int width { 0 };
    int height { 0 };
    std::vector<COLORREF> pixels;
    bool operator==(const Ink&) const = default;
};

Ink InkDrawn(CDC& screen, int width, int height, const RECT& area, const std::function<void(CDC&)>& draw)
{
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* previous = memory.SelectObject(&picture);
    memory.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    draw(memory);
    RECT box { area.right, area.bottom, area.left, area.top };
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((memory.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box = { std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                    std::max<LONG>(box.bottom, y + 1) };
    Ink ink;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            ink.pixels.push_back(memory.GetPixel(x, y) & 0xFFFFFF);
    ink.width = std::max<int>(0, box.right - box.left);
    ink.height = std::max<int>(0, box.bottom - box.top);
    memory.SelectObject(previous);
    return ink;
}

// A name is drawn as it is: an "&" anywhere in it is shown, no letter after it underlined.
TEST_F(FilePaneTest, ANameIsDrawnAsItIsWithNoLetterTakenForAMnemonic)
{
    const char* const names[] = {
        "a file with spaces & 'quotes'.txt", // in the middle
        "ends with&.txt", // at the end of the stem (a name without a type is not listed)
        "R&&D.txt", // doubled
        "&first.txt", // at the start
        "caf\u00e9 & cr\u00e8me.txt", // beside accented letters
        "\u65e5\u672c&\u8a9e.txt", // CJK
        "\U0001F600&smile.txt", // an emoji
    };
    for (const char* name : names)
        win32::test::TempDrive::WriteHostFile(HostC(std::string("Docs/") + name), "x");
    ShowFolder("C:\\Docs");
    CClientDC screen(m_pane);
    constexpr int kHalf = 400;
    constexpr int kHeight = 3 * korrel::kFileElementHeight; // room for the text's descenders below the element
    for (const char* name : names) {
        SCOPED_TRACE(name);
        CFileElement* file = nullptr;
        ASSERT_EQ(m_document->Drives().FindPath((std::string("C:\\Docs\\") + name).c_str(), file), 0);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->GetDisplayName(), name);
        CFileDisplayElement element(*m_pane, 0, *file, kHalf, kHalf);
        CFont* screenFont = korrel::SelectPaneFont(screen);
        ASSERT_EQ(element.LaidOutName(screen), name) << "one line";
        if (screenFont != nullptr)
            screen.SelectObject(screenFont);
        const RECT text { element.Geometry().textLeft, 0, 2 * kHalf, kHeight };
        const Ink drawn = InkDrawn(screen, 2 * kHalf, kHeight, text, [&](CDC& dc) { element.DrawItem(0, &dc, nullptr); });
        const Ink expected = InkDrawn(screen, 2 * kHalf, kHeight, RECT { 0, 0, 2 * kHalf, kHeight }, [&](CDC& dc) {
            CFont* previous = korrel::SelectPaneFont(dc);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(file->GetKindColour());
            // One line of the font's height, as the pane gives a name.
            const int length = static_cast<int>(std::strlen(name));
            RECT line { 0, 0, 2 * kHalf, dc.GetTextExtent(name, length).cy };
            dc.DrawText(name, length, &line, DT_SINGLELINE | DT_NOPREFIX);
            if (previous != nullptr)
                dc.SelectObject(previous);
        });
        // The pane keeps a name to its line's height, which may cut its lowest pixels: the rows it
        // shows are compared.
        ASSERT_GT(drawn.height, 0);
        ASSERT_LE(drawn.height, expected.height);
        Ink shown = expected;
        shown.height = drawn.height;
        shown.pixels.resize(std::size_t(shown.width) * std::size_t(shown.height));
        EXPECT_TRUE(drawn == shown) << "drawn " << drawn.width << " x " << drawn.height << ", the name as it is "
                                    << expected.width << " x " << expected.height;
    }
}

// A drag of the picked files begins only from a press on a picked file, still held: a press on the
// floor (or below the list's rows) with the files picked before drags nothing, in either face.
TEST_F(FilePaneTest, OnlyAPressOnAPickedFileDragsIt)
{
    struct Case {
        const char* what;
        bool listFace;
        bool pressOnFile; // else on empty space, after a click picked the file
        bool dragged;
    };
    const Case cases[] = {
        { "room: the press on the file held and moved", false, true, true },
        { "room: a click on the file, then a press on the floor", false, false, false },
        { "list: the press on the row held and moved", true, true, true },
        { "list: a click on the row, then a press below the rows", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowFolder("C:\\Docs");
        if (c.listFace != m_pane->IsListShown())
            m_pane->OnShowAsStandardView();
        ASSERT_EQ(m_pane->IsListShown(), c.listFace);
        CWnd& face = c.listFace ? static_cast<CWnd&>(m_pane->FileList()) : static_cast<CWnd&>(*m_pane);
        CPoint onFile;
        CPoint empty;
        if (c.listFace) {
            RECT row {};
            ASSERT_TRUE(m_pane->FileList().GetItemRect(0, &row, LVIR_BOUNDS));
            onFile = CPoint(row.left + 10, (row.top + row.bottom) / 2);
            RECT client {};
            face.GetClientRect(&client);
            empty = CPoint(client.right / 2, client.bottom - 4);
            ASSERT_GT(empty.y, row.bottom + 3 * (row.bottom - row.top)) << "no room below the rows";
        } else {
            onFile = AtIcon(*Elements()[0]);
            RECT client {};
            face.GetClientRect(&client);
            empty = CPoint(client.right - 4, 4);
            const CPoint scroll = m_pane->GetScrollPosition();
            ASSERT_EQ(m_pane->List().HitTest(0, empty.x + scroll.x, empty.y + scroll.y), nullptr) << "no floor there";
        }
        const LPARAM file = MAKELPARAM(onFile.x, onFile.y);
        const LPARAM press = c.pressOnFile ? file : MAKELPARAM(empty.x, empty.y);
        if (!c.pressOnFile) {
            face.SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, file);
            face.SendMessage(WM_LBUTTONUP, 0, file);
        }
        face.SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, press);
        const int picked = c.listFace ? static_cast<int>(m_pane->FileList().GetSelectedCount()) : m_pane->List().CountAnswering();
        EXPECT_EQ(picked, c.pressOnFile ? 1 : (c.listFace ? 0 : 1)) << "what the press left picked";
        // A drag runs a loop of its own, which the idle hook sees; Escape ends it there.
        bool dragRan = false;
        ui::SetIdleHook([&] {
            if (!dragRan)
                PostMessageA(face.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            dragRan = true;
        });
        face.SendMessage(WM_MOUSEMOVE, display::MK_LBUTTON, MAKELPARAM(empty.x - 20, empty.y - 20 + 40 * c.pressOnFile));
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(dragRan, c.dragged);
        face.SendMessage(WM_LBUTTONUP, 0, press);
        EXPECT_EQ(OnDisk("Docs"), (std::vector<std::string> { "Sub", "a.txt", "b.txt", "c.txt" })) << "nothing moved";
    }
}

TEST_F(FilePaneTest, TheListFaceCoversTheWholePaneAfterATallRoom)
{
    std::filesystem::create_directories(HostC("Many"));
    for (int i = 0; i < 40; ++i)
        win32::test::TempDrive::WriteHostFile(HostC("Many/file" + std::to_string(i) + ".txt"), "x");
    ShowFolder("C:\\Many");
    ASSERT_GT(m_pane->GetScrollPosition().y, 0) << "the room opens at its bottom";
    m_pane->OnShowAsStandardView();
    ASSERT_TRUE(m_pane->IsListShown());
    CRect pane, list;
    m_pane->GetClientRect(&pane);
    m_pane->ClientToScreen(&pane);
    m_pane->FileList().GetWindowRect(&list);
    EXPECT_EQ(list.top, pane.top);
    EXPECT_EQ(list.bottom, pane.bottom);
    EXPECT_EQ(list.left, pane.left);
    EXPECT_EQ(list.right, pane.right);
}

} // namespace
