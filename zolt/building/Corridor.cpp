/*
 * Builds one folder's corridor from its description, a list of records laid out along z at
 * origin.z plus index times segmentLength. Only one batch at a time is built: ShowBatch builds and
 * attaches the records up to the next batch door or end, and RemoveBatch takes them out. The
 * corridor holds built segments, branch dividers, the doors it owns and the map controls it shows.
 * Doors report through DoorMessage, which shows or removes neighbouring batches and asks the
 * browser to open, close or rebuild branch corridors. It also moves a branch's entrance door
 * between parent and branch. Tick frees marked doors, prepares one name board for the next batch,
 * and ticks doors and controls. Loops run over snapshots because a door's message can change or
 * clear every list.
 */
#include "zolt/building/Corridor.h"

#include "zolt/building/Browser.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/building/Door.h"
#include "zolt/building/MapControl3D.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/common/DebugLog.h"
#include "zolt/shell/ProgressDialog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/PreparedNameBoards.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Sign.h"
#include "zolt/world/TimeUtil.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Time.h"

#include <cmath>
#include <vector>

namespace {

// A copy of a list's objects, so that a loop survives the list changing under it: a door's
// message may add doors, take one away or clear the whole corridor.
std::vector<CObject*> Snapshot(const CObList& list)
{
    std::vector<CObject*> objects;
    objects.reserve(std::size_t(list.GetCount()));
    for (POSITION position = list.GetHeadPosition(); position;)
        objects.push_back(list.GetNext(position));
    return objects;
}

bool Listed(const CObList& list, const CObject* object)
{
    // The lookup is a linear search. The cast only fits CObList::Find, which takes a non-const
    // pointer.
    return list.Find(const_cast<CObject*>(object)) != nullptr;
}

} // namespace

// A single selected preview sign is shared by every corridor. Clearing it only forgets it and does
// not resize the sign.
zoltPreviewSign* zoltCorridor::selectedPreviewSign = nullptr;

void zoltCorridor::ClearSelectedPreviewSign()
{
    selectedPreviewSign = nullptr;
}

zoltCorridor::zoltCorridor() = default;

zoltCorridor::~zoltCorridor()
{
    progress.reset();
    Clear();
    // Doors still listed here are this corridor's (kept ones included: the entrance door).
    doors.DeleteAll();
}

int zoltCorridor::Create(const D3DVECTOR& at, LONG key, zoltBrowser* owner, bool floorStyled)
{
    DebugLog("\r\n--->Corridor::Create start");
    origin = at;
    floorStyle = floorStyled;
    folderKey = key;
    browser = owner;
    CFileElement* folder = nullptr;
    // The path is cached at creation. GetPath prefers a fresh lookup and falls back to this copy
    // when the folder is gone.
    if (FileSystemRoot* root = TheDatabaseManager().GetRoot(); root && root->Lookup(key, folder) && folder)
        path = folder->GetPath(true);
    else
        path = CString();
    width = kWidth;
    segmentLength = kSegmentLength;
    // Without its pictures the overlay draws nothing, and the corridor is built all the same.
    progress = std::make_unique<zoltProgressDialog>();
    progress->Create();
    Progress(2, "Opening Corridor");
    // The description is bound to the folder key, and ShowBatch and Rebuild read their records
    // from it.
    description.SetKey(key);
    DebugLog("\r\n--->Corridor::Create end");
    return 1;
}

CString zoltCorridor::GetPath() const
{
    CFileElement* folder = nullptr;
    if (FileSystemRoot* root = TheDatabaseManager().GetRoot(); root && root->Lookup(folderKey, folder) && folder)
        return folder->GetPath(true);
    return path;
}

