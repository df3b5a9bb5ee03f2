// Every command that changes the drives tree or the pin board, in every pane, run as the explorer's
// loop runs a person's input: once the message that carried it has returned, the change is in the
// database files on disk (all a kill would leave); while one of its questions is up, nothing is
// written; a command that changes nothing writes nothing.

#include "DialogFixture.h"
#include "ExplorerFrameFixture.h"

#include "korrel/app/CommandIds.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/app/MainFrame.h"
#include "korrel/dialogs/CategorizeChoices.h"
#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/display/DisplayElement.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/display/Events.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Script.h"
#include "platform/ui/afx/AfxOle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// What one database file is on disk: its identity (a save replaces the file) and its bytes.
struct FileState {
    // Zero when stat fails, so two missing files with the same read bytes compare equal.
    ino_t identity = 0;
    std::string bytes;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path)
{
    struct stat facts { };
    FileState state;
    if (::stat(path.c_str(), &facts) == 0)
        state.identity = facts.st_ino;
    state.bytes = TempDrive::ReadHostFile(path);
    return state;
}

// Parses the file's bytes into a fresh root of the given kind, so the checks see what a restart
// would load rather than the live tree.
std::unique_ptr<FileSystemRoot> Stored(const std::string& path, int kind)
{
    const std::string bytes = TempDrive::ReadHostFile(path);
    return FileSystemRoot::FromBytes(kind, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
}

// FindPath returns 0 on success, and the element it fills must also be non-null.
bool Holds(FileSystemRoot& root, const char* path)
{
    CFileElement* element = nullptr;
    return root.FindPath(path, element) == 0 && element != nullptr;
}

// The tree lists the item as it was saved: unlike FindPath, nothing is read from the disk to find it.
bool Listed(FileSystemRoot& root, std::initializer_list<const char*> names)
{
    // The walk starts at the root's own list and descends one name at a time. A found element
    // without a child list leaves list null, so any further name fails.
    FileElementList* list = &root;
    for (const char* name : names) {
        CFileElement* element = list != nullptr ? list->FindChildByName(name) : nullptr;
        if (element == nullptr)
            return false;
        list = element->GetChildList();
    }
    return true;
}

// Only the top-level entries are compared, by display name.
bool HasDrive(FileSystemRoot& root, const char* name)
{
    for (POSITION at = root.GetHeadPosition(); at != nullptr;)
        if (root.GetNext(at)->GetDisplayName() == CString(name))
            return true;
    return false;
}

// Types the text into the box's first edit field and presses OK.
korrel::test::ScriptedSteps::Step Typed(std::string text)
{
    // Only the first child of window class "Edit" gets the text. A box without one is still closed
    // with IDOK, its fields left as they were.
    return [text](const ui::ModalRequest& request) -> std::optional<int> {
        for (HWND child = GetWindow(request.window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            char className[32] = {};
            GetClassNameA(child, className, sizeof className);
            if (std::string(className) == "Edit") {
                SetWindowTextA(child, text.c_str());
                break;
            }
        }
        return IDOK;
    };
}

// The window procedure has no other way to reach the step. The pointer is set only inside
// ThroughTheLoop, points at that call's local std::function, and is cleared before it returns.
std::function<void()>* g_step = nullptr;
// A private message number that only the step window handles.
constexpr UINT kRunStep = WM_USER + 77;

LRESULT StepWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunStep && g_step != nullptr) {
        (*g_step)();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class SavedChangesTest : public ExplorerFrameFixture {
protected:
    void SetUp() override
    {
        ExplorerFrameFixture::SetUp();
        std::filesystem::create_directories(m_drive.C() + "/Work");
        std::ofstream(m_drive.C() + "/Work/a.txt") << "a";
        // RegisterClassA's result is not checked; the window creation below is what gets asserted.
        WNDCLASSA windowClass {};
        windowClass.lpfnWndProc = StepWindowProc;
        windowClass.lpszClassName = "SavedChangesStep";
        RegisterClassA(&windowClass);
        // A 1x1 top-level window that exists only to receive the posted step message.
        m_stepWindow = CreateWindowExA(0, "SavedChangesStep", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_stepWindow, nullptr);
    }
    void TearDown() override
    {
        // g_step is reset here too, in case a step left it set when a test ended early.
        DestroyWindow(m_stepWindow);
        g_step = nullptr;
        ExplorerFrameFixture::TearDown();
    }

    // Runs the step inside a message the explorer's own loop hands out, as a click, a key or a menu
    // command is, and the loop on until nothing is waiting.
    void ThroughTheLoop(std::function<void()> step)
    {
        // The message is posted, not sent, so the step runs from the application's own pump as
        // real input does. Any box it opens runs its modal loop inside that call. PM_NOREMOVE only
        // peeks, and PumpMessage takes each message off until the queue is empty.
        g_step = &step;
        PostMessageA(m_stepWindow, kRunStep, 0, 0);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            app->PumpMessage();
        g_step = nullptr;
    }

    // Each accessor casts a frame pane to its view type: the drive list is the outer splitter's
    // first pane, and folders and files are the inner splitter's two panes.
    korrel::CExplorerDoc& Document() { return *dynamic_cast<korrel::CExplorerDoc*>(frame->GetActiveDocument()); }
    korrel::CDriveView& Drives() { return *dynamic_cast<korrel::CDriveView*>(frame->OuterSplitter().GetPane(0, 0)); }
    korrel::CCorridorView& Folders() { return *dynamic_cast<korrel::CCorridorView*>(frame->InnerSplitter().GetPane(0, 0)); }
    korrel::CRoomView& Room() { return *dynamic_cast<korrel::CRoomView*>(frame->InnerSplitter().GetPane(0, 1)); }

    // Clicks 5 pixels inside the drive element's top-left corner. Scroll is subtracted to turn
    // document coordinates into client coordinates, so the click still lands when the pane is
    // scrolled.
    void PickDrive(const char* name)
    {
        for (korrel::CDisplayElement* element : Drives().List().Elements()) {
            CFileElement* drive = element->GetFileElement();
            if (drive == nullptr || drive->GetNameRef() != CString(name))
                continue;
            const CPoint scroll = Drives().GetScrollPosition();
            const LPARAM at = MAKELPARAM(element->GetLeft() + 5 - scroll.x, element->GetTop() + 5 - scroll.y);
            Drives().SendMessage(WM_LBUTTONDOWN, display::MK_LBUTTON, at);
            Drives().SendMessage(WM_LBUTTONUP, 0, at);
            Pump();
            return;
        }
        ADD_FAILURE() << "no drive " << name;
    }
    // Sets the selection directly. Later commands act on the current row, so no click is needed.
    void PickFolderRow(const char* name)
    {
        korrel::FolderListBox* box = Folders().ListBox();
        for (int row = 0; row < box->GetCount(); ++row) {
            if (box->GetItemElement(row)->GetNameRef() == CString(name)) {
                box->SetCurSel(row);
                return;
            }
        }
        ADD_FAILURE() << "no folder row " << name;
    }
    // Broadcasts the folder-selected hint as if the folder had been chosen, so the file pane shows
    // it.
    void ShowInRoom(const char* path)
    {
        CFileElement* folder = nullptr;
        ASSERT_EQ(Document().Drives().FindPath(path, folder), 0) << path;
        korrel::ExplorerHint hint(*folder);
        Document().UpdateAllViews(nullptr, korrel::kHintFolderSelected, &hint);
    }

    HWND m_stepWindow { nullptr };
};

TEST_F(SavedChangesTest, EachConfirmedChangeIsOnDiskOnceItsCommandHasReturned)
{
    using Step = korrel::test::ScriptedSteps::Step;
    const std::string drivesFile = Common("FileSystem.zydb");
    const std::string boardFile = Common("PinBoard.zydb");
    Start();
    // A virtual drive with two folders, on disk before the commands.
    CVirtualFileElement* mine = Document().Drives().AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    for (const char* folder : { "Plans", "Old" })
        ASSERT_EQ(mine->Command(fslib::Cmd::AddFolder, reinterpret_cast<INT_PTR>(folder), 0), 0);
    // Both databases are saved before the cases, so the first case starts from files that already
    // hold Mine, Plans and Old.
    ASSERT_TRUE(Document().Drives().SaveDatabase());
    ASSERT_TRUE(Document().Clipboards().SaveDatabase());
    Document().UpdateAllViews(nullptr, korrel::kHintDriveList);

    // Names the one database file a case must change, or neither.
    enum class Written { Drives,
        Board,
        Nothing };
    struct Case {
        const char* what;
        std::function<void()> before; // the picks a person makes first
        std::function<void()> command;
        std::vector<Step> answers;
        Written written;
        std::function<bool(FileSystemRoot& drives, FileSystemRoot& board)> onDisk;
    };
    // Each helper turns a command id into a step that sends WM_COMMAND to that window.
    const auto toFolders = [this](UINT id) { return [this, id] { Folders().SendMessage(WM_COMMAND, id); }; };
    const auto toDrives = [this](UINT id) { return [this, id] { Drives().SendMessage(WM_COMMAND, id); }; };
    const auto toFrame = [this](UINT id) { return [this, id] { frame->SendMessage(WM_COMMAND, id); }; };
    // The cases run in order and build on each other. Plans becomes Trips, which later cases pick.
    // Letters is created, renamed Post, then deleted. The categorisation made by one case is
    // removed by the next.
    const Case cases[] = {
        { "folder pane: a virtual drive's folder renamed",
            [&] {
                PickDrive("Mine");
                PickFolderRow("Plans");
            },
            toFolders(korrel::kCmdRename), { Typed("Trips") }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return Holds(drives, "Mine\\Trips") && !Holds(drives, "Mine\\Plans"); } },
        { "folder pane: a rename cancelled", [&] { PickFolderRow("Trips"); }, toFolders(korrel::kCmdRename),
            { korrel::test::Press(IDCANCEL) }, Written::Nothing, {} },
        { "folder pane: a virtual drive's folder deleted", [&] { PickFolderRow("Old"); }, toFolders(korrel::kCmdDelete),
            { korrel::test::Press(korrel::kConfirmYes) }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return Holds(drives, "Mine\\Trips") && !Holds(drives, "Mine\\Old"); } },
        { "folder pane: a new folder", [&] { PickFolderRow("Trips"); }, toFolders(korrel::kCmdNewFolder), { Typed("Sub") },
            Written::Drives, [](FileSystemRoot& drives, FileSystemRoot&) { return Holds(drives, "Mine\\Trips\\Sub"); } },
        { "folder pane: put on the copy clipboard", [&] { PickFolderRow("Trips"); }, toFolders(korrel::kCmdCopy), {},
            Written::Board, [](FileSystemRoot&, FileSystemRoot& board) { return board.GetCount() == 1; } },
        { "drive pane: a new virtual drive", {}, toDrives(korrel::kCmdNewVirtualDrive), { Typed("Letters") }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return HasDrive(drives, "Letters"); } },
        { "drive pane: a virtual drive renamed", [&] { PickDrive("Letters"); }, toDrives(korrel::kCmdRename),
            { Typed("Post") }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return HasDrive(drives, "Post") && !HasDrive(drives, "Letters"); } },
        { "drive pane: a virtual drive deleted", [&] { PickDrive("Post"); }, toDrives(korrel::kCmdDelete),
            { korrel::test::Press(korrel::kConfirmYes) }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return !HasDrive(drives, "Post") && HasDrive(drives, "Mine"); } },
        { "frame: a new virtual drive", {}, toFrame(korrel::kCommandNewVirtualDrive), { Typed("Music") }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return HasDrive(drives, "Music"); } },
        { "file pane: a new file in a virtual folder", [&] { ShowInRoom("Mine\\Trips"); },
            [this] { Room().SendMessage(WM_COMMAND, korrel::kCmdNewFile); }, { Typed("note.txt") }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return Holds(drives, "Mine\\Trips\\note.txt"); } },
        { "file pane: a file dropped into a virtual folder", [&] { ShowInRoom("Mine\\Trips"); },
            [this] {
                // The drop carries C:\Work\a.txt from SetUp as a file list and calls the drop
                // target directly with a copy effect.
                ui::DragData data;
                const std::vector<std::string> dropped { "C:\\Work\\a.txt" };
                data.Set(CF_HDROP, ui::MakeDropFiles(dropped, POINT { 10, 10 }));
                COleDataObject object(&data);
                Room().DropTarget().OnDrop(&Room(), &object, DROPEFFECT_COPY, CPoint(10, 10));
            },
            { korrel::test::Press(korrel::kConfirmDragYes) }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return Holds(drives, "Mine\\Trips\\a.txt"); } },
        { "frame: a file's delete undone",
            [&] {
                // Deletes a.txt and saves first, then checks that the stored tree lists Work
                // without it, so only the undo can put it back on disk.
                ShowInRoom("C:\\Work");
                CFileElement* file = nullptr;
                ASSERT_EQ(Document().Drives().FindPath("C:\\Work\\a.txt", file), 0);
                BeginFileOperationGroup(1);
                // kAnswerStateDontAsk keeps the delete from raising a question here.
                int answers = kAnswerStateDontAsk;
                EXPECT_EQ(file->Delete(&answers, 0, 0), kOpDone);
                EndFileOperationGroup();
                ASSERT_TRUE(Document().Drives().SaveUserChanges());
                auto stored = Stored(drivesFile, kListDrives);
                ASSERT_TRUE(Listed(*stored, { "C:\\", "Work" }) && !Listed(*stored, { "C:\\", "Work", "a.txt" }));
            },
            toFrame(korrel::kCommandMenuUndo), {}, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return Listed(drives, { "C:\\", "Work", "a.txt" }); } },
        { "frame: categorised by type",
            [&] {
                // Clearing the remembered choices lets the categorise box be answered with a plain
                // OK.
                korrel::RememberedCategorizeChoices() = {};
            },
            toFrame(korrel::kCmdCategorizeToo), { korrel::test::Press(IDOK) }, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return HasDrive(drives, ".txt"); } },
        { "frame: the categorisation removed", [&] { app->OnIdle(0); },
            toFrame(korrel::kCommandToolbarRemoveCategorization), {}, Written::Drives,
            [](FileSystemRoot& drives, FileSystemRoot&) { return !HasDrive(drives, ".txt") && HasDrive(drives, "Mine"); } },
    };
    // Each case is traced by its description, so a failure names the command.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        // The states are taken after the picks, so only the command's own writes count.
        const FileState drivesBefore = StateOf(drivesFile);
        const FileState boardBefore = StateOf(boardFile);
        // Every question finds the files as they were before the command.
        std::vector<Step> answers;
        int unchangedWhileAsked = 0;
        for (const Step& answer : c.answers)
            answers.push_back([&, answer](const ui::ModalRequest& request) {
                unchangedWhileAsked += StateOf(drivesFile) == drivesBefore && StateOf(boardFile) == boardBefore ? 1 : 0;
                return answer(request);
            });
        korrel::test::ScriptedSteps steps(answers);
        ThroughTheLoop(c.command);
        // Every scripted answer must have been used, no more and no fewer.
        EXPECT_EQ(steps.Taken(), c.answers.size());
        EXPECT_EQ(unchangedWhileAsked, int(c.answers.size())) << "nothing is written while a question is up";
        // Exactly the expected file differs, by identity or bytes, and the other is untouched;
        // Nothing requires both to be unchanged.
        EXPECT_EQ(StateOf(drivesFile) != drivesBefore, c.written == Written::Drives);
        EXPECT_EQ(StateOf(boardFile) != boardBefore, c.written == Written::Board);
        // Cases with nothing to check on disk, such as the cancelled rename, skip the parse.
        if (c.onDisk) {
            auto drives = Stored(drivesFile, kListDrives);
            auto board = Stored(boardFile, kListClipboard);
            EXPECT_TRUE(c.onDisk(*drives, *board));
        }
    }
}

} // namespace
