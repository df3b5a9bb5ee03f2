/*
 * Builds and runs the lift lobby: walls, fittings, 3D maps, the drive name sign, a video wall, two
 * posters, and five doors that each point at their own anteroom through userDatum. Create builds
 * everything lazily and only once. Show and Hide attach and detach the models and doors, and Show
 * also rebuilds the carpet and wall for the floor that StyleFloor picks. Door events show or hide
 * anterooms and notify the owner, and MessagePump turns anteroom requests into owner commands.
 * Transport moves the user between anterooms. ChangeToFloor rewrites the shared floor keys, and
 * the next Tick points the maps at them.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Lobby.h"

#include "zolt/building/Door.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/building/MapControl3D.h"
#include "zolt/building/Places.h"
#include "zolt/building/VideoWall.h"

#include "zolt/shell/MainGlobals.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sign.h"
#include "zolt/world/Sound.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/User.h"
#include "zolt/world/WallPicture.h"

#include "zolt/common/DebugLog.h"

#include "platform/dsound/DSoundTypes.h"

#include <array>
#include <numbers>

namespace {

// Indexed by StyleIndex of a carpet style, in both Show and SetCarpet.
constexpr std::array<const char*, 5> kLobbyCarpets { "gnd_824a", "gnd_824c", "gnd_824d", "gnd_824e", "gnd_824f" };
constexpr int kLobbyDoorStyle = 1;

struct DoorPlan {
    int id;
    float doorX, doorZ;
    int kind;
    float roomX, roomZ;
    int side;
};
// Each plan puts a door at (doorX, 0, doorZ) and its anteroom at (roomX, 0, roomZ), and side is
// handed to the anteroom's Create. The two doors at z 15.5625 have side 0, and the two at z
// -0.6125 have side 1.
constexpr std::array<DoorPlan, 5> kLobbyDoors { { { kDoorIdLobbyFloor, 2.5f, 15.5625f, ANTEROOM_FLOOR, 2.5f, 15.6f, 0 },
    { kDoorIdLobbyStartMenu, 10.0f, 15.5625f, ANTEROOM_STARTMENU, 10.0f, 15.6f, 0 },
    { kDoorIdLobbyRecent, 10.0f, -0.6125f, ANTEROOM_RECENT_PASSAGE, 10.0f, -0.6125f, 1 },
    { kDoorIdLobbyFavorites, 2.5f, -0.6125f, ANTEROOM_FAVORITES_PASSAGE, 2.5f, -0.6125f, 1 },
    { kDoorIdLobbyLast, 6.0f, 20.0f, ANTEROOM_FAR, 6.0f, 20.0f, 0 } } };

// Reverses the cast in Create that stores the anteroom in the door's userDatum. The result is null
// for a null door or for a door whose userDatum is 0.
zoltAnteroom* AnteroomOf(const zoltDoor* door)
{
    return door ? reinterpret_cast<zoltAnteroom*>(door->userDatum) : nullptr;
}

}

zoltLobby::zoltLobby() = default;

zoltLobby::~zoltLobby()
{
    // Objects are torn down in dependency order. Door collision elements and model elements leave
    // the world list before their owners are deleted, so the list never holds elements of deleted
    // objects.
    zoltObList& world = TheResourcer().elements;
    // The maps let go of their parts before the models go.
    mapControl.reset();
    delete nameSign;
    nameSign = nullptr;
    screens.DeleteAll();
    // The anterooms hold their lobby doors; they go first.
    for (POSITION position = anterooms.GetHeadPosition(); position;)
        DeleteChild(static_cast<zoltAnteroom*>(anterooms.GetNext(position)));
    anterooms.DeleteAll();
    for (POSITION position = doors.GetHeadPosition(); position;)
        world.RemoveList(static_cast<zoltDoor*>(doors.GetNext(position))->collisionElements);
    doors.DeleteAll();
    for (POSITION position = models.GetHeadPosition(); position;)
        UnregisterModelElements(world, static_cast<zoltModel*>(models.GetNext(position)));
    models.DeleteAll();
}

// Stores both message targets and loads the keys of database drives 1 and 2 into the shared floor
// keys, so ChangeToFloor can match them directly. It always returns 1.
int zoltLobby::Init(zoltMessageTarget* mainObject, zoltMessageTarget* alsoMainObject)
{
    owner = mainObject;
    owner2 = alsoMainObject;
    zoltDatabaseManager& database = TheDatabaseManager();
    TheFloorKeys().lobby1 = database.GetDriveKey(1);
    TheFloorKeys().lobby2 = database.GetDriveKey(2);
    initialised = true;
    return 1;
}

bool zoltLobby::HasTwoFloors() const
{
    return TwoLevelLobbies();
}

// Messages go only to owner; owner2 is stored by Init but not used here.
void zoltLobby::Send(int message, int data, MsgObject object)
{
    if (owner != nullptr)
        owner->MessagePump(message, data, object);
}

bool zoltLobby::Create()
{
    // Show and ShowCorridorDoor call Create on demand, so repeat calls must return at once.
    if (built)
        return true;
    // An empty shell-folder path marks the matching anteroom so that its own door is locked below
    // and stays locked in DoorMessage.
    startMenuMissing = zoltDatabaseManager::GetStartMenuPath().GetLength() == 0;
    recentMissing = zoltDatabaseManager::GetRecentPath().GetLength() == 0;
    favoritesMissing = zoltDatabaseManager::GetFavoritesPath().GetLength() == 0;

    // Elements of the wall model that match "GLASS" are recoded from kPickWall to kPickGlass, so
    // glass picks apart from the wall.
    wallModel = AddModel(models, "gnd_882", kPickWall, kElementKind, 0, 0, 0, true, false);
    RecodeElements(wallModel, kPickWall, "GLASS", kPickGlass);
    AddModel(models, "gnd_8j7", kPickFitting, kElementKind, 0, 0, 0, true, false);
    AddModel(models, "gnd_az0a", kPickFitting, kElementKind, 0, 3.3f, 0, true, false);
    if (zoltModel* maps = AddModel(models, "gnd_map2", kPickFitting, kElementKind, 0, 0, 0, true, false)) {
        mapControl = std::make_unique<zoltMapControl3D>();
        // The maps are given the address of lobby1, not its value, so a later ChangeToFloor plus
        // the SetElement call in Tick can move them to another drive.
        mapControl->Create(owner, maps, &TheFloorKeys().lobby1, { "1dr_", "1fo_", "1fi_" }, nullptr);
    }

    auto* sign = new zoltNameSign;
    // A sign that fails to create is deleted, and every later use checks nameSign for null.
    if (sign->Create(&TheFloorKeys().lobby1, "gnd_sign_drv", kSignColour, kSignStyle)) {
        nameSign = sign;
    } else {
        delete sign;
    }

    zoltObList& world = TheResourcer().elements;
    // Each door's collision elements go into the world list so the user bumps into them. Its
    // anteroom becomes a child of the lobby and is reached from the door through userDatum.
    for (const DoorPlan& plan : kLobbyDoors) {
        auto* door = new zoltDoor;
        door->Create(this, kLobbyDoorStyle, plan.id, kPropKindDoorLeaf, nullptr);
        door->SetPosition(plan.doorX, 0, plan.doorZ);
        doors.AddTail(door);
        world.AppendAll(door->collisionElements);
        auto* anteroom = new zoltAnteroom;
        anteroom->Create(this, door, plan.kind, plan.roomX, 0, plan.roomZ, plan.side, 1);
        anterooms.AddTail(anteroom);
        AddChild(anteroom);
        door->userDatum = reinterpret_cast<std::intptr_t>(anteroom);
        const bool missing = (plan.kind == ANTEROOM_STARTMENU && startMenuMissing)
            || (plan.kind == ANTEROOM_RECENT_PASSAGE && recentMissing)
            || (plan.kind == ANTEROOM_FAVORITES_PASSAGE && favoritesMissing);
        // Only the anteroom's own door is locked; the lobby door in front of it still opens.
        if (missing && anteroom->ownDoor != nullptr)
            anteroom->ownDoor->locked = true;
        // Only the ANTEROOM_FLOOR plan sets floorAnteroom, which ShowCorridorDoor depends on.
        if (plan.kind == ANTEROOM_FLOOR)
            floorAnteroom = anteroom;
    }

    if (zoltPropElement* wall = FindModelElement(models, "1vidsc")) {
        auto* video = new zoltVideoWall;
        video->Create(this, wall);
        screens.AddTail(video);
    }
    // Each picture gets the poster element, lobby1's key and slot 0 or 1; the lobby keeps no
    // pointer to it.
    if (zoltPropElement* poster = FindModelElement(models, "1pst_l1"))
        new zoltWallPicture(poster, false, TheFloorKeys().lobby1, 0, zoltPictureStore::Slot);
    if (zoltPropElement* poster = FindModelElement(models, "1pst_l2"))
        new zoltWallPicture(poster, false, TheFloorKeys().lobby1, 1, zoltPictureStore::Slot);
    // With one floor to a lobby the gallery is closed.
    if (!HasTwoFloors())
        AddModel(models, "2nd_a31", kPickFitting, kElementKind, 0, 3.3f, 0, true, false);

    // Elements are registered after every model, including the closed-gallery model, has been
    // added. The carpet is added and registered separately in Show.
    for (POSITION position = models.GetHeadPosition(); position;)
        RegisterModelElements(world, static_cast<zoltModel*>(models.GetNext(position)));
    DebugLog("\r\nzoltLobby::Create passed");
    built = true;
    return true;
}

LONG zoltLobby::StyleFloor() const
{
    const zoltFloorKeys& keys = TheFloorKeys();
    // The upper key is used only when the config flag is on, the user is not at ground level and
    // lobby2 is known. For example, flag on, level 1 and lobby2 = 7 give 7, but lobby2 = -1 falls
    // back to lobby1.
    return zoltConfig.LobbyDisplayFlag() && !atGroundLevel && keys.lobby2 != -1 ? keys.lobby2 : keys.lobby1;
}

void zoltLobby::Show()
{
    // Showing twice is a no-op, so the carpet is not rebuilt while the lobby is visible; SetCarpet
    // handles that case.
    if (!hidden)
        return;
    if (!built)
        Create();
    zoltDatabaseManager& database = TheDatabaseManager();
    const LONG floor = StyleFloor();
    SetModelTexture(wallModel, kPickWall, WallTexture(database.GetWall(floor)));
    zoltObList& world = TheResourcer().elements;
    // The old carpet is detached, unregistered and deleted before a new one in the floor's style
    // is added. This keeps at most one carpet model in models and in the world list.
    if (carpetModel != nullptr) {
        DetachModel(carpetModel);
        UnregisterModelElements(world, carpetModel);
        models.Delete(carpetModel);
    }
    carpetModel = AddModel(models, kLobbyCarpets[std::size_t(StyleIndex(database.GetCarpet(floor)))], kPickCarpet,
        kElementKind, 0, 0, 0, true, false);
    RegisterModelElements(world, carpetModel);
    for (POSITION position = models.GetHeadPosition(); position;)
        AttachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Attach();
    if (nameSign != nullptr) {
        nameSign->Show();
        AddChild(nameSign);
    }
    // The crickets sit 0.6675 above and beyond the centre of glass2a. The element's position is
    // used when its centre can't be found, and the origin when the element is missing. The sound
    // is heard between 2.25 and 3.0 units away.
    if (zolt3DSound* crickets = TheSoundManager().Get3DSound("02_loop_cricket_22-8")) {
        D3DVECTOR at {};
        if (zoltPropElement* glass = FindModelElement(models, "glass2a"))
            if (!ElementCentre(glass, at))
                glass->GetPosition(at);
        crickets->SetPosition(at.x, at.y + 0.6675f, at.z + 0.6675f, DS3D_IMMEDIATE);
        crickets->SetMinDistance(2.25f);
        crickets->SetMaxDistance(3.0f);
        crickets->Play(true);
    }
    if (mapControl)
        mapControl->Show();
    // The marks are rebuilt from scratch for the doors before the preload starts. Tick carries the
    // preload on through TickTexturePreload.
    ClearTextureMarks();
    MarkDoorTextures<zoltDoor>(doors);
    PreloadTextures();
    hidden = false;
    // The tutorial appears once, only in skill mode 1. It is marked as shown in the config
    // straight away, so later Shows skip it.
    if (zoltConfig.SkillMode() == 1 && !zoltConfig.TutorialShown(kTutorialPage)) {
        Send(CMDMSG_SHOW_TUTORIAL, kTutorialPage);
        zoltConfig.SetTutorialShown(kTutorialPage, true);
    }
}

void zoltLobby::Hide()
{
    if (hidden)
        return;
    // Hide detaches but deletes nothing, so the carpet stays in models and is replaced on the next
    // Show.
    for (POSITION position = models.GetHeadPosition(); position;)
        DetachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Detach();
    if (nameSign != nullptr) {
        nameSign->Hide();
        DeleteChild(nameSign);
    }
    for (POSITION position = anterooms.GetHeadPosition(); position;)
        static_cast<zoltAnteroom*>(anterooms.GetNext(position))->Hide();
    if (mapControl)
        mapControl->Hide();
    hidden = true;
}

void zoltLobby::ShowCorridorDoor(int)
{
    // Only the ground level has a floor-corridor anteroom (no upper anterooms are built): a
    // corridor of the upper level, reached by teleport, has its way back through the ground one.
    if (!built)
        Create();
    // When Create built no floor anteroom, nothing is shown.
    if (floorAnteroom == nullptr)
        return;
    floorAnteroom->Show();
    if (floorAnteroom->lobbyDoor != nullptr)
        floorAnteroom->lobbyDoor->Attach();
}

// Sets level to 0 or 1 and returns true, or returns false with the keys and level untouched. A key
// that matches a known lobby key takes the fast path. Otherwise the drive index decides: on one
// level the key simply becomes lobby1, and on two levels FloorPairOf supplies both keys and the
// level.
bool zoltLobby::ChangeToFloor(LONG driveKey, int& level)
{
    zoltFloorKeys& keys = TheFloorKeys();
    const bool twoFloors = HasTwoFloors();
    // A key of -1 never matches, even when a lobby key is still -1.
    if (initialised && driveKey != -1 && driveKey == keys.lobby1) {
        level = 0;
    } else if (initialised && twoFloors && driveKey != -1 && driveKey == keys.lobby2) {
        level = 1;
    } else {
        DebugLog("\r\nzoltLobby::ChangeToFloor 2");
        const int index = TheDatabaseManager().FindDriveIndex(driveKey);
        // A key that is no drive is refused on one level as on two; floor 0 has no pair.
        if (index < 0) {
            DebugLog("\r\nzoltLobby::ChangeToFloor refused key:%u", unsigned(driveKey));
            return false;
        }
        if (!twoFloors) {
            DebugLog("\r\nzoltLobby::ChangeToFloor 3");
            keys.lobby1 = driveKey;
            level = 0;
            initialised = true;
            DebugLog("\r\nzoltLobby::ChangeToFloor 4");
        } else {
            zoltFloorPair pair;
            if (!FloorPairOf(index, pair))
                return false;
            DebugLog("\r\nzoltLobby::ChangeToFloor start");
            keys.lobby1 = pair.key1;
            keys.lobby2 = pair.key2;
            level = pair.level;
            DebugLog("\r\nzoltLobby::ChangeToFloor 2");
            initialised = true;
        }
    }
    atGroundLevel = level == 0;
    mapsNeedRefresh = true;
    return true;
}

void zoltLobby::DoorMessage(int doorId, int event, zoltDoor* door)
{
    DebugLog("\r\n ---->Lobby::DoorMessage  id: %u msg: %u", unsigned(doorId), unsigned(event));
    // Door events without an anteroom behind them are ignored.
    zoltAnteroom* anteroom = AnteroomOf(door);
    if (anteroom == nullptr)
        return;
    switch (doorId) {
    // Opening or closing from side A shows or hides the anteroom beyond. From side B, an open door
    // tells the owner to show the lobby and a closed one to hide it. The anteroom is shown again
    // and the door reattached, so the user standing in the anteroom keeps seeing both.
    case kDoorIdLobbyFloor:
    case kDoorIdLobbyStartMenu: // the anteroom beyond, on side B
        if (event == DOORMSG_OPEN_A) {
            anteroom->Show();
        } else if (event == DOORMSG_CLOSED_A) {
            anteroom->Hide();
        } else if (event == DOORMSG_OPEN_B) {
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_SHOW_LOBBY);
        } else if (event == DOORMSG_CLOSED_B) {
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_HIDE_LOBBY);
            anteroom->Show();
            door->Attach();
        }
        break;
    case kDoorIdLobbyRecent:
    case kDoorIdLobbyFavorites: // the passage before, on side A
        // For the passages the sides are reversed. While the lobby door is open from side A, the
        // anteroom's own door is locked; when it closes, that door unlocks unless the shell folder
        // is missing.
        if (event == DOORMSG_OPEN_A) {
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_SHOW_LOBBY);
            if (anteroom->ownDoor != nullptr)
                anteroom->ownDoor->locked = true;
        } else if (event == DOORMSG_CLOSED_A) {
            Send(CMDMSG_SCENE_NOTIFY, CMDDATA_HIDE_LOBBY);
            anteroom->Show();
            door->Attach();
            // A passage to a shell folder the PC does not have stays shut.
            const bool missing = doorId == kDoorIdLobbyRecent ? recentMissing : favoritesMissing;
            if (anteroom->ownDoor != nullptr && !missing)
                anteroom->ownDoor->locked = false;
        } else if (event == DOORMSG_OPEN_B) {
            anteroom->Show();
        } else if (event == DOORMSG_CLOSED_B) {
            anteroom->Hide();
        }
        break;
    // Only an opening from side B on door id 5 acts: the anteroom is hidden and the user is sent
    // to the anteroom named by its returnId.
    case 5:
        if (event == DOORMSG_OPEN_B) {
            anteroom->Hide();
            door->Attach();
            Transport(anteroom, anteroom->returnId);
        }
        break;
    default:
        break;
    }
}

int zoltLobby::MessagePump(int request, int id, MsgObject object)
{
    // An id of 3 selects the lower level and any other id the upper one; only the corridor
    // requests use this value.
    const int level = id == 3 ? CMDDATA_LOWER_LEVEL : CMDDATA_UPPER_LEVEL;
    switch (request) {
    case SCENEMSG_LOBBY_SPONSOR:
        if (id == 1)
            Send(CMDMSG_SHOW_SPONSOR, CMDDATA_SHOW_SPONSOR, object);
        break;
    case SCENEMSG_LOBBY_DOOR:
        // Here id names the destination anteroom and object is the source anteroom.
        Transport(object.As<zoltAnteroom>(), id);
        break;
    case SCENEMSG_LOBBY_FLOOR_CORRIDOR:
        Send(CMDMSG_OPEN_FLOOR_CORRIDOR, level, object);
        break;
    case SCENEMSG_LOBBY_STARTMENU_CORRIDOR:
        Send(CMDMSG_OPEN_STARTMENU_CORRIDOR, level, object);
        break;
    case SCENEMSG_LOBBY_RECENT_CORRIDOR:
        Send(CMDMSG_OPEN_RECENT_CORRIDOR, level, object);
        break;
    case SCENEMSG_LOBBY_FAVORITES_CORRIDOR:
        Send(CMDMSG_OPEN_FAVORITES_CORRIDOR, level, object);
        break;
    case SCENEMSG_LOBBY_CLOSE_BROWSER:
        Send(CMDMSG_CLOSE_BROWSER, 0, nullptr);
        break;
    default:
        break;
    }
    return 1;
}

void zoltLobby::Transport(zoltAnteroom* anteroom, int anteroomId)
{
    DebugLog("\r\nzoltLobby::Transport(zoltAnteroom *pAnteroom, ANTEROOMID id) id is %u", unsigned(anteroomId));
    // The destination records the source's kind as its way back before the user moves.
    zoltAnteroom* destination = anterooms.Find(anteroomId);
    if (destination == nullptr || anteroom == nullptr)
        return;
    destination->returnId = anteroom->kind;
    Transport(anteroom, destination);
}

// Mirrors the user's offset from the source's reference point about the destination's reference
// point and turns them by pi about y, so the view relative to the room is kept. For example, a
// side-1 Recent destination uses (7, 22.5) to (11.5, -3): a user at (7.5, 21) has offset (0.5,
// -1.5) and lands at (11.0, -1.5).
void zoltLobby::Transport(zoltAnteroom* source, zoltAnteroom* destination)
{
    if (destination == nullptr || source == nullptr)
        return;
    DebugLog("\r\nzoltLobby::Transport(zoltAnteroom *pAnteroom, zoltAnteroom *pDestAnteroom)");
    destination->Show();
    if (destination->lobbyDoor != nullptr)
        destination->lobbyDoor->Attach();
    zoltUser* user = TheUser();
    // Without a user the destination is still shown, but nobody is moved.
    if (user == nullptr)
        return;
    D3DVECTOR position {};
    user->GetPosition(&position);
    auto recentSide = [](int kind) { return kind == ANTEROOM_RECENT_PASSAGE || kind == ANTEROOM_RECENT_PASSAGE_UPPER; };
    float sourceX = 7.0f;
    float sourceZ = 22.5f;
    float destinationX = 7.0f;
    float destinationZ = 22.5f;
    if (destination->sideFlag == 0) {
        destination->returnKind = source->kind;
        sourceX = recentSide(source->kind) ? 11.5f : 4.0f;
        sourceZ = -3.0f;
    } else {
        DebugLog(recentSide(destination->kind) ? "\r\nGoing back Recent!" : "\r\nGoing back Favorite!");
        destinationX = recentSide(destination->kind) ? 11.5f : 4.0f;
        destinationZ = -3.0f;
        D3DVECTOR direction {};
        D3DVECTOR up {};
        user->GetOrientation(&direction, &up);
        DebugLog("\r\nUser Direction is %u %u %u (going to ZNEG)", unsigned(int(direction.x * 1000)),
            unsigned(int(direction.y * 1000)), unsigned(int(direction.z * 1000)));
    }
    // The user's height is set by the destination's level: 0 on the ground and 3.3 above.
    const float y = destination->atGroundLevel ? 0.0f : 3.3f;
    user->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, std::numbers::pi_v<float>);
    user->SetPosition(destinationX - (position.x - sourceX), y, destinationZ - (position.z - sourceZ));
}

bool zoltLobby::CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    // Anterooms are tested before doors, and the first hit fills prop and list.
    for (POSITION position = anterooms.GetHeadPosition(); position;)
        if (static_cast<zoltAnteroom*>(anterooms.GetNext(position))->CollideProps(user, prop, list))
            return true;
    for (POSITION position = doors.GetHeadPosition(); position;)
        if (static_cast<zoltDoor*>(doors.GetNext(position))->Collide(user, prop, list))
            return true;
    return false;
}

void zoltLobby::Tick()
{
    TickTexturePreload();
    for (POSITION position = anterooms.GetHeadPosition(); position;)
        static_cast<zoltAnteroom*>(anterooms.GetNext(position))->Tick();
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Tick();
    for (POSITION position = screens.GetHeadPosition(); position;)
        static_cast<zoltScreen*>(screens.GetNext(position))->Tick();
    // The maps remember the floor they now show, so that a later refresh stays on it.
    if (mapsNeedRefresh && mapControl && TheFloorKeys().lobby1 != -1)
        mapControl->SetElement(TheFloorKeys().lobby1, true);
    // The flag is cleared even when SetElement could not run, so a change made while lobby1 was -1
    // is not retried here.
    mapsNeedRefresh = false;
    if (mapControl)
        mapControl->Tick();
}

bool zoltLobby::OnPick(rtzyPropElement* element, int pointerMode)
{
    // Only zoltPropElement picks reach the screens; the maps get the original element when no
    // screen takes it.
    auto* picked = dynamic_cast<zoltPropElement*>(element);
    if (picked == nullptr)
        return false;
    for (POSITION position = screens.GetHeadPosition(); position;)
        if (static_cast<zoltScreen*>(screens.GetNext(position))->OnPick(picked, pointerMode))
            return true;
    return mapControl && mapControl->OnPick(element, pointerMode);
}

bool zoltLobby::OnPick(zoltProp* prop, int pointerMode)
{
    for (POSITION position = screens.GetHeadPosition(); position;)
        if (static_cast<zoltScreen*>(screens.GetNext(position))->OnPick(prop, pointerMode))
            return true;
    return mapControl && mapControl->OnPick(prop, pointerMode);
}

// Double clicks go only to the maps and never to the screens.
bool zoltLobby::OnPickDblClk(rtzyPropElement* element)
{
    return mapControl && mapControl->OnPickDblClk(element);
}

bool zoltLobby::OnPickDblClk(zoltProp* prop)
{
    return mapControl && mapControl->OnPickDblClk(prop);
}

void zoltLobby::SetCarpet(int style)
{
    zoltObList& world = TheResourcer().elements;
    // Works like the carpet swap in Show, but the new carpet is attached at once only while the
    // lobby is visible. Every anteroom gets the same style.
    if (carpetModel != nullptr) {
        DetachModel(carpetModel);
        UnregisterModelElements(world, carpetModel);
        models.Delete(carpetModel);
    }
    carpetModel = AddModel(models, kLobbyCarpets[std::size_t(StyleIndex(style))], kPickCarpet, kElementKind, 0, 0, 0,
        true, !hidden);
    RegisterModelElements(world, carpetModel);
    for (POSITION position = anterooms.GetHeadPosition(); position;)
        static_cast<zoltAnteroom*>(anterooms.GetNext(position))->SetCarpet(style);
}

void zoltLobby::SetWall(int style)
{
    // The wall texture changes in place, and the anterooms follow with the same style.
    SetModelTexture(wallModel, kPickWall, WallTexture(style));
    for (POSITION position = anterooms.GetHeadPosition(); position;)
        static_cast<zoltAnteroom*>(anterooms.GetNext(position))->SetWall(style);
}

void zoltLobby::OnActivateApp()
{
    // Only logs; nothing in the lobby is reloaded when the application is activated.
    DebugLog("\r\nzoltLobby::OnActivateApp()");
}

void zoltLobby::Refresh()
{
    if (mapControl)
        mapControl->Refresh();
    // The maps are always refreshed, but the sign only while it is shown.
    if (nameSign != nullptr && nameSign->shown)
        nameSign->Refresh();
}
