// The panes' commands as a user reaches them on a real X screen: the pane clicked, left or right,
// is the one its menus and keys act on, and the delete question names what goes.
#include "ScreenExplorer.h"

#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/display/DisplayElement.h"
#include "korrel/panes/file/FileListCtrl.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/DisplayPaneView.h"
#include "korrel/panes/clipboard/PinboardView.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;
namespace fs = std::filesystem;

class PaneCommandsOnScreen : public ScreenExplorer {
protected:
    void SetUp() override
    {
        ScreenExplorer::SetUp();
        fs::create_directories(HostE("Documents"));
        fs::create_directories(HostE("Pictures/Holiday"));
        for (const char* name : { "note13.txt", "note14.txt", "note15.txt" })
            win32::test::TempDrive::WriteHostFile(HostE("Documents/" + std::string(name)), name);
        win32::test::TempDrive::WriteHostFile(HostE("Pictures/sea.bmp"), "sea");
    }

    // Opens Documents on E: and picks note14.txt in the file pane, as a user starts, each click
    // once the one before has shown its effect (a loaded machine handles them late).
    void PickAFileInDocuments()
    {
        ClickAt(DriveAt("E:\\"));
        ASSERT_TRUE(PumpUntil([&] { return Folders().ListBox()->GetCount() > 1; }));
        ClickAt(FolderRowAt("Documents"));
        ASSERT_TRUE(PumpUntil([&] { return FilesShow("note14.txt"); })) << "the file pane never listed Documents";
        ClickAt(FileAt("note14.txt"));
        ASSERT_TRUE(PumpUntil([&] { return PickedFile() == "note14.txt"; })) << "the click never picked the file";
    }

    // The right button pressed at one point, held up or down to the other's height, then across
    // to it, and let go there.
    void RightDrag(POINT from, POINT onto)
    {
        const POINT bend { from.x, onto.y };
        ASSERT_TRUE(m_input->MovePointer(from.x, from.y));
        PumpFor(std::chrono::milliseconds(50));
        ASSERT_TRUE(m_input->Button(3, true));
        PumpFor(std::chrono::milliseconds(100));
        for (const auto& [start, end] : { std::pair { from, bend }, std::pair { bend, onto } })
            for (int i = 1; i <= 4; ++i) {
                m_input->MovePointer(start.x + (end.x - start.x) * i / 4, start.y + (end.y - start.y) * i / 4);
                PumpFor(std::chrono::milliseconds(30));
            }
        ASSERT_TRUE(m_input->Button(3, false));
        PumpFor(std::chrono::milliseconds(250));
    }

    // A file of the file pane's list face on the screen.
    POINT ListedFileAt(const char* name)
    {
        korrel::FileListCtrl& list = Files().FileList();
        for (int item = 0; item < list.GetItemCount(); ++item) {
            CFileElement* file = list.GetFile(item, Files().GetShownRoot());
            if (file == nullptr || file->GetNameRef() != CString(name))
                continue;
            CRect rect;
            list.GetItemRect(item, &rect, LVIR_LABEL);
            CPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            list.ClientToScreen(&middle);
            return POINT { middle.x, middle.y };
        }
        ADD_FAILURE() << "the list shows no " << name;
        return POINT { -1, -1 };
    }

    // The files picked in the file pane, in either face.
    std::vector<std::string> PickedFiles()
    {
        std::vector<std::string> picked;
        if (Files().IsListShown()) {
            korrel::FileListCtrl& list = Files().FileList();
            for (int item = 0; item < list.GetItemCount(); ++item)
                if (CFileElement* file = list.GetFile(item, Files().GetShownRoot()); file != nullptr && list.IsItemSelected(item))
                    picked.emplace_back(file->GetNameRef().c_str());
            return picked;
        }
        for (korrel::CDisplayElement* element : Files().List().Elements())
            if (CFileElement* file = element->GetFileElement(); file != nullptr && element->IsSelected() != 0)
                picked.emplace_back(file->GetNameRef().c_str());
        return picked;
    }

