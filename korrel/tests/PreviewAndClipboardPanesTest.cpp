// The preview and clipboard panes inside the running explorer on a 1024 x 768 headless desktop:
// a click in each pane leading to a file's preview;
// what the preview pane shows for a picture, a text, a file of no known kind and a file gone
// from the disk; the clipboard pane's board, its sign and drops onto it.

#include "korrel/app/ExplorerApp.h"
#include "HeadlessExplorer.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/MainFrame.h"
#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/panes/DropFiles.h"
#include "korrel/panes/clipboard/ClipboardDisplayElement.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/clipboard/ClipboardRules.h"
#include "korrel/panes/clipboard/PinboardView.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/file/FileDisplayElement.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"
#include "korrel/panes/preview/DetailView.h"
#include "korrel/panes/preview/PreviewDisplayElement.h"

#include "KeepShot.h"

#include "suite/resources/ResourceScript.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/shell/testing/LinkBuilder.h"
#include "platform/display/Display.h"
#include "platform/display/Events.h"
#include "platform/display/Headless.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

// A small Windows bitmap, 2 x 2, 24 bits.
std::string TwoByTwoBitmap()
{
    auto le32 = [](std::uint32_t v) { return std::string { char(v), char(v >> 8), char(v >> 16), char(v >> 24) }; };
    std::string pixels;
    for (int row = 0; row < 2; ++row)
        pixels += std::string("\x20\x40\xe0\x20\x40\xe0", 6) + std::string(2, '\0');
    return "BM" + le32(54 + 16) + le32(0) + le32(54) + le32(40) + le32(2) + le32(2) + std::string("\x01\x00\x18\x00", 4)
        + le32(0) + le32(16) + le32(2835) + le32(2835) + le32(0) + le32(0) + pixels;
}

class PanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
        ASSERT_TRUE(korrel::test::UseSuiteDrive(m_drive));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        std::filesystem::create_directories(m_drive.C() + "/Docs");
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/picture.bmp", TwoByTwoBitmap());
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/notes.txt", "Notes for the preview pane.\nA second line.\n");
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/sheet.xls", std::string(64, '\x11'));
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/broken.jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(40, '\x07'));
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/gone.txt", "soon gone");
        shell::test::LinkBuilder link;
        link.unicode = false;
        link.linkInfo = shell::test::LocalLinkInfo("C:\\Docs\\picture.bmp");
        const auto linkBytes = link.Build();
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/picture shortcut.lnk", std::string(linkBytes.begin(), linkBytes.end()));

        FileSystemRoot::ForgetFirstRoot();
        m_app = std::make_unique<korrel::ExplorerApp>();
        ASSERT_TRUE(m_app->InitInstance());
        Pump();
        m_frame = dynamic_cast<korrel::CMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_preview = dynamic_cast<korrel::CDetailView*>(m_frame->InnerSplitter().GetPane(1, 0));
        m_board = dynamic_cast<korrel::CPinboardView*>(m_frame->InnerSplitter().GetPane(1, 1));
        ASSERT_NE(m_preview, nullptr);
        ASSERT_NE(m_board, nullptr);
        m_document = m_preview->GetExplorerDoc();
        ASSERT_NE(m_document, nullptr);
        korrel::test::TakeTheFullScoresCongratulation();
    }
    void TearDown() override
    {
        EndExplorer();
        ui::ClearResources();
        win32::ResetCurrentFolder();
    }
    // Ends the running explorer as its Exit does (its trees are saved) and starts it again.
    void RestartExplorer()
    {
        EndExplorer();
        FileSystemRoot::ForgetFirstRoot();
        m_app = std::make_unique<korrel::ExplorerApp>();
        ASSERT_TRUE(m_app->InitInstance());
        Pump();
        m_frame = dynamic_cast<korrel::CMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_preview = dynamic_cast<korrel::CDetailView*>(m_frame->InnerSplitter().GetPane(1, 0));
        m_board = dynamic_cast<korrel::CPinboardView*>(m_frame->InnerSplitter().GetPane(1, 1));
        ASSERT_TRUE(m_preview != nullptr && m_board != nullptr);
        m_document = m_preview->GetExplorerDoc();
        ASSERT_NE(m_document, nullptr);
        korrel::test::TakeTheFullScoresCongratulation();
    }
    void EndExplorer()
    {
        if (m_app) {
            if (m_app->m_pMainWnd != nullptr)
                m_app->m_pMainWnd->SendMessage(WM_CLOSE);
            m_app->ExitInstance();
            m_app.reset();
        }
        // The app's close leaves its quit in the queue: the next test's drag loop would read it.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The element of a path, its folders opened on the way.
    CFileElement& File(const char* path)
    {
        CFileElement* element = nullptr;
        const std::string whole(path);
        for (std::size_t at = whole.find('\\'); at != std::string::npos; at = whole.find('\\', at + 1)) {
            if (m_document->Drives().FindPath(whole.substr(0, at + 1).c_str(), element) == 0)
                element->ExpandChildren();
        }
        EXPECT_EQ(m_document->Drives().FindPath(path, element), 0) << path;
        return *element;
    }
    korrel::CPreviewDisplayElement* Previewed()
    {
        return dynamic_cast<korrel::CPreviewDisplayElement*>(m_preview->List().GetLastElement());
    }
    // Selects the file as the file pane does and lets the pane paint.
    korrel::CPreviewDisplayElement* Select(const char* path)
    {
        korrel::ExplorerHint hint(File(path));
        m_document->UpdateAllViews(nullptr, korrel::kHintItemSelected, &hint);
        m_preview->UpdateWindow();
        Pump();
        return Previewed();
    }
    std::vector<std::string> BoardNames()
    {
        std::vector<std::string> names;
        for (korrel::CDisplayElement* element : m_board->List().Elements())
            names.emplace_back(korrel::ClipboardDisplayElement::ShownName(element->GetFileElement()->GetPath()).c_str());
        return names;
    }
    void Pin(const char* path, int kind)
    {
        bool added = false;
        ASSERT_EQ(korrel::PinToClipboard(m_document->Clipboards(), path, kind, -1, added), 0) << path;
    }

    TempDrive m_drive;
    std::unique_ptr<korrel::ExplorerApp> m_app;
    korrel::CMainFrame* m_frame { nullptr };
    korrel::CDetailView* m_preview { nullptr };
    korrel::CPinboardView* m_board { nullptr };
    korrel::CExplorerDoc* m_document { nullptr };
};

