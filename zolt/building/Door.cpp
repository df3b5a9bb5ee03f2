/*
 * Builds a door's leaves and moves them. Create checks the style, clones one leaf per prop of the
 * style's mesh group and adds a hidden blocker. SetPosition and ComputeBounds derive the leaves'
 * box, the plane across the door and the trigger zone. Collide and OnPick turn the user's position
 * into RequestOpen or RequestClose, which start the leaves' scripts, mark the door moving and tell
 * the owner at once. Tick steps the scripts, copies the leaves' boxes into their collision
 * elements, and when no script still runs it clears moving and sends the pending message.
 */
#include "zolt/building/Door.h"

#include "zolt/building/Anteroom.h"

#include "zolt/world/PropElement.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/PropScript.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/Sound.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/User.h"

#include "zolt/common/DebugLog.h"

#include <algorithm>
#include <array>
#include <memory>

// Raised by each accepted RequestOpen and lowered by RequestClose and by the destructor of a door
// still open, so it counts the doors open or opening across all doors.
int zoltDoor::openDoorCount = 0;

namespace {

// A swing [p, n, q]: 15 loop steps of shift p, a turn about the vertical axis by pi / n and shift
// q, so the leaf turns about one of its edges. A loop of count 15 runs 16 times: 16 * pi / 32 is a
// right angle.
constexpr std::array<zoltScriptWord, 11> Swing(zoltScriptWord before, zoltScriptWord divisor, zoltScriptWord after)
{
    return { 1, 15, before, 11, 0, 1000, 0, divisor, after, 2, 3 };
}

// A slide of d thousandths along x per step.
constexpr std::array<zoltScriptWord, 8> Slide(zoltScriptWord step)
{
    return { 1, 50, 5, step, 0, 0, 2, 3 };
}

// Each Left/Right pair differs only in the sign of the divisor, so the leaf turns through the same
// angle the opposite way; the Plus and Minus constants swap the shifts before and after the turn.
constexpr auto kSwingMinusXLeft = Swing(7, -32, 8);
constexpr auto kSwingMinusXRight = Swing(7, 32, 8);
constexpr auto kSwingPlusXRight = Swing(8, 32, 7);
constexpr auto kSwingPlusXLeft = Swing(8, -32, 7);
constexpr auto kSwingPlusZRight = Swing(10, 32, 9);
constexpr auto kSwingPlusZLeft = Swing(10, -32, 9);
constexpr auto kSwingMinusZLeft = Swing(9, -32, 10);
constexpr auto kSwingMinusZRight = Swing(9, 32, 10);
// Opening and closing steps are equal and opposite, so the closing slide brings a sliding leaf
// back to where the opening one took it.
constexpr auto kSlideOpen = Slide(-30);
constexpr auto kSlideClose = Slide(30);

using Script = std::span<const zoltScriptWord>;

// The script a is run to open from side A, and b to open from side B on a hinged door; closing
// runs whichever one the opening did not use.
struct LeafScripts {
    Script a;
    Script b;
};

struct DoorStyle {
    const char* group;
    int axis;
    int leafCount;
    bool hinged;
    bool textured;
    LeafScripts leaf[2];
};

// Indexes the table without a check, so every caller tests ValidStyle first. In the two-leaf
// styles the second leaf's pair mirrors the first's, and the one-leaf styles leave leaf[1] empty.
const DoorStyle& StyleOf(int style)
{
    static const DoorStyle kStyles[zoltDoor::kStyleCount] = {
        { "270_x_x", 0, 2, true, true, { { kSwingMinusXLeft, kSwingMinusXRight }, { kSwingPlusXRight, kSwingPlusXLeft } } },
        { "f70_x_x", 0, 2, true, true, { { kSwingPlusXRight, kSwingPlusXLeft }, { kSwingMinusXLeft, kSwingMinusXRight } } },
        { "f70_x_z", 2, 2, true, true, { { kSwingPlusZRight, kSwingPlusZLeft }, { kSwingMinusZLeft, kSwingMinusZRight } } },
        { "170_x_z", 2, 1, true, true, { { kSwingMinusZLeft, kSwingMinusZRight }, {} } },
        { "lift_br0_door", 0, 1, false, false, { { kSlideOpen, kSlideClose }, {} } },
    };
    return kStyles[style];
}

bool ValidStyle(int style)
{
    return style >= 0 && style < zoltDoor::kStyleCount;
}

// Grows box to the union of both boxes, axis by axis.
void Widen(rtzyBox& box, const rtzyBox& other)
{
    box.min.x = std::min(box.min.x, other.min.x);
    box.min.y = std::min(box.min.y, other.min.y);
    box.min.z = std::min(box.min.z, other.min.z);
    box.max.x = std::max(box.max.x, other.max.x);
    box.max.y = std::max(box.max.y, other.max.y);
    box.max.z = std::max(box.max.z, other.max.z);
}

} // namespace

