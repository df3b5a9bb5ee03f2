/*
 * Keeps the tree of corridors that one browser shows. Each corridor is both a child of the
 * browser's scene and an entry in the corridors list; current points at the one last opened or
 * returned to, and parent and openBranch link a branch to the corridor it opened from. Requests to
 * the rest of the program go through Send to the owner's message pump. Closing is deferred:
 * CloseBranch queues a corridor in toDelete, and Tick deletes queued corridors after every
 * corridor has ticked, clearing pointers to them first. Loops that call into corridors walk a
 * snapshot and skip any corridor that has left the list meanwhile.
 */
#include "zolt/building/Browser.h"

#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/common/DebugLog.h"
#include "zolt/shell/MainGlobals.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Sign.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A copy of the list's pointers, so a loop can keep going when a call removes corridors from the
// list.
std::vector<zoltCorridor*> CorridorSnapshot(const CObList& list)
{
    std::vector<zoltCorridor*> corridors;
    corridors.reserve(std::size_t(list.GetCount()));
    for (POSITION position = list.GetHeadPosition(); position;)
        corridors.push_back(static_cast<zoltCorridor*>(list.GetNext(position)));
    return corridors;
}

} // namespace

CorridorList::~CorridorList()
{
    DeleteAll();
}

// Only takes the corridor out of the list and never deletes it; a corridor that is not in the list
// is ignored.
void CorridorList::Remove(zoltCorridor* corridor)
{
    if (POSITION position = Find(corridor)) {
        RemoveAt(position);
        DebugLog("\r\nCorridorList::Remove okay");
    }
}

zoltBrowser::~zoltBrowser()
{
    // Iterates a snapshot because Remove changes the list. Every queued corridor came from this
    // list and is deleted here, so toDelete is only cleared, not walked.
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        corridors.Remove(corridor);
        delete corridor;
    }
    current = nullptr;
    toDelete.clear();
}

int zoltBrowser::Send(int message, int data, MsgObject object)
{
    // Returns 0 when there is no owner.
    return owner ? owner->MessagePump(message, data, object) : 0;
}

void zoltBrowser::SendVector(int message, const D3DVECTOR& vector)
{
    Send(message, 0, &vector);
}

zoltCorridor* zoltBrowser::AddCorridor(const D3DVECTOR& position, LONG folderKey)
{
    auto* corridor = new zoltCorridor;
    // A corridor whose Create fails is deleted, and nothing is added or made current.
    if (!corridor->Create(position, folderKey, this, floorStyle)) {
        delete corridor;
        return nullptr;
    }
    AddChild(corridor);
    corridors.AddTail(corridor);
    current = corridor;
    return corridor;
}

bool zoltBrowser::Create(zoltMessageTarget* target, const D3DVECTOR& position, LONG key, bool showFirstBatch,
    bool floorStyled)
{
    floorStyle = floorStyled;
    owner = target;
    rootKey = key;
    // The refresh for the root folder goes out, with a pointer to rootKey, before the corridor
    // reads it.
    Send(CMDMSG_REFRESH, 0, &rootKey);
    zoltCorridor* corridor = AddCorridor(position, key);
    if (corridor == nullptr)
        return false;
    // At skill mode 1 the corridor tutorial is shown once and then marked as shown in the config.
    if (zoltConfig.SkillMode() == 1 && !zoltConfig.TutorialShown(kTutorialCorridor)) {
        Send(CMDMSG_SHOW_TUTORIAL, kTutorialCorridor, nullptr);
        zoltConfig.SetTutorialShown(kTutorialCorridor, true);
    }
    if (showFirstBatch)
        corridor->ShowBatch(0, true, true);
    DebugLog("\r\n--> zoltBrowser::Create passed okay.");
    return true;
}

// Refreshes the folder, builds and shows the corridor's first batch, then links it both ways to
// its parent and makes it current.
zoltCorridor* zoltBrowser::OpenBranch(zoltCorridor* parentCorridor, const D3DVECTOR& position, LONG folderKey)
{
    DebugLog("\r\nzoltBrowser::OpenBranch key:%u", unsigned(folderKey));
    Send(CMDMSG_REFRESH, 0, &folderKey);
    auto* corridor = new zoltCorridor;
    corridor->Create(position, folderKey, this, floorStyle);
    corridor->ShowBatch(0, true, true);
    AddChild(corridor);
    corridors.AddTail(corridor);
    DebugLog("\r\n--> Opened branch: path: %s", corridor->GetPath().c_str());
    current = corridor;
    corridor->parent = parentCorridor;
    if (parentCorridor)
        parentCorridor->openBranch = corridor;
    return corridor;
}