// Each pane led by a click in the one before it, as a user goes: the drive, a folder of its
// outline, a file of the room, and its picture in the preview.
TEST_F(PanesTest, AClickInEachPaneLeadsToTheFilesPreview)
{
    auto* drives = dynamic_cast<korrel::CDriveView*>(m_frame->OuterSplitter().GetPane(0, 0));
    auto* folders = dynamic_cast<korrel::CCorridorView*>(m_frame->InnerSplitter().GetPane(0, 0));
    auto* room = dynamic_cast<korrel::CRoomView*>(m_frame->InnerSplitter().GetPane(0, 1));
    ASSERT_TRUE(drives != nullptr && folders != nullptr && room != nullptr);
    const auto click = [](CWnd& window, CPoint at, CPoint scroll = CPoint(0, 0)) {
        at.x -= scroll.x;
        at.y -= scroll.y;
        window.SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(at.x, at.y));
        window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
    };

    CFileElement& driveC = File("C:\\");
    korrel::CDisplayElement* drive = nullptr;
    for (korrel::CDisplayElement* element : drives->List().Elements())
        if (element->GetFileElement() == &driveC)
            drive = element;
    ASSERT_NE(drive, nullptr);
    click(*drives, CPoint(drive->GetLeft() + 5, drive->GetTop() + 5), drives->GetScrollPosition());

    korrel::FolderListBox& outline = *folders->ListBox();
    const int docs = outline.FindItem(&File("C:\\Docs"));
    ASSERT_GE(docs, 0) << "the drive's outline is shown";
    RECT row {};
    outline.GetItemRect(docs, &row);
    click(outline, CPoint(outline.Item(docs)->text.left + 2, row.top + 9));

    korrel::CFileDisplayElement* picture = nullptr;
    for (korrel::CDisplayElement* element : room->List().Elements())
        if (element->GetFileElement() == &File("C:\\Docs\\picture.bmp"))
            picture = dynamic_cast<korrel::CFileDisplayElement*>(element);
    ASSERT_NE(picture, nullptr) << "the folder's files are in the room";
    click(*room, CPoint(picture->Geometry().iconX + 5, picture->Geometry().iconY + 5), room->GetScrollPosition());
    room->CheckPreviewDue();
    m_preview->UpdateWindow();
    ASSERT_NE(Previewed(), nullptr);
    EXPECT_EQ(std::string(m_preview->LastPreviewPath().c_str()), "C:\\Docs\\picture.bmp");
    EXPECT_EQ(Previewed()->PreviewState(), 0) << "the picture is shown";
}

