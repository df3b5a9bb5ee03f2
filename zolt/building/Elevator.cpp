/*
 * Builds the lift car from its models and sliding door props and runs rides through a per-tick
 * state machine, while a drive-map control on the car wall turns picks into ride requests. A pick
 * reaches zoltElevatorControl::MessagePump, which sends the car SCENEDATA_LIFT_MOVE with the
 * drive's key. MoveToFloor works out the direction and the number of floors; Tick then glides the
 * car and, at each boundary, jumps it back and switches the building's floor through PassFloor.
 * The car shares the lift and current keys in TheFloorKeys with the rest of the building, and
 * every placement goes through MoveTo, which shifts the parts by the difference from currentX/Y/Z.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Elevator.h"

#include "zolt/building/DriveMap3D.h"
#include "zolt/building/FloorKeys.h"

#include "zolt/building/Places.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Model.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/PropScript.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sound.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/TimeUtil.h"

#include "zolt/common/DebugLog.h"

#include "fslib/tree/FileElement.h"

#include "platform/dsound/DSoundTypes.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// Indexed by StyleIndex(style) in SetCarpet, which needs a result from 0 to 4.
constexpr std::array<const char*, 5> kCarCarpets { "b20_tessary", "b20_kq2817", "b20_mw926c", "b20_hv38261",
    "b20_j248053" };

// The car doors slide 1.5 across the opening in 101 ticks, and back.
constexpr std::array<zoltScriptWord, 8> kCarDoorOpenScript { 1, 100, 6, -15, 0, 0, 2, 3 };
// The two scripts differ only in the sign of the fourth word.
constexpr std::array<zoltScriptWord, 8> kCarDoorCloseScript { 1, 100, 6, 15, 0, 0, 2, 3 };

// Shown once, on the first Close with showTip in skill mode 1.
constexpr int kLiftTutorialPage = 42;

}

// ---- the floor selector ----

zoltElevatorControl::zoltElevatorControl() = default;

zoltElevatorControl::~zoltElevatorControl()
{
    Release();
}

bool zoltElevatorControl::Create(zoltElevator* owner, zoltModel* onModel, LONG* key)
{
    lift = owner;
    model = onModel;
    // The pointer itself is kept: Refresh reads *key again later, so the key must live as long as
    // the control.
    floorKey = key;
    map = std::make_unique<zoltDriveMap3D>();
    return map->Create(this, onModel, key, kPrefix);
}

void zoltElevatorControl::Show()
{
    shown = true;
    if (map)
        map->Show();
}

void zoltElevatorControl::Hide()
{
    shown = false;
    if (map)
        map->Hide();
}

void zoltElevatorControl::Release()
{
    map.reset();
    model = nullptr;
}

void zoltElevatorControl::Refresh()
{
    DebugLog("\r\nzoltElevatorControl::Refresh()");
    if (!map)
        return;
    // The current drive follows whatever *floorKey holds now; a null floorKey looks up -1 instead.
    if (CFileElement* drive = zoltLookupElement(floorKey ? *floorKey : -1))
        map->SetCurrent(drive);
    // Drawn now while the car is shown, else at its next Show.
    if (shown)
        map->Rerender();
    else
        map->Hide();
}

bool zoltElevatorControl::OnPick(rtzyPropElement* element, int pointerMode)
{
    // Without a map every pick is refused.
    return map && map->OnPick(element, pointerMode);
}

bool zoltElevatorControl::OnPick(zoltProp* prop, int pointerMode)
{
    return map && map->OnPick(prop, pointerMode);
}

bool zoltElevatorControl::OnPickDblClk(rtzyPropElement* element)
{
    return map && map->OnPickDblClk(element);
}

bool zoltElevatorControl::OnPickDblClk(zoltProp* prop)
{
    return map && map->OnPickDblClk(prop);
}

void zoltElevatorControl::Tick()
{
    if (map)
        map->Tick();
}

int zoltElevatorControl::MessagePump(int, int data, MsgObject sender)
{
    if (lift == nullptr)
        return 0;
    // A pick passes the drive's key on to the car, while a double pick passes the sender through
    // unchanged. Any data returns 1 once a lift is set.
    if (data == CMDDATA_MAP_PICK) {
        const auto* drive = sender.As<CFileElement>();
        if (drive != nullptr)
            lift->MessagePump(SCENEMSG_LIFT_FLOOR, SCENEDATA_LIFT_MOVE, MsgObject::Key(drive->GetKey()));
    } else if (data == CMDDATA_MAP_OPEN) {
        lift->MessagePump(SCENEMSG_LIFT_FLOOR, SCENEDATA_LIFT_TRANSPORT, sender);
    }
    return 1;
}

// ---- the car ----

zoltElevator::zoltElevator() = default;

zoltElevator::~zoltElevator()
{
    // Elements leave the world list first, then the selector lets go of its map's parts, and only
    // then are the doors and models deleted.
    zoltObList& world = TheResourcer().elements;
    for (POSITION position = models.GetHeadPosition(); position;)
        UnregisterModelElements(world, static_cast<zoltModel*>(models.GetNext(position)));
    selector.Release();
    carDoors.DeleteAll();
    models.DeleteAll();
}

bool zoltElevator::Create(zoltMessageTarget* mainObject, zoltLobbyPlace* theLobby, double atX, double atY, double atZ)
{
    // Every part is built at the origin while currentX/Y/Z are still 0, so the MoveTo at the end
    // shifts all of them by exactly (x, y, z).
    const float x = float(atX);
    const float y = float(atY);
    const float z = float(atZ);
    owner = mainObject;
    lobby = theLobby;
    baseX = x;
    baseY = y;
    baseZ = z;
    carModel = AddModel(models, "lift_bj2", kPickCar, kElementKind, 0, 0, 0, false, false);
    selectorModel = AddModel(models, "el_map1", kPickSelector, kElementKind, 0, 0, 0, false, false);
    AddModel(models, "el_caps", kPickCar, kElementKind, 0, 0, 0, false, false);
    // The group's leaves keep their own places around the car's origin.
    AddGroup(carDoors, "lift_bj1_door", kPickCar, kCarDoorKind, 0, 0, 0, true, false);
    // The car's walls take the floor's wall style.
    if (carModel != nullptr) {
        // Walls get the kind kPickWall, which SetWall hands to SetModelTexture.
        const rtzyPropElementList& elements = carModel->GetElements();
        for (POSITION position = elements.GetHeadPosition(); position;) {
            auto* element = static_cast<zoltPropElement*>(elements.GetNext(position));
            if (NameHas(element->GetName(), "WALL"))
                element->kind = kPickWall;
        }
    }
    // The key is a member so the selector's pointer to it stays valid; it starts on the drive at
    // index 1.
    selectorFloorKey = TheDatabaseManager().GetDriveKey(1);
    selector.Create(this, selectorModel, &selectorFloorKey);
    for (POSITION position = carDoors.GetHeadPosition(); position;)
        static_cast<zoltProp*>(carDoors.GetNext(position))->CreateScript();
    zoltObList& world = TheResourcer().elements;
    for (POSITION position = models.GetHeadPosition(); position;)
        RegisterModelElements(world, static_cast<zoltModel*>(models.GetNext(position)));
    MoveTo(x, y, z);
    // A targetY equal to the new y keeps IsMoving false until a ride or a call.
    targetY = y;
    speed = 0;
    return true;
}

bool zoltElevator::TwoLevels() const
{
    return TwoLevelLobbies();
}

void zoltElevator::Send(int message, int data, MsgObject object)
{
    if (owner != nullptr)
        owner->MessagePump(message, data, object);
}

void zoltElevator::MoveTo(float x, float y, float z)
{
    // Parts are moved by the difference from the last spot, not set: from y 0, MoveTo to y 3.3
    // shifts every model and door by 3.3.
    const float dx = x - currentX;
    const float dy = y - currentY;
    const float dz = z - currentZ;
    for (POSITION position = models.GetHeadPosition(); position;)
        MoveModelBy(static_cast<zoltModel*>(models.GetNext(position)), dx, dy, dz);
    for (POSITION position = carDoors.GetHeadPosition(); position;) {
        auto* door = static_cast<zoltProp*>(carDoors.GetNext(position));
        D3DVECTOR at {};
        door->GetPosition(&at);
        door->SetPosition(at.x + dx, at.y + dy, at.z + dz);
    }
    currentX = x;
    currentY = y;
    currentZ = z;
}

void zoltElevator::Step(float dy, bool carry)
{
    MoveTo(currentX, currentY + dy, currentZ);
    if (carry) {
        // The user's move is sent as the address of a local copy, which is valid only during the
        // Send.
        float by = dy;
        Send(CMDMSG_USER_MOVE_UP, 0, &by);
    }
}

bool zoltElevator::CarDoorsMoving() const
{
    // Any door with a running script counts; doors without a script are skipped.
    for (POSITION position = carDoors.GetHeadPosition(); position;) {
        const zoltPropScript* script = static_cast<const zoltProp*>(carDoors.GetNext(position))->GetScript();
        if (script != nullptr && script->running)
            return true;
    }
    return false;
}

void zoltElevator::RunCarDoors(bool open)
{
    for (POSITION position = carDoors.GetHeadPosition(); position;) {
        auto* door = static_cast<zoltProp*>(carDoors.GetNext(position));
        if (open)
            door->RunScript(kCarDoorOpenScript);
        else
            door->RunScript(kCarDoorCloseScript);
    }
}

void zoltElevator::PlayAtDoor(const char* name, float near, float far, bool loop)
{
    zolt3DSound* sound = TheSoundManager().Get3DSound(name);
    if (sound == nullptr)
        return;
    D3DVECTOR at { currentX, currentY, currentZ };
    // The sound sits on the centre of the part named el_door_i, or on the car's own spot when no
    // such part is found.
    if (zoltPropElement* door = FindModelElement(models, "el_door_i"))
        ElementCentre(door, at);
    sound->SetPosition(at.x, at.y, at.z, DS3D_IMMEDIATE);
    sound->SetMinDistance(near);
    sound->SetMaxDistance(far);
    sound->Play(loop);
    // Only a looping sound is kept, so Arrive can stop the run loop.
    if (loop)
        runSound = sound;
}

void zoltElevator::Open()
{
    // Ignored while the doors slide or are already open. requestedState 1 makes Tick wait for the
    // doors before it takes the next request.
    if (CarDoorsMoving() || carDoorsOpen)
        return;
    DebugLog("\r\nzoltElevator::Open");
    RunCarDoors(true);
    PlayAtDoor("22_elev_door_open_22-16", 5.0f, 6.0f, false);
    requestedState = 1;
    carDoorsOpen = true;
}

void zoltElevator::Close(bool showTip)
{
    if (CarDoorsMoving() || !carDoorsOpen)
        return;
    DebugLog("\r\nzoltElevator::Close");
    RunCarDoors(false);
    PlayAtDoor("22_elev_door_close_22-16", 5.0f, 6.0f, false);
    // The tutorial page is sent at most once, because it is marked as shown as soon as it is sent.
    if (showTip && zoltConfig.SkillMode() == 1 && !zoltConfig.TutorialShown(kLiftTutorialPage)) {
        Send(CMDMSG_SHOW_TUTORIAL, kLiftTutorialPage);
        zoltConfig.SetTutorialShown(kLiftTutorialPage, true);
    }
    requestedState = 1;
    carDoorsOpen = false;
}

int zoltElevator::MessagePump(int message, int data, MsgObject object)
{
    // Other messages are refused with 0; a transport request is only logged.
    if (message != SCENEMSG_LIFT_FLOOR)
        return 0;
    const LONG key = object.AsKey();
    if (data == SCENEDATA_LIFT_MOVE) {
        DebugLog("\r\nELEVATOR -- MOVE TO FLOOR REQUESTED -- key:%u", unsigned(key));
        Send(CMDMSG_LIFT_DEPARTING, 0);
        MoveToFloor(key);
    } else if (data == SCENEDATA_LIFT_TRANSPORT) {
        DebugLog("\r\nELEVATOR -- TRANSPORT TO FLOOR REQUESTED -- key:%u", unsigned(key));
    }
    return 1;
}

void zoltElevator::MoveToFloor(LONG driveKey)
{
    // A ride to the floor the car is already on does nothing, and the lobby must accept the drive
    // before anything moves.
    if (driveKey == TheFloorKeys().lift)
        return;
    int level = 0;
    if (lobby == nullptr || !lobby->ChangeToFloor(driveKey, level))
        return;
    zoltDatabaseManager& database = TheDatabaseManager();
    // a is the target's index in drive order and b the car's own.
    const int a = database.FindDriveIndex(driveKey);
    const int b = database.FindDriveIndex(TheFloorKeys().lift);
    // The lobby refuses keys that are no drive; a car whose own floor is no longer a drive has
    // no way to count the floors between.
    if (a < 0 || b < 0) {
        DebugLog("\r\nzoltElevator::MoveToFloor refused (drivekey:%u) (elekey:%u)", unsigned(driveKey),
            unsigned(TheFloorKeys().lift));
        return;
    }
    TheSoundManager().Play("23_elev_run_start_22-16", owner, CMDDATA_LIFT_SOUND_ENDED, false);
    DebugLog("\r\nzoltElevator::MoveToFloor (drivekey:%u) (elekey:%u)", unsigned(driveKey), unsigned(TheFloorKeys().lift));
    // upper means a two-level lobby with the car on its upper level. Example: from index 1 to 3 on
    // a one-level lobby, levelsLeft is 2, speed is +0.033 and the first glide ends at baseY + 3.3.
    const bool upper = TwoLevels() && !atGroundLevel;
    goingUp = b < a;
    if (goingUp) {
        levelsLeft = a - b;
        speed = kSpeed;
        targetY = baseY + (upper ? kTwoLevels : kLevel);
    } else {
        levelsLeft = b - a;
        speed = -kSpeed;
        targetY = upper ? baseY : baseY - kLevel;
    }
    // The user's own movement stays suspended until Arrive resumes it. The lift key points at the
    // destination at once while floorIndex keeps the start, and state 4 begins the glide 1000 ms
    // from now.
    Send(CMDMSG_SUSPEND_MOVEMENT, 0);
    carryUser = true;
    floorIndex = b;
    moving = false;
    startTime = timeGetTime() + kStartDelay;
    requestedState = 4;
    TheFloorKeys().lift = driveKey;
}

void zoltElevator::Call(bool toGroundLevel)
{
    DebugLog("\r\nzoltElevator::Call()");
    // A call is ignored only while the car moves and the user is on a different floor from the
    // car.
    if (IsMoving() && TheFloorKeys().current != TheFloorKeys().lift)
        return;
    zoltDatabaseManager& database = TheDatabaseManager();
    const int d = database.FindDriveIndex(TheFloorKeys().current);
    const int e = database.FindDriveIndex(TheFloorKeys().lift);
    targetY = toGroundLevel ? baseY : baseY + kLevel;
    // The car is put one level short of the target, on the side it comes from, and glides in.
    // Example: car at index 1, user at index 3, ground level: it starts at baseY - 3.3 and rises
    // 0.033 a tick, about 100 ticks.
    const bool fromBelow = e < d;
    MoveTo(currentX, fromBelow ? targetY - kLevel : targetY + kLevel, currentZ);
    speed = fromBelow ? kSpeed : -kSpeed;
    Show();
    Close(false);
    selectorFloorKey = TheFloorKeys().lift = TheFloorKeys().current;
    selector.Refresh();
    ApplyStyles(TheFloorKeys().current);
    if (TwoLevels())
        atGroundLevel = toGroundLevel;
    // The user is not carried and no state is requested, so the glide ends without Arrive or its
    // messages.
    carryUser = false;
    moving = true;
}

void zoltElevator::OnSoundStopped(int, int data, MsgObject)
{
    // The run-start sound played in MoveToFloor reports this data when it ends; the loop then
    // plays until Arrive stops it.
    if (data == CMDDATA_LIFT_SOUND_ENDED)
        PlayAtDoor("23_elev_run_loop_22-16", 5.0f, 6.0f, true);
}

void zoltElevator::ResetLevel()
{
    // The car is on the upper level when the lift key is the lobby's second key; otherwise it
    // stands at baseY.
    const bool upper = TwoLevels() && TheFloorKeys().lift == TheFloorKeys().lobby2;
    atGroundLevel = !upper;
    MoveTo(currentX, upper ? baseY + kLevel : baseY, currentZ);
    // The car stands where it was put: no glide back to an old target.
    targetY = currentY;
}

void zoltElevator::PassFloor()
{
    // The drive at floorIndex becomes both the user's floor and the lift's, and the car takes that
    // floor's wall and carpet.
    const LONG key = TheDatabaseManager().GetDriveKey(floorIndex);
    selectorFloorKey = key;
    selector.Refresh();
    TheFloorKeys().current = TheFloorKeys().lift = key;
    ApplyStyles(key);
    Send(CMDMSG_CHANGE_FLOOR, 0, MsgObject::Key(key));
}

void zoltElevator::Arrive(bool sendArrived)
{
    // Resumes the user's movement that MoveToFloor suspended. The end sound and the bell play with
    // a shorter range than the door sounds.
    Send(CMDMSG_RESUME_MOVEMENT, 0);
    Send(CMDMSG_REFRESH, 0);
    if (sendArrived)
        Send(CMDMSG_LIFT_ARRIVED, 0);
    state = 0;
    moving = false;
    if (runSound != nullptr) {
        runSound->Stop();
        runSound = nullptr;
    }
    PlayAtDoor("23_elev_run_end_22-16", 2.25f, 3.0f, false);
    PlayAtDoor("21_bell_22-16", 2.25f, 3.0f, false);
}

void zoltElevator::Tick()
{
    TickTexturePreload();
    if (moving && currentY != targetY) {
        // The last step is clamped onto targetY, so the == tests in IsMoving and atTarget are met
        // exactly despite the float steps.
        float next = currentY + speed;
        if ((speed < 0 && next < targetY) || (speed > 0 && next > targetY))
            next = targetY;
        Step(next - currentY, carryUser);
    }
    for (POSITION position = carDoors.GetHeadPosition(); position;)
        if (zoltPropScript* script = static_cast<zoltProp*>(carDoors.GetNext(position))->GetScript())
            script->Tick();
    selector.Tick();
    // A request is taken only once the current state has returned to 0; state 1 holds until the
    // doors stop.
    if (state == 0) {
        state = requestedState;
        requestedState = 0;
    }
    const bool atTarget = currentY == targetY;
    switch (state) {
    case 1:
        if (!CarDoorsMoving())
            state = 0;
        break;
    case 4:
        // Once the start delay is over and the doors are still, the glide starts, with the
        // selector showing the starting floor.
        if (zolt::TimeReached(timeGetTime(), startTime) && !CarDoorsMoving()) {
            selectorFloorKey = TheDatabaseManager().GetDriveKey(floorIndex);
            selector.Refresh();
            moving = true;
            if (TwoLevels())
                state = (goingUp && atGroundLevel) || (!goingUp && !atGroundLevel) ? 5 : 6;
            else
                state = 2;
        }
        break;
    case 2:
        // Single-level ride. Example going up two floors: at baseY + 3.3 the car and user jump to
        // baseY - 3.3 and the next floor is passed, then state 3 glides up to baseY; with one
        // level left this repeats, and the ride ends at baseY.
        if (atTarget) {
            const float jumpTo = goingUp ? baseY - kLevel : baseY + kLevel;
            targetY = baseY;
            Step(jumpTo - currentY, true);
            --levelsLeft;
            floorIndex += goingUp ? 1 : -1;
            PassFloor();
            state = 3;
        }
        break;
    case 3:
        if (atTarget) {
            if (levelsLeft > 0) {
                targetY = goingUp ? baseY + kLevel : baseY - kLevel;
                state = 2;
            } else {
                Arrive(true);
            }
        }
        break;
    case 6:
        // Two-level boundary: going up, the car jumps from baseY + 6.6 to baseY - 3.3 and glides
        // to the ground level; going down, it jumps from baseY - 3.3 to baseY + 6.6 and glides to
        // the upper level.
        if (atTarget) {
            const float jumpTo = goingUp ? baseY - kLevel : baseY + kTwoLevels;
            targetY = goingUp ? baseY : baseY + kLevel;
            Step(jumpTo - currentY, true);
            state = 5;
        }
        break;
    case 5:
        // Each level reached inside the pair counts as one floor: it is passed and atGroundLevel
        // flips. On this path Arrive(false) runs before the last PassFloor, and no arrived message
        // is sent.
        if (atTarget) {
            --levelsLeft;
            if (levelsLeft > 0) {
                targetY = goingUp ? baseY + kTwoLevels : baseY - kLevel;
                state = 6;
            } else {
                Arrive(false);
            }
            floorIndex += goingUp ? 1 : -1;
            PassFloor();
            DebugLog("\r\nElevator set to key:%u", unsigned(TheFloorKeys().lift));
            atGroundLevel = !atGroundLevel;
        }
        break;
    default:
        break;
    }
}

void zoltElevator::ApplyStyles(LONG key)
{
    zoltDatabaseManager& database = TheDatabaseManager();
    SetWall(database.GetWall(key));
    SetCarpet(database.GetCarpet(key));
}

void zoltElevator::Show()
{
    // Only a hidden car is attached, and it takes the lift floor's styles first.
    if (!hidden)
        return;
    ApplyStyles(TheFloorKeys().lift);
    for (POSITION position = models.GetHeadPosition(); position;)
        AttachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = carDoors.GetHeadPosition(); position;) {
        auto* door = static_cast<zoltProp*>(carDoors.GetNext(position));
        // The attached flag keeps a door from being added twice.
        if (!door->attached) {
            AddChild(door);
            door->attached = 1;
        }
    }
    selector.Show();
    hidden = false;
}

void zoltElevator::Hide()
{
    if (hidden)
        return;
    for (POSITION position = models.GetHeadPosition(); position;)
        DetachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = carDoors.GetHeadPosition(); position;) {
        auto* door = static_cast<zoltProp*>(carDoors.GetNext(position));
        if (door->attached) {
            DeleteChild(door);
            door->attached = 0;
        }
    }
    selector.Hide();
    hidden = true;
}

bool zoltElevator::OnPick(rtzyPropElement* element, int pointerMode)
{
    // Picks are refused from the moment a ride or a call sets a new targetY until the car stands
    // on it.
    return !IsMoving() && selector.OnPick(element, pointerMode);
}

bool zoltElevator::OnPick(zoltProp* prop, int pointerMode)
{
    return !IsMoving() && selector.OnPick(prop, pointerMode);
}

bool zoltElevator::OnPickDblClk(rtzyPropElement* element)
{
    return !IsMoving() && selector.OnPickDblClk(element);
}

bool zoltElevator::OnPickDblClk(zoltProp* prop)
{
    return !IsMoving() && selector.OnPickDblClk(prop);
}

void zoltElevator::SetCarpet(int style)
{
    zoltObList& world = TheResourcer().elements;
    // The old carpet is detached, unregistered and deleted before the new one is made.
    if (carpetModel != nullptr) {
        DetachModel(carpetModel);
        UnregisterModelElements(world, carpetModel);
        models.Delete(carpetModel);
    }
    // The new carpet is built at the car's current spot because MoveTo only shifts parts by
    // differences; the last argument follows whether the car is shown.
    carpetModel = AddModel(models, kCarCarpets[std::size_t(StyleIndex(style))], kPickCarpet, kElementKind, currentX,
        currentY, currentZ, false, !hidden);
    RegisterModelElements(world, carpetModel);
}

void zoltElevator::SetWall(int style)
{
    // Reaches the parts that Create marked with kPickWall.
    SetModelTexture(carModel, kPickWall, WallTexture(style));
}

void zoltElevator::Refresh()
{
    selector.Refresh();
}