    // The folder the folder pane draws as chosen, and the one whose files the file pane lists.
    std::string FolderPicked()
    {
        korrel::FolderListBox& box = *Folders().ListBox();
        CFileElement* picked = box.GetItemElement(box.GetCurSel());
        return picked != nullptr ? picked->GetNameRef().c_str() : "";
    }
    std::string FolderListed()
    {
        CFileElement* listed = Files().GetCurrentFolder();
        return listed != nullptr ? listed->GetNameRef().c_str() : "";
    }

    // Every question the library asks, with the text it shows; answered Yes. A message (the
    // clipboard's notice of an entry that goes) is told apart and answered OK.
    struct Question {
        int templateId;
        std::string text;
    };
    std::vector<Question> m_questions;
    std::vector<std::string> m_messages;
    void AnswerYesRecording()
    {
        ui::SetModalResponder([this](const ui::ModalRequest& request) -> std::optional<int> {
            if (request.kind == ui::ModalRequest::Kind::MessageBox) {
                m_messages.push_back(request.text);
                return IDOK;
            }
            char text[600] = {};
            GetDlgItemTextA(request.window, korrel::kConfirmQuestion, text, sizeof text);
            m_questions.push_back({ request.templateId, text });
            return korrel::kConfirmYes;
        });
    }
};

TEST_P(PaneCommandsOnScreen, DeleteFromAFoldersContextMenuSendsThatFolderToTheScrapyardAndNamesIt)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    AnswerYesRecording();
    ASSERT_TRUE(ChooseFromMenuOpenedBy([&] { ClickAt(FolderRowAt("Pictures"), 3); }, korrel::kCmdDelete));
    PumpFor(std::chrono::milliseconds(300));

    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0].templateId, 1012) << "the folder question";
    EXPECT_EQ(m_questions[0].text, "Are you sure you want to send the folder 'Pictures' and all its subfolders to the scrapyard? ");
    EXPECT_FALSE(fs::exists(HostE("Pictures"))) << "the folder right-clicked went";
    EXPECT_TRUE(fs::exists(HostE("Documents/note14.txt"))) << "the file picked before stays";
    bool inScrapyard = false;
    for (const auto& entry : fs::recursive_directory_iterator(HostE("Scrapyard")))
        inScrapyard |= entry.path().filename() == "sea.bmp";
    EXPECT_TRUE(inScrapyard) << "the folder's file is in the scrapyard";
}

TEST_P(PaneCommandsOnScreen, TheDeleteKeyAfterAFileWasPickedAsksAboutThatFile)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    AnswerYesRecording();
    Press("Delete");
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0].templateId, 1011);
    EXPECT_EQ(m_questions[0].text, "Are you sure you want to send 'Note14.Txt' to the Scrapyard ?");
    EXPECT_FALSE(fs::exists(HostE("Documents/note14.txt")));
    EXPECT_TRUE(fs::exists(HostE("Documents/note13.txt")));
}

TEST_P(PaneCommandsOnScreen, AFolderClickedOffersTheFolderCommands)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    ClickAt(FolderRowAt("Pictures"));
    korrel::FolderListBox& box = *Folders().ListBox();
    CFileElement* picked = box.GetItemElement(box.GetCurSel());
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetNameRef(), CString("Pictures"));
    for (UINT command : { korrel::kCmdDelete, korrel::kCmdToolbarDelete, korrel::kCmdRename, korrel::kCmdToolbarRename,
             korrel::kCmdProperties, korrel::kCmdCopy, korrel::kCmdMove, korrel::kCmdNewFolder })
        EXPECT_EQ(Enabled(command), true) << command;
}

