// The programs the panel starts: the suite's previewer, explorer and feedback program (the
// explorer takes over from the browser), and Windows' desktop, tour and calculator.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "suite/layout/CommonFiles.h"
#include "suite/layout/Markers.h"
#include "suite/layout/ProgramFolder.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Files.h"
#include "platform/win32/System.h"

#include <cstdio>

using namespace zolt::panel;

namespace {

// The previewer reads the tree as the browser has it now: the database is saved as at the end,
// replaced whole when it changed (a failed write leaves the last good one), never over a file
// that could not be read at the start.
void SaveDatabaseForPreviewer()
{
    // A failed write is only logged; the question about the previewer is still asked.
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (root != nullptr && !root->SaveDatabase())
        DebugLog("\r\nCould not write %s", suite::kFileSystemDatabase.file);
}

// The explorer waits at its start while this marker exists.
void CreateHandOverMarker()
{
    if (!suite::CreateHandOverMarker())
        DebugLog("\r\nCould not create %s", suite::kHandOverMarker);
}

// "Korrel" for "..\\Korrel\\Korrel.exe".
CString ProgramTitle(const CString& path)
{
    // A path with no backslash or no dot keeps that part whole, so "calc" stays "calc".
    const int slash = path.ReverseFind('\\');
    CString name = slash < 0 ? path : path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// The Windows tour of this system's version.
const char* TourProgram()
{
    OSVERSIONINFO version {};
    version.dwOSVersionInfoSize = sizeof version;
    // If the version cannot be read, the NT name is used.
    if (!GetVersionEx(&version))
        return "tour";
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    const bool four = version.dwMajorVersion == 4 && version.dwMinorVersion == 0;
    // NT systems and version 4.0 get "tour"; every other version gets "welcome".
    return nt || four ? "tour" : "welcome";
}

}

void zoltControlPanel::TellProgramDidNotStart(const CString& program)
{
    DebugLog("\r\nCould not start %s", program.c_str());
    Notice("Sorry! Quib couldn't start", program.c_str(), "The program cannot start", "on this computer.", DIALOG_SORRY);
}

bool zoltControlPanel::Launch(const CString& program, const CString& parameters, bool close)
{
    // Fails when no launch hook is installed; close is passed to the hook unchanged.
    return hooks.launch && hooks.launch(program, parameters, close);
}

void zoltControlPanel::WindowsQuestion(int command, zoltControlPanelButton* button)
{
    // Acts only on a lit button. The page is unlit first, so only this button shows as pressed
    // while the question is open.
    if (button == nullptr || !button->lit)
        return;
    if (auto* page = GetCurrentPage())
        page->UnlightAll();
    button->SetState(true);
    if (command == kCmdDesktop) {
        SetLcdText("Switch to the windows desktop, and minimize Quib Zolt ");
        OpenDialog(CMDMSG_DLG_DESKTOP, DIALOG_YESNO, "", "Would you like to switch", "to the Windows Desktop now?", "");
    } else if (command == kCmdWinTips) {
        SetLcdText("Learn more about Windows. (Recommended you try Korrel off the main menu first though). ");
        OpenDialog(CMDMSG_DLG_WINTIPS, DIALOG_YESNO, "", "Would you like to study", "Wintips now?", "");
    } else {
        SetLcdText("The Windows Calculator. To return to Quib, click the 'x' in the top right corner, then push the "
                   "'quib' button in the helper box. ");
        OpenDialog(CMDMSG_DLG_CALCULATOR, DIALOG_YESNO, "", "Would you like to run", "Windows Calculator now?", "");
    }
    // The panel stays unresponsive until WindowsReply restores interaction.
    interactive = false;
}

void zoltControlPanel::WindowsReply(int message, int data, MsgObject sender)
{
    // Only a yes acts. The desktop is handed to the owner, while Wintips and the calculator are
    // started without closing the browser.
    if (data == CMDDATA_YES) {
        if (message == CMDMSG_DLG_DESKTOP) {
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_DISPLAY, 3, nullptr);
        } else if (!Launch(message == CMDMSG_DLG_WINTIPS ? TourProgram() : "calc", "", false)) {
            TellProgramDidNotStart(message == CMDMSG_DLG_WINTIPS ? "Wintips." : "Windows Calculator.");
        }
    }
    lcdStrip.Hide();
    if (auto* page = GetCurrentPage())
        page->SetButtonState(message == CMDMSG_DLG_DESKTOP ? 56 : message == CMDMSG_DLG_WINTIPS ? 57
                                                                                                : 58,
            false);
    interactive = true;
    // The dialog is only marked here and removed later.
    if (auto* dialog = sender.As<zoltControl>())
        dialog->pendingDelete = true;
}

void zoltControlPanel::ProgramQuestion(int command, zoltControlPanelButton* button)
{
    if (command == kCmdPreviewer) {
        // The database is saved before the question, so it is written even if the answer is no.
        SaveDatabaseForPreviewer();
        OpenDialog(CMDMSG_DLG_PIXMILL, DIALOG_YESNO, "The Pixmill", "previews even more filetypes", "than Quib.",
            "Do you want to run it?");
        m_programToLaunch = suite::kPreviewProgram;
    } else if (command == kCmdExplorer) {
        // If the explorer is missing, a notice replaces the question and m_programToLaunch keeps
        // its old value.
        if (!suite::ProgramIsThere(suite::kExplorerProgram)) {
            Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_KRNOTFOUND);
            if (button != nullptr)
                button->SetState(false);
            return;
        }
        OpenDialog(CMDMSG_DLG_HANDOVER, DIALOG_YESNO, "Korrel makes it easy", "for accomplished Quib users",
            "to graduate into Windows.", "Do you feel ready?");
        // Made before the answer: the explorer may only start once it is gone again.
        CreateHandOverMarker();
        m_programToLaunch = suite::kExplorerProgram;
    } else {
        // The feedback question also uses CMDMSG_DLG_HANDOVER, so ProgramReply closes the browser
        // for it as well as for the explorer.
        OpenDialog(CMDMSG_DLG_HANDOVER, DIALOG_YESNO, "Please tell us what you", "think of Quib with the",
            "Feedback program.", "Would you like to run it now?");
        m_programToLaunch = suite::kFeedbackProgram;
    }
    machine.initiatingButton = button;
}

void zoltControlPanel::ProgramReply(int message, int data, MsgObject sender)
{
    // Only the handover message launches with close set. On failure the notice names the program
    // by its title, e.g. "Korrel." for "..\Korrel\Korrel.exe".
    if (data == CMDDATA_YES && !Launch(m_programToLaunch, "", message == CMDMSG_DLG_HANDOVER))
        TellProgramDidNotStart(ProgramTitle(m_programToLaunch) + ".");
    if (auto* dialog = sender.As<zoltControl>())
        dialog->pendingDelete = true;
    Unlight();
}