TEST_F(PanesTest, ThePreviewShowsAPictureATextAFileOfNoKnownKindAndNothingOfAFileGone)
{
    korrel::CPreviewDisplayElement* shown = Select("C:\\Docs\\picture.bmp");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PreviewState(), 0) << "the imaging kit painted it";
    EXPECT_EQ(m_preview->ViewerShown(), 0);
    EXPECT_EQ(m_preview->CachedPicture().width, 2) << "the picture is kept for repaints";
    ASSERT_TRUE(m_preview->HasLastPreview());
    KeepKorrelShot(m_frame->m_hWnd, "explorer-preview-picture.png");

    // A repaint of the same element keeps what it shows.
    m_preview->Invalidate(TRUE);
    m_preview->UpdateWindow();
    EXPECT_EQ(Previewed()->PreviewState(), 0);

    shown = Select("C:\\Docs\\notes.txt");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PreviewState(), 0);
    EXPECT_EQ(m_preview->ViewerShown(), 1) << "the viewer shows the text";
    KeepKorrelShot(m_frame->m_hWnd, "explorer-preview-text.png");

    shown = Select("C:\\Docs\\sheet.xls");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PreviewState(), 1) << "nothing shows a spreadsheet: the no-viewer picture stands in";
    EXPECT_EQ(m_preview->ViewerShown(), 0);
    KeepKorrelShot(m_frame->m_hWnd, "explorer-preview-none.png");

    shown = Select("C:\\Docs\\broken.jpg");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PreviewState(), 1) << "a damaged picture gets the no-viewer picture";
    EXPECT_EQ(m_preview->CachedPicture().width, 2) << "and leaves the kept picture alone";
    KeepKorrelShot(m_frame->m_hWnd, "explorer-preview-broken.png");

    // A shortcut to a file of the tree previews its target.
    shown = Select("C:\\Docs\\picture shortcut.lnk");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PreviewState(), 0);
    EXPECT_EQ(std::string(m_preview->LastPreviewPath().c_str()), "C:\\Docs\\picture.bmp");

    CFileElement& gone = File("C:\\Docs\\gone.txt");
    ASSERT_TRUE(DeleteFile("C:\\Docs\\gone.txt"));
    korrel::ExplorerHint goneHint(gone);
    m_document->UpdateAllViews(nullptr, korrel::kHintItemSelected, &goneHint);
    m_preview->UpdateWindow();
    ASSERT_NE(Previewed(), nullptr);
    EXPECT_TRUE(Previewed()->IsDeadLink());

    // A folder selected empties the pane.
    korrel::ExplorerHint folder(File("C:\\Docs"));
    m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, &folder);
    EXPECT_TRUE(m_preview->List().IsEmpty());
    EXPECT_EQ(m_preview->CurrentKey(), -1);
}