bool zoltBrowser::CloseBranch(LONG folderKey)
{
    DebugLog("\r\nzoltBrowser::CloseBranch");
    // The parent folder is refreshed only when both the element and its parent are found.
    if (CFileElement* element = zoltLookupElement(folderKey)) {
        if (CFileElement* up = element->GetParent()) {
            LONG parentKey = up->GetKey();
            Send(CMDMSG_REFRESH, 0, &parentKey);
        }
    }
    zoltCorridor* corridor = FindCorridor(folderKey);
    if (corridor == nullptr)
        return false;
    // A corridor is queued only once, so a second close of the same folder before the next Tick
    // cannot delete it twice.
    if (std::find(toDelete.begin(), toDelete.end(), corridor) == toDelete.end())
        toDelete.push_back(corridor);
    // current moves to the parent now, though the corridor itself lives on until Tick.
    current = corridor->parent;
    return true;
}

// Returns false on every path. It re-reads the parent's listing, shows the batch holding
// folderKey, and puts the given door on the divider for that folder.
bool zoltBrowser::RebuildParent(LONG folderKey, zoltDoor* door)
{
    DebugLog("\r\nzoltBrowser::RebuildParent");
    zoltCorridor* branch = FindCorridor(folderKey);
    if (branch == nullptr || branch->parent == nullptr)
        return false;
    zoltCorridor* up = branch->parent;
    up->GetDesc().SetPath();
    up->ShowBatch(up->GetBatchStart(up->GetDesc().IndexOf(folderKey)), true, true);
    if (zoltBranchDivider* divider = up->FindDivider(folderKey)) {
        // A different door already on the divider is detached, dropped from the parent's doors and
        // deleted before being replaced.
        if (zoltDoor* made = divider->door; made && made != door) {
            made->Detach();
            up->doors.Remove(made);
            delete made;
        }
        divider->door = door;
        branch->HideDividers();
    }
    return false;
}

// Returns the first corridor for that folder key, or null when there is none.
zoltCorridor* zoltBrowser::FindCorridor(LONG folderKey) const
{
    for (POSITION position = corridors.GetHeadPosition(); position;) {
        auto* corridor = static_cast<zoltCorridor*>(corridors.GetNext(position));
        if (corridor->folderKey == folderKey)
            return corridor;
    }
    return nullptr;
}

int zoltBrowser::RebuildCorridor(zoltCorridorPlace* place, LONG key)
{
    auto* corridor = dynamic_cast<zoltCorridor*>(place);
    // Returns 0 when the place is not a corridor.
    return corridor ? corridor->Rebuild(key) : 0;
}

void zoltBrowser::RebuildCurrentCorridor()
{
    if (current == nullptr)
        return;
    current->Rebuild(current->folderKey);
    // Puts the user at the start of segment 0, facing +z.
    SendVector(CMDMSG_USER_SET_POSITION, current->SegmentStart(0));
    SendVector(CMDMSG_USER_SET_DIRECTION, { 0, 0, 1 });
}

void zoltBrowser::FaceDoor(zoltCorridorSegment* segment, LONG key)
{
    auto* file = dynamic_cast<zoltFileSegment*>(segment);
    if (file == nullptr)
        return;
    int const door = file->DoorOf(key);
    // Doors 1 and 3 face -x and the others face +x; door 2, for example, gives (1, 0, 0). A
    // segment that is not a file segment leaves the direction unchanged.
    bool const minusX = door == 1 || door == 3;
    SendVector(CMDMSG_USER_SET_DIRECTION, { minusX ? -1.0f : 1.0f, 0, 0 });
}

void zoltBrowser::MoveUserToElement(LONG key)
{
    if (current == nullptr)
        return;
    // Places the user at the start of the key's segment and turns him to its door.
    int const index = current->GetDesc().IndexOf(key);
    SendVector(CMDMSG_USER_SET_POSITION, current->SegmentStart(index));
    FaceDoor(current->GetSegment(index), key);
}

