// The panel's first look at every 3D pick, and the operations that wait for the user to click
// an item: what a picked door leads to, and the properties of a picked file door.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/FileDoorElements.h"
#include "zolt/shell/Places.h"
#include "zolt/world/DoorIds.h"
#include "zolt/shell/PosterInfo.h"
#include "zolt/shell/PropertiesDialog.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/WallPicture.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"

#include "rtzy/rtzyTexture.h"

namespace {

bool IsPanelFileDoor(const zoltProp& prop)
{
    return IsFileDoorKind(prop.kind);
}

}

// The door's index among its owner's file doors is its kind minus kFileDoorKindFirst; any other
// kind asks for index 0. A result of -1 means no key, as it does for every key in this file.
LONG zoltControlPanel::GetDoorKey(const zoltProp& door)
{
    const auto* owner = dynamic_cast<const zoltFileDoorsOwner*>(door.owner);
    if (owner == nullptr)
        return -1;
    return owner->GetFileDoorKey(IsPanelFileDoor(door) ? door.kind - kFileDoorKindFirst : 0);
}

// Takes a pick only while a rename waits for one. A file door gives its file's key; a door leaf
// gives the floor key for lobby-floor and anteroom doors and the folder key for branch doors.
// Anything else is left for normal pick handling.
bool zoltControlPanel::TakePickedProp(zoltProp* prop)
{
    if (!pick.waitingForPick)
        return false;
    LONG key = -1;
    if (IsPanelFileDoor(*prop)) {
        key = GetDoorKey(*prop);
    } else if (prop->kind == kPropKindDoorLeaf) {
        if (const auto* door = dynamic_cast<const zoltDoorLeafOwner*>(prop->owner)) {
            const int id = door->GetDoorId();
            if (id == kDoorIdLobbyFloor || id == kDoorIdAnteroom)
                key = door->GetFloorKey();
            else if (id == kDoorIdBranch)
                key = door->GetFolderKey();
        }
    }
    if (key < 0)
        return false;
    pick.waitingForPick = false;
    pick.pickedKey = key;
    pick.pickedProp = prop;
    // Clearing the mesh element leaves pickedKey as the only reference StepRename has to what was
    // picked.
    pick.pickedMeshElement = nullptr;
    return true;
}

// A true return means the panel used the pick. pickHappened is set for every pick, even one that
// nothing takes; StepRename uses it to see that a floor or corridor click found no usable door.
bool zoltControlPanel::OnPickProp(zoltProp* prop, int)
{
    if (prop == nullptr)
        return false;
    pick.pickHappened = true;
    if (TakePickedProp(prop))
        return true;
    if (IsPanelFileDoor(*prop)) {
        // Only the properties command keeps a file door: at any other time the pick opens the
        // door as usual.
        if (machine.PendingState() != PanelState::PickForProperties || pick.propertiesDoor != nullptr)
            return false;
        pick.propertiesDoor = prop;
        return true;
    }
    if (prop->kind != kPropKindWallPicture)
        return false;
    // In poster pick mode the next wall picture becomes the poster target; its orientation is read
    // only when the picture is a zoltWallPicture.
    if (poster.posterPickMode) {
        poster.posterPickMode = false;
        poster.posterTarget = prop->GetWallPicture();
        if (const auto* picture = dynamic_cast<const zoltWallPicture*>(poster.posterTarget))
            poster.posterLandscape = !picture->portrait;
        return true;
    }
    // Only one poster info box at a time: while one is shown, the pick goes on to normal handling.
    if (poster.posterInfoShown)
        return false;
    // A picture without a texture still consumes the pick but opens no box.
    if (rtzyTexture* texture = prop->GetTexture()) {
        auto* info = new zoltPosterInfo;
        info->Create(this, texture->GetName());
        controls.AddTail(info);
        poster.posterInfoShown = true;
    }
    return true;
}

// Only a zoltPropElement of a file-door kind whose owner is a zoltFileDoorElementOwner yields a
// key.
LONG zoltControlPanel::GetDoorKey(const rtzyPropElement& door)
{
    const auto* placed = dynamic_cast<const zoltPropElement*>(&door);
    if (placed == nullptr || !IsFileDoorKind(placed->kind))
        return -1;
    const auto* owner = dynamic_cast<const zoltFileDoorElementOwner*>(placed->owner);
    return owner != nullptr ? owner->GetFileDoorKey(*placed) : -1;
}