int zoltCorridor::Rebuild(LONG key)
{
    DebugLog("\r\n--->Corridor::Rebuild start");
    // RemoveSegment drops the head each time. A branch segment also removes its divider, and the
    // remaining dividers go in the next loop.
    while (!segments.IsEmpty())
        RemoveSegment(static_cast<zoltCorridorSegment*>(segments.GetHead()));
    for (CObject* object : Snapshot(dividers))
        RemoveSegment(static_cast<zoltBranchDivider*>(object));
    // Bumping clearings lets a running Tick see that a door's message has rebuilt the corridor, so
    // it stops using its snapshot.
    cleared = 1;
    ++clearings;
    // Unlike Clear, Rebuild deletes every door except the entrance door, whether or not the door
    // is kept.
    for (CObject* object : Snapshot(doors)) {
        auto* door = static_cast<zoltDoor*>(object);
        if (door == entranceDoor)
            continue;
        doors.Remove(door);
        door->Detach();
        delete door;
    }
    Progress(2, "Rebuilding Corridor");
    description.SetPath();
    Progress(2, "Loading Objects");
    // If the key is not in the description, IndexOf's result takes GetBatchStart to its fallback,
    // and the first batch is shown.
    ShowBatch(GetBatchStart(description.IndexOf(key)), true, true);
    DebugLog("\r\n--->Corridor::Rebuild end (showing batch with key:%u)", unsigned(key));
    return 1;
}

void zoltCorridor::Progress(int picture, const char* text)
{
    if (!progress)
        return;
    progress->SetPicture(picture);
    progress->SetText(CString(text));
}

void zoltCorridor::SetPercent(int percent)
{
    progressPercent = percent;
    if (progress)
        progress->SetPercent(percent);
}

void zoltCorridor::UpdateProgress()
{
    DWORD const now = timeGetTime();
    // The overlay is redrawn at most once every kProgressInterval + 1 milliseconds, however many
    // segments are built in between.
    if (!zolt::TimeReached(now, progressDrawn + kProgressInterval + 1))
        return;
    progressDrawn = now;
    if (progress)
        progress->Update();
}

// BatchEnd returns the last index before the next batch door or end record. For kinds [Start,
// File, File, BatchDoor, File, End], start 0 gives 2 and start 3 gives 4.
int zoltCorridor::BatchEnd(int start) const
{
    int const count = description.GetCount();
    int last = start;
    while (last + 1 < count) {
        int const next = description.GetRecord(last + 1).kind;
        if (next == kSegmentBatchDoor || next == kSegmentEnd)
            break;
        ++last;
    }
    return last;
}

bool zoltCorridor::ShowBatch(int start, bool withClosing, bool show)
{
    DebugLog("\r\nzoltCorridor::ShowBatch starting at index: %u", unsigned(start));
    Progress(2, "Building Corridor");
    SetPercent(0);
    int const count = description.GetCount();
    if (start < 0 || start >= count)
        return false;

    // A floor-styled corridor takes its wall and carpet from the current floor key, and any other
    // corridor takes them from its own folder.
    LONG const styleKey = floorStyle ? TheFloorKeys().current : folderKey;
    zoltDatabaseManager& manager = TheDatabaseManager();
    wallStyle = manager.GetWall(styleKey);
    carpetStyle = manager.GetCarpet(styleKey);
    signs = true;

    int last = BatchEnd(start);
    // withClosing also takes the record that stopped the batch. In the example above, start 0
    // builds 0 to 3, so the batch door itself is built.
    if (withClosing && description.GetRecord(last).kind != kSegmentEnd && last + 1 < count)
        ++last;
    for (int i = start; i <= last; ++i) {
        // A record already built (the batch door the user stands at) is not built twice.
        if (GetSegment(i))
            continue;
        DebugLog("\r\nzoltCorridor::ShowBatch adding segment index: %u", unsigned(i));
        // Index 3 with segmentLength 10 is placed at origin.z + 30. Segments run along +z at the
        // corridor's origin x and y.
        D3DVECTOR const at { origin.x, origin.y, origin.z + segmentLength * float(i) };
        if (zoltCorridorSegment* segment = BuildSegment(i, at))
            segments.AddTail(segment);
        // Percent grows by kProgressStep once for each record built and again for each shown.
        SetPercent(progressPercent + kProgressStep);
        UpdateProgress();
    }
    if (show) {
        Progress(1, "Loading Artwork");
        for (int i = start; i <= last; ++i) {
            DebugLog("\r\nzoltCorridor::ShowBatch showing segment index: %u", unsigned(i));
            ShowSegment(GetSegment(i));
            SetPercent(progressPercent + kProgressStep);
            UpdateProgress();
        }
        if (browser)
            browser->PreloadCorridorTextures(this);
        // Only a batch that is shown queues the next batch's name boards.
        PrepareBatchAfter(last);
    }
    // The corridor now holds segments again, so a later Clear or Rebuild starts a fresh count.
    cleared = 0;
    ClearSelectedPreviewSign();
    DebugLog("\r\n--->Corridor::ShowBatch end");
    return true;
}