zoltCorridor* zoltBrowser::OpenPath(LONG folderKey)
{
    // The folder and its ancestors below the root corridor's folder (the drive), from the top
    // down. A folder outside the root's tree opens nothing beyond the root corridor.
    std::vector<LONG> keys;
    // For example, with root key 10 and folder 30 whose parent is 20, whose parent is 10, keys
    // ends as [20, 30].
    bool underRoot = false;
    for (CFileElement* at = zoltLookupElement(folderKey); at; at = at->GetParent()) {
        if (at->GetKey() == rootKey) {
            underRoot = true;
            break;
        }
        keys.insert(keys.begin(), at->GetKey());
    }
    if (!underRoot)
        keys.clear();
    zoltCorridor* present = FindCorridor(rootKey);
    for (LONG key : keys) {
        // Stops when there is no root corridor, or at a key of -1.
        if (present == nullptr || key == -1)
            break;
        // Shows the batch holding the key, so that its divider exists to be found.
        present->ShowBatch(present->GetBatchStart(present->GetDesc().IndexOf(key)), true, false);
        zoltBranchDivider* divider = present->FindDivider(key);
        // A folder that is not among its parent's children (gone, or never read) ends the path
        // at the corridor reached so far.
        if (divider == nullptr)
            break;
        zoltCorridor* next = OpenBranchAt(present, divider);
        if (next == nullptr)
            break;
        // The divider's door moves from the parent's doors to the new corridor as its entrance,
        // and is detached and reattached so that it hangs under its new owner.
        if (zoltDoor* door = divider->door) {
            present->doors.Remove(door);
            next->SetEntranceDoor(door);
            door->owner = next;
            door->kept = true;
            door->Detach();
            door->Attach();
        }
        present = next;
    }
    // The deepest corridor reached: the root corridor when keys is empty, or null when there is no
    // root corridor.
    return present;
}

zoltCorridor* zoltBrowser::OpenBranchAt(zoltCorridor* parentCorridor, zoltBranchDivider* divider)
{
    if (divider == nullptr)
        return nullptr;
    D3DVECTOR const at = divider->GetPosition();
    auto* corridor = new zoltCorridor;
    // The branch starts one segment length beyond the divider in +z and shows the divider's
    // folder.
    corridor->Create({ at.x, at.y, at.z + zoltCorridor::kSegmentLength }, divider->key, this, floorStyle);
    AddChild(corridor);
    corridors.AddTail(corridor);
    DebugLog("\r\n--> Opened branch: path: %s", corridor->GetPath().c_str());
    corridor->parent = parentCorridor;
    if (parentCorridor)
        parentCorridor->openBranch = corridor;
    current = corridor;
    return corridor;
}

// When OpenPath stops early, the user lands at the start of the deepest corridor it reached,
// facing +z.
void zoltBrowser::TeleportToFolder(LONG folderKey)
{
    Send(CMDMSG_REFRESH, 0, &folderKey);
    zoltCorridor* last = OpenPath(folderKey);
    if (last == nullptr)
        return;
    last->ShowBatch(0, true, true);
    SendVector(CMDMSG_USER_SET_POSITION, last->SegmentStart(0));
    SendVector(CMDMSG_USER_SET_DIRECTION, { 0, 0, 1 });
}

void zoltBrowser::TeleportToFile(LONG fileKey)
{
    CFileElement* file = zoltLookupElement(fileKey);
    CFileElement* folder = file ? file->GetParent() : nullptr;
    // An unknown file, or one with no parent, falls back to the root folder.
    LONG folderKey = folder ? folder->GetKey() : rootKey;
    Send(CMDMSG_REFRESH, 0, &folderKey);
    zoltCorridor* last = OpenPath(folderKey);
    if (last == nullptr)
        return;
    int const index = last->GetDesc().IndexOf(fileKey);
    last->ShowBatch(last->GetBatchStart(index), true, true);
    SendVector(CMDMSG_USER_SET_POSITION, last->SegmentStart(index));
    zoltCorridorSegment* segment = last->GetSegment(index);
    // A file segment turns the user to the file's door; any other segment faces him +x.
    if (dynamic_cast<zoltFileSegment*>(segment))
        FaceDoor(segment, fileKey);
    else
        SendVector(CMDMSG_USER_SET_DIRECTION, { 1, 0, 0 });
}

// Only the current corridor's carpet changes, and nothing happens when there is none.
void zoltBrowser::SetCarpet(int style)
{
    if (current)
        current->SetCarpet(style);
}

void zoltBrowser::SetWall(int style)
{
    if (current)
        current->SetWall(style);
}

void zoltBrowser::ShowTutorial(int page)
{
    Send(CMDMSG_SHOW_TUTORIAL, page, nullptr);
}

