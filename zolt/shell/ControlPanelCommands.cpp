// The panel's commands that answer at once or open a question or the map, and the messages
// their dialogs, the inclusion list and the map send back.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelPicker.h"
#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/InclusionDialog.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/PanelMap.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/EventSlot.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/CommandCodes.h"

#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"

#include "platform/d3drm/D3DRMTypes.h"

using namespace zolt::panel;

namespace {

// The help buttons and the tip each asks for.
constexpr struct {
    // The help command's number, matched against the pressed command before any other handling.
    int command;
    // The tip number sent to the owner with CMDMSG_TOOLTIP.
    int tip;
} kPanelHelpTips[] {
    { 25, 27 },
    { 38, 8 },
    { 39, 12 },
    { 40, 17 },
    { 41, 20 },
    { 42, 33 },
    { 43, 37 },
    { 44, 41 },
    { 45, 47 },
    { 81, 73 },
};

}

// The dialog joins the panel's `controls` so the panel draws and ticks it. Its answer comes back
// as the `reply` message, which CommandMessage handles.
zoltDialog* zoltControlPanel::OpenDialog(int reply, int kind, const char* line1, const char* line2, const char* line3,
    const char* line4)
{
    auto* dialog = new zoltDialog;
    // A dialog without its picture still answers at its first tick, so it is kept either way.
    dialog->Create(this, reply, kind, -1, -1, line1, line2, line3, line4);
    controls.AddTail(dialog);
    return dialog;
}

void zoltControlPanel::OnDialogCommand(int command, zoltControlPanelButton* button)
{
    // Help buttons are checked first. A matching command only asks for its tip and switches its
    // button off, and never reaches the switch below.
    for (const auto& help : kPanelHelpTips) {
        if (help.command != command)
            continue;
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_TOOLTIP, help.tip, nullptr);
        if (button != nullptr)
            button->SetState(false);
        return;
    }
    auto* page = GetCurrentPage();
    switch (command) {
    case kCmdExit:
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_EXIT, 0, nullptr);
        if (button != nullptr)
            button->SetState(false);
        break;
    // Going to the start is deferred to the state machine instead of running inside the press.
    case kCmdGoStart:
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::GoStartNextTick);
        break;
    case kCmdFrameRate:
        // Posts the button's lit state as 1 or 0; a null button posts 0.
        TheEventSlot().Post(0, button != nullptr && button->lit ? 1 : 0, 0);
        break;
    case kCmdInclusion: {
        // The button is switched off at once; the list's answer arrives later as
        // CMDMSG_DLG_INCLUSION.
        auto* dialog = new zoltInclusionDialog;
        dialog->Create(this, 32, 120);
        controls.AddTail(dialog);
        if (button != nullptr)
            button->SetState(false);
        break;
    }
    case kCmdPosters:
        CloseList();
        lcdStrip.Hide();
        // A lit posters button starts the poster pick. Pressing it again, which leaves it unlit,
        // ends the pick and idles the machine.
        if (button != nullptr && button->lit) {
            if (page != nullptr)
                page->UnlightAll();
            button->SetState(true);
            machine.initiatingButton = button;
            SetLcdText("Please click on a poster. ");
            poster.posterPickMode = true;
            machine.SetPendingState(PanelState::WaitForPosterPick);
        } else {
            machine.SetPendingState(PanelState::Idle);
            poster.posterPickMode = false;
        }
        break;
    case kCmdBrighter:
    case kCmdDarker:
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_DISPLAY, command == kCmdBrighter ? 1 : 2, nullptr);
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::WaitThenUnlight);
        break;
    case kCmdReset:
        if (page != nullptr)
            page->UnlightAll();
        if (button != nullptr)
            button->SetState(true);
        machine.initiatingButton = button;
        CloseList();
        // The button stays lit while the question is up; the CMDMSG_DLG_RESET answer unlights it.
        OpenDialog(CMDMSG_DLG_RESET, DIALOG_RESET);
        break;
    case kCmdUserLevel:
        if (page != nullptr)
            page->UnlightAll();
        CloseList();
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_SHOW_SKILLMODE, 0, nullptr);
        break;
    case kCmdUndo:
        Undo(button);
        break;
    case kCmdMap:
        MapButton(button);
        break;
    case kCmdCarpets:
    case kCmdWalls:
    case kCmdPostersLandscape:
    case kCmdPostersPortrait:
    case kCmdLobbyFloors:
    case kCmdScreenSize:
    case kCmdCorridorSize:
    case kCmdTutorials:
        ListCommand(command, button);
        break;
    case kCmdDesignPageUp:
    case kCmdDesignPageDown:
    case kCmdOptionsPageUp:
    case kCmdOptionsPageDown:
        PageList(command, button);
        break;
    case kCmdNewPicture:
    case kCmdNewDocument:
        PersonalTypeIn(command, button);
        break;
    case kCmdDesktop:
    case kCmdWinTips:
    case kCmdCalculator:
        WindowsQuestion(command, button);
        break;
    case kCmdNewFloor:
    case kCmdNewCorridor:
    case kCmdNewRoom:
        NewItemTypeIn(command, button);
        break;
    case kCmdPreviewer:
    case kCmdExplorer:
    case kCmdFeedback:
        ProgramQuestion(command, button);
        break;
    // Any command not handled here just switches its button off.
    default:
        if (button != nullptr)
            button->SetState(false);
        break;
    }
}