void zoltCorridor::PrepareBatchAfter(int last)
{
    // boards the batch just shown did not take (a file renamed meanwhile) go
    ThePreparedNameBoards().Clear();
    m_prepareNext = -1;
    // The next batch is queued only when this batch ends on a batch door and records follow it.
    // m_prepareEnd is that batch's last index.
    if (last + 1 >= description.GetCount() || description.GetRecord(last).kind != kSegmentBatchDoor)
        return;
    m_prepareNext = last + 1;
    m_prepareEnd = BatchEnd(last + 1);
    m_prepareSign = 0;
}

// Prepares at most one board per call, so one per Tick. Each unbuilt file record gets signs 0 to 3
// for its door keys, then sign 4 for the folder, before the next record.
void zoltCorridor::PrepareNextBoard()
{
    while (m_prepareNext >= 0 && m_prepareNext <= m_prepareEnd && m_prepareNext < description.GetCount()) {
        const SegmentRecord& record = description.GetRecord(m_prepareNext);
        // a record already built has its signs; only file records have boards
        if (record.kind != kSegmentFile || GetSegment(m_prepareNext) != nullptr || m_prepareSign > 4) {
            ++m_prepareNext;
            m_prepareSign = 0;
            continue;
        }
        // the doors' signs, then the folder's, as the segment is built
        const int sign = m_prepareSign++;
        // A record with keys k1, -1, k3, k4 prepares k1, then skips the -1 within the same call
        // for k3, then k4, then the folder, across four calls.
        const int key = sign < 4 ? int(record.Key(sign + 1)) : int(folderKey);
        if (sign < 4 && key == -1)
            continue;
        ThePreparedNameBoards().Prepare(key, zoltFileSegment::kSignColour, zoltFileSegment::kSignStyle);
        return;
    }
    m_prepareNext = -1;
}

// This covers the same range that ShowBatch builds for the same start and flag. Only records
// actually built are removed.
void zoltCorridor::RemoveBatch(int start, bool withClosing)
{
    int const count = description.GetCount();
    if (start < 0 || start >= count)
        return;
    int last = BatchEnd(start);
    if (withClosing && description.GetRecord(last).kind != kSegmentEnd && last + 1 < count)
        ++last;
    for (int i = start; i <= last; ++i) {
        if (zoltCorridorSegment* segment = GetSegment(i))
            RemoveSegment(segment);
    }
}

int zoltCorridor::GetBatchStart(int index) const
{
    // Walks back to the nearest batch door or start record. The start is clamped to the last
    // record, and a negative index skips the loop and falls to the logged error and 0.
    for (int i = std::min(index, description.GetCount() - 1); i >= 0; --i) {
        int const kind = description.GetRecord(i).kind;
        if (kind == kSegmentBatchDoor || kind == kSegmentStart)
            return i;
    }
    DebugLog("\r\n*****>>> A Serious error has occured (Corridor::GetBatchStart failed!)");
    return 0;
}

zoltCorridorSegment* zoltCorridor::GetSegment(int index) const
{
    for (POSITION position = segments.GetHeadPosition(); position;) {
        auto* segment = static_cast<zoltCorridorSegment*>(segments.GetNext(position));
        if (segment->index == index)
            return segment;
    }
    return nullptr;
}

