// The main frame's commands: the flashing buttons' countdown, the menus' help ids, the view styles
// pressed in turn, floor gaps only in the graphic style, new virtual drives and their refused
// names, handing over to the 3D browser with its marker, and categorising by type then taking it away.

#include "ExplorerFrameFixture.h"

#include "korrel/app/CommandIds.h"
#include "korrel/toolbar/ToolbarLayout.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/FrameCommandRules.h"
#include "korrel/app/MainFrame.h"
#include "korrel/dialogs/CategorizeChoices.h"
#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/preview/DetailView.h"
#include "korrel/app/ExplorerHint.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/types/FileFilter.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/shell/Execute.h"
#include "platform/win32/Process.h"
#include "platform/ui/Script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Each call to StepFlash takes the current countdown and returns the value to store next and what
// to draw: true for the second picture, false for the normal one, and empty to leave the button as
// it is.
TEST(FrameCommandRules, AClickFlashesTheButtonForFiftyUpdates)
{
    int countdown = korrel::kFlashIdle;
    std::vector<std::optional<bool>> pictures;
    // The first update after the start shows the normal picture, then nothing changes.
    for (int i = 0; i < 3; ++i) {
        const korrel::FlashStep step = korrel::StepFlash(countdown);
        countdown = step.next;
        pictures.push_back(step.showSecond);
    }
    // From kFlashIdle the first step asks once for the normal picture, and the next two steps draw
    // nothing, so an idle countdown settles at once.
    EXPECT_EQ(pictures, (std::vector<std::optional<bool>> { false, std::nullopt, std::nullopt }));
    // A click restarts the countdown from kFlashStart. The loop stops at the first step that asks
    // for the normal picture, so updates counts the steps before it.
    countdown = korrel::kFlashStart;
    int secondShown = 0;
    int updates = 0;
    // The cap of 100 makes a countdown that never ends fail the expectations below instead of
    // hanging the test.
    for (; updates < 100; ++updates) {
        const korrel::FlashStep step = korrel::StepFlash(countdown);
        countdown = step.next;
        if (step.showSecond == true)
            ++secondShown;
        if (step.showSecond == false)
            break;
    }
    // Traced: one of the first fifty steps shows the second picture and the others draw nothing.
    // The fifty-first step returns false, so the loop breaks with updates at 50 and the countdown
    // spent to 0.
    EXPECT_EQ(secondShown, 1);
    EXPECT_EQ(updates, 50) << "the normal picture comes back at the fifty-first update";
    EXPECT_EQ(countdown, 0);
}