const char* zoltDoor::StyleGroup(int style)
{
    return ValidStyle(style) ? StyleOf(style).group : nullptr;
}

zoltDoor::zoltDoor() = default;

// The order matters: the door leaves the owner's frame, then the leaves and the blocker leave the
// owner's prop list before they are deleted, so that list keeps no pointer to freed props.
zoltDoor::~zoltDoor()
{
    if (attached)
        Detach();
    // An open door is still counted in openDoorCount, and dropping it here keeps the count
    // matching the doors left.
    if (open)
        --openDoorCount;
    if (ownerProps) {
        ownerProps->RemoveList(leaves);
        ownerProps->Remove(blocker);
    }
    // Each leaf is taken out of the door's frame before the list deletes it.
    for (POSITION position = leaves.GetHeadPosition(); position;)
        DeleteChild(static_cast<zoltDoorLeaf*>(leaves.GetNext(position)));
    leaves.DeleteAll();
    blockerList.RemoveAll();
    delete blocker;
    collisionElements.DeleteAll();
}

// Owner, style and id are kept even when the style is invalid. In that case no leaves and no
// blocker are made, so Collide and RequestOpen find no leaves and do nothing.
int zoltDoor::Create(zoltScene* ownerScene, int doorStyle, int doorId, int pickCode, zoltObList* props)
{
    owner = ownerScene;
    ownerProps = props;
    style = doorStyle;
    id = doorId;
    if (!ValidStyle(style)) {
        DebugLog("\r\nzoltDoor::Create -- no door of style %d.", style);
        return 0;
    }
    axis = StyleOf(style).axis;
    hinged = StyleOf(style).hinged ? 1 : 0;
    // The blocker is made even when BuildLeaves returns 0, so a door with a missing mesh group
    // still has one; its box is then the far empty box from ComputeBounds.
    const int built = BuildLeaves(pickCode);

    auto made = std::make_unique<zoltProp>();
    made->owner = this;
    made->attached = 1;
    // The blocker is not solid until RequestClose sets collidable, and Tick clears it again when
    // the close ends.
    made->collidable = 0;
    blocker = made.release();
    // blockerList holds only the blocker, so Collide can test the user against it and hand that
    // list back to the caller.
    blockerList.AddTail(blocker);
    if (ownerProps)
        ownerProps->AddTail(blocker);
    ComputeBounds();
    return built;
}