void zoltControlPanel::MapButton(zoltControlPanelButton* button)
{
    // The closing map sends this command itself, after switching the button off.
    if (button != nullptr && button->lit) {
        // The picker is retracted and flagged before the map takes over. The map is told its
        // button and the main object so it can answer both when it closes.
        RetractPicker();
        if (m_picker != nullptr)
            m_picker->mapOpening = true;
        if (zoltPanelMap* map = Map()) {
            map->SetButton(button);
            map->SetMain(owner);
        }
        machine.initiatingButton = button;
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_SUSPEND_MOVEMENT, 0, nullptr);
        return;
    }
    // An unlit map button means the map is closing: movement comes back and the map is hidden.
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_RESUME_MOVEMENT, 0, nullptr);
    if (zoltPanelMap* map = Map())
        map->SetShown(false);
}

bool zoltControlPanel::PosterPickEscaped()
{
    // The hook is used when set. Otherwise the high bit of GetAsyncKeyState shows Escape held down
    // at this moment.
    const bool escape = hooks.escapePressed ? hooks.escapePressed() : (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    if (!escape)
        return false;
    poster.posterPickMode = false;
    lcdStrip.Hide();
    Unlight();
    machine.SetPendingState(PanelState::Idle);
    return true;
}

void zoltControlPanel::Undo(zoltControlPanelButton* button)
{
    // With nothing to undo, only the button is switched off.
    if (CanUndoFileOperation()) {
        CString folder;
        UndoFileOperation(&folder);
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
        zoltBrowserPlace* place = hooks.Browser();
        if (zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr) {
            // The corridor is rebuilt from the restored disk, the user is put at its start (-1)
            // and turned to face along +z.
            place->RebuildCorridor(corridor, -1);
            place->MoveUserToElement(-1);
            D3DVECTOR ahead { 0.0f, 0.0f, 1.0f };
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_USER_SET_DIRECTION, 0, MsgObject(&ahead));
        }
    }
    if (button != nullptr)
        button->SetState(false);
}

void zoltControlPanel::InclusionReply(int data)
{
    // Any answer other than OK changes nothing.
    if (data != CMDDATA_OK)
        return;
    if (FileSystemRoot* root = TheDatabaseManager().GetRoot()) {
        root->Command(fslib::Cmd::Update, 0, 0);
        // The categorised drives are built again with the new list.
        root->Attach(root->GetAttachment());
    }
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
    if (zoltBrowserPlace* place = hooks.Browser())
        place->RebuildCurrentCorridor();
}