// Each case pairs the popup that is showing and the item under the pointer with the id the help is
// given.
TEST(FrameCommandRules, MenuItemsTellTheHelpTheirIds)
{
    struct Case {
        UINT menu;
        LONG item;
        LONG id;
    };
    // As the table reads, main-menu items 3 and below, and -1, give 1000, while item 4 and the
    // command ids pass through unchanged. Other popups add their own offset: popup 104 with item
    // 32796 gives 432796, and popup 112 with item 5 gives 700005.
    const Case cases[] = {
        { 0, 32797, 32797 },
        { 0, 0, 1000 },
        { 0, 3, 1000 },
        { 0, -1, 1000 },
        { 0, 4, 4 },
        { 104, 32796, 432796 },
        { 105, 32822, 532822 },
        { 112, 5, 700005 },
        { 113, 32832, 232832 },
        { 114, 32841, 332841 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::MenuHelpId(c.menu, c.item), c.id) << c.menu << " " << c.item;
}

TEST(FrameCommandRules, AnUndoneStepNamesItsDriveByThePathUpToTheFirstBackslash)
{
    // DrivePartOfPath keeps the path up to and including the first backslash, so a bare root comes
    // back whole. A path without any backslash gives an empty string.
    EXPECT_EQ(korrel::DrivePartOfPath("D:\\Letters\\old.txt"), CString("D:\\"));
    EXPECT_EQ(korrel::DrivePartOfPath("C:\\"), CString("C:\\"));
    EXPECT_EQ(korrel::DrivePartOfPath("nowhere"), CString());
}

// Adds to the explorer fixture the ways a test drives the frame: a command sent straight to it, a
// command posted and pumped through the application's loop, and an idle pass.
class FrameCommandsTest : public ExplorerFrameFixture {
protected:
    void SetUp() override
    {
        ExplorerFrameFixture::SetUp();
        // The command state is reset to its defaults so that a view style or popup left behind by
        // an earlier test does not change what this one sees.
        korrel::TheCommandState() = {};
    }
    // The cast assumes the active document is a CExplorerDoc and dereferences the result, so it is
    // only called after Start().
    korrel::CExplorerDoc& Document() { return *dynamic_cast<korrel::CExplorerDoc*>(frame->GetActiveDocument()); }
    // SendMessage runs the handler before it returns, so a test can check the command's effects on
    // the very next line.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // The command as the explorer's loop hands it out, with the save of what it changed after it.
    void CommandThroughTheLoop(UINT id)
    {
        // Posting instead of sending lets the command run inside PumpMessage, as it does in normal
        // use, so whatever the command queues after itself also runs.
        frame->PostMessage(WM_COMMAND, id, 0);
        MSG msg;
        // PM_NOREMOVE only checks that a message is waiting, and PumpMessage then takes and
        // dispatches it. The loop therefore ends once the queue is empty, including any messages
        // the command posted.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            app->PumpMessage();
    }
    // OnIdle(0) is the first idle pass, where the frame's toolbar and other command interfaces are
    // updated.
    void Idle() { app->OnIdle(0); }
};

TEST_F(FrameCommandsTest, ThreePressesOfViewStyleGoThroughTheListThePlainPanesAndBack)
{
    Start();
    korrel::CExplorerDoc& document = Document();
    struct Step {
        bool standardView;
        bool graphicStyle;
    };
    // These are the expected document states after the first, second and third press, checked in
    // that order.
    for (const Step expected : { Step { true, true }, Step { true, false }, Step { false, true } }) {
        Command(korrel::kCommandViewStyle);
        // Button 10 keeps its second picture after the command, and the idle pass that follows
        // puts the normal one back.
        EXPECT_TRUE(frame->ToolBar().ShowsSecondImage(10)) << "pressed until the next update";
        Idle();
        EXPECT_EQ(document.m_standardView, expected.standardView);
        EXPECT_EQ(document.GraphicStyle(), expected.graphicStyle);
        EXPECT_FALSE(frame->ToolBar().ShowsSecondImage(10));
    }
    // The presses are also recorded in the shared command state, which reads 1 after the three
    // presses.
    EXPECT_EQ(korrel::TheCommandState().viewStyle, 1);
}

// The command toggles floor gaps on and off, and button 11 follows them. Once the graphic style is
// off, the command changes neither the document nor the button.
TEST_F(FrameCommandsTest, FloorGapsWorkOnlyInTheGraphicStyle)
{
    Start();
    korrel::CExplorerDoc& document = Document();
    Command(korrel::kCommandFloorGaps);
    EXPECT_TRUE(document.FloorGaps());
    EXPECT_TRUE(frame->ToolBar().ShowsSecondImage(11));
    Command(korrel::kCommandFloorGaps);
    EXPECT_FALSE(document.FloorGaps());
    EXPECT_FALSE(frame->ToolBar().ShowsSecondImage(11));
    // The style is set directly on the document rather than through the view-style command, so
    // only the floor-gap rule is under test.
    document.SetGraphicStyle(false);
    Command(korrel::kCommandFloorGaps);
    EXPECT_FALSE(document.FloorGaps()) << "nothing in the plain style";
    EXPECT_FALSE(frame->ToolBar().ShowsSecondImage(11)) << "not even the picture";
}

// Types `name` into the string-input box and presses OK; message boxes get OK.
class TypedName {
public:
    // For its lifetime the object records every modal request in asked and confirms message boxes.
    // In a dialog, each Edit receives the next unused name, so a second dialog would get the
    // second name; once the names run out, edits are left untouched.
    explicit TypedName(std::vector<std::string> names)
        : m_names(std::move(names))
    {
        ui::SetModalResponder([this](const ui::ModalRequest& request) -> std::optional<int> {
            asked.push_back(request);
            if (request.kind == ui::ModalRequest::Kind::MessageBox)
                return IDOK;
            // This walks only the dialog's direct children, from GW_CHILD across GW_HWNDNEXT
            // siblings, so an Edit nested inside another control is not filled.
            for (HWND child = GetWindow(request.window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                char className[32] = {};
                GetClassNameA(child, className, sizeof className);
                // m_next advances for each edit that is filled, so a dialog with two edits would
                // use up two names.
                if (std::string(className) == "Edit" && m_next < m_names.size())
                    SetWindowTextA(child, m_names[m_next++].c_str());
            }
            return IDOK;
        });
    }
    // The responder is cleared on destruction, which ties it to the object's scope; one TypedName
    // per loop pass gives each command its own names and its own record.
    ~TypedName() { ui::SetModalResponder({}); }
    // Every modal request in the order it came: the name dialog first, then any message box it led
    // to.
    std::vector<ui::ModalRequest> asked;

private:
    std::vector<std::string> m_names;
    // Index of the next name to type; the check against m_names.size() keeps it from reading past
    // the list.
    std::size_t m_next { 0 };
};

TEST_F(FrameCommandsTest, ANewVirtualDriveIsAddedOnceAndANameWithARefusedCharacterIsNot)
{
    Start();
    FileSystemRoot& drives = Document().Drives();
    // Counts the top-level entries of kind 5. The test expects none after each refused name and
    // exactly one after the same name has been given twice.
    const auto count = [&] {
        int n = 0;
        for (POSITION p = drives.GetHeadPosition(); p != nullptr;)
            n += drives.GetNext(p)->GetKind() == 5 ? 1 : 0;
        return n;
    };
    // Each refused name is typed into the dialog. The command must answer with a message box
    // listing the refused characters and must add nothing.
    for (const char* refused : { "a;b", "a:b", "a\\b", "a/b", "a*b", "a?b" }) {
        TypedName typed({ refused });
        Command(korrel::kCommandNewVirtualDrive);
        // Exactly two requests are expected, the name dialog and the refusal. ASSERT stops the
        // test here so that asked[1] is never read out of range.
        ASSERT_EQ(typed.asked.size(), 2u) << refused;
        EXPECT_EQ(typed.asked[1].text, "A Virtual Drive cannot be created if the name of the\n"
                                       "drive contains any of the following characters: ':\\/*?;'");
        EXPECT_EQ(count(), 0) << refused;
    }
    // The same name is given twice: the first pass adds the drive, and the second adds nothing and
    // shows nothing beyond the name dialog.
    for (int i = 0; i < 2; ++i) {
        TypedName typed({ "Letters" });
        Command(korrel::kCommandNewVirtualDrive);
        EXPECT_EQ(typed.asked.size(), 1u) << "nothing said about a name in use";
        EXPECT_EQ(count(), 1);
    }
}

// A new virtual drive is on disk once its command has returned: an explorer killed right after
// keeps it.
TEST_F(FrameCommandsTest, ANewVirtualDriveIsOnDiskWhenItShows)
{
    Start();
    TypedName typed({ "Letters" });
    // The command is pumped through the loop so that the save it leaves behind also runs before
    // the file is read straight from the host.
    CommandThroughTheLoop(korrel::kCommandNewVirtualDrive);
    const std::string bytes = TempDrive::ReadHostFile(Common("FileSystem.zydb"));
    // The stored bytes are parsed on their own, apart from the document in memory, and searched
    // for a top-level entry displayed as Letters.
    auto stored = FileSystemRoot::FromBytes(kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    bool found = false;
    for (POSITION p = stored->GetHeadPosition(); p != nullptr;)
        found = found || stored->GetNext(p)->GetDisplayName() == "Letters";
    EXPECT_TRUE(found);
}

TEST_F(FrameCommandsTest, LaunchingTheBrowserLeavesTheMarkerForItAndEndsTheExplorerOnlyWhenItStarted)
{
    // In every case the marker must exist once the launch command returns and must be gone after
    // Close.
    const std::string marker = Common("Share.txt");
    enum class Browser {
        Missing,
        EndsAtOnce, // started, and ended with 1 at once (no display for it, say)
        Waits, // started, waiting for the hand-over as the browser does
    };
    struct Case {
        const char* what;
        Browser browser;
        std::vector<int> boxes; // the not-found notice's template (301), 0 for a message box
        bool frameCloses;
    };
    const Case cases[] = {
        { "missing", Browser::Missing, { 301, 0 }, false },
        { "ends at once", Browser::EndsAtOnce, { 0 }, false },
        { "started", Browser::Waits, {}, true },
    };
    // Each case starts a fresh explorer and replaces the frame's shell call through m_execute, so
    // no real browser is run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        std::vector<std::string> started;
        // hInstApp follows ShellExecuteEx's convention: above 32 means success, and 2 is
        // SE_ERR_FNF. In the started cases a real child process is attached, one exiting with code
        // 1 at once and one sleeping five seconds, as a browser waiting for the hand-over would.
        frame->m_execute = [&](SHELLEXECUTEINFOA* info) {
            started.push_back(info->lpFile != nullptr ? info->lpFile : "");
            const bool starts = c.browser != Browser::Missing;
            info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(starts ? 42 : 2));
            if (c.browser == Browser::EndsAtOnce) {
                const std::vector<std::string> ends { "/bin/sh", "-c", "exit 1" };
                info->hProcess = win32::StartProcess(ends);
            } else if (c.browser == Browser::Waits) {
                const std::vector<std::string> waits { "/bin/sh", "-c", "sleep 5" };
                info->hProcess = win32::StartProcess(waits);
            }
            return starts ? TRUE : FALSE;
        };
        ui::ScriptedAnswers answers { IDOK, IDOK };
        const HWND window = frame->GetSafeHwnd();
        Command(korrel::kCommandLaunchBrowser);
        EXPECT_TRUE(TempDrive::HostExists(marker));
        EXPECT_EQ(started.size(), 1u);
        // ASSERT because the loop below indexes Asked() by the positions in c.boxes, and a
        // mismatch in count would read past its end.
        ASSERT_EQ(answers.Asked().size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(answers.Asked()[i].templateId, c.boxes[i]) << i;
        if (!c.boxes.empty()) {
            // The box says what could not be started, by its file.
            const std::string text = answers.Asked().back().text;
            EXPECT_NE(text.find("QUIB Zolt could not be started: "), std::string::npos) << text;
            EXPECT_NE(text.find("zolt.exe"), std::string::npos) << text;
            if (c.browser == Browser::EndsAtOnce) {
                EXPECT_NE(text.find("ended at once (exit code 1)"), std::string::npos) << text;
            }
        }
        // Pumping lets a close the command posted take effect; the window is expected to be gone
        // only in the case whose browser kept running.
        Pump();
        EXPECT_EQ(IsWindow(window) == FALSE, c.frameCloses);
        // Close runs even when the frame has already gone, and the marker must be gone afterwards
        // in all three cases.
        Close();
        EXPECT_FALSE(TempDrive::HostExists(marker)) << "the explorer's exit releases the browser";
    }
}

// The browser's own file started as the explorer starts it: the box says why it did not start and
// names the file as it is on this computer, its path without "..".
TEST_F(FrameCommandsTest, TheExplorerTellsWhyTheBrowserDidNotStartAndWhereItsFileIs)
{
    // The host file that C:\Program Files\Tarvik\Zolt\zolt.exe maps to; every expected message
    // ends with this path and a period.
    const std::string zolt = m_drive.C() + "/Program Files/Tarvik/Zolt/zolt";
    struct Case {
        const char* what;
        const char* content; // null: no file
        std::filesystem::perms mode;
        std::vector<int> boxes; // the not-found notice's template (301), 0 for a message box
        std::string why;
    };
    // Two permission sets: program is 0755, with execute bits, and document is 0644, without them,
    // which is what the case of a file not marked as a program needs.
    const auto program = std::filesystem::perms::owner_all | std::filesystem::perms::group_read
        | std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
    const auto document = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
        | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    // A missing or unrunnable file brings the not-found notice (301) and then a message box, while
    // a file that starts and ends at once brings only the message box.
    const Case cases[] = {
        { "missing", nullptr, program, { 301, 0 }, "was not found.\nOn this computer it would be the file " },
        { "ends with a code", "#!/bin/sh\nexit 3\n", program, { 0 },
            "ended at once (exit code 3).\nOn this computer it is the file " },
        { "killed by a signal", "#!/bin/sh\nulimit -c 0\nkill -SEGV $$\n", program, { 0 },
            "ended at once (signal 11, a crash).\nOn this computer it is the file " },
        { "damaged", "\x7f"
                     "ELF damaged\n",
            program, { 301, 0 },
            "is there, but is not a program this computer can run.\nOn this computer it is the file " },
        { "not marked as a program", "#!/bin/sh\nexit 0\n", document, { 301, 0 },
            "is there, but is not marked as a program that may be run.\nOn this computer it is the file " },
    };
    // The folder is made once. Each case removes and rewrites the file itself, so no case's
    // content or mode carries into the next.
    std::filesystem::create_directories(std::filesystem::path(zolt).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(zolt);
        if (c.content != nullptr) {
            TempDrive::WriteHostFile(zolt, c.content);
            std::filesystem::permissions(zolt, c.mode);
        }
        Start();
        ui::ScriptedAnswers answers { IDOK, IDOK };
        Command(korrel::kCommandLaunchBrowser);
        ASSERT_EQ(answers.Asked().size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(answers.Asked()[i].templateId, c.boxes[i]) << i;
        // For the missing case, the whole text is the fixed start, the C: path, "was not found.",
        // the line about where the file would be, the host path, and a final period.
        EXPECT_EQ(answers.Asked().back().text,
            "QUIB Zolt could not be started: C:\\Program Files\\Tarvik\\Zolt\\zolt.exe " + c.why + zolt + ".");
        Close();
    }
}

TEST_F(FrameCommandsTest, AMenuItemUnderThePointerTellsTheHelpItsIdByTheMenuShowing)
{
    Start();
    korrel::COVHelp& help = korrel::TheHelp();
    // A real popup handle is passed because a null menu in WM_MENUSELECT is the closed-menu case
    // checked at the end.
    HMENU menu = ::CreatePopupMenu();
    struct Case {
        UINT popup;
        UINT item;
        LONG control;
    };
    for (const Case c : { Case { 0, 32797, 32797 }, Case { 0, 2, 1000 }, Case { 114, 32841, 332841 }, Case { 104, 32796, 432796 } }) {
        // The popup that is showing is set directly in the shared state, so the id the help gets
        // depends only on it and the item; the expected ids match MenuHelpId's table.
        korrel::TheCommandState().currentPopup = c.popup;
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, 0), reinterpret_cast<LPARAM>(menu));
        EXPECT_EQ(help.m_lastControl, c.control) << c.popup << " " << c.item;
    }
    // Flags of 0xFFFF with a null menu is how Windows reports a closed menu, and the frame then
    // sets currentPopup back to 0.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(korrel::TheCommandState().currentPopup, 0u) << "a closed menu is the main menu again";
    ::DestroyMenu(menu);
}

// What an interface update says about a command.
struct EnableProbe : CCmdUI {
    // Records the update's answer instead of changing a real menu item or button. It also sets
    // m_bEnableChanged, as CCmdUI's own Enable does.
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetText(LPCSTR shown) override { text = shown; }
    // Stays empty when no Enable call came, so a test can tell a command that was greyed from one
    // that nobody updated.
    std::optional<bool> enabled;
    std::string text;
};

TEST_F(FrameCommandsTest, UpdateDatabaseIsOfferedOnlyAfterTheExplorerLostTheFocusAndRemoveCategorizationOnlyWithACategorisedDrive)
{
    Start();
    // Runs one update for the command through the frame's handlers; the TRUE asks DoUpdate to
    // disable a command that no handler answers.
    const auto enabled = [&](UINT id) {
        EnableProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(frame, TRUE);
        return probe.enabled;
    };
    // The help window took the focus as the explorer came up; as if it had just been updated.
    korrel::TheCommandState().databaseUpdateAllowed = false;
    EXPECT_EQ(enabled(korrel::kCommandUpdateDatabase), false);
    // Losing the focus is what offers the database update again.
    frame->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(enabled(korrel::kCommandUpdateDatabase), true);
    Command(korrel::kCommandUpdateDatabase);
    EXPECT_EQ(enabled(korrel::kCommandUpdateDatabase), false) << "cleared by the update";

    // The menu and toolbar commands differ: without a categorised drive the menu item is greyed,
    // the button stays enabled, and pressing the button changes nothing.
    EXPECT_EQ(enabled(korrel::kCommandMenuRemoveCategorization), false) << "greyed without a categorised drive";
    EXPECT_EQ(enabled(korrel::kCommandToolbarRemoveCategorization), true) << "the button stays enabled";
    EXPECT_FALSE(frame->ToolBar().ImageState(korrel::kImageCategorisedDriveExists));
    Command(korrel::kCommandToolbarRemoveCategorization);
    EXPECT_EQ(enabled(korrel::kCommandMenuRemoveCategorization), false) << "and does nothing";
}

// A view of the document that records the hints and the drive each one names.
class HintListener : public CView {
public:
    void OnDraw(CDC*) override { }
    // Only an ExplorerHint that carries an element records a path. Every other hint is recorded
    // with an empty string, so each update counts exactly once.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        const auto* named = dynamic_cast<korrel::ExplorerHint*>(object);
        const CFileElement* element = named != nullptr ? named->Element() : nullptr;
        heard.push_back({ hint, element != nullptr ? element->GetPath().str() : std::string() });
    }
    std::vector<std::pair<LPARAM, std::string>> heard;
};