int zoltDoor::BuildLeaves(int pickCode)
{
    if (!ValidStyle(style))
        return 0;
    const DoorStyle& doorStyle = StyleOf(style);
    zoltResourcer& resources = TheResourcer();
    const zoltPropGroup* group = resources.groups.Find(doorStyle.group);
    if (group == nullptr)
        return 0;
    rtzyTexture* texture = doorStyle.textured ? resources.textures.Find(kLeafTexture, true) : nullptr;
    // Every prop of the group becomes a leaf. The unique_ptr owns each leaf until leaves takes it,
    // after it has joined the door's frame and the owner's props.
    for (POSITION position = group->props.GetHeadPosition(); position;) {
        const auto* master = static_cast<const rtzyProp*>(group->props.GetNext(position));
        auto leaf = std::make_unique<zoltDoorLeaf>();
        leaf->Clone(*master, &resources.textures);
        if (texture)
            leaf->SetTexture(texture);
        leaf->kind = pickCode;
        leaf->owner = this;
        leaf->attached = 1;
        AddChild(leaf.get());
        if (ownerProps)
            ownerProps->AddTail(leaf.get());
        leaves.AddTail(leaf.release());
    }
    int index = 0;
    // Only the first leafCount leaves get scripts and an element; any extra leaves never move. The
    // elements pair with the leaves in list order from the head.
    for (POSITION position = leaves.GetHeadPosition(); position && index < doorStyle.leafCount; ++index) {
        auto* leaf = static_cast<zoltDoorLeaf*>(leaves.GetNext(position));
        leaf->CreateScript();
        leaf->scriptA = doorStyle.leaf[index].a;
        leaf->scriptB = doorStyle.leaf[index].b;
        auto element = std::make_unique<zoltPropElement>();
        element->value = kElementValueDoor;
        element->kind = pickCode;
        // Copies the door's state at build time; Attach and Detach later change it through
        // SetElementsAttached.
        element->attached = attached;
        element->collidable = true;
        element->owner = owner;
        // The element keeps its leaf's address as an integer.
        element->link = reinterpret_cast<std::intptr_t>(leaf);
        element->SetName(leaf->GetName());
        rtzyBox box {};
        leaf->GetCollisionBox(box);
        element->SetCollisionBox(box);
        collisionElements.AddTail(element.release());
    }
    // Returns 1 when any prop was cloned, even if the group has fewer props than leafCount.
    return leaves.IsEmpty() ? 0 : 1;
}

void zoltDoor::SetPosition(float x, float y, float z)
{
    rtzyDirect3DRMFrame3::SetPosition(x, y, z);
    // The leaves' boxes first: the zones are made of them.
    for (POSITION position = leaves.GetHeadPosition(); position;)
        static_cast<zoltDoorLeaf*>(leaves.GetNext(position))->SetDefaultCollisionBox();
    ComputeBounds();
    if (blocker) {
        blocker->SetPosition(x, y, z);
        blocker->SetCollisionBox(leavesBox);
    }
    // Elements follow the leaves pairwise. The loop stops when the elements run out, so leaves
    // past the last element are skipped.
    POSITION element = collisionElements.GetHeadPosition();
    for (POSITION position = leaves.GetHeadPosition(); position && element;) {
        rtzyBox box {};
        static_cast<zoltDoorLeaf*>(leaves.GetNext(position))->GetCollisionBox(box);
        static_cast<zoltPropElement*>(collisionElements.GetNext(element))->SetCollisionBox(box);
    }
}

void zoltDoor::ComputeBounds()
{
    // The leaves' boxes are world boxes, made while the door hangs where it will be seen: they
    // already hold the door's position.
    bool first = true;
    rtzyBox box {};
    for (POSITION position = leaves.GetHeadPosition(); position;) {
        rtzyBox leaf {};
        static_cast<zoltDoorLeaf*>(leaves.GetNext(position))->GetCollisionBox(leaf);
        if (first)
            box = leaf;
        else
            Widen(box, leaf);
        first = false;
    }
    if (first) {
        // No leaves: an empty box far from everything, so the door never triggers.
        D3DVECTOR at {};
        GetPosition(&at);
        box = { { at.x, -1.0e6f, at.z }, { at.x, -1.0e6f, at.z } };
    }
    leavesBox = box;
    if (blocker)
        blocker->SetCollisionBox(leavesBox);
    triggerZone = leavesBox;
    // Axis 0 doors lie across z. For example, leaves spanning z 2.0 to 2.2 give a plane at 2.1 and
    // a zone from 0.5 to 3.7. Any other axis widens x in the same way.
    if (axis == 0) {
        plane = (leavesBox.min.z + leavesBox.max.z) / 2;
        triggerZone.min.z -= kZoneDepth;
        triggerZone.max.z += kZoneDepth;
    } else {
        plane = (leavesBox.min.x + leavesBox.max.x) / 2;
        triggerZone.min.x -= kZoneDepth;
        triggerZone.max.x += kZoneDepth;
    }
}