TEST_F(PanesTest, TheBoardShowsOneClipboardItsSignSwitchesAndADropGoesInFrontOfTheEntryUnderIt)
{
    Pin("C:\\Docs\\picture.bmp", kKindCopyClip);
    Pin("C:\\Docs\\notes.txt", kKindCopyClip);
    Pin("C:\\Docs\\sheet.xls", kKindCopyClip);
    Pin("C:\\Docs", kKindMoveClip);
    m_document->UpdateAllViews(nullptr, korrel::kHintClipboards, nullptr);
    EXPECT_EQ(BoardNames(), (std::vector<std::string> { "picture.bmp", "notes.txt", "sheet.xls" }));
    const RECT third = m_board->List().Elements()[2]->m_rect;
    EXPECT_EQ(third.top, korrel::kClipboardFirstEntryY + 2 * korrel::kClipboardEntryHeight);
    m_board->UpdateWindow();
    KeepKorrelShot(m_frame->m_hWnd, "explorer-clipboard.png");

    // A file dropped onto the third entry, far right of its name, goes in front of it.
    const CPoint onThird(600, third.top + 5);
    EXPECT_EQ(m_board->PinDropped({ "C:\\Docs\\gone.txt" }, onThird), 1);
    EXPECT_EQ(BoardNames(), (std::vector<std::string> { "picture.bmp", "notes.txt", "gone.txt", "sheet.xls" }));
    EXPECT_FALSE(m_board->CanPin({ "C:\\Docs\\notes.txt" })) << "a path on the clipboard already";

    // The MOVE half of the sign shows the move clipboard.
    const RECT sign = m_board->SignRect();
    m_board->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(sign.left + 10, sign.top + 5));
    m_board->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(sign.left + 10, sign.top + 5));
    EXPECT_TRUE(m_board->ShowsMoveClipboard());
    EXPECT_EQ(BoardNames(), (std::vector<std::string> { "Docs" }));
    m_board->UpdateWindow();
    KeepKorrelShot(m_frame->m_hWnd, "explorer-clipboard-move.png");

    // Ten on the move clipboard: one more dropped is refused, 0 of 1.
    for (int i = 0; i < 9; ++i)
        Pin((std::string("C:\\Docs\\more") + std::to_string(i)).c_str(), kKindMoveClip);
    m_board->Rebuild();
    ui::ScriptedAnswers answers { IDOK };
    EXPECT_EQ(m_board->PinDropped({ "C:\\Docs\\extra.txt" }, CPoint(40, 90)), 0);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "Can't complete this operation because the \nclipboard is full. 0 of 1 files were copied.");
    EXPECT_FALSE(m_board->CanPin({ "C:\\Docs\\extra.txt" }));
}

TEST_F(PanesTest, AnEntryLeavesTheBoardOnlyOnYesAndGoesToTheOtherClipboardWhenSent)
{
    Pin("C:\\Docs\\picture.bmp", kKindCopyClip);
    Pin("C:\\Docs\\notes.txt", kKindCopyClip);
    m_board->Rebuild();
    const RECT first = m_board->List().Elements()[0]->m_rect;
    const LPARAM onFirst = MAKELPARAM(first.left + 50, first.top + 10);
    m_board->SendMessage(WM_LBUTTONDOWN, 0, onFirst);
    m_board->SendMessage(WM_LBUTTONUP, 0, onFirst);
    ASSERT_EQ(m_board->List().CountAnswering(), 1);

    {
        ui::ScriptedAnswers answers { IDNO };
        m_board->SendMessage(WM_COMMAND, 32797);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].text, "Are you sure you want to delete C:\\Docs\\picture.bmp from the clipboard?");
        EXPECT_EQ(answers.Asked()[0].caption, "Omvar Guardian");
    }
    EXPECT_EQ(BoardNames(), (std::vector<std::string> { "picture.bmp", "notes.txt" })) << "No keeps the entry";
    {
        // Nobody answers (the program's host ended it with the question up): its default keeps it too.
        ui::SetUnansweredTimeout(50);
        ui::ScriptedAnswers nobody {};
        m_board->SendMessage(WM_COMMAND, 32797);
        EXPECT_EQ(nobody.Asked().size(), 1u);
        ui::SetUnansweredTimeout(5000);
    }
    EXPECT_EQ(BoardNames(), (std::vector<std::string> { "picture.bmp", "notes.txt" }));

    // Sent to the move clipboard: it leaves the copy clipboard and waits on the other one.
    m_board->SendMessage(WM_COMMAND, 32830);
    EXPECT_EQ(BoardNames(), (std::vector<std::string> { "notes.txt" }));
    EXPECT_EQ(korrel::CountClipboardEntries(m_document->Clipboards(), kKindMoveClip), 1);
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Docs/picture.bmp")) << "the file itself stays";

    m_board->SendMessage(WM_LBUTTONDOWN, 0, onFirst);
    m_board->SendMessage(WM_LBUTTONUP, 0, onFirst);
    {
        ui::ScriptedAnswers answers { IDYES };
        m_board->SendMessage(WM_COMMAND, 32797);
    }
    EXPECT_TRUE(BoardNames().empty());
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Docs/notes.txt"));
}