TEST_F(FrameCommandsTest, UndoTellsThePanesTheDriveTheStepTouchedOrRefreshesThem)
{
    std::filesystem::create_directories(m_drive.C() + "/Work/Sub");
    TempDrive::WriteHostFile(m_drive.C() + "/Work/old.txt", "old");
    TempDrive::WriteHostFile(m_drive.C() + "/Work/Sub/inner.txt", "inner");
    Start();
    korrel::CExplorerDoc& document = Document();
    // The filter is set to accept everything, so the test's files are in the tree that FindPath
    // searches.
    document.Drives().GetFilter()->SetAcceptAll(1);
    struct Case {
        const char* path;
        const char* host;
        LPARAM hint;
        std::string drive;
    };
    // A folder's undone step names where the folder went back to; a file's names no folder.
    const Case cases[] = {
        { "C:\\Work\\Sub", "/Work/Sub/inner.txt", korrel::kHintDriveSelected, "C:\\" },
        { "C:\\Work\\old.txt", "/Work/old.txt", korrel::kHintRefreshAfterOperation, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFileElement* element = nullptr;
        ASSERT_EQ(document.Drives().FindPath(c.path, element), 0);
        // kAnswerStateDontAsk deletes without asking a question, and the group around the delete
        // makes it the step that Undo takes back.
        int state = kAnswerStateDontAsk;
        BeginFileOperationGroup(1);
        element->Delete(&state, 0, 0);
        EndFileOperationGroup();
        ASSERT_FALSE(TempDrive::HostExists(m_drive.C() + c.host));
        ASSERT_TRUE(CanUndoFileOperation());

        HintListener listener;
        document.AddView(&listener);
        // Two Undos are sent: the first restores the step, and the second finds nothing left and
        // must send no hint.
        Command(korrel::kCommandToolbarUndo);
        Command(korrel::kCommandToolbarUndo);
        document.RemoveView(&listener);
        EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + c.host)) << "back on disk";
        ASSERT_EQ(listener.heard.size(), 1u) << "a second Undo with nothing left sends nothing";
        // For the folder, the hint is kHintDriveSelected naming C:\; for the file, it is
        // kHintRefreshAfterOperation with no element, so the path is empty.
        EXPECT_EQ(listener.heard[0].first, c.hint);
        EXPECT_EQ(listener.heard[0].second, c.drive);
    }
}