TEST_P(PaneCommandsOnScreen, ARightClickedDriveOffersItsCommandsInItsMenu)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    ASSERT_TRUE(ChooseFromMenuOpenedBy([&] { ClickAt(DriveAt("C:\\"), 3); }, 0));
    for (UINT command : { korrel::kCmdProperties, korrel::kCmdCopy, korrel::kCmdNewFolder, korrel::kCmdNewVirtualDrive })
        EXPECT_EQ(m_menuEnabled[command], true) << command;
    EXPECT_EQ(m_menuEnabled[korrel::kCmdDeleteUserDrives], false) << "a disk is no virtual drive";
}

TEST_P(PaneCommandsOnScreen, ARightClickedFolderOffersItsCommandsInItsMenu)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    ASSERT_TRUE(ChooseFromMenuOpenedBy([&] { ClickAt(FolderRowAt("Pictures"), 3); }, 0));
    for (UINT command : { korrel::kCmdOpen, korrel::kCmdNewFolder, korrel::kCmdDelete, korrel::kCmdRename, korrel::kCmdCopy,
             korrel::kCmdMove, korrel::kCmdProperties })
        EXPECT_EQ(m_menuEnabled[command], true) << command;
}

TEST_P(PaneCommandsOnScreen, AnEntryOfTheCopyClipboardDraggedOntoAFolderIsCopiedThere)
{
    Start();
    // The help window stands over the board's entries: the user closes it first.
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    m_frame->SendMessage(WM_COMMAND, korrel::kCmdCopy);
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_FALSE(Clipboard().ShowsMoveClipboard());
    const POINT entry = ClipboardEntryAt("note14.txt");
    // The drag question is answered Yes; any other box is closed and told, so it cannot hold the
    // drag's loop.
    std::vector<std::string> otherBoxes;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        if (request.kind == ui::ModalRequest::Kind::Dialog && request.templateId == int(korrel::kConfirmDragTemplate))
            return korrel::kConfirmDragYes;
        otherBoxes.push_back(request.text);
        return request.kind == ui::ModalRequest::Kind::MessageBox ? IDOK : IDCANCEL;
    });
    ASSERT_NO_FATAL_FAILURE(
        DragWithLeftButton(entry, FolderRowAt("Pictures"), [&] { return PickedClipboardEntry() == "note14.txt"; }));
    ui::SetModalResponder(nullptr);
    EXPECT_TRUE(otherBoxes.empty()) << "another box: " << (otherBoxes.empty() ? std::string() : otherBoxes.front());
    EXPECT_TRUE(fs::exists(HostE("Pictures/note14.txt"))) << "copied without Ctrl held";
    EXPECT_TRUE(fs::exists(HostE("Documents/note14.txt")));
}