bool zoltDoor::GetSide(const D3DVECTOR& position) const
{
    // Side A is z below the plane for axis 0, and x above the plane for any other axis.
    return axis == 0 ? position.z < plane : position.x > plane;
}

bool zoltDoor::IsMoving() const
{
    // Any leaf whose script is still running keeps the door moving; leaves without a script are
    // ignored.
    for (POSITION position = leaves.GetHeadPosition(); position;) {
        const zoltPropScript* script = static_cast<const zoltDoorLeaf*>(leaves.GetNext(position))->GetScript();
        if (script && script->running)
            return true;
    }
    return false;
}

int zoltDoor::RequestOpen(bool sideA)
{
    // A locked door refuses even when it is already open, because this test comes before the open
    // check.
    if (locked || leaves.IsEmpty())
        return 0;
    if (open)
        return 1;
    // moving is cleared only by Tick after the scripts end, and IsMoving catches leaves whose
    // scripts still run.
    if (IsMoving() || moving)
        return 0;
    PlaySound(kOpenSound);
    int message = 0;
    if (sideA) {
        message = DOORMSG_OPEN_A;
        pendingMessage = DOORMSG_OPENED_A;
        RunScripts(true);
        openedWithScriptA = 1;
    } else {
        message = DOORMSG_OPEN_B;
        pendingMessage = DOORMSG_OPENED_B;
        // A sliding leaf slides the same way from either side.
        RunScripts(!hinged);
        // Recorded so that RequestClose runs the other script. For example, a hinged door opened
        // from side B stores 0 and closes with script A.
        openedWithScriptA = hinged ? 0 : 1;
    }
    moving = 1;
    // open is set when the movement starts, so openDoorCount counts opening doors too and a second
    // RequestOpen returns 1 at once.
    open = 1;
    ++openDoorCount;
    DebugLog("\r\n**zoltDoor::RequestOpen -- Sending door message: id: %u msg: %u", unsigned(id), unsigned(message));
    Send(message);
    return 1;
}

int zoltDoor::RequestClose(bool sideA)
{
    // RequestClose never checks locked, so a locked door that is already open can still close.
    if (!open)
        return 1;
    if (IsMoving() || moving)
        return 0;
    const int message = sideA ? DOORMSG_CLOSE_A : DOORMSG_CLOSE_B;
    pendingMessage = sideA ? DOORMSG_CLOSED_A : DOORMSG_CLOSED_B;
    moving = 1;
    // Runs the script the opening did not use, which undoes its movement.
    RunScripts(!openedWithScriptA);
    open = 0;
    --openDoorCount;
    // Solid before the owner hears of it: nobody slips through a closing door.
    closing = true;
    if (blocker)
        blocker->collidable = 1;
    DebugLog("\r\n**zoltDoor::RequestClose -- Sending door message: id: %u msg: %u", unsigned(id), unsigned(message));
    Send(message);
    return 1;
}

int zoltDoor::Collide(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    if (!attached || user == nullptr || leaves.IsEmpty())
        return 0;
    // Only a closing door is solid. The user is tested against blockerList, and on a hit the
    // blocker and its list go to the caller with 1.
    if (closing) {
        if (zoltProp* hit = user->CollideWithProps(blockerList)) {
            prop = hit;
            list = &blockerList;
            return 1;
        }
    }
    // This runs on every call: inside the zone the door is asked to open, and outside it is asked
    // to close. Requests return early while the door is open, closed or moving, so repeated calls
    // start nothing new.
    if (opensByApproach) {
        D3DVECTOR at {};
        user->GetPosition(&at);
        if (user->IntersectsBox(triggerZone))
            RequestOpen(GetSide(at));
        else
            RequestClose(GetSide(at));
    }
    return 0;
}