// A delete answered No in the explorer's question changes nothing: Edit still offers to undo the
// delete before it, and that is what Undo takes back.
TEST_F(FrameCommandsTest, ADeclinedDeleteLeavesTheDeleteBeforeItOnTheEditMenu)
{
    std::filesystem::create_directories(m_drive.C() + "/Work");
    TempDrive::WriteHostFile(m_drive.C() + "/Work/old.txt", "old");
    TempDrive::WriteHostFile(m_drive.C() + "/Work/kept.txt", "kept");
    Start();
    korrel::CExplorerDoc& document = Document();
    document.Drives().GetFilter()->SetAcceptAll(1);
    // state is taken by value and its address is given to Delete, so each call starts from the
    // caller's answer state whatever Delete writes into it.
    const auto remove = [&](const char* path, int state) {
        CFileElement* element = nullptr;
        ASSERT_EQ(document.Drives().FindPath(path, element), 0) << path;
        BeginFileOperationGroup(1);
        element->Delete(&state, 0, 0);
        EndFileOperationGroup();
    };
    // The first delete goes through without a question and becomes the step the Edit menu offers.
    remove("C:\\Work\\old.txt", kAnswerStateDontAsk);
    ASSERT_FALSE(TempDrive::HostExists(m_drive.C() + "/Work/old.txt"));
    {
        // The scripted No answers the question for the second delete; Remaining() at 0 proves that
        // the question was actually shown.
        ui::ScriptedAnswers answers { korrel::kConfirmNo };
        remove("C:\\Work\\kept.txt", kAnswerStateAsk);
        EXPECT_EQ(answers.Remaining(), 0u) << "the delete was asked";
    }
    EXPECT_EQ(TempDrive::ReadHostFile(m_drive.C() + "/Work/kept.txt"), "kept");

    // The Undo item must be enabled and must name the earlier delete, because the declined one
    // left nothing to undo.
    EnableProbe undo;
    undo.m_nID = korrel::kCommandMenuUndo;
    undo.DoUpdate(frame, TRUE);
    EXPECT_EQ(undo.enabled, true);
    EXPECT_EQ(undo.text, "&Undo Delete old.txt");
    Command(korrel::kCommandMenuUndo);
    EXPECT_EQ(TempDrive::ReadHostFile(m_drive.C() + "/Work/old.txt"), "old");
    EXPECT_EQ(TempDrive::ReadHostFile(m_drive.C() + "/Work/kept.txt"), "kept");
}