// The right button pressed where one pane shows nothing to pick, held onto a folder row and let go
// there: the folder pane's menu opens for the row, and its commands act on that folder, not on
// what the pane the press began in had picked.
TEST_P(PaneCommandsOnScreen, AMenuOpenedAtTheEndOfARightDragActsOnTheRowItWasOpenedFor)
{
    enum class From { FilePane,
        DrivePane,
        Board };
    struct Case {
        const char* what;
        From from;
        UINT command;
    };
    const Case cases[] = {
        { "from the file pane, a file picked: Delete", From::FilePane, korrel::kCmdDelete },
        { "from the board, its entry picked: Delete", From::Board, korrel::kCmdDelete },
        // Last: the folder it puts on the board would be announced by a Delete after it.
        { "from the drive pane, E: picked: Copy", From::DrivePane, korrel::kCmdCopy },
    };
    Start();
    // The help window stands over the panes' empty corners: the user closes it first.
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    m_frame->SendMessage(WM_COMMAND, korrel::kCmdCopy);
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        korrel::CDisplayPaneView* pane = nullptr;
        switch (c.from) {
        case From::FilePane:
            ClickAt(FileAt("note14.txt"));
            ASSERT_TRUE(PumpUntil([&] { return PickedFile() == "note14.txt"; }));
            pane = &Files();
            break;
        case From::DrivePane:
            ClickAt(DriveAt("E:\\"));
            pane = &Drives();
            break;
        case From::Board:
            ClickAt(ClipboardEntryAt("note14.txt"));
            ASSERT_TRUE(PumpUntil([&] { return PickedClipboardEntry() == "note14.txt"; }));
            pane = &Clipboard();
            break;
        }
        const POINT onto = FolderRowAt("Pictures");
        const POINT from = EmptySpotIn(*pane, onto);
        std::vector<std::string> asked;
        ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
            char text[600] = {};
            GetDlgItemTextA(request.window, korrel::kConfirmQuestion, text, sizeof text);
            asked.push_back(request.kind == ui::ModalRequest::Kind::Dialog ? text : request.text);
            if (request.kind == ui::ModalRequest::Kind::Dialog)
                return korrel::kConfirmNo;
            return (request.type & 0xF) == MB_YESNO ? IDNO : (request.type & 0xF) == MB_OK ? IDOK
                                                                                           : IDCANCEL;
        });
        const int entries = korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip);
        // Up or down to the row's height, then across to it: the way passes no pane but the two.
        const bool chosen = ChooseFromMenuOpenedBy([&] { RightDrag(from, onto); }, c.command);
        PumpFor(std::chrono::milliseconds(300));
        ui::SetModalResponder(nullptr);
        ASSERT_TRUE(chosen) << "the folder pane's menu did not open";
        if (c.command == korrel::kCmdDelete) {
            EXPECT_EQ(asked, (std::vector<std::string> { "Are you sure you want to send the folder 'Pictures' and all its "
                                                         "subfolders to the scrapyard? " }));
        } else {
            EXPECT_TRUE(asked.empty()) << asked.front();
            EXPECT_FALSE(korrel::IsOffClipboards(Document().Clipboards(), "E:\\Pictures")) << "the folder is on the board";
            EXPECT_EQ(korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip), entries + 1)
                << "and nothing else came";
        }
        EXPECT_TRUE(fs::exists(HostE("Pictures/sea.bmp")));
        EXPECT_TRUE(fs::exists(HostE("Documents/note14.txt")));
        EXPECT_FALSE(korrel::IsOffClipboards(Document().Clipboards(), "E:\\Documents\\note14.txt"))
            << "the board's entry stays";
    }
}

// The right button pressed elsewhere (a folder row, the room's empty floor), held onto a file
// and let go there: the file pane's menu opens for that file, picked as it opens, and its commands
// act on it, not on the file picked before.
TEST_P(PaneCommandsOnScreen, AMenuOpenedOverAFileAtTheEndOfARightDragActsOnThatFile)
{
    struct Case {
        const char* what;
        bool fromFolderRow; // else from the room's floor
        bool listFace;
        const char* file;
        UINT command;
        const char* question; // Delete's
    };
    const Case cases[] = {
        { "from a folder row onto the room: Delete", true, false, "victim1.txt", korrel::kCmdDelete,
            "Are you sure you want to send 'Victim1.Txt' to the Scrapyard ?" },
        { "from a folder row onto the room: Copy", true, false, "victim2.txt", korrel::kCmdCopy, "" },
        { "from the room's floor: Delete", false, false, "victim3.txt", korrel::kCmdDelete,
            "Are you sure you want to send 'Victim3.Txt' to the Scrapyard ?" },
        // Last: the list face stays.
        { "from a folder row onto the list: Delete", true, true, "victim4.txt", korrel::kCmdDelete,
            "Are you sure you want to send 'Victim4.Txt' to the Scrapyard ?" },
    };
    for (const Case& c : cases)
        win32::test::TempDrive::WriteHostFile(HostE(std::string("Documents/") + c.file), c.file);
    Start();
    // The help window stands over the panes: the user closes it first.
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.listFace && !Files().IsListShown()) {
            Files().OnShowAsStandardView();
            ASSERT_TRUE(PumpUntil([&] { return Files().IsListShown(); }));
        }
        // note14.txt is picked, as the user left it.
        ClickAt(c.listFace ? ListedFileAt("note14.txt") : FileAt("note14.txt"));
        ASSERT_TRUE(PumpUntil([&] { return PickedFiles() == std::vector<std::string> { "note14.txt" }; }));
        const POINT onto = c.listFace ? ListedFileAt(c.file) : FileAt(c.file);
        const POINT from = c.fromFolderRow ? FolderRowAt("Pictures") : EmptySpotIn(Files(), onto);
        m_questions.clear();
        AnswerYesRecording();
        const int copies = korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip);
        const bool chosen = ChooseFromMenuOpenedBy([&] { RightDrag(from, onto); }, c.command);
        PumpFor(std::chrono::milliseconds(300));
        ui::SetModalResponder(nullptr);
        ASSERT_TRUE(chosen) << "the file pane's menu did not open";
        const std::string path = std::string("Documents/") + c.file;
        if (c.command == korrel::kCmdDelete) {
            ASSERT_EQ(m_questions.size(), 1u);
            EXPECT_EQ(m_questions[0].text, c.question);
            EXPECT_FALSE(fs::exists(HostE(path))) << "the file the menu opened over went";
        } else {
            EXPECT_TRUE(m_questions.empty());
            EXPECT_FALSE(korrel::IsOffClipboards(Document().Clipboards(), "E:\\Documents\\" + std::string(c.file)));
            EXPECT_EQ(korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip), copies + 1)
                << "and nothing else came";
            EXPECT_EQ(PickedFiles(), std::vector<std::string> { c.file }) << "the file the menu was for is drawn picked";
        }
        EXPECT_TRUE(fs::exists(HostE("Documents/note14.txt"))) << "the file picked before stays";
    }
}