// The shown file drags only from a press on it in this pane, still held: a button pressed in
// another pane and held over the preview drags nothing (a right drag from the file pane across
// the preview onto a folder would drop the previewed file there), and a press spent by its drag
// does not drag again.
TEST_F(PanesTest, OnlyAPressOnThePreviewedFileDragsIt)
{
    struct Case {
        const char* what;
        bool pressInPreview; // else in the drive pane, the pointer then moved over the preview
        int button;
    };
    const Case cases[] = {
        { "the left press on the file held and moved", true, 1 },
        { "the right press on the file held and moved", true, 3 },
        { "a left press in the drive pane, held over the preview", false, 1 },
        { "a right press in the drive pane, held over the preview", false, 3 },
    };
    auto* drives = dynamic_cast<korrel::CDriveView*>(m_frame->OuterSplitter().GetPane(0, 0));
    ASSERT_NE(drives, nullptr);
    korrel::CPreviewDisplayElement* shown = Select("C:\\Docs\\picture.bmp");
    ASSERT_NE(shown, nullptr);
    const CPoint scroll = m_preview->GetScrollPosition();
    const CPoint onFile(shown->GetLeft() + 5 - scroll.x, shown->GetTop() + 5 - scroll.y);
    ASSERT_EQ(m_preview->List().HitTest(0, onFile.x + scroll.x, onFile.y + scroll.y), shown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UINT down = c.button == 1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        const WPARAM held = c.button == 1 ? display::MK_LBUTTON : display::MK_RBUTTON;
        // The pointer comes in without a button, as between two gestures.
        m_preview->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onFile.x, onFile.y));
        CWnd& pressed = c.pressInPreview ? static_cast<CWnd&>(*m_preview) : static_cast<CWnd&>(*drives);
        const LPARAM press = c.pressInPreview ? MAKELPARAM(onFile.x, onFile.y) : MAKELPARAM(2, 2);
        pressed.SendMessage(down, held, press);
        // A drag runs a loop of its own, which the idle hook sees; Escape ends it there.
        int drags = 0;
        bool inDrag = false;
        ui::SetIdleHook([&] {
            if (!inDrag)
                PostMessageA(m_preview->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            inDrag = true;
        });
        for (int move = 0; move < 2; ++move) {
            inDrag = false;
            m_preview->SendMessage(WM_MOUSEMOVE, held, MAKELPARAM(onFile.x + 30 + 10 * move, onFile.y + 30));
            drags += inDrag ? 1 : 0;
        }
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(drags, c.pressInPreview ? 1 : 0);
        // The right button's release would open a menu: the press is let go where it was only for the left.
        if (c.button == 1)
            pressed.SendMessage(WM_LBUTTONUP, 0, press);
        Pump();
        EXPECT_TRUE(std::filesystem::exists(m_drive.C() + "/Docs/picture.bmp")) << "nothing moved";
    }
}

// A right press begun in another pane and let go over a board entry not picked: the entry is
// picked before the board's menu opens, so the menu acts on it, not on the entry picked before.
TEST_F(PanesTest, ARightReleaseOverAnEntryNotPickedPicksItBeforeTheBoardsMenuOpens)
{
    Pin("C:\\Docs\\picture.bmp", kKindCopyClip);
    Pin("C:\\Docs\\notes.txt", kKindCopyClip);
    m_board->Rebuild();
    m_board->UpdateWindow();
    const auto pointOn = [&](const char* path) {
        const CPoint scroll = m_board->GetScrollPosition();
        for (korrel::CDisplayElement* element : m_board->List().Elements())
            if (CFileElement* entry = element->GetFileElement(); entry != nullptr && entry->GetNameRef() == CString(path))
                return CPoint(element->m_rect.left + 50 - scroll.x, element->m_rect.top + 10 - scroll.y);
        ADD_FAILURE() << "no entry " << path;
        return CPoint(-1, -1);
    };
    const auto picked = [&] {
        std::vector<std::string> names;
        for (korrel::CDisplayElement* element : m_board->List().Elements())
            if (CFileElement* entry = element->GetFileElement(); entry != nullptr && element->IsSelected() != 0)
                names.emplace_back(entry->GetNameRef().c_str());
        return names;
    };
    const CPoint before = pointOn("C:\\Docs\\picture.bmp");
    m_board->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(before.x, before.y));
    m_board->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(before.x, before.y));
    Pump();
    ASSERT_EQ(picked(), std::vector<std::string> { "C:\\Docs\\picture.bmp" });

    std::optional<std::vector<std::string>> pickedAtMenu;
    ui::SetIdleHook([&] {
        HWND menu = FindWindowA("#32768", nullptr);
        if (pickedAtMenu || menu == nullptr || !IsWindowVisible(menu))
            return;
        pickedAtMenu = picked();
        EndMenu();
    });
    const CPoint over = pointOn("C:\\Docs\\notes.txt");
    m_board->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    ui::SetIdleHook(nullptr);
    ASSERT_TRUE(pickedAtMenu.has_value()) << "the board's menu did not open";
    EXPECT_EQ(*pickedAtMenu, std::vector<std::string> { "C:\\Docs\\notes.txt" });
}