int zoltDoor::OnPick(const D3DVECTOR& userPosition)
{
    if (!opensByClick)
        return 0;
    // The side decides the script only when opening. Closing takes its script from how the door
    // opened, so here the side only changes the message sent.
    return open ? RequestClose(GetSide(userPosition)) : RequestOpen(GetSide(userPosition));
}

void zoltDoor::Tick()
{
    if (!attached)
        return;
    POSITION element = collisionElements.GetHeadPosition();
    // Elements are refreshed from their leaves' boxes on every tick, so they follow leaves in
    // motion.
    for (POSITION position = leaves.GetHeadPosition(); position;) {
        auto* leaf = static_cast<zoltDoorLeaf*>(leaves.GetNext(position));
        if (zoltPropScript* script = leaf->GetScript())
            script->Tick();
        if (element) {
            rtzyBox box {};
            leaf->GetCollisionBox(box);
            static_cast<zoltPropElement*>(collisionElements.GetNext(element))->SetCollisionBox(box);
        }
    }
    // Nothing more happens while the leaves still move or when no movement was started.
    if (!moving || IsMoving())
        return;
    // The movement has ended. The state is settled before the owner hears of it, as the owner
    // may act on the door at once.
    moving = 0;
    // Copied before the closing clean-up, so Send reports the message chosen when the movement
    // began.
    const int message = pendingMessage;
    // Only a close plays a sound at its end and makes the blocker passable again; an open played
    // its sound at its start.
    if (closing) {
        PlaySound(kCloseSound);
        if (blocker)
            blocker->collidable = 0;
        closing = false;
    }
    Send(message);
}

void zoltDoor::Attach()
{
    // Does nothing when already attached or when there is no owner, so repeated calls never add
    // the frame twice.
    if (attached || owner == nullptr)
        return;
    owner->AddChild(this);
    attached = true;
    SetElementsAttached(true);
}

void zoltDoor::Detach()
{
    if (!attached || owner == nullptr)
        return;
    owner->DeleteChild(this);
    attached = false;
    SetElementsAttached(false);
}

void zoltDoor::RunScripts(bool scriptA)
{
    for (POSITION position = leaves.GetHeadPosition(); position;) {
        auto* leaf = static_cast<zoltDoorLeaf*>(leaves.GetNext(position));
        const Script script = scriptA ? leaf->scriptA : leaf->scriptB;
        if (!script.empty())
            leaf->RunScript(script);
    }
}

void zoltDoor::Send(int message)
{
    // Without an owner the message is dropped.
    if (owner)
        owner->DoorMessage(id, message, this);
}

void zoltDoor::PlaySound(const char* name) const
{
    // The sound is placed at the centre of the first leaf's box; for example, x from 1 to 3 gives
    // 2. An unknown sound name or a door without leaves plays nothing.
    zolt3DSound* sound = TheSoundManager().Get3DSound(name);
    if (sound == nullptr || leaves.IsEmpty())
        return;
    rtzyBox box {};
    static_cast<const zoltDoorLeaf*>(leaves.GetHead())->GetCollisionBox(box);
    sound->SetPosition((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2,
        DS3D_IMMEDIATE);
    sound->SetMinDistance(kSoundNear);
    sound->SetMaxDistance(kSoundFar);
    sound->Play(false);
}

void zoltDoor::SetElementsAttached(bool on)
{
    for (POSITION position = collisionElements.GetHeadPosition(); position;)
        static_cast<zoltPropElement*>(collisionElements.GetNext(position))->attached = on;
}

LONG zoltDoor::GetFloorKey() const
{
    // The lobby's doors and an anteroom's own door keep the anteroom they lead to.
    if (id < kDoorIdLobbyFirst || id > kDoorIdAnteroom || userDatum == 0)
        return -1;
    // For these ids userDatum holds the anteroom's address; a zero datum gives -1 above.
    return reinterpret_cast<const zoltAnteroom*>(userDatum)->GetFloorKey();
}

LONG zoltDoor::GetFolderKey() const
{
    // For a branch door userDatum carries the folder key itself, not an address.
    return id == kDoorIdBranch ? LONG(userDatum) : -1;
}