// The categorised drives by name, each with the names of what its "Work" folder holds.
std::map<std::string, std::vector<std::string>> CategorisedWork(FileSystemRoot& drives)
{
    // below returns the first child whose name matches, or the first child of all when name is
    // null. Each categorised drive is followed through its first child to a Work folder, whose
    // files are listed in tree order.
    constexpr int kCategorised = 4;
    const auto below = [](CFileElement& element, const char* name) -> CFileElement* {
        if (FileElementList* children = element.GetChildren())
            for (POSITION p = children->GetHeadPosition(); p != nullptr;)
                if (CFileElement* child = children->GetNext(p); child != nullptr && (name == nullptr || child->GetDisplayName() == name))
                    return child;
        return nullptr;
    };
    std::map<std::string, std::vector<std::string>> found;
    for (POSITION p = drives.GetHeadPosition(); p != nullptr;) {
        CFileElement* drive = drives.GetNext(p);
        if (drive == nullptr || drive->GetKind() != kCategorised)
            continue;
        // found[] creates the entry before any lookup, so a categorised drive with no Work folder
        // shows as an empty list rather than being absent.
        auto& files = found[drive->GetDisplayName().str()];
        CFileElement* source = below(*drive, nullptr);
        CFileElement* work = source != nullptr ? below(*source, "Work") : nullptr;
        if (FileElementList* children = work != nullptr ? work->GetChildren() : nullptr)
            for (POSITION q = children->GetHeadPosition(); q != nullptr;)
                if (CFileElement* file = children->GetNext(q))
                    files.push_back(file->GetDisplayName().str());
    }
    return found;
}