// Mesh elements can only be taken as file doors; door leaves come through TakePickedProp.
bool zoltControlPanel::TakePickedElement(rtzyPropElement* element)
{
    if (!pick.waitingForPick)
        return false;
    const LONG key = GetDoorKey(*element);
    if (key < 0)
        return false;
    pick.waitingForPick = false;
    pick.pickedKey = key;
    pick.pickedProp = nullptr;
    pick.pickedMeshElement = element;
    return true;
}

bool zoltControlPanel::OnPickElement(rtzyPropElement* element, int)
{
    if (element == nullptr)
        return false;
    pick.pickHappened = true;
    if (TakePickedElement(element))
        return true;
    auto* placed = dynamic_cast<zoltPropElement*>(element);
    if (placed == nullptr)
        return false;
    if (IsFileDoorKind(placed->kind)) {
        // As for a file-door prop: kept only while the properties command waits for one.
        if (machine.PendingState() != PanelState::PickForProperties || pick.propertiesDoor != nullptr || pick.propertiesKey >= 0)
            return false;
        // Elements are kept by key rather than by pointer. A door without a key is not consumed,
        // so it opens as usual.
        pick.propertiesKey = GetDoorKey(*placed);
        return pick.propertiesKey >= 0;
    }
    if (placed->kind != kPropKindWallPicture)
        return false;
    if (poster.posterPickMode) {
        poster.posterPickMode = false;
        // Unlike the prop path, posterLandscape is left as it was.
        poster.posterTarget = placed->GetWallPicture();
        return true;
    }
    if (poster.posterInfoShown)
        return false;
    if (rtzyTexture* texture = placed->GetTexture()) {
        auto* info = new zoltPosterInfo;
        info->Create(this, texture->GetName());
        controls.AddTail(info);
        poster.posterInfoShown = true;
    }
    return true;
}

// Shared end of every pick operation: clears the LCD text, gives control back to the user,
// unlights the buttons and returns the panel to idle.
void zoltControlPanel::EndPickOperation()
{
    pick.waitingForPick = false;
    lcdStrip.Clear();
    interactive = true;
    Unlight();
    machine.SetPendingState(PanelState::Idle);
}

void zoltControlPanel::StepPickState()
{
    // A test hook can supply Escape; otherwise the high bit of GetAsyncKeyState reports whether
    // the key is down at this moment.
    const bool escape = hooks.escapePressed ? hooks.escapePressed() : (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    // The delete, rename and categorise steps each return true when they own the current pending
    // state, and then nothing else runs.
    if (StepDelete(escape) || StepRename(escape) || StepCategorise())
        return;
    switch (machine.PendingState()) {
    case PanelState::PickForProperties: {
        if (escape) {
            pick.propertiesDoor = nullptr;
            pick.propertiesKey = -1;
            EndPickOperation();
            break;
        }
        // Nothing picked yet: keep waiting.
        if (pick.propertiesDoor == nullptr && pick.propertiesKey < 0)
            break;
        CFileElement* element
            = zoltLookupElement(pick.propertiesDoor != nullptr ? GetDoorKey(*pick.propertiesDoor) : pick.propertiesKey);
        // Both are cleared before the lookup result is used, so the next pick can be kept if this
        // door's file is missing.
        pick.propertiesDoor = nullptr;
        pick.propertiesKey = -1;
        if (element == nullptr)
            break; // a door whose file is gone: keep waiting for another
        // -1 means no answer yet; PropertiesOpen ends only once the dialog has replied.
        m_dialogReply = -1;
        auto* dialog = new zoltPropertiesDialog;
        dialog->Create(this, element);
        controls.AddTail(dialog);
        machine.SetPendingState(PanelState::PropertiesOpen);
        break;
    }
    case PanelState::PropertiesOpen:
        if (m_dialogReply != -1)
            EndPickOperation();
        break;
    default:
        break;
    }
}