zoltCorridorSegment* zoltCorridor::SegmentAt(const D3DVECTOR& at) const
{
    // z past either end gives null, and z exactly at the far end maps to an index with no segment.
    if (at.z < origin.z || at.z > origin.z + segmentLength * float(description.GetCount()))
        return nullptr;
    // With origin.z 0 and length 10, z 35 gives d = 3.
    int const d = int((at.z - origin.z) / segmentLength);
    zoltCorridorSegment* segment = GetSegment(d);
    if (segment == nullptr)
        return nullptr;
    // Beyond kSidePassageX a point is in a side passage. It belongs to a branch segment itself, or
    // otherwise to the divider of a branch segment just before it.
    if (at.x - origin.x <= kSidePassageX || segment->kind == kSegmentBranch)
        return segment;
    if (auto* before = dynamic_cast<zoltBranchSegment*>(GetSegment(d - 1)))
        return before->divider;
    return nullptr;
}

zoltBranchDivider* zoltCorridor::FindDivider(LONG key) const
{
    for (POSITION position = dividers.GetHeadPosition(); position;) {
        auto* divider = static_cast<zoltBranchDivider*>(dividers.GetNext(position));
        if (divider->key == key)
            return divider;
    }
    return nullptr;
}

zoltCorridorSegment* zoltCorridor::BuildSegment(int index, const D3DVECTOR& at)
{
    // The builder adds its doors, dividers and signs straight into this corridor's lists.
    // updateProgress keeps the overlay moving during a long segment.
    zoltSegmentSite site;
    site.corridor = this;
    site.scene = this;
    site.folderKey = folderKey;
    site.wallStyle = wallStyle;
    site.carpetStyle = carpetStyle;
    site.signs = &signs;
    site.doors = &doors;
    site.dividers = &dividers;
    site.updateProgress = [this] { UpdateProgress(); };
    site.mainObject = browser ? browser->owner : nullptr;
    return zoltBuildSegment(site, index, description.GetRecord(index), at);
}

D3DVECTOR zoltCorridor::SegmentStart(int index) const
{
    // Returns the segment's centre: half the width across, and half a segment past the record's
    // start along z.
    return { origin.x + width / 2, origin.y, origin.z + segmentLength * float(index) + segmentLength / 2 };
}

void zoltCorridor::AdoptDoor(zoltDoor* door)
{
    // The door is not listed twice, and its owner always becomes this corridor.
    if (!Listed(doors, door))
        doors.AddTail(door);
    door->owner = this;
}

void zoltCorridor::ShowSegment(zoltCorridorSegment* segment)
{
    if (segment == nullptr || segment->shown)
        return;
    // Showing attaches the segment to the scene. A second call is ignored through shown.
    AddChild(segment);
    switch (segment->kind) {
    case kSegmentFile: {
        auto* file = static_cast<zoltFileSegment*>(segment);
        for (int i = 0; i < 4; ++i) {
            if (file->nameSigns[std::size_t(i)])
                file->nameSigns[std::size_t(i)]->Show();
            if (file->previewSigns[std::size_t(i)])
                file->previewSigns[std::size_t(i)]->Show();
        }
        if (file->folderSign)
            file->folderSign->Show();
        break;
    }
    case kSegmentBranch: {
        auto* branch = static_cast<zoltBranchSegment*>(segment);
        if (branch->nameSign)
            branch->nameSign->Show();
        // The map control is added to controls once, and only listed controls get picks and ticks.
        if (branch->mapControl && !Listed(controls, branch->mapControl)) {
            branch->mapControl->Show();
            AddChild(branch->mapControl);
            controls.AddTail(branch->mapControl);
        }
        // A branch's divider is shown and hidden along with the branch.
        ShowSegment(branch->divider);
        break;
    }
    case kSegmentBatchDoor:
        if (auto* door = static_cast<zoltBatchDoorSegment*>(segment)->door)
            door->Attach();
        break;
    case kSegmentDivider:
        if (auto* door = static_cast<zoltBranchDivider*>(segment)->door)
            door->Attach();
        break;
    default:
        break;
    }
    segment->shown = 1;
}