void zoltBrowser::PreloadCorridorTextures(zoltCorridor* corridor)
{
    // Marks are cleared first, so only the previews of this corridor's file segments are queued. A
    // null corridor only clears the marks and runs the preload.
    ClearTextureMarks();
    if (corridor) {
        for (POSITION position = corridor->segments.GetHeadPosition(); position;) {
            auto* file = dynamic_cast<zoltFileSegment*>(static_cast<CObject*>(corridor->segments.GetNext(position)));
            if (file == nullptr)
                continue;
            for (zoltPreviewSign* sign : file->previewSigns) {
                if (sign)
                    AddPreloadTexture(sign->texture);
            }
        }
    }
    PreloadTextures();
}

bool zoltBrowser::DoAutoPilot(zoltCorridorSegment* target)
{
    DebugLog("\r\nzoltBrowser::DoAutoPilot");
    // Returns false for a null segment or one with no corridor; otherwise the user is steered to
    // that segment's start.
    if (target == nullptr || target->corridor == nullptr)
        return false;
    SendVector(CMDMSG_USER_AUTOPILOT, target->corridor->SegmentStart(target->index));
    return true;
}

bool zoltBrowser::CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list)
{
    // Reports the first hit of any corridor still in the list.
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor) && corridor->CollideElements(user, element, list))
            return true;
    }
    return false;
}

bool zoltBrowser::CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor) && corridor->CollideProps(user, prop, list))
            return true;
    }
    return false;
}

// Clears every parent, openBranch and current pointer to the corridor, so none is left pointing at
// it once Tick deletes it.
void zoltBrowser::Unlink(zoltCorridor* corridor)
{
    for (POSITION position = corridors.GetHeadPosition(); position;) {
        auto* other = static_cast<zoltCorridor*>(corridors.GetNext(position));
        if (other->parent == corridor)
            other->parent = nullptr;
        if (other->openBranch == corridor)
            other->openBranch = nullptr;
    }
    if (current == corridor)
        current = nullptr;
}

void zoltBrowser::Tick()
{
    // OnActivateApp arms the countdown, and the update runs once, on the tick that takes it to
    // zero. With 3, the first two ticks only count down and the third runs the update; the count
    // then stays at 0.
    if (reactivationCountdown > 0 && --reactivationCountdown == 0) {
        if (FileSystemRoot* root = TheDatabaseManager().GetRoot())
            root->Command(fslib::Cmd::Update, 0, 0);
        Send(CMDMSG_REFRESH, 0, nullptr);
        // The folder may have gone while the program was away: the rebuild then shows an
        // empty corridor.
        if (current) {
            if (CFileElement* folder = zoltLookupElement(current->folderKey))
                folder->Refresh();
        }
        RebuildCurrentCorridor();
    }
    TickTexturePreload();
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor))
            corridor->Tick();
    }
    // std::exchange empties the queue before the loop, so a corridor queued during these deletions
    // waits for the next Tick. Each one is removed, unlinked and detached from the scene before
    // delete.
    for (zoltCorridor* corridor : std::exchange(toDelete, {})) {
        DebugLog("\r\nzoltBrowser::DELETING CORRIDOR %s", corridor->GetPath().c_str());
        corridors.Remove(corridor);
        Unlink(corridor);
        DeleteChild(corridor);
        delete corridor;
    }
}

bool zoltBrowser::LabelPick(int pickCode, CObject* segmentObject, CObject* picked)
{
    // Door pick codes kPickFileDoor1 to kPickFileDoor1 + 3 index keys 0 to 3; kPickFileDoor1 + 2,
    // for example, reads keys[2].
    if (pickCode >= kPickFileDoor1 && pickCode <= kPickFileDoor1 + 3) {
        if (auto* file = dynamic_cast<zoltFileSegment*>(segmentObject)) {
            LONG const key = file->keys[std::size_t(pickCode - kPickFileDoor1)];
            Send(CMDMSG_SHOW_LABEL, 0, MsgObject::Key(key));
        }
    } else if (pickCode == kPickNameSign) {
        if (auto* sign = dynamic_cast<zoltNameSign*>(picked); sign && sign->keyRef)
            Send(CMDMSG_SHOW_LABEL, 0, MsgObject::Key(*sign->keyRef));
    }
    // Always returns false, so a label pick never counts as handled.
    return false;
}