TEST_F(FrameCommandsTest, CategorisingByTypeGroupsTheFilesAndRemovingItLeavesTheFilesOnDisk)
{
    std::filesystem::create_directories(m_drive.C() + "/Work");
    for (const char* name : { "a.txt", "b.txt", "c.png" })
        std::ofstream(m_drive.C() + "/Work/" + name) << name;
    Start();
    korrel::RememberedCategorizeChoices() = {}; // by type, the local drives
    ui::ScriptedAnswers ok { IDOK };
    Command(korrel::kCmdCategorizeToo);
    const auto groups = CategorisedWork(Document().Drives());
    // ASSERT first, because at() would throw on a missing group; the files are grouped under
    // drives named by their extension.
    ASSERT_TRUE(groups.contains(".txt") && groups.contains(".png"));
    EXPECT_EQ(groups.at(".txt"), (std::vector<std::string> { "a.txt", "b.txt" }));
    EXPECT_EQ(groups.at(".png"), (std::vector<std::string> { "c.png" }));

    // The idle pass runs the interface update before the toolbar command is sent, as it would
    // between user actions.
    Idle();
    Command(korrel::kCommandToolbarRemoveCategorization);
    // Removing the categorisation empties the map, while every file stays on the host.
    EXPECT_TRUE(CategorisedWork(Document().Drives()).empty());
    for (const char* name : { "a.txt", "b.txt", "c.png" })
        EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/Work/" + name)) << name;
}