void zoltCorridor::HideSegment(zoltCorridorSegment* segment)
{
    if (segment == nullptr || !segment->shown)
        return;
    // This mirrors ShowSegment, but only detaches. The segment stays built and listed, ready to be
    // shown again.
    DeleteChild(segment);
    switch (segment->kind) {
    case kSegmentFile: {
        auto* file = static_cast<zoltFileSegment*>(segment);
        for (int i = 0; i < 4; ++i) {
            if (file->nameSigns[std::size_t(i)])
                file->nameSigns[std::size_t(i)]->Hide();
            if (file->previewSigns[std::size_t(i)])
                file->previewSigns[std::size_t(i)]->Hide();
        }
        if (file->folderSign)
            file->folderSign->Hide();
        break;
    }
    case kSegmentBranch: {
        auto* branch = static_cast<zoltBranchSegment*>(segment);
        if (branch->nameSign)
            branch->nameSign->Hide();
        if (branch->mapControl && Listed(controls, branch->mapControl)) {
            branch->mapControl->Hide();
            DeleteChild(branch->mapControl);
            controls.Remove(branch->mapControl);
        }
        HideSegment(branch->divider);
        break;
    }
    case kSegmentBatchDoor:
        if (auto* door = static_cast<zoltBatchDoorSegment*>(segment)->door)
            door->Detach();
        break;
    case kSegmentDivider:
        if (auto* door = static_cast<zoltBranchDivider*>(segment)->door)
            door->Detach();
        break;
    default:
        break;
    }
    segment->shown = 0;
}

void zoltCorridor::RemoveSegment(zoltCorridorSegment* segment)
{
    if (segment == nullptr)
        return;
    if (segment->shown) {
        DeleteChild(segment);
        segment->shown = 0;
    }
    // The selection is dropped, since the removed segment's preview sign may be the selected one.
    ClearSelectedPreviewSign();
    switch (segment->kind) {
    case kSegmentBranch: {
        auto* branch = static_cast<zoltBranchSegment*>(segment);
        if (branch->mapControl && Listed(controls, branch->mapControl)) {
            DeleteChild(branch->mapControl);
            controls.Remove(branch->mapControl);
        }
        // The branch's link is cut before the divider goes, so the divider case does not write
        // back into a branch that is being deleted.
        zoltBranchDivider* divider = branch->divider;
        branch->divider = nullptr;
        RemoveSegment(divider);
        break;
    }
    case kSegmentBatchDoor:
        if (auto* door = static_cast<zoltBatchDoorSegment*>(segment)->door) {
            // The door is only marked and stays in doors. DeleteMarkedDoors frees it at the start
            // of the next Tick.
            door->Detach();
            door->markedForDeletion = true;
        }
        break;
    case kSegmentDivider: {
        auto* divider = static_cast<zoltBranchDivider*>(segment);
        if (zoltDoor* door = divider->door) {
            door->Detach();
            // A kept door, the entrance door handed to an open branch, survives its divider.
            if (!door->kept)
                door->markedForDeletion = true;
        }
        if (divider->branch)
            divider->branch->divider = nullptr;
        // Dividers live only in dividers and not in segments, so this case deletes the divider and
        // returns.
        dividers.Remove(divider);
        delete divider;
        return;
    }
    default:
        break;
    }
    segments.Remove(segment);
    delete segment;
}

// Shown dividers are detached, while their branch segments stay shown.
void zoltCorridor::HideDividers()
{
    for (CObject* object : Snapshot(dividers)) {
        auto* divider = static_cast<zoltBranchDivider*>(object);
        if (divider->shown)
            HideSegment(divider);
    }
}

