// Renaming a personal floor, a corridor or a room: the user clicks its door, types the new name,
// and the building shows the renamed item.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/TextField.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Input.h"
#include "platform/win32/Paths.h"
#include "platform/display/VirtualKeys.h"

namespace {

// A virtual element without a parent is a top-level virtual drive, which the building shows as a
// floor.
bool IsVirtualDrive(const CFileElement& element)
{
    return element.GetKind() == kKindVirtual && element.GetParent() == nullptr;
}

// From the last dot of the name, the dot included; empty without one.
CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot);
}

}

// Every command except the floor and corridor ones renames a room.
void zoltControlPanel::StartRename(int command, zoltControlPanelButton* button)
{
    switch (command) {
    case zolt::panel::kCmdRenameFloor:
        SetLcdText("Please go to the lobby of the floor you'd like to rename, and click on the doors leading to the "
                   "drive corridor. Press 'ESC' to cancel. ");
        machine.SetPendingState(PanelState::RenameFloor);
        break;
    case zolt::panel::kCmdRenameCorridor:
        SetLcdText("Please click on the doors at the start of the corridor you'd like to rename. Push 'ESC' on your "
                   "keyboard to cancel. ");
        machine.SetPendingState(PanelState::RenameCorridor);
        break;
    default:
        SetLcdText("Please click on the door of the file you'd like to rename. Push 'ESC' on your keyboard to cancel. ");
        machine.SetPendingState(PanelState::RenameRoom);
        break;
    }
    machine.initiatingButton = button;
    interactive = false;
    // Lets TakePickedProp and TakePickedElement fill pickedKey. pickHappened starts false so
    // StepRename can tell when a click found nothing usable.
    pick.waitingForPick = true;
    pick.pickHappened = false;
    pick.pickedElement = nullptr;
}

// Clears the reply and the typed name, opens a dialog prefilled with the current name, and stops
// movement while it is open; StepRename resumes movement once a reply arrives.
void zoltControlPanel::AskNewName(const char* line1, const char* line2, const CString& name)
{
    m_dialogReply = -1;
    m_typedName.clear();
    auto* dialog = new zoltDialog;
    dialog->Create(this, CMDMSG_DLG_RENAME, 3, -1, -1, line1, line2, "", "");
    dialog->SetText(name.c_str());
    controls.AddTail(dialog);
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_SUSPEND_MOVEMENT, 0, nullptr);
}