bool zoltControlPanel::CommandMessage(int message, int data, MsgObject sender)
{
    // Closes the sending control by marking it for deletion. A sender that is not a control is
    // left alone.
    auto finish = [&] {
        if (auto* control = sender.As<zoltControl>())
            control->pendingDelete = true;
    };
    // The text typed into the sending dialog; it is empty when the sender is not a dialog.
    auto typed = [&] {
        CString text;
        if (auto* dialog = sender.As<zoltDialog>())
            dialog->GetText(text);
        return text;
    };
    switch (message) {
    case CMDMSG_DLG_INCLUSION:
        finish();
        InclusionReply(data);
        return true;
    case CMDMSG_DLG_RESET:
        if (data == CMDDATA_OK && owner != nullptr)
            owner->MessagePump(CMDMSG_RESET, 0, nullptr);
        finish();
        Unlight();
        return true;
    // Message 20 only closes its sender.
    case 20:
        finish();
        return true;
    // Each new-item dialog is closed whatever the answer. Only OK passes the typed name on.
    case CMDMSG_DLG_NEWFLOOR:
    case CMDMSG_DLG_NEWCORRIDOR:
    case CMDMSG_DLG_NEWROOM:
    case CMDMSG_DLG_NEWBITMAP:
    case CMDMSG_DLG_NEWWRITE:
    case CMDMSG_DLG_NEWFILES:
    case CMDMSG_DLG_NEWFOLDERS:
        finish();
        if (data == CMDDATA_OK)
            NewItemReply(message, typed());
        return true;
    // The program and Windows questions go to their reply functions with the sender, without
    // `finish` here.
    case CMDMSG_DLG_PIXMILL:
    case CMDMSG_DLG_HANDOVER:
        ProgramReply(message, data, sender);
        return true;
    case CMDMSG_DLG_DESKTOP:
    case CMDMSG_DLG_WINTIPS:
    case CMDMSG_DLG_CALCULATOR:
        WindowsReply(message, data, sender);
        return true;
    // The sender is cast to a list box and may come out null.
    case CMDMSG_LIST_SELECT:
        OnListItemChosen(data, sender.As<zoltControlListBox>());
        return true;
    case CMDMSG_LIST_HOVER:
        OnListItemPointed(data, sender.As<zoltControlListBox>());
        return true;
    case CMDMSG_TELEPORT:
        // A teleport chosen on the map: the world comes back, then the main object moves the user.
        if (owner != nullptr) {
            owner->MessagePump(CMDMSG_RESUME_RENDERING, 0, nullptr);
            owner->MessagePump(CMDMSG_RESUME_MOVEMENT, 0, nullptr);
        }
        if (zoltPanelMap* map = Map())
            map->SetShown(false);
        Unlight();
        // The teleport goes on to the owner with the map's data and sender unchanged.
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_TELEPORT, data, sender);
        return true;
    case CMDMSG_RESUME_RENDERING:
    // These are forwarded with their data dropped to 0 and no sender. SHOW_LABEL keeps its sender,
    // and SHOW_TUTORIAL keeps both its data and its sender.
    case CMDMSG_SUSPEND_MOVEMENT:
    case CMDMSG_RESUME_MOVEMENT:
        if (owner != nullptr)
            owner->MessagePump(message, 0, nullptr);
        return true;
    case CMDMSG_SHOW_LABEL:
        if (owner != nullptr)
            owner->MessagePump(message, 0, sender);
        return true;
    case CMDMSG_SHOW_TUTORIAL:
        if (owner != nullptr)
            owner->MessagePump(message, data, sender);
        return true;
    case CMDMSG_DISK_LOW:
        OpenDialog(CMDMSG_DLG_MESSAGE, DIALOG_DISKLOW);
        return true;
    // False lets the caller treat the message as one of its own.
    default:
        return false;
    }
}