void zoltCorridor::HideOtherBranches(LONG key)
{
    // Each shown branch of another folder is hidden and flagged. ShowHiddenBranches restores only
    // the flagged ones, so branches hidden for other reasons stay hidden.
    for (CObject* object : Snapshot(segments)) {
        auto* segment = static_cast<zoltCorridorSegment*>(object);
        if (segment->kind == kSegmentBranch && segment->shown
            && static_cast<zoltBranchSegment*>(segment)->folderKey != key) {
            HideSegment(segment);
            static_cast<zoltBranchSegment*>(segment)->hiddenForBranch = true;
        }
    }
}

void zoltCorridor::ShowHiddenBranches()
{
    for (CObject* object : Snapshot(segments)) {
        auto* segment = static_cast<zoltCorridorSegment*>(object);
        if (segment->kind == kSegmentBranch && static_cast<zoltBranchSegment*>(segment)->hiddenForBranch) {
            static_cast<zoltBranchSegment*>(segment)->hiddenForBranch = false;
            ShowSegment(segment);
        }
    }
}

void zoltCorridor::SetEntranceDoor(zoltDoor* door)
{
    // Listing the door makes this corridor tick and collide it, and the destructor deletes it.
    entranceDoor = door;
    if (!Listed(doors, door))
        doors.AddTail(door);
}

void zoltCorridor::Clear()
{
    // The queued board preparation stops, and the boards already made are thrown away.
    m_prepareNext = -1;
    ThePreparedNameBoards().Clear();
    while (!segments.IsEmpty())
        RemoveSegment(static_cast<zoltCorridorSegment*>(segments.GetHead()));
    for (CObject* object : Snapshot(dividers))
        RemoveSegment(static_cast<zoltBranchDivider*>(object));
    // Kept doors survive. If the entrance door is deleted here, the pointer to it is dropped.
    for (CObject* object : Snapshot(doors)) {
        auto* door = static_cast<zoltDoor*>(object);
        if (door->kept)
            continue;
        doors.Remove(door);
        door->Detach();
        if (door == entranceDoor)
            entranceDoor = nullptr;
        delete door;
    }
    cleared = 1;
    ++clearings;
}

void zoltCorridor::DeleteMarkedDoors()
{
    // Marked doors are freed here, at the start of a Tick, outside any door's own Tick.
    for (CObject* object : Snapshot(doors)) {
        auto* door = static_cast<zoltDoor*>(object);
        if (!door->markedForDeletion)
            continue;
        doors.Remove(door);
        if (door == entranceDoor)
            entranceDoor = nullptr;
        delete door;
    }
}

void zoltCorridor::Tick()
{
    DeleteMarkedDoors();
    PrepareNextBoard();
    // The loop stops when a door's message empties the corridor under it.
    unsigned const clearedBefore = clearings;
    for (CObject* object : Snapshot(doors)) {
        // A door moved to another corridor by an earlier door's message is that one's to tick.
        if (!Listed(doors, object))
            continue;
        static_cast<zoltDoor*>(object)->Tick();
        // A change in clearings means this corridor was cleared or rebuilt during this door's
        // Tick, so the rest of the snapshot may name deleted doors.
        if (clearings != clearedBefore)
            return;
    }
    for (CObject* object : Snapshot(controls)) {
        if (Listed(controls, object))
            static_cast<zoltControl3D*>(object)->Tick();
    }
}

bool zoltCorridor::CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list)
{
    D3DVECTOR at {};
    user->GetPosition(&at);
    zoltCorridorSegment* segment = SegmentAt(at);
    if (segment == nullptr || !segment->shown)
        return false;
    // In skill mode 1, the branch tutorial is shown the first time the user stands in a branch
    // segment, and it is flagged so it is not shown again.
    if (segment->kind == kSegmentBranch && zoltConfig.SkillMode() == 1
        && !zoltConfig.TutorialShown(zoltBrowser::kTutorialBranch)) {
        if (browser)
            browser->ShowTutorial(zoltBrowser::kTutorialBranch);
        zoltConfig.SetTutorialShown(zoltBrowser::kTutorialBranch, true);
    }
    // Only the elements of the segment the user stands in are tested.
    if (zoltPropElement* hit = user->CollideWithElements(segment->elements)) {
        element = hit;
        list = &segment->elements;
        return true;
    }
    return false;
}

