#pragma once

// A 5.0-long slice of a corridor made of models of the artwork, one per record of the corridor's
// description: plain, file (up to four file doors with their signs), branch (a side passage to a
// sub-folder), batch door, branch divider (the side passage itself), start and end. A segment is
// a frame of its own that its corridor hangs under the corridor's frame while it is in view.
//
// A segment owns its models and its signs; its doors belong to the corridor, which lists them and
// deletes them (a door may outlive the segment that built it, as the entrance of a branch).

#include "fslib/PlatformTypes.h"

#include "zolt/building/CorridorDesc.h"
#include "zolt/building/Forward.h"
#include "zolt/world/DoorIds.h"
#include "zolt/world/ObList.h"

#include "rtzy/rtzyDirect3DRMObject.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

class zoltControl3D;
class zoltCorridor;
class zoltDoor;
class zoltModel;
class zoltNameSign;
class zoltPreviewSign;
class zoltScene;

// Pick codes (the elements' kind) of a segment's mesh elements.
inline constexpr int kPickWall = 1;
inline constexpr int kPickCarpet = 2;
inline constexpr int kPickCeiling = 3;
inline constexpr int kPickFileDoor1 = kFileDoorKindFirst; // to kFileDoorKindLast for doors 1 to 4
inline constexpr int kPickNameSign = 10;
inline constexpr int kPickPreviewSign = 11;
inline constexpr int kPickBranchFittings = 12;
inline constexpr int kPickSigns = 26;
// The element value every segment model's elements carry.
inline constexpr int kSegmentElementValue = 2;

// What a segment is built for: its corridor and what it takes of it.
struct zoltSegmentSite {
    zoltCorridor* corridor = nullptr;
    // The corridor as a scene: the owner of the segment's elements and of the doors it makes.
    zoltScene* scene = nullptr;
    LONG folderKey = -1;
    int wallStyle = 0;
    int carpetStyle = 0;
    // The corridor's signs flag: a plain segment built while it is set carries the signs board
    // and a poster; a file segment clears it.
    bool* signs = nullptr;
    // The corridor's lists: batch and branch doors are appended to the first, dividers to the
    // second. Without them the doors and dividers made are deleted with nothing to own them.
    zoltObList* doors = nullptr;
    zoltObList* dividers = nullptr;
    // Redraws the corridor's progress overlay when it is due.
    std::function<void()> updateProgress;
    // The main object: a branch's 3D maps send it their teleports.
    zoltMessageTarget* mainObject = nullptr;
};

class zoltCorridorSegment : public rtzyFrame {
public:
    zoltCorridorSegment(zoltCorridor* corridor, int kind);
    // Takes every model out of the frame and deletes it.
    ~zoltCorridorSegment() override;
    zoltCorridorSegment(const zoltCorridorSegment&) = delete;
    zoltCorridorSegment& operator=(const zoltCorridorSegment&) = delete;

    // A clone of the named model at the position, textured when a texture name is given, its
    // elements carrying the pick code, value 2, the corridor's scene as owner and this segment as
    // link; under the segment's frame and in its lists. Null for an unknown model (logged).
    zoltModel* AddModel(std::string_view modelName, const char* textureName, int pickCode, const D3DVECTOR& position,
        bool updateProgress);
    // Keeps the position and moves every model to it.
    void SetPosition(const D3DVECTOR& position);
    const D3DVECTOR& GetPosition() const { return position; }
    // The carpet model of the style in place of the old one; walls and doors stay.
    void SetCarpet(int style);
    // The wall texture of the style on every wall element (pick code 1); nothing when the
    // texture cannot be found.
    void SetWall(int style);

    // The carpet model of a kind and style (0 to 4; another style counts as 0).
    static std::string CarpetModelName(int kind, int style);
    // "wall1.bmp" to "wall5.bmp".
    static const char* WallTexture(int style);

    zoltCorridor* corridor = nullptr;
    zoltScene* scene = nullptr;
    std::function<void()> updateProgress;
    int shown = 0;
    int index = 0;
    int kind = kSegmentPlain;
    zoltObList models; // owned
    zoltObList elements; // not owned: the models own them
    D3DVECTOR position {};
    zoltModel* carpetModel = nullptr;
};

class zoltFileSegment : public zoltCorridorSegment {
public:
    // Every name sign of a corridor (the doors', the folder's, a branch's) letters in near-black
    // on the first board (style 0), whose brass face it reads best on; the lobby's green on the
    // second board stays the lobby's own.
    static constexpr COLORREF kSignColour = 0x00202020;
    static constexpr int kSignStyle = 0;

    explicit zoltFileSegment(zoltCorridor* corridor);
    // Deletes the nine signs.
    ~zoltFileSegment() override;

    // The door (1 to 4) that opens the file; 0 when none.
    int DoorOf(LONG key) const;

    // The files of doors 1 to 4 (-1: no door). Each door's name sign reads its key here.
    std::array<int, 4> keys { -1, -1, -1, -1 };
    // The preview signs' own copies of the keys: a sign showing a shortcut's target turns its
    // copy into the target's key, and the door still opens the shortcut itself.
    std::array<int, 4> previewKeys { -1, -1, -1, -1 };
    std::array<zoltNameSign*, 4> nameSigns {}; // owned
    std::array<zoltPreviewSign*, 4> previewSigns {}; // owned
    zoltNameSign* folderSign = nullptr; // owned
    // The corridor's folder, on which the folder sign reads its name.
    int folderKey = -1;
};

class zoltBranchDivider;

class zoltBranchSegment : public zoltCorridorSegment {
public:
    explicit zoltBranchSegment(zoltCorridor* corridor);
    // Deletes the name sign and the map control; the divider is the corridor's.
    ~zoltBranchSegment() override;

    zoltBranchDivider* divider = nullptr; // the corridor's divider list holds it
    bool hiddenForBranch = false;
    zoltMapControl3D* mapControl = nullptr; // owned
    zoltNameSign* nameSign = nullptr; // owned
    // The sub-folder's key, on which the name sign reads its name.
    int folderKey = -1;
};

class zoltBatchDoorSegment : public zoltCorridorSegment {
public:
    explicit zoltBatchDoorSegment(zoltCorridor* corridor);

    zoltDoor* door = nullptr; // the corridor's
};

class zoltBranchDivider : public zoltCorridorSegment {
public:
    explicit zoltBranchDivider(zoltCorridor* corridor);

    zoltDoor* door = nullptr; // the corridor's
    zoltBranchSegment* branch = nullptr;
    LONG key = -1;
};

// Builds the segment of the record at the index by its kind (1 file, 2 branch, 3 batch door,
// 5 start, 6 end, anything else plain) at the position, sets its index and returns it (not
// shown). A branch segment builds its divider too; doors and dividers go into the site's lists.
zoltCorridorSegment* zoltBuildSegment(const zoltSegmentSite& site, int index, const SegmentRecord& record,
    const D3DVECTOR& position);