bool zoltControlPanel::StepRename(bool escape)
{
    // Relies on the order of PanelState: the three pick states run up to RenameRoom, then come the
    // apply states, and RenameOnlyFolders is the last of the rename states.
    if (machine.PendingState() < PanelState::RenameFloor || machine.PendingState() > PanelState::RenameOnlyFolders)
        return false;
    if (escape) {
        EndPickOperation();
        return true;
    }
    // Still waiting for a door. For a floor or corridor, a click that nothing took turns into the
    // matching refusal notice; a room rename waits for another click.
    if (machine.PendingState() <= PanelState::RenameRoom && pick.waitingForPick) {
        if (pick.pickHappened && machine.PendingState() != PanelState::RenameRoom)
            machine.SetPendingState(machine.PendingState() == PanelState::RenameFloor ? PanelState::RenameOnlyVirtual : PanelState::RenameOnlyFolders);
        return true;
    }
    if (machine.PendingState() <= PanelState::RenameRoom) {
        // Looked up once and then kept, so the checks below see the same element on every call.
        if (pick.pickedElement == nullptr)
            pick.pickedElement = zoltLookupElement(pick.pickedKey);
        CFileElement* element = pick.pickedElement;
        if (element == nullptr) {
            EndPickOperation();
            return true;
        }
        if (machine.PendingState() == PanelState::RenameFloor) {
            // Only a top-level virtual drive counts as a floor.
            if (!IsVirtualDrive(*element)) {
                machine.SetPendingState(PanelState::RenameOnlyVirtual);
                return true;
            }
            AskNewName("Type in the new name of the", "floor.", element->GetDisplayName());
            machine.SetPendingState(PanelState::RenameFloorApply);
        } else if (machine.PendingState() == PanelState::RenameCorridor) {
            if (!element->IsDirectory()) {
                machine.SetPendingState(PanelState::RenameOnlyFolders);
                return true;
            }
            if (RefusedAsProtected(*element, 1, CMDMSG_DLG_MESSAGE)) {
                EndPickOperation();
                return true;
            }
            AskNewName("", "Type in the new name.", element->GetDisplayName());
            machine.SetPendingState(PanelState::RenameApply);
        } else {
            if (element->IsDirectory())
                return true; // a corridor is no room: wait for Escape
            if (RefusedAsProtected(*element, 1, CMDMSG_DLG_MESSAGE)) {
                EndPickOperation();
                return true;
            }
            // The extension is left out of the name offered for editing and added back when the
            // rename is applied: "notes.old.txt" is offered as "notes.old".
            const CString& name = element->GetNameRef();
            const int dot = name.ReverseFind('.');
            const CString bare = dot < 0 ? name : name.Left(dot);
            DebugLog("\r\nrename room: %s, %s", element->GetPath(true).c_str(), bare.c_str());
            AskNewName("", "Please type in the new name.", bare);
            machine.SetPendingState(PanelState::RenameApply);
        }
        return true;
    }

    if (machine.PendingState() == PanelState::RenameOnlyVirtual) {
        Notice("", "Only doors to Virtual drives", "can be selected", "");
        EndPickOperation();
        return true;
    }
    if (machine.PendingState() == PanelState::RenameOnlyFolders) {
        Notice("You can only rename corridors", "inside Virtual or Physical", "drives.", "");
        EndPickOperation();
        return true;
    }

    // No reply yet; the dialog stays open.
    if (m_dialogReply == -1)
        return true;
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_RESUME_MOVEMENT, 0, nullptr);
    // Looked up again: a refresh while the name was typed may have dropped the element.
    CFileElement* element = zoltLookupElement(pick.pickedKey);
    pick.pickedElement = nullptr;
    if (m_dialogReply == CMDDATA_OK && element != nullptr) {
        if (machine.PendingState() == PanelState::RenameFloorApply) {
            // A nonzero result from Rename counts as success. Floors are renamed directly and need
            // no corridor rebuild.
            if (!zoltTextField::HoldsFloorNameRefusal(m_typedName) && element->Rename(CString(m_typedName.c_str())) != 0) {
                if (owner != nullptr)
                    owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
            } else {
                Notice("Couldn't rename floor", "with that name. Please", "choose another.", "");
            }
        } else if (zoltBrowserPlace* place = hooks.Browser()) {
            // A room keeps its type; a corridor gets exactly the typed name, dot or not. The typed
            // part must be a name by itself: an empty one would leave a room called ".txt".
            CString name(m_typedName.c_str());
            // Checked on the typed part alone, before the extension is added, so an empty entry
            // cannot pass as a name like ".txt".
            const bool plain = win32::IsValidNewWindowsName(name.view());
            if (!element->IsDirectory())
                name += ExtensionOf(element->GetNameRef());
            DebugLog("\r\nRENAMING: %s", name.c_str());
            // The refresh below may drop the element (a name the tree does not show): only its
            // key is used after it.
            const LONG key = element->GetKey();
            if (!plain) {
                Notice("", "Sorry! Quib can't use that", "name. Please choose another.", "");
            } else if (RefusedAsProtected(*element, 1, CMDMSG_DLG_MESSAGE)) {
                // Asked again: the disk may have changed while the name was typed.
            } else if (element->Rename(name) != 0) {
                element = nullptr;
                zoltCorridorPlace* corridor = place->GetCurrentCorridor();
                if (CFileElement* folder = corridor ? zoltLookupElement(corridor->GetKey()) : nullptr)
                    folder->Refresh();
                if (owner != nullptr)
                    owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
                // The corridor is rebuilt around the renamed key, and the user is moved to it only
                // if the element still exists after the refresh.
                place->RebuildCorridor(corridor, key);
                if (zoltLookupElement(key) != nullptr)
                    place->MoveUserToElement(key);
            } else {
                // Any other nonzero result is reported as the name already being in use.
                Notice("That name is already being", "used in this corridor. Please", "choose another.", "");
            }
        }
    }
    // Every answer, including cancel or a missing element, ends the operation here.
    EndPickOperation();
    return true;
}