// An entry drags out only from a left press on it in the board, still held: a press on the
// board's empty part, or in another pane with the pointer then held over the entry, drags nothing.
TEST_F(PanesTest, OnlyAPressOnAPickedBoardEntryDragsIt)
{
    Pin("C:\\Docs\\picture.bmp", kKindCopyClip);
    Pin("C:\\Docs\\notes.txt", kKindCopyClip);
    m_board->Rebuild();
    m_board->UpdateWindow();
    auto* drives = dynamic_cast<korrel::CDriveView*>(m_frame->OuterSplitter().GetPane(0, 0));
    ASSERT_NE(drives, nullptr);
    const CPoint scroll = m_board->GetScrollPosition();
    const RECT first = m_board->List().Elements()[0]->m_rect;
    const CPoint onEntry(first.left + 50 - scroll.x, first.top + 10 - scroll.y);
    const CPoint onEmpty(onEntry.x, onEntry.y + 4 * korrel::kClipboardEntryHeight);
    ASSERT_NE(m_board->List().HitTest(0, onEntry.x + scroll.x, onEntry.y + scroll.y), nullptr);
    ASSERT_EQ(m_board->List().HitTest(0, onEmpty.x + scroll.x, onEmpty.y + scroll.y), nullptr);
    ASSERT_FALSE(PtInRect(&m_board->SignRect(), POINT { onEmpty.x + scroll.x, onEmpty.y + scroll.y }));

    enum class Press { kOnEntry,
        kOnEmptyBoard,
        kInDrivePane };
    const struct {
        const char* what;
        Press press;
    } cases[] = {
        { "a press on the entry, held and moved", Press::kOnEntry },
        { "a press on the board's empty part, the entry still picked", Press::kOnEmptyBoard },
        { "a press in the drive pane, held over the entry", Press::kInDrivePane },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer comes in without a button, as between two gestures.
        m_board->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onEntry.x, onEntry.y));
        CWnd& pressed = c.press == Press::kInDrivePane ? static_cast<CWnd&>(*drives) : static_cast<CWnd&>(*m_board);
        const CPoint at = c.press == Press::kOnEntry ? onEntry : c.press == Press::kOnEmptyBoard ? onEmpty
                                                                                                 : CPoint(2, 2);
        pressed.SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(at.x, at.y));
        // A drag runs a loop of its own, which the idle hook sees; Escape ends it there.
        int drags = 0;
        bool inDrag = false;
        ui::SetIdleHook([&] {
            if (!inDrag)
                PostMessageA(m_board->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            inDrag = true;
        });
        for (int move = 0; move < 2; ++move) {
            inDrag = false;
            m_board->SendMessage(WM_MOUSEMOVE, display::MK_LBUTTON, MAKELPARAM(onEntry.x + 20 + 10 * move, onEntry.y + 2));
            drags += inDrag ? 1 : 0;
        }
        ui::SetIdleHook(nullptr);
        EXPECT_EQ(drags, c.press == Press::kOnEntry ? 1 : 0);
        pressed.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
        EXPECT_EQ(BoardNames(), (std::vector<std::string> { "picture.bmp", "notes.txt" }));
        EXPECT_TRUE(std::filesystem::exists(m_drive.C() + "/Docs/picture.bmp"));
    }
}

