#pragma once

// One folder as a straight corridor along +z: segments laid out from the folder's description,
// built one batch at a time between batch doors, with branch passages to the sub-folders. The
// corridor is a scene whose frame hangs under its browser's frame; its doors tell it when to
// build or drop the batch behind them and when to open or close a branch.

#include "fslib/PlatformTypes.h"

#include "zolt/building/CorridorDesc.h"
#include "zolt/world/ObList.h"
#include "zolt/shell/FileDoorElements.h"
#include "zolt/shell/Places.h"
#include "zolt/world/Scene.h"

#include "platform/core/CString.h"

#include <memory>

class zoltBranchDivider;
class zoltBrowser;
class zoltControl3D;
class zoltCorridorSegment;
class zoltPreviewSign;
class zoltProgressDialog;

class zoltCorridor : public zoltScene, public zoltCorridorPlace, public zoltFileDoorElementOwner {
public:
    static constexpr float kWidth = 2.5f;
    static constexpr float kSegmentLength = 5.0f;
    // Beyond 1.5 widths across, the user is in a branch's side passage.
    static constexpr float kSidePassageX = 3.75f;
    static constexpr int kProgressStep = 17;
    static constexpr DWORD kProgressInterval = 39;

    zoltCorridor();
    // Drops every segment, divider and own door, then the description.
    ~zoltCorridor() override;

    // Keeps the origin, folder and browser; builds no segment. Returns 1.
    int Create(const D3DVECTOR& origin, LONG folderKey, zoltBrowser* browser, bool floorStyle);
    // Re-reads the folder and shows the batch holding the key (the first for a key in no
    // segment). The entrance door stays. Returns 1.
    int Rebuild(LONG key);

    // Builds the records from `start` up to the next batch door or end (that closing record too
    // when asked) and, when asked, shows them. False for a start outside the description.
    bool ShowBatch(int start, bool withClosing, bool show);
    // Removes the built segments from `start` up to the next batch door or end, that one too
    // when asked.
    void RemoveBatch(int start, bool withClosing);
    // The nearest start or batch-door record at or before the index; 0 (logged) when none.
    int GetBatchStart(int index) const;

    zoltCorridorSegment* GetSegment(int index) const;
    // The segment (or side passage's divider) under a position; null when none.
    zoltCorridorSegment* SegmentAt(const D3DVECTOR& position) const;
    zoltBranchDivider* FindDivider(LONG folderKey) const;

    // The segment of a record, built by its kind, at the position (not shown, not listed).
    zoltCorridorSegment* BuildSegment(int index, const D3DVECTOR& position);
    void ShowSegment(zoltCorridorSegment* segment);
    void HideSegment(zoltCorridorSegment* segment);
    void RemoveSegment(zoltCorridorSegment* segment);
    void HideDividers();
    // Hides every shown branch but the one leading to the key, marking them hidden for it.
    void HideOtherBranches(LONG key);
    void ShowHiddenBranches();

    void SetEntranceDoor(zoltDoor* door);
    // Every segment and divider goes, and every door that is not kept.
    void Clear();
    // Redraws the progress overlay when its last drawing is old enough.
    void UpdateProgress();

    // The folder's path as it is now (a rename of the folder or of one above it shows at once);
    // the path it was built with once the folder has gone.
    CString GetPath() const override;
    LONG GetKey() const override { return folderKey; }
    const zoltCorridorDesc& GetDesc() const { return description; }
    zoltCorridorDesc& GetDesc() { return description; }
    // The start of a segment: half a width across, half a segment in.
    D3DVECTOR SegmentStart(int index) const;

    // Scene slots.
    bool CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list) override;
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override;
    void DoorMessage(int doorId, int event, zoltDoor* door) override;
    void Tick() override;
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    void SetCarpet(int style) override;
    void SetWall(int style) override;
    // The file behind one of this corridor's file-door elements, read from its file segment.
    LONG GetFileDoorKey(const zoltPropElement& door) const override;
    // The map controls of the built branch segments show their elements again.
    void Refresh() override;

    // The preview sign shown at full size, building-wide; null when none.
    static zoltPreviewSign* selectedPreviewSign;
    static void ClearSelectedPreviewSign();

    zoltCorridor* parent = nullptr;
    zoltCorridor* openBranch = nullptr;
    zoltObList segments; // owned: built segments, dividers excluded
    zoltObList dividers; // owned
    zoltObList doors; // owned while listed
    zoltObList controls; // the shown branches' 3D map controls, not owned
    bool floorStyle = false;
    int wallStyle = 0;
    int carpetStyle = 0;
    D3DVECTOR origin {};
    LONG folderKey = -1;
    zoltBrowser* browser = nullptr;
    zoltCorridorDesc description;
    float width = kWidth;
    float segmentLength = kSegmentLength;
    CString path; // as built
    int cleared = 0;
    // Counts every emptying, so that a door loop knows it ran under one.
    unsigned clearings = 0;
    bool signs = false;
    std::unique_ptr<zoltProgressDialog> progress;
    DWORD progressDrawn = 0;
    int progressPercent = 0;
    zoltDoor* entranceDoor = nullptr;

private:
    // The next record and sign (0 to 3 the doors', 4 the folder's) whose board is lettered ahead;
    // none when m_prepareNext is -1.
    int m_prepareNext = -1;
    int m_prepareEnd = -1;
    int m_prepareSign = 0;

    void BatchDoorHandler(int event, zoltDoor* door);
    void DoorHandler_Branch(int event, zoltDoor* door);
    void DoorHandler_File(int event);
    // Deletes the doors marked for deletion.
    void DeleteMarkedDoors();
    void Progress(int picture, const char* text);
    void SetPercent(int percent);
    // The batch's last record: the one before the next batch door or end at or after `start`.
    int BatchEnd(int start) const;
    // After a batch up to `last` is shown with its closing door: the name boards of the batch
    // beyond that door are lettered from the next tick on, one a tick (ThePreparedNameBoards),
    // so that opening the door only puts them up.
    void PrepareBatchAfter(int last);
    void PrepareNextBoard();
    // Takes a door into this corridor: listed, owned and under its frame.
    void AdoptDoor(zoltDoor* door);
};
