#pragma once

// The moving doors of the building: corridors' batch and branch doors, the lobby's and
// anterooms' doors, the lift lobby's doors and the foyer's. A door opens by itself while the user
// stands in the zone in front of or behind it (or on a click, for click doors), swinging its
// leaves about their hinges or sliding its leaf, and closes again when the user leaves the zone.
// It knows nothing of what lies behind it: it tells its owner scene, through DoorMessage, when a
// movement starts and when it has ended, and from which side. The owner builds and takes down
// what lies behind the door in reaction.
//
// Every movement runs to its end: requests are refused while the leaves move, so a door never
// reverses halfway. While it closes, an invisible blocker spanning the leaves stops the user.

#include "zolt/shell/Places.h"
#include "zolt/world/DoorIds.h"
#include "zolt/world/ObList.h"
#include "zolt/world/Prop.h"
#include "zolt/world/ScriptWord.h"

#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyProp.h"

#include <cstdint>
#include <span>

class CObList;
class zoltPropElement;
class zoltScene;
class zoltUser;

// The second argument of a scene's DoorMessage. Side A and side B are the two sides of the door's
// plane (zoltDoor::GetSide).
inline constexpr int DOORMSG_OPEN_A = 1;
inline constexpr int DOORMSG_OPENED_A = 2;
inline constexpr int DOORMSG_CLOSE_A = 3;
inline constexpr int DOORMSG_CLOSED_A = 4;
inline constexpr int DOORMSG_OPEN_B = 5;
inline constexpr int DOORMSG_OPENED_B = 6;
inline constexpr int DOORMSG_CLOSE_B = 7;
inline constexpr int DOORMSG_CLOSED_B = 8;

// A leaf: a prop of the door's mesh group with the script that opens it from side A and the one
// that undoes it. The prop deletes its runner and hands its sound back.
class zoltDoorLeaf : public zoltProp {
public:
    zoltDoorLeaf() = default;

    std::span<const zoltScriptWord> scriptA;
    std::span<const zoltScriptWord> scriptB;
};

// The control panel reads a picked leaf's door through zoltDoorLeafOwner: which door it is and the
// drive or folder behind it.
class zoltDoor : public rtzyFrame, public zoltDoorLeafOwner {
public:
    // Styles 0 to 3 swing, 4 slides.
    static constexpr int kStyleCount = 5;
    static constexpr int kStyleSliding = 4;
    // The trigger zone reaches this far out on both sides of the leaves, across the door.
    static constexpr float kZoneDepth = 1.5f;
    static constexpr float kSoundNear = 5.0f;
    static constexpr float kSoundFar = 6.0f;
    static constexpr const char* kLeafTexture = "wdoor2a.bmp";
    static constexpr const char* kOpenSound = "37_wdoor_open_22-16";
    static constexpr const char* kCloseSound = "36_wdoor_close_22-16";

    // The mesh group of a style; null outside 0 to 4.
    static const char* StyleGroup(int style);

    zoltDoor();
    // Takes the leaves and the blocker out of the owner's prop list (when one was given) and
    // deletes them and the collision elements. A door still attached is taken out of its owner's
    // frame first, so the owner deletes its doors before it goes.
    ~zoltDoor() override;
    zoltDoor(const zoltDoor&) = delete;
    zoltDoor& operator=(const zoltDoor&) = delete;

    // Keeps the owner (and its prop list, which then also holds the leaves and the blocker),
    // builds the leaves of the style and the blocker, and computes the zones. 0 for a style
    // outside 0 to 4 or a mesh group missing from the artwork: such a door has no leaves, never
    // opens and never collides.
    int Create(zoltScene* owner, int style, int id, int pickCode, zoltObList* ownerProps);
    // One leaf per prop of the style's group, textured, with the pick code (the leaf's kind) and
    // the door as owner; leaves 1 and 2 get their scripts and a collision element each.
    int BuildLeaves(int pickCode);
    // Relative to the owner's frame; the leaves' boxes, the zones and the blocker follow.
    void SetPosition(float x, float y, float z);
    void SetPosition(const D3DVECTOR& position) { SetPosition(position.x, position.y, position.z); }
    // The leaves' box (the blocker's box), the plane across the door and the trigger zone.
    void ComputeBounds();
    // True on side A: below the plane in z for axis 0, above it in x for axis 2.
    bool GetSide(const D3DVECTOR& position) const;

    // 1 when the door is (or now starts to be) open resp. closed, 0 when refused: a locked door
    // never opens, and neither request is taken while the leaves move.
    int RequestOpen(bool sideA);
    int RequestClose(bool sideA);
    // The owner's CollideProps calls it: 1 with the blocker and its list when the user walks into
    // a closing door; else an approach door opens or closes by the trigger zone, and 0.
    int Collide(zoltUser* user, zoltProp*& prop, CObList*& list);
    // A click door opens from the side the user stands on, or closes when open; 0 for the others.
    int OnPick(const D3DVECTOR& userPosition);
    // Once per tick from the owner: the leaves move one step; the end of a movement is told.
    void Tick();
    bool IsMoving() const;
    // Into or out of the owner's frame, once. A detached door neither ticks nor collides.
    void Attach();
    void Detach();

    int GetDoorId() const override { return id; }
    // The drive of the anteroom a lobby or anteroom door serves; -1 for other doors.
    LONG GetFloorKey() const override;
    // The sub-folder behind a branch door; -1 for other doors.
    LONG GetFolderKey() const override;

    // The doors now open or opening; the main object sets it to 0 at its set-up.
    static int openDoorCount;

    bool attached = false;
    int opensByApproach = 1;
    int opensByClick = 0;
    zoltObList leaves; // owned zoltDoorLeaf props
    // The owner's clean-up must not delete it (a corridor's entrance door built by another).
    bool kept = false;
    bool markedForDeletion = false;
    bool locked = false;
    zoltObList collisionElements; // owned; value 9, linked to their leaf
    zoltScene* owner = nullptr;
    zoltObList* ownerProps = nullptr;
    zoltObList blockerList; // holds the blocker
    zoltProp* blocker = nullptr; // owned
    // The creator's word: a batch door's segment, a branch door's sub-folder key, an anteroom.
    std::intptr_t userDatum = 0;
    rtzyBox leavesBox {};
    rtzyBox triggerZone {};
    int style = -1;
    int axis = 0;
    int id = 0;
    int moving = 0;
    int pendingMessage = 0;
    int hinged = 1;
    int open = 0;
    int openedWithScriptA = 0;
    float plane = 0;
    bool closing = false;

private:
    void RunScripts(bool scriptA);
    void Send(int message);
    void PlaySound(const char* name) const;
    void SetElementsAttached(bool on);
};