// A right click on a folder row other than the one listed: its menu is for that row, drawn
// picked while the menu is open; once the menu ends, with a command or without, the highlight is
// back on the folder whose files the file pane lists.
TEST_P(PaneCommandsOnScreen, AFolderRightClickedGivesTheHighlightBackToTheFolderListedWhenItsMenuEnds)
{
    struct Case {
        const char* what;
        UINT command;
    };
    const Case cases[] = {
        { "closed with Escape", kEscapeMenu },
        { "Move (cut)", korrel::kCmdMove },
        // Last: the folder goes, and the rows with it.
        { "Delete, answered Yes", korrel::kCmdDelete },
    };
    Start();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    ASSERT_EQ(FolderPicked(), "Documents");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pickedWhileOpen;
        m_onMenuOpen = [&] { pickedWhileOpen = FolderPicked(); };
        AnswerYesRecording();
        const bool chosen = ChooseFromMenuOpenedBy([&] { ClickAt(FolderRowAt("Pictures"), 3); }, c.command);
        PumpFor(std::chrono::milliseconds(300));
        ui::SetModalResponder(nullptr);
        m_onMenuOpen = nullptr;
        ASSERT_TRUE(chosen) << "the folder pane's menu did not open";
        EXPECT_EQ(pickedWhileOpen, "Pictures") << "the row the menu is for";
        EXPECT_EQ(FolderListed(), "Documents");
        EXPECT_EQ(FolderPicked(), "Documents") << "the folder drawn as chosen is the one listed";
        if (c.command == korrel::kCmdMove) {
            EXPECT_FALSE(korrel::IsOffClipboards(Document().Clipboards(), "E:\\Pictures")) << "the folder is on the board";
        }
        if (c.command == korrel::kCmdDelete) {
            EXPECT_FALSE(fs::exists(HostE("Pictures"))) << "the folder the menu was for went";
        }
    }
    EXPECT_TRUE(fs::exists(HostE("Documents/note14.txt")));
}