bool zoltCorridor::CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    // The doors are the only props tested, and the first hit ends the search.
    for (CObject* object : Snapshot(doors)) {
        if (!Listed(doors, object))
            continue;
        if (static_cast<zoltDoor*>(object)->Collide(user, prop, list))
            return true;
    }
    return false;
}

void zoltCorridor::DoorMessage(int doorId, int event, zoltDoor* door)
{
    DebugLog("\r\n---->Corridor::DoorMessage received:%u", unsigned(event));
    // Batch doors and branch doors are handled. File doors only log.
    if (doorId == kDoorIdBatch)
        BatchDoorHandler(event, door);
    else if (doorId == kDoorIdBranch)
        DoorHandler_Branch(event, door);
    else if (doorId >= kDoorIdFileFirst && doorId <= kDoorIdFileLast)
        DoorHandler_File(event);
}

void zoltCorridor::DoorHandler_File(int event)
{
    DebugLog("\r\n---->DoorHandler_File msg:%u", unsigned(event));
}

void zoltCorridor::BatchDoorHandler(int event, zoltDoor* door)
{
    // A batch door's userDatum holds its segment, while a branch door's holds a folder key.
    auto* segment = reinterpret_cast<zoltBatchDoorSegment*>(door->userDatum);
    if (segment == nullptr)
        return;
    // For a door at index k: event 1 shows the batch after it, event 4 removes it, and events 5
    // and 8 do the same for the batch before it. With the door at 3 in the example, event 5 shows
    // 0 to 2.
    int const k = segment->index;
    switch (event) {
    case 1:
        ShowBatch(k + 1, true, true);
        break;
    case 4:
        RemoveBatch(k + 1, true);
        break;
    case 5:
        ShowBatch(GetBatchStart(k - 1), false, true);
        break;
    case 8:
        RemoveBatch(GetBatchStart(k - 1), false);
        break;
    default:
        break;
    }
}

void zoltCorridor::DoorHandler_Branch(int event, zoltDoor* door)
{
    LONG const key = LONG(door->userDatum);
    switch (event) {
    case 1: {
        // Event 1 hides the other branches, then asks the browser to open this folder's branch
        // corridor one segment beyond the divider along z.
        zoltBranchDivider* divider = FindDivider(key);
        if (divider == nullptr) {
            DebugLog("\r\nzoltCorridor::DoorHandler_Branch couldn't find branch divider!");
            return;
        }
        HideOtherBranches(key);
        if (browser) {
            D3DVECTOR const at { divider->position.x, divider->position.y, divider->position.z + segmentLength };
            browser->OpenBranch(this, at, key);
        }
        break;
    }
    // Event 4 closes the branch corridor through the browser and brings back the branches hidden
    // for it.
    case 4:
        if (browser)
            browser->CloseBranch(key);
        if (FindDivider(key) == nullptr)
            DebugLog("\r\nzoltCorridor::DoorHandler_Branch couldn't find branch divider!");
        ShowHiddenBranches();
        break;
    // Event 5 reaches a branch's entrance door. The parent is rebuilt, and the door moves to the
    // parent's list and is no longer kept, so the parent owns and may delete it.
    case 5: {
        if (browser)
            browser->RebuildParent(key, door);
        if (parent == nullptr)
            break;
        door->Detach();
        parent->AdoptDoor(door);
        doors.Remove(door);
        if (entranceDoor == door)
            entranceDoor = nullptr;
        door->Attach();
        door->kept = false;
        break;
    }
    case 8: {
        // Event 8 makes the door the open branch's entrance door. It is marked kept so that Clear
        // here does not mark it when its divider goes. This corridor's segments are then cleared,
        // which also ends the running Tick loop.
        zoltCorridor* branch = openBranch;
        if (branch == nullptr)
            break;
        door->Detach();
        branch->SetEntranceDoor(door);
        door->owner = branch;
        doors.Remove(door);
        door->kept = true;
        Clear();
        door->Attach();
        break;
    }
    default:
        break;
    }
}