namespace {

// The segment that a picked element or prop belongs to, for the autopilot and the door labels.
zoltCorridorSegment* SegmentOfElement(rtzyPropElement* element)
{
    // link is read as a segment only when value equals kSegmentElementValue; any other element
    // gives null.
    auto* placed = dynamic_cast<zoltPropElement*>(element);
    if (placed == nullptr || placed->value != kSegmentElementValue)
        return nullptr;
    return reinterpret_cast<zoltCorridorSegment*>(placed->link);
}

zoltCorridorSegment* SegmentOfProp(zoltProp* prop)
{
    if (prop == nullptr)
        return nullptr;
    // A prop's pick code is its kind; what it belongs to, its pick-code word.
    if (prop->pickCode == kSegmentElementValue)
        return dynamic_cast<zoltCorridorSegment*>(prop->owner);
    // A batch door's leaf reaches its segment through the door's user datum.
    if (prop->kind == kPropKindDoorLeaf) {
        if (auto* door = dynamic_cast<zoltDoor*>(prop->owner); door && door->id == kDoorIdBatch)
            return reinterpret_cast<zoltCorridorSegment*>(door->userDatum);
    }
    return nullptr;
}

} // namespace

bool zoltBrowser::OnPick(rtzyPropElement* element, int pointerMode)
{
    // In autopilot mode the pick is always handled. A new autopilot starts only when the user is
    // not already on one, and a pick with no segment starts nothing.
    if (pointerMode == kPointerAutopilot) {
        if (!(TheUser() && TheUser()->AutoPilot()))
            DoAutoPilot(SegmentOfElement(element));
        return true;
    }
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor) && corridor->OnPick(element, pointerMode))
            return true;
    }
    auto* placed = dynamic_cast<zoltPropElement*>(element);
    if (placed == nullptr)
        return false;
    // When no corridor handles the pick, the element's kind is tried as a door or name-sign label.
    return LabelPick(placed->kind, SegmentOfElement(element), nullptr);
}

bool zoltBrowser::OnPick(zoltProp* prop, int pointerMode)
{
    DebugLog("\r\nzoltBrowser::OnPick");
    if (pointerMode == kPointerAutopilot) {
        if (!(TheUser() && TheUser()->AutoPilot()))
            DoAutoPilot(SegmentOfProp(prop));
        return true;
    }
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor) && corridor->OnPick(prop, pointerMode))
            return true;
    }
    if (prop == nullptr)
        return false;
    // The prop's owner is passed on so that a picked name sign can show its label.
    return LabelPick(prop->kind, SegmentOfProp(prop), prop->owner);
}

bool zoltBrowser::OnPickDblClk(rtzyPropElement* element)
{
    auto* placed = dynamic_cast<zoltPropElement*>(element);
    // A double click on a file door asks to open that door's key, and the corridors are not asked.
    if (placed && placed->kind >= kPickFileDoor1 && placed->kind <= kPickFileDoor1 + 3) {
        if (auto* file = dynamic_cast<zoltFileSegment*>(SegmentOfElement(element))) {
            Send(CMDMSG_CONFIRM_OPEN, 0, MsgObject::Key(file->keys[std::size_t(placed->kind - kPickFileDoor1)]));
            return true;
        }
    }
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor) && corridor->OnPickDblClk(element))
            return true;
    }
    return false;
}

bool zoltBrowser::OnPickDblClk(zoltProp* prop)
{
    // Matches the element version, with the segment found through the prop.
    if (prop && prop->kind >= kPickFileDoor1 && prop->kind <= kPickFileDoor1 + 3) {
        if (auto* file = dynamic_cast<zoltFileSegment*>(SegmentOfProp(prop))) {
            Send(CMDMSG_CONFIRM_OPEN, 0, MsgObject::Key(file->keys[std::size_t(prop->kind - kPickFileDoor1)]));
            return true;
        }
    }
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor) && corridor->OnPickDblClk(prop))
            return true;
    }
    return false;
}

void zoltBrowser::OnActivateApp()
{
    DebugLog("\r\nzoltBrowser::OnActivateApp()");
    // Shows the update notice and defers the update itself to Tick; a second activation before
    // then starts the count again.
    Send(CMDMSG_SHOW_DBUPDATE, 0, nullptr);
    reactivationCountdown = kReactivationTicks;
}

void zoltBrowser::Refresh()
{
    // Refreshes every corridor still in the list, walking a snapshot of it.
    for (zoltCorridor* corridor : CorridorSnapshot(corridors)) {
        if (corridors.Find(corridor))
            corridor->Refresh();
    }
}