// A move entry whose file lay elsewhere while the drives tree read its folder (a move a killed run
// made on disk, the file put back since by another program's paste) and whose folder listing was
// saved so: after the restart the entry is drawn as a file that is there, a press on it tells of
// no dead link, and it moves.
TEST_F(PanesTest, AMoveEntryWhoseFileIsBackWorksAfterARestart)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_drive.C() + "/Away");
    fs::create_directories(m_drive.C() + "/Target");
    TempDrive::WriteHostFile(m_drive.C() + "/Away/big.txt", std::string(4096, 'b'));
    Pin("C:\\Docs\\big.txt", kKindMoveClip);
    File("C:\\Docs\\notes.txt"); // the folder read while the file is away
    ASSERT_NO_FATAL_FAILURE(RestartExplorer());
    fs::rename(m_drive.C() + "/Away/big.txt", m_drive.C() + "/Docs/big.txt");
    ASSERT_NO_FATAL_FAILURE(RestartExplorer());

    m_board->ShowClipboard(true);
    m_board->UpdateWindow();
    ASSERT_EQ(BoardNames(), (std::vector<std::string> { "big.txt" }));
    auto* entry = dynamic_cast<korrel::ClipboardDisplayElement*>(m_board->List().Elements()[0]);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->IsDeadLink()) << "its file is there";
    KeepKorrelShot(m_frame->m_hWnd, "explorer-clipboard-entry-back.png");

    const CPoint scroll = m_board->GetScrollPosition();
    const CPoint onEntry(entry->m_rect.left + 50 - scroll.x, entry->m_rect.top + 10 - scroll.y);
    ui::ScriptedAnswers answers { IDOK };
    m_board->SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, MAKELPARAM(onEntry.x, onEntry.y));
    m_board->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onEntry.x, onEntry.y));
    Pump();
    EXPECT_TRUE(answers.Asked().empty()) << "told: " << (answers.Asked().empty() ? "" : answers.Asked()[0].text);

    // Dropped onto a folder, as a drag from the board drops it: the file moves and its entry goes.
    ui::SetModalResponder([](const ui::ModalRequest& request) -> std::optional<int> {
        if (request.kind == ui::ModalRequest::Kind::Dialog && request.templateId == int(korrel::kConfirmDragTemplate))
            return korrel::kConfirmDragYes;
        return request.kind == ui::ModalRequest::Kind::MessageBox ? IDOK : IDYES;
    });
    korrel::DropContext context;
    context.clipboards = &m_document->Clipboards();
    const CString dropped[] { "C:\\Docs\\big.txt" };
    const korrel::DropOutcome outcome = korrel::DropOnFolder(File("C:\\Target"), dropped, true, context);
    ui::SetModalResponder(nullptr);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_TRUE(fs::exists(m_drive.C() + "/Target/big.txt"));
    EXPECT_FALSE(fs::exists(m_drive.C() + "/Docs/big.txt"));
    EXPECT_EQ(korrel::CountClipboardEntries(m_document->Clipboards(), kKindMoveClip), 0);
}

// The board tells an entry dead by its file alone: one the drives tree leaves out (a type it does
// not show) is there all the same, one whose file went is dead.
TEST_F(PanesTest, ABoardEntryIsDeadOnlyWhenItsFileIsGone)
{
    TempDrive::WriteHostFile(m_drive.C() + "/Docs/data.xyz", "kept");
    const struct {
        const char* path;
        bool dead;
    } cases[] = {
        { "C:\\Docs\\notes.txt", false },
        { "C:\\Docs\\data.xyz", false },
        { "C:\\Docs\\gone.txt", true },
    };
    for (const auto& c : cases)
        Pin(c.path, kKindCopyClip);
    ASSERT_TRUE(DeleteFile("C:\\Docs\\gone.txt"));
    m_board->Rebuild();
    m_board->UpdateWindow();
    const auto& elements = m_board->List().Elements();
    ASSERT_EQ(elements.size(), std::size(cases));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        auto* entry = dynamic_cast<korrel::ClipboardDisplayElement*>(elements[i]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsDeadLink(), cases[i].dead);
    }
}

} // namespace
