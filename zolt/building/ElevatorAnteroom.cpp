/*
 * Builds, shows and tears down the lift lobby's models, doors and props for one level or two
 * stacked levels, and passes lift open, close and call events between the user, the doors and the
 * lift car. Build lays out each level and the shaft plugs, makes the entrance and lift doors, and
 * adds their elements to the resourcer's world list. Show textures walls and carpets from the
 * floor keys and attaches everything; Hide detaches it. ChangeToFloor either finds a drive key on
 * a level already built or stores new keys and calls Rebuild, which destroys everything except the
 * kept entrance doors so that the next Show builds afresh. currentProps and currentModels follow
 * the level in use.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/ElevatorAnteroom.h"

#include "zolt/building/Door.h"
#include "zolt/building/Elevator.h"
#include "zolt/building/FloorKeys.h"

#include "zolt/building/Places.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/User.h"
#include "zolt/world/WallPicture.h"

#include "zolt/common/DebugLog.h"

#include <array>

namespace {

// Carpet model names, indexed by StyleIndex of a carpet style in PlaceCarpet and SetCarpet, so
// StyleIndex must return 0 to 4.
constexpr std::array<const char*, 5> kLiftLobbyCarpets { "i21_tessary", "i20_kq2817", "i20_mw926c", "i20_hv38261",
    "i20_j248053" };
// Call button textures: kCallOn from a call until Tick sees the lift standing, kCallOff otherwise.
constexpr const char* kCallOff = "el_ar_off.bmp";
constexpr const char* kCallOn = "el_ar_on.bmp";
constexpr const char* kEntranceTexture = "cdoor1a.bmp";
// Door styles passed to zoltDoor::Create, one for the entrance doors from the floor's lobby and
// one for the lift doors.
constexpr int kEntranceStyle = 2;
constexpr int kLiftDoorStyle = 4;

}

zoltElevatorAnteroom::zoltElevatorAnteroom() = default;

zoltElevatorAnteroom::~zoltElevatorAnteroom()
{
    // Clearing kept first lets DestroyAll delete the entrance doors as well; with the mark set,
    // DestroyAll skips them.
    for (zoltDoor* door : entranceDoors)
        if (door != nullptr)
            door->kept = false;
    DestroyAll();
}

bool zoltElevatorAnteroom::Init(
    zoltMessageTarget* mainObject, zoltElevatorPlace* theLift, float atX, float atY, float atZ)
{
    owner = mainObject;
    // lift stays null when the place is not a zoltElevator, and every lift call below is then
    // skipped.
    lift = dynamic_cast<zoltElevator*>(theLift);
    x = atX;
    y = atY;
    z = atZ;
    // -1 means no floor, so the first ChangeToFloor always goes through the database lookup.
    floorKey1 = floorKey2 = -1;
    twoLevels = TwoLevelLobbies();
    return true;
}

void zoltElevatorAnteroom::Send(int message, int data)
{
    // Before Init the owner is null and the message is dropped.
    if (owner != nullptr)
        owner->MessagePump(message, data, this);
}

// The new door goes into doors, which DestroyAll, Show, Hide, CollideProps and Tick walk, and its
// collision elements go into the world list until DestroyAll takes them out. props is null for
// entrance doors and the level's prop list for lift doors, where CollideProps looks for the
// leaves.
zoltDoor* zoltElevatorAnteroom::MakeDoor(int style, int id, float atX, float atY, float atZ, zoltObList* props)
{
    auto* door = new zoltDoor;
    door->Create(this, style, id, kPropKindDoorLeaf, props);
    door->SetPosition(atX, atY, atZ);
    doors.AddTail(door);
    TheResourcer().elements.AppendAll(door->collisionElements);
    return door;
}

void zoltElevatorAnteroom::BuildLevel(int level)
{
    zoltObList& models = ModelsOf(level);
    // Every model of a level sits at y plus that level's offset.
    const float ly = y + LevelY(level);
    AddModel(models, "i30", kPickCeiling, kElementKind, x, ly, z, false, false);
    // The wall model and the foyer plug are both kept in wallModels, so that SetLevelWall and
    // SetWall retexture both.
    wallModels[std::size_t(level)][0] = AddModel(models, "i80", kPickWall, kElementKind, x, ly, z, false, false);
    AddModel(models, "ij1", kPickFitting, kElementKind, x, ly, z, false, false);
    // The same offset as the lift doors that Build makes, so this fitting lines up with the lift
    // door.
    AddModel(models, "lift_br0", kPickFitting, kElementKind, x + 1.25f, ly, z - 3.1125f, false, false);
    zoltModel* plug = AddModel(models, "eplug_foy", kPickFoyerPassage, kElementKind, x, ly, z, false, false);
    wallModels[std::size_t(level)][1] = plug;
    // Only the ground level keeps a foyer plug and sign, and Show attaches just one of the two.
    if (level == 0) {
        foyerPlug = plug;
        foyerSign = AddModel(models, "ij1_foysign", kPickFoyerSign, kElementKind, x, ly, z, false, false);
    }
    // The call button is found by element name and given kPickCallButton, which OnPick checks; it
    // starts with the off texture.
    if (zoltPropElement* button = FindModelElement(models, "el_call")) {
        button->kind = kPickCallButton;
        if (rtzyTexture* texture = TheResourcer().textures.Find(kCallOff, true))
            button->SetTexture(texture);
    }
    if (zoltPropElement* poster = FindModelElement(models, "1pst_l1"))
        new zoltWallPicture(poster, false, level == 0 ? floorKey1 : floorKey2, kPosterSlot, zoltPictureStore::Slot);
}

void zoltElevatorAnteroom::Build()
{
    // DestroyAll clears built, so the Show or ShowDoors after a rebuild builds again.
    if (built)
        return;
    // The level count is read again from the configuration at each build.
    twoLevels = TwoLevelLobbies();
    BuildLevel(0);
    if (twoLevels)
        BuildLevel(1);
    // The shaft above and below the levels in use is closed.
    zoltObList& plugs = groundModels;
    auto plug = [&](const char* name, float dy) { AddModel(plugs, name, kPickFitting, kElementKind, x, y + dy, z, false, false); };
    // The upper level sits 3.3 above the ground one. With two levels the door plugs close the
    // shaft one level below (-3.3) and above the upper one (6.6), and ceiling and floor plugs go
    // at -3.3, 0 and 3.3. With one level the door plugs are at -3.3 and 3.3.
    if (twoLevels) {
        plug("el_doorplug", -3.3f);
        plug("el_doorplug", 6.6f);
        for (float dy : { -3.3f, 0.0f, 3.3f }) {
            plug("el_ceilplug", dy);
            plug("el_floorplug", dy);
        }
    } else {
        plug("el_doorplug", -3.3f);
        plug("el_doorplug", 3.3f);
        plug("el_ceilplug", 0.0f);
        plug("el_ceilplug", -3.3f);
        plug("el_floorplug", 0.0f);
        plug("el_floorplug", 3.3f);
    }

    // Entrance doors are made only when missing, because kept doors survive DestroyAll and are
    // reused. The lift doors are always made anew, since DestroyAll resets liftDoors.
    if (entranceDoors[0] == nullptr) {
        entranceDoors[0] = MakeDoor(kEntranceStyle, kDoorIdLiftLobbyGround, x - 0.6f, y, z + 1.25f, nullptr);
        SetPropsTexture(entranceDoors[0]->leaves, kPropKindDoorLeaf, kEntranceTexture);
        entranceDoors[0]->kept = true;
    }
    // The lift door's leaves go into the level's prop list, which CollideProps tests through
    // currentProps.
    liftDoors[0] = MakeDoor(kLiftDoorStyle, kDoorIdLiftGround, x + 1.25f, y, z - 3.1125f, &groundProps);
    if (twoLevels) {
        if (entranceDoors[1] == nullptr) {
            entranceDoors[1] = MakeDoor(kEntranceStyle, kDoorIdLiftLobbyUpper, x - 0.6f, y + 3.3f, z + 1.25f, nullptr);
            SetPropsTexture(entranceDoors[1]->leaves, kPropKindDoorLeaf, kEntranceTexture);
            entranceDoors[1]->kept = true;
        }
        liftDoors[1] = MakeDoor(kLiftDoorStyle, kDoorIdLiftUpper, x + 1.25f, y + 3.3f, z - 3.1125f, &upperProps);
    }
    // Lift doors open only by click and start locked; OpenLift, CallButton and Tick unlock them.
    for (zoltDoor* door : liftDoors) {
        if (door == nullptr)
            continue;
        door->opensByApproach = 0;
        door->opensByClick = 1;
        door->locked = true;
    }

    // Every model element of both levels goes into the world list; DestroyAll takes them out again
    // using the same two lists.
    zoltObList& world = TheResourcer().elements;
    for (zoltObList* models : { &groundModels, &upperModels })
        for (POSITION position = models->GetHeadPosition(); position;)
            RegisterModelElements(world, static_cast<zoltModel*>(models->GetNext(position)));
    // Build leaves everything detached; marking it hidden lets the next Show attach it.
    hidden = true;
    built = true;
}

// Example: with two levels showing keys 10 and 11, key 11 gives level 1 at once with no rebuild.
// Key 12 is looked up as a drive, its pair from FloorPairOf supplies both keys and the level
// inside the pair, and the lobby is rebuilt.
bool zoltElevatorAnteroom::ChangeToFloor(LONG driveKey, int& level)
{
    DebugLog("\r\nzoltElevatorAnteroom::ChangeToFloor key:%u (m_FloorKey1:%u) (m_FloorKey2:%u)", unsigned(driveKey),
        unsigned(floorKey1), unsigned(floorKey2));
    // The key -1 never matches, even while a stored floor key is still -1.
    if (driveKey != -1 && driveKey == floorKey1) {
        level = 0;
        return true;
    }
    if (twoLevels && driveKey != -1 && driveKey == floorKey2) {
        level = 1;
        return true;
    }
    const int index = TheDatabaseManager().FindDriveIndex(driveKey);
    // The same refusals as the lobby's: no drive, or (with two levels) no pair.
    if (index < 0)
        return false;
    if (twoLevels) {
        DebugLog("\r\nzoltElevatorAnteroom::ChangeToFloor - 2 floors");
        zoltFloorPair pair;
        if (!FloorPairOf(index, pair))
            return false;
        floorKey1 = pair.key1;
        floorKey2 = pair.key2;
        level = pair.level;
    } else {
        DebugLog("\r\nzoltElevatorAnteroom::ChangeToFloor - 1 floor");
        // With one level the drive's own key is the only floor.
        floorKey1 = driveKey;
        floorKey2 = -1;
        level = 0;
    }
    // The new keys take effect in the Build and Show that follow the rebuild.
    Rebuild();
    return true;
}

void zoltElevatorAnteroom::SetFloor(LONG driveKey)
{
    int level = 0;
    // On a refusal nothing changes: the level in use and the current lists keep their old values.
    if (!ChangeToFloor(driveKey, level))
        return;
    atGroundLevel = level == 0;
    currentProps = &PropsOf(level);
    currentModels = &ModelsOf(level);
}

void zoltElevatorAnteroom::Rebuild()
{
    // Entrance doors that ShowDoors attached are detached here, because Hide returns at once when
    // the lobby is already hidden.
    for (zoltDoor* door : entranceDoors)
        if (door != nullptr)
            door->Detach();
    // The shown state is read before Hide, so a lobby the user is standing in is shown again,
    // built for the new keys, while a hidden one stays hidden and unbuilt.
    const bool wasShown = !hidden;
    Hide();
    // With one level, the upper entrance door loses its kept mark so that DestroyAll deletes it,
    // and its slot is cleared so that nothing points at the deleted door.
    if (!twoLevels && entranceDoors[1] != nullptr) {
        entranceDoors[1]->kept = false;
        entranceDoors[1] = nullptr;
    }
    DestroyAll();
    if (wasShown)
        Show();
    DebugLog("\r\nzoltElevatorAnteroom::Rebuild() end");
}

void zoltElevatorAnteroom::DestroyAll()
{
    DebugLog("\r\nzoltElevatorAnteroom::DestroyAll()");
    zoltObList& world = TheResourcer().elements;
    // Deletes every door without the kept mark and takes its collision elements out of the world
    // list; kept entrance doors stay in doors and in entranceDoors.
    for (POSITION position = doors.GetHeadPosition(); position;) {
        // The position is saved before GetNext advances it, so RemoveAt removes the door just
        // read.
        POSITION at = position;
        auto* door = static_cast<zoltDoor*>(doors.GetNext(position));
        if (door->kept)
            continue;
        world.RemoveList(door->collisionElements);
        doors.RemoveAt(at);
        delete door;
    }
    // Model elements leave the world list while their models still exist, before the lists are
    // deleted below.
    for (zoltObList* models : { &groundModels, &upperModels })
        for (POSITION position = models->GetHeadPosition(); position;)
            UnregisterModelElements(world, static_cast<zoltModel*>(models->GetNext(position)));
    liftDoors = {};
    groundProps.DeleteAll();
    upperProps.DeleteAll();
    for (zoltObList* models : { &groundModels, &upperModels }) {
        for (POSITION position = models->GetHeadPosition(); position;)
            DetachModel(static_cast<zoltModel*>(models->GetNext(position)));
        models->DeleteAll();
    }
    levelCarpets = {};
    wallModels = {};
    foyerSign = foyerPlug = nullptr;
    // The level in use is unchanged, so the current lists point back at its now empty lists.
    currentProps = &PropsOf(LevelInUse());
    currentModels = &ModelsOf(LevelInUse());
    hidden = true;
    built = false;
}

// The flag is ignored. Only a change in the configuration acts: both keys are cleared so that no
// stale key can match, and SetFloor with the current floor key rebuilds for the new layout.
void zoltElevatorAnteroom::SetTwoLevels(int)
{
    const bool on = TwoLevelLobbies();
    if (on == twoLevels)
        return;
    floorKey1 = floorKey2 = -1;
    twoLevels = on;
    SetFloor(TheFloorKeys().current);
}

void zoltElevatorAnteroom::ShowDoors()
{
    // Building first makes sure the entrance doors exist; only they are attached, and the rest
    // stays hidden.
    if (!built)
        Build();
    for (zoltDoor* door : entranceDoors)
        if (door != nullptr)
            door->Attach();
}

void zoltElevatorAnteroom::HideDoors()
{
    // Before the first build there are no doors to detach.
    if (!built)
        return;
    for (zoltDoor* door : entranceDoors)
        if (door != nullptr)
            door->Detach();
}

void zoltElevatorAnteroom::OpenLift()
{
    // Only the door of the level in use is unlocked and opened; the car opens as well.
    if (zoltDoor* door = liftDoors[std::size_t(LevelInUse())]) {
        door->locked = false;
        door->RequestOpen(false);
    }
    if (lift != nullptr)
        lift->Open();
}

// Differs from CloseLiftOnLeave only in its flags: false to the door and true to the lift, where
// CloseLiftOnLeave passes the reverse.
void zoltElevatorAnteroom::CloseLift()
{
    if (zoltDoor* door = liftDoors[std::size_t(LevelInUse())])
        door->RequestClose(false);
    if (lift != nullptr)
        lift->Close(true);
}

void zoltElevatorAnteroom::CloseLiftOnLeave()
{
    if (zoltDoor* door = liftDoors[std::size_t(LevelInUse())])
        door->RequestClose(true);
    if (lift != nullptr)
        lift->Close(false);
}

void zoltElevatorAnteroom::SetCallButton(int level, const char* texture)
{
    // When the level has no call button or the texture is not found, nothing happens.
    if (zoltPropElement* button = FindModelElement(ModelsOf(level), "el_call"))
        if (rtzyTexture* made = TheResourcer().textures.Find(texture, true))
            button->SetTexture(made);
}

void zoltElevatorAnteroom::CallButton()
{
    if (lift == nullptr)
        return;
    // When the lift stands at the current floor, every lift door is unlocked and opened at once
    // and no call is made.
    if (TheFloorKeys().current == TheFloorKeys().lift && !lift->IsMoving()) {
        for (zoltDoor* door : liftDoors) {
            if (door == nullptr)
                continue;
            door->locked = false;
            door->RequestOpen(false);
        }
        return;
    }
    // Otherwise the lift is called to the level in use and the button lights; Tick turns it off
    // once the lift stops.
    lift->Call(atGroundLevel);
    SetCallButton(LevelInUse(), kCallOn);
    callPending = true;
}

// The old carpet is detached, taken out of the world list and deleted from the level list before
// the floor's carpet style from the database picks the new one. The new model is added with false
// as the last argument, where SetCarpet passes !hidden.
void zoltElevatorAnteroom::PlaceCarpet(int level, LONG floorKey)
{
    zoltModel*& carpet = levelCarpets[std::size_t(level)];
    zoltObList& models = ModelsOf(level);
    zoltObList& world = TheResourcer().elements;
    if (carpet != nullptr) {
        DetachModel(carpet);
        UnregisterModelElements(world, carpet);
        models.Delete(carpet);
    }
    const int style = TheDatabaseManager().GetCarpet(floorKey);
    carpet = AddModel(models, kLiftLobbyCarpets[std::size_t(StyleIndex(style))], kPickCarpet, kElementKind, x,
        y + LevelY(level), z, false, false);
    RegisterModelElements(world, carpet);
}

void zoltElevatorAnteroom::SetLevelWall(int level, LONG floorKey)
{
    const char* texture = WallTexture(TheDatabaseManager().GetWall(floorKey));
    // Both the wall model and the foyer plug get the floor's wall texture, on their wall and
    // foyer-passage picks.
    for (zoltModel* wall : wallModels[std::size_t(level)]) {
        SetModelTexture(wall, kPickWall, texture);
        SetModelTexture(wall, kPickFoyerPassage, texture);
    }
}

void zoltElevatorAnteroom::Show()
{
    // Returns at once when already shown, so repeated calls do not attach twice.
    if (!hidden)
        return;
    if (!built)
        Build();
    // True only when the ground level's floor is the building's ground floor; while floorKey1 is
    // still -1 it is always false.
    const bool groundFloor = floorKey1 != -1 && floorKey1 == TheDatabaseManager().GetGroundFloorKey();
    SetLevelWall(0, floorKey1);
    PlaceCarpet(0, floorKey1);
    for (POSITION position = groundModels.GetHeadPosition(); position;) {
        auto* model = static_cast<zoltModel*>(groundModels.GetNext(position));
        // On floor 1 the passage to the foyer is open and signed.
        if ((model == foyerPlug && groundFloor) || (model == foyerSign && !groundFloor))
            continue;
        // Ground models are attached except the foyer plug on the ground floor and the sign on any
        // other floor.
        AttachModel(model);
    }
    // The upper level is textured and attached only with two levels and a floor key for it.
    if (twoLevels && floorKey2 != -1) {
        SetLevelWall(1, floorKey2);
        PlaceCarpet(1, floorKey2);
        for (POSITION position = upperModels.GetHeadPosition(); position;)
            AttachModel(static_cast<zoltModel*>(upperModels.GetNext(position)));
    }
    // Every door is attached here, including the entrance doors.
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Attach();
    // The foyer doors are shown only on the ground floor, while Hide sends the hide message
    // whatever the floor.
    if (groundFloor)
        Send(CMDMSG_SCENE_NOTIFY, CMDDATA_SHOW_FOYER_DOORS);
    // The lift car is shown only while it stands at the current floor.
    if (lift != nullptr && TheFloorKeys().current == TheFloorKeys().lift)
        lift->Show();
    // The marks list the textures of every model and door in view, which PreloadTextures starts
    // loading and Tick continues.
    ClearTextureMarks();
    MarkModelTextures(groundModels);
    MarkModelTextures(upperModels);
    MarkDoorTextures<zoltDoor>(doors);
    if (lift != nullptr)
        MarkModelTextures(lift->models);
    PreloadTextures();
    // The tutorial page appears only in skill mode 1, once, and the configuration remembers that
    // it was shown.
    if (zoltConfig.SkillMode() == 1 && !zoltConfig.TutorialShown(kTutorialPage)) {
        Send(CMDMSG_SHOW_TUTORIAL, kTutorialPage);
        zoltConfig.SetTutorialShown(kTutorialPage, true);
    }
    hidden = false;
    // Relocked at each Show, so the lift doors open only after OpenLift, CallButton or Tick
    // unlocks them.
    for (zoltDoor* door : liftDoors)
        if (door != nullptr)
            door->locked = true;
}

void zoltElevatorAnteroom::Hide()
{
    // Nothing is destroyed here, so Show can attach the same models and doors again.
    if (hidden)
        return;
    for (zoltObList* models : { &groundModels, &upperModels })
        for (POSITION position = models->GetHeadPosition(); position;)
            DetachModel(static_cast<zoltModel*>(models->GetNext(position)));
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Detach();
    if (lift != nullptr)
        lift->Hide();
    Send(CMDMSG_SCENE_NOTIFY, CMDDATA_HIDE_FOYER_DOORS);
    hidden = true;
}

bool zoltElevatorAnteroom::CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    // The props of the level in use are tested first and reported with that list; failing that,
    // each door's own Collide fills prop and list.
    if (zoltProp* hit = user->CollideWithProps(*currentProps)) {
        prop = hit;
        list = currentProps;
        // Walking into a lift door's leaf calls the lift.
        if (hit->kind == kPropKindDoorLeaf)
            if (auto* door = dynamic_cast<zoltDoor*>(hit->owner);
                door != nullptr && (door->id == kDoorIdLiftGround || door->id == kDoorIdLiftUpper))
                CallButton();
        return true;
    }
    for (POSITION position = doors.GetHeadPosition(); position;)
        if (static_cast<zoltDoor*>(doors.GetNext(position))->Collide(user, prop, list))
            return true;
    return false;
}

void zoltElevatorAnteroom::DoorMessage(int doorId, int event, zoltDoor* door)
{
    // Lift-door events drive the car and relock the door once it has closed; entrance-door events
    // follow the user between the floor's lobby and this lobby.
    switch (doorId) {
    case kDoorIdLiftGround:
    case kDoorIdLiftUpper:
        if (lift == nullptr)
            break;
        // Either open event opens the car.
        if (event == DOORMSG_OPEN_A || event == DOORMSG_OPEN_B) {
            lift->Open();
        } else if (event == DOORMSG_CLOSED_A) {
            lift->Close(true);
            if (door != nullptr)
                door->locked = true;
        } else if (event == DOORMSG_CLOSED_B) {
            lift->Close(false);
            if (door != nullptr)
                door->locked = true;
        }
        break;
    case kDoorIdLiftLobbyGround:
    case kDoorIdLiftLobbyUpper: {
        const bool ground = doorId == kDoorIdLiftLobbyGround;
        switch (event) {
        case DOORMSG_OPEN_A:
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_SHOW_LOBBY);
            break;
        case DOORMSG_CLOSED_A:
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_HIDE_LOBBY);
            ShowDoors();
            break;
        case DOORMSG_OPEN_B:
            // The entrance door's level is set first, so it holds even when SetFloor refuses the
            // key; otherwise SetFloor sets it from the level it finds.
            atGroundLevel = ground;
            SetFloor(ground ? TheFloorKeys().lobby1 : TheFloorKeys().lobby2);
            Show();
            break;
        case DOORMSG_CLOSE_B:
            CloseLiftOnLeave();
            break;
        case DOORMSG_CLOSED_B:
            // Hide detaches every door, so ShowDoors attaches the entrance doors again to keep
            // them visible from the lobby.
            Hide();
            ShowDoors();
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_HIDE_FOYER_DOORS);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void zoltElevatorAnteroom::Tick()
{
    // Continues the texture loading that Show started.
    TickTexturePreload();
    // A pending call ends as soon as the lift is standing: the button goes off and the lift doors
    // are unlocked so that the user can open them.
    if (callPending && lift != nullptr && !lift->IsMoving()) {
        SetCallButton(LevelInUse(), kCallOff);
        callPending = false;
        for (zoltDoor* door : liftDoors)
            if (door != nullptr)
                door->locked = false;
    }
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Tick();
}

bool zoltElevatorAnteroom::OnPick(rtzyPropElement* element, int)
{
    auto* picked = dynamic_cast<zoltPropElement*>(element);
    // Only this lobby's call button is claimed; any other element gives false.
    if (picked == nullptr || picked->owner != this || picked->kind != kPickCallButton)
        return false;
    CallButton();
    return true;
}

// Works like PlaceCarpet, but for the level in use and with a given style, and it passes !hidden
// as the model's last argument.
void zoltElevatorAnteroom::SetCarpet(int style)
{
    const int level = LevelInUse();
    zoltModel*& carpet = levelCarpets[std::size_t(level)];
    zoltObList& models = ModelsOf(level);
    zoltObList& world = TheResourcer().elements;
    if (carpet != nullptr) {
        DetachModel(carpet);
        UnregisterModelElements(world, carpet);
        models.Delete(carpet);
    }
    carpet = AddModel(models, kLiftLobbyCarpets[std::size_t(StyleIndex(style))], kPickCarpet, kElementKind, x,
        y + LevelY(level), z, false, !hidden);
    RegisterModelElements(world, carpet);
}

// Works like SetLevelWall, but for the level in use and with a given style.
void zoltElevatorAnteroom::SetWall(int style)
{
    for (zoltModel* wall : wallModels[std::size_t(LevelInUse())]) {
        SetModelTexture(wall, kPickWall, WallTexture(style));
        SetModelTexture(wall, kPickFoyerPassage, WallTexture(style));
    }
}