// The first element of this name at any depth below an element.
CFileElement* NamedBelow(CFileElement& element, const char* name)
{
    // Only directories and the root (an element without a parent) are searched into. The search is
    // depth first, taking a child's whole subtree before its later siblings.
    FileElementList* children = element.IsDirectory() || element.GetParent() == nullptr ? element.GetChildren() : nullptr;
    for (POSITION at = children != nullptr ? children->GetHeadPosition() : nullptr; at != nullptr;) {
        CFileElement* child = children->GetNext(at);
        if (child == nullptr)
            continue;
        if (child->GetDisplayName() == name)
            return child;
        if (CFileElement* found = NamedBelow(*child, name))
            return found;
    }
    return nullptr;
}

TEST_F(FrameCommandsTest, ThePreviewFontButtonsGoBackToNormalWhenRemoveCategorizationTakesTheShownFileAway)
{
    std::filesystem::create_directories(m_drive.C() + "/Work");
    std::ofstream(m_drive.C() + "/Work/a.txt") << "a text the viewer shows";
    Start();
    korrel::RememberedCategorizeChoices() = {}; // by type, the local drives
    {
        ui::ScriptedAnswers ok { IDOK };
        Command(korrel::kCmdCategorizeToo);
    }
    // The categorised entry of the file, shown in the preview as a click in the file pane shows it.
    CFileElement* entry = nullptr;
    // The loop stops at the first drive named .txt in which a.txt is found at any depth.
    for (POSITION p = Document().Drives().GetHeadPosition(); p != nullptr && entry == nullptr;)
        if (CFileElement* drive = Document().Drives().GetNext(p); drive != nullptr && drive->GetDisplayName() == ".txt")
            entry = NamedBelow(*drive, "a.txt");
    ASSERT_NE(entry, nullptr);
    auto* preview = dynamic_cast<korrel::CDetailView*>(frame->InnerSplitter().GetPane(1, 0));
    ASSERT_NE(preview, nullptr);
    {
        // The hint is sent to every view as kHintItemSelected, and its scope ends right after
        // UpdateAllViews.
        korrel::ExplorerHint hint(*entry);
        Document().UpdateAllViews(nullptr, korrel::kHintItemSelected, &hint);
    }
    // UpdateWindow, Pump and Idle let the viewer paint and the toolbar update, so the font buttons
    // reflect the shown file before the removal.
    preview->UpdateWindow();
    Pump();
    Idle();
    korrel::ZyToolBar& bar = frame->ToolBar();
    ASSERT_NE(preview->ViewerShown(), 0) << "the viewer shows the text";
    ASSERT_TRUE(bar.ImageState(korrel::kImageFontLarger));

    // The removal takes away the entry the preview shows. After another pump and idle pass, all
    // three font buttons must be off.
    Command(korrel::kCommandToolbarRemoveCategorization);
    Pump();
    Idle();
    for (const korrel::ToolImageState state : { korrel::kImageFontLarger, korrel::kImageFontSmaller, korrel::kImageFontChoose })
        EXPECT_FALSE(bar.ImageState(state)) << "font button " << state;
}