// The keys of the folder outline move the highlight from row to row: each folder it comes to is
// the one the file pane lists.
TEST_P(PaneCommandsOnScreen, AFolderTheKeysMoveToIsTheFolderListed)
{
    Start();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    // The outline has the keyboard once a row is clicked. Its rows: E:\, Documents between them,
    // Pictures; each key below moves the highlight.
    ClickAt(FolderRowAt("Documents"));
    ASSERT_TRUE(PumpUntil([&] { return FolderPicked() == "Documents" && FolderListed() == "Documents"; }));
    ASSERT_EQ(Folders().ListBox()->GetCount(), 3);
    for (const char* key : { "Home", "Down", "End", "Up" }) {
        SCOPED_TRACE(key);
        const std::string before = FolderPicked();
        ASSERT_TRUE(m_input->Keys(key));
        ASSERT_TRUE(PumpUntil([&] { return FolderPicked() != before; })) << "the key moved nothing";
        EXPECT_TRUE(PumpUntil([&] { return FolderPicked() == FolderListed(); }))
            << "drawn chosen: '" << FolderPicked() << "', listed: '" << FolderListed() << "'";
    }
}

// Renames the picked file through the Rename box, typing the new name; any message is answered OK.
struct RenameCase {
    const char* what;
    const char* newName;
    bool renamed;
};

TEST_P(PaneCommandsOnScreen, ARenamedFileShowsItsNewNameAtOnceAndLeavesTheClipboardOnlyWhenRenamed)
{
    const RenameCase cases[] = {
        { "the name of a file already there", "note13.txt", false },
        { "a free name", "renamed.txt", true },
    };
    Start();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    m_frame->SendMessage(WM_COMMAND, korrel::kCmdCopy);
    PumpFor(std::chrono::milliseconds(200));
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(PickedFile(), "note14.txt") << "what Rename acts on";
        ASSERT_EQ(korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip), 1);
        ui::SetModalResponder([&c](const ui::ModalRequest& request) -> std::optional<int> {
            if (request.kind == ui::ModalRequest::Kind::Dialog && request.templateId == int(korrel::kRenameFileTemplate)) {
                SetDlgItemTextA(request.window, korrel::kNameEditControl, c.newName);
                return IDOK;
            }
            return IDOK;
        });
        m_frame->SendMessage(WM_COMMAND, korrel::kCmdRename);
        PumpFor(std::chrono::milliseconds(300));
        ui::SetModalResponder(nullptr);
        EXPECT_EQ(fs::exists(HostE(std::string("Documents/") + c.newName)) && !fs::exists(HostE("Documents/note14.txt")), c.renamed);
        bool shown = false;
        for (korrel::CDisplayElement* element : Files().List().Elements())
            if (CFileElement* file = element->GetFileElement())
                shown |= file->GetNameRef() == CString(c.renamed ? c.newName : "note14.txt");
        EXPECT_TRUE(shown) << "the file pane shows the file's name now";
        EXPECT_EQ(korrel::CountClipboardEntries(Document().Clipboards(), kKindCopyClip), c.renamed ? 0 : 1);
    }
}

// A window manager hands the keyboard on through a window of its own as a box closes (openbox does,
// after the Rename box's message): the explorer never went to another program, so nothing is read
// again from the disk and the file pane keeps the pick, however its loop reads the two steps.
TEST_P(PaneCommandsOnScreen, AKeyboardTheWindowManagerHandsOnLeavesThePickAlone)
{
    Start();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(PickAFileInDocuments());
    bool dropped = false;
    const auto watch = [&] {
        dropped |= PickedFile() != "note14.txt";
        return dropped;
    };
    for (int round = 0; round < 3 && !dropped; ++round) {
        const unsigned long had = m_input->TakeKeyboardAside();
        ASSERT_NE(had, 0u) << "the keyboard could not be taken aside";
        // The manager's own window holds the keyboard while the loop reads the loss.
        PumpUntil(watch, std::chrono::milliseconds(60));
        ASSERT_TRUE(m_input->GiveKeyboardTo(had));
        PumpUntil(watch, std::chrono::milliseconds(200));
    }
    EXPECT_FALSE(dropped) << "the file pane dropped its pick";
}

INSTANTIATE_TEST_SUITE_P(Screens, PaneCommandsOnScreen,
    ::testing::Values(ScreenSize { 1024, 768, false }, ScreenSize { 1024, 768, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
