#pragma once

// The corridor browser: one folder tree as a system of corridors. It owns every open corridor
// (the root corridor of its folder and the branches the user has walked into), opens a branch
// when a branch door opens and drops it the tick after the user came back, rebuilds corridors,
// routes picks, and opens whole chains of corridors for teleports. It draws nothing itself.

#include "fslib/PlatformTypes.h"

#include "zolt/building/Corridor.h"
#include "zolt/shell/Places.h"
#include "zolt/world/ObList.h"
#include "zolt/world/Scene.h"

#include <vector>

class zoltBranchDivider;
class zoltCorridor;
class zoltCorridorSegment;
class zoltMessageTarget;

// The browser's corridors; destroying the list deletes every corridor in it.
class CorridorList : public zoltObList {
public:
    ~CorridorList() override;
    // Takes the corridor out without deleting it; logged when it was listed.
    void Remove(zoltCorridor* corridor);
};

class zoltBrowser : public zoltBrowserPlace {
public:
    static constexpr int kReactivationTicks = 2;
    static constexpr int kTutorialCorridor = 18;
    static constexpr int kTutorialBranch = 20;

    zoltBrowser() = default;
    ~zoltBrowser() override;

    // Builds the root corridor at the position; shows its first batch when asked. False when
    // the root corridor cannot be made.
    bool Create(zoltMessageTarget* owner, const D3DVECTOR& position, LONG rootKey, bool showFirstBatch,
        bool floorStyle) override;
    zoltCorridor* OpenBranch(zoltCorridor* parentCorridor, const D3DVECTOR& position, LONG folderKey);
    bool CloseBranch(LONG folderKey);
    // The entrance door of a branch was opened from inside: the parent is rebuilt around it.
    // Returns false.
    bool RebuildParent(LONG folderKey, zoltDoor* door);
    zoltCorridor* FindCorridor(LONG folderKey) const;
    zoltCorridor* GetCurrentCorridor() override { return current; }
    int RebuildCorridor(zoltCorridorPlace* corridor, LONG key) override;
    void RebuildCurrentCorridor() override;
    void MoveUserToElement(LONG key) override;
    void TeleportToFolder(LONG folderKey) override;
    void TeleportToFile(LONG fileKey) override;
    // A branch corridor for every folder from the root down to the folder; the last one.
    zoltCorridor* OpenPath(LONG folderKey);
    zoltCorridor* OpenBranchAt(zoltCorridor* parentCorridor, zoltBranchDivider* divider);
    void SetCarpet(int style) override;
    void SetWall(int style) override;
    void ShowTutorial(int page);
    void PreloadCorridorTextures(zoltCorridor* corridor);
    bool DoAutoPilot(zoltCorridorSegment* target);

    // Scene slots.
    bool CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list) override;
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override;
    void Tick() override;
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    void OnActivateApp() override;
    void Refresh() override;

    // Sends a command message to the owner (nothing without one).
    int Send(int message, int data, MsgObject object);
    // Teleports to a vector as the owner expects it: three floats.
    void SendVector(int message, const D3DVECTOR& vector);

    zoltMessageTarget* owner = nullptr;
    LONG rootKey = -1;
    bool floorStyle = false;
    CorridorList corridors;
    zoltCorridor* current = nullptr;
    // Closed branches, deleted at the next tick.
    std::vector<zoltCorridor*> toDelete;
    int reactivationCountdown = 0;

private:
    // Appends a new corridor under the browser's frame and makes it current.
    zoltCorridor* AddCorridor(const D3DVECTOR& position, LONG folderKey);
    // Forgets links to a corridor that goes.
    void Unlink(zoltCorridor* corridor);
    // The file segment's door direction for a key: -x for doors 1 and 3, else +x.
    void FaceDoor(zoltCorridorSegment* segment, LONG key);
    // The segment a picked element or prop belongs to, for the door labels and the autopilot.
    bool LabelPick(int pickCode, CObject* owner, CObject* picked);
};