// The desktop's opener that finds no program says so only as it ends, seconds later (xdg-open's 3):
// the explorer tells the user then, as it does when the shell refuses at once.
TEST_F(FrameCommandsTest, OverviewSaysWhereTheDocumentIsWhenNoProgramOpensItAndThatItIsMissingWhenItIs)
{
    Start();
    constexpr int kRealOpener = 0; // the shell starts the desktop's opener, which ends as the case says
    struct Case {
        const char* what;
        bool present;
        int shellAnswer;
        int templateId; // the notice of missing documents, or 0 for a message box
        std::string text;
    };
    const std::string document = m_drive.C() + "/Program Files/Tarvik/Korrel/docs/kr_index.htm";
    // The expected message names the document twice, by its C: path and by its host path.
    const std::string noViewer = "No program on this computer opens web pages (.htm), so the overview cannot be "
                                 "shown.\nYou can read it with a web browser; it is the file C:\\Program "
                                 "Files\\Tarvik\\Korrel\\docs\\kr_index.htm.\nOn this computer it is the file "
        + document + ".";
    // The first two cases fake the shell's answer. The third runs ShellExecuteEx with the test's
    // opener script, which waits 0.3 seconds and exits with 3, so its notice can only come after
    // the command has returned.
    const Case cases[] = {
        { "no program for .htm", true, SE_ERR_NOASSOC, 0, noViewer },
        { "missing", false, SE_ERR_FNF, 304, "" },
        { "an opener that ends finding no program", true, kRealOpener, 0, noViewer },
    };
    const std::string opener = m_drive.Outside() + "/opener";
    TempDrive::WriteHostFile(opener, "#!/bin/sh\nsleep 0.3\nexit 3\n");
    // 0755 makes the script executable, so it can be run as the opener.
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(document);
        if (c.present) {
            std::filesystem::create_directories(std::filesystem::path(document).parent_path());
            std::ofstream(document) << "<html></html>";
        }
        std::vector<std::string> opened;
        frame->m_execute = [&](SHELLEXECUTEINFOA* info) {
            opened.push_back(info->lpFile != nullptr ? info->lpFile : "");
            // In the real-opener case the shell's own result is returned unchanged.
            if (c.shellAnswer == kRealOpener)
                return ShellExecuteEx(info);
            info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(c.shellAnswer));
            return FALSE;
        };
        win32::SetDocumentOpener(c.shellAnswer == kRealOpener ? opener : "");
        ui::ScriptedAnswers answers { IDOK };
        Command(korrel::kCommandOverview);
        if (c.present) {
            EXPECT_EQ(opened, (std::vector<std::string> { "C:\\Program Files\\Tarvik\\Korrel\\docs\\kr_index.htm" }));
        }
        // The opener's end comes as a message to the frame.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             answers.Asked().empty() && std::chrono::steady_clock::now() < end;) {
            // Each pump may deliver the opener's end. Polling stops at the first modal or after 20
            // seconds, so a case that never asks fails the ASSERT below instead of hanging.
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        win32::SetDocumentOpener("");
        // Exactly one notice per case: template 304 for the missing document, otherwise a message
        // box whose full text is compared.
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].templateId, c.templateId);
        if (c.templateId == 0) {
            EXPECT_EQ(answers.Asked()[0].text, c.text);
        }
    }
}

TEST_F(FrameCommandsTest, TheDrivePanesDialogsShowTheirButtonPressedWhileOpenAndTheInclusionListHoldsTheBarsHover)
{
    Start();
    auto* drives = dynamic_cast<korrel::CDriveView*>(frame->OuterSplitter().GetPane(0, 0));
    ASSERT_NE(drives, nullptr);
    // The drive pane is made the active view, so these commands reach it.
    frame->SetActiveView(drives);
    struct Case {
        UINT command;
        int button;
        bool holdsHover;
    };
    const Case cases[] = {
        { korrel::kCmdNewVirtualDrive, korrel::kNewVirtualDriveIndex, false },
        { korrel::kCmdCategorize, korrel::kCategorizeIndex, false },
        { korrel::kCmdFileInclusion, korrel::kInclusionListIndex, true },
    };
    for (const Case& c : cases) {
        std::optional<bool> pressed;
        std::optional<bool> hoverHeld;
        // The responder samples the toolbar at the first dialog, while the command is still inside
        // it, and cancels every modal so the command ends.
        ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
            if (request.kind == ui::ModalRequest::Kind::Dialog && !pressed) {
                pressed = frame->ToolBar().ShowsSecondImage(c.button);
                hoverHeld = frame->ToolBar().m_hoverSuspended;
            }
            return IDCANCEL;
        });
        Command(c.command);
        ui::SetModalResponder({});
        ASSERT_TRUE(pressed.has_value()) << c.command << ": no dialog";
        EXPECT_TRUE(*pressed) << c.command;
        // Only the inclusion list suspends the bar's hover while it is open. Afterwards no button
        // stays pressed and the hover is on again.
        EXPECT_EQ(*hoverHeld, c.holdsHover) << c.command;
        EXPECT_FALSE(frame->ToolBar().ShowsSecondImage(c.button)) << c.command << ": the normal picture afterwards";
        EXPECT_FALSE(frame->ToolBar().m_hoverSuspended) << c.command;
    }
}

} // namespace