bool zoltCorridor::OnPick(rtzyPropElement* element, int pointerMode)
{
    for (CObject* object : Snapshot(controls)) {
        if (Listed(controls, object) && static_cast<zoltControl3D*>(object)->OnPick(element, pointerMode))
            return true;
    }
    return false;
}

bool zoltCorridor::OnPick(zoltProp* prop, int pointerMode)
{
    // A picked preview sign grows to full size, and the previously selected sign shrinks.
    if (prop && prop->kind == kPickPreviewSign) {
        auto* sign = dynamic_cast<zoltPreviewSign*>(prop->owner);
        if (sign) {
            if (selectedPreviewSign && selectedPreviewSign != sign) {
                selectedPreviewSign->fullSize = false;
                selectedPreviewSign->Refresh();
            }
            selectedPreviewSign = sign;
            sign->fullSize = true;
            sign->Refresh();
            return true;
        }
    }
    for (CObject* object : Snapshot(controls)) {
        if (Listed(controls, object) && static_cast<zoltControl3D*>(object)->OnPick(prop, pointerMode))
            return true;
    }
    return false;
}

bool zoltCorridor::OnPickDblClk(rtzyPropElement* element)
{
    for (CObject* object : Snapshot(controls)) {
        if (Listed(controls, object) && static_cast<zoltControl3D*>(object)->OnPickDblClk(element))
            return true;
    }
    return false;
}

LONG zoltCorridor::GetFileDoorKey(const zoltPropElement& door) const
{
    // Only elements of this corridor's scene, made by a segment and of a file-door kind, qualify.
    // Anything else gives -1.
    if (door.owner != static_cast<const zoltScene*>(this) || door.value != kSegmentElementValue
        || !IsFileDoorKind(door.kind))
        return -1;
    // The link is the segment that made the element; only one still listed here is read.
    auto* segment = reinterpret_cast<zoltCorridorSegment*>(door.link);
    if (segment == nullptr || !Listed(segments, segment))
        return -1;
    const auto* file = dynamic_cast<const zoltFileSegment*>(segment);
    if (file == nullptr)
        return -1;
    // The kind's offset from the first file-door kind picks the key: kFileDoorKindFirst + 2 reads
    // keys[2].
    return file->keys[std::size_t(door.kind - kFileDoorKindFirst)];
}

bool zoltCorridor::OnPickDblClk(zoltProp* prop)
{
    for (CObject* object : Snapshot(controls)) {
        if (Listed(controls, object) && static_cast<zoltControl3D*>(object)->OnPickDblClk(prop))
            return true;
    }
    return false;
}

void zoltCorridor::Refresh()
{
    for (CObject* object : Snapshot(segments)) {
        auto* segment = static_cast<zoltCorridorSegment*>(object);
        // Only branch segments carry map controls to refresh.
        if (segment->kind == kSegmentBranch)
            if (zoltMapControl3D* maps = static_cast<zoltBranchSegment*>(segment)->mapControl)
                maps->Refresh();
    }
}

void zoltCorridor::SetCarpet(int style)
{
    // The style is saved under this folder's key, then applied to every built segment and divider.
    TheDatabaseManager().SetCarpet(folderKey, style);
    carpetStyle = style;
    for (CObject* object : Snapshot(segments))
        static_cast<zoltCorridorSegment*>(object)->SetCarpet(style);
    for (CObject* object : Snapshot(dividers))
        static_cast<zoltCorridorSegment*>(object)->SetCarpet(style);
}

void zoltCorridor::SetWall(int style)
{
    // The style is saved under this folder's key, then applied to every built segment and divider,
    // like SetCarpet.
    TheDatabaseManager().SetWall(folderKey, style);
    wallStyle = style;
    for (CObject* object : Snapshot(segments))
        static_cast<zoltCorridorSegment*>(object)->SetWall(style);
    for (CObject* object : Snapshot(dividers))
        static_cast<zoltCorridorSegment*>(object)->SetWall(style);
}
