/*
 * Builds and runs one anteroom scene. Create places its own door and its wall and ceiling models,
 * and registers their collision parts in the resourcer's shared element list; the destructor takes
 * those same parts back out before deleting anything. Show and Hide attach or detach the models,
 * the door's props and the door, and the hidden flag turns a repeated call into a no-op.
 * DoorMessage turns the own door's events into requests to the lobby's message pump, picking the
 * corridor by the anteroom's kind, or by returnKind for the far anteroom. SetCarpet swaps the
 * carpet model, and SetWall retextures the two walls.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Anteroom.h"

#include "zolt/building/Door.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/building/Lobby.h"
#include "zolt/building/Places.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/User.h"

#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include <array>

namespace {

// Carpet model names, indexed by StyleIndex(style) in SetCarpet with no range check, so that index
// has to fall in 0 to 4.
constexpr std::array<const char*, 5> kAnteroomCarpets { "f22_tessary", "f20_kq2817", "f20_mw926c", "f20_hv38261",
    "f20_j248053" };
// The pick codes below go to AddModel for each model's surfaces; SetWall retextures the walls
// through the same wall code.
constexpr int kAnteroomDoorStyle = 1;
constexpr int kAnteroomPickWall = 1;
constexpr int kAnteroomPickCarpet = 2;
constexpr int kAnteroomPickCeiling = 3;

}

zoltAnteroom::zoltAnteroom() = default;

// Each step takes parts out of the world's element list before deleting what owns them, so that
// list never keeps pointers to freed door or model parts.
zoltAnteroom::~zoltAnteroom()
{
    zoltObList& world = TheResourcer().elements;
    if (ownDoor != nullptr) {
        world.RemoveList(ownDoor->collisionElements);
        delete ownDoor;
        ownDoor = nullptr;
    }
    for (POSITION position = models.GetHeadPosition(); position;)
        UnregisterModelElements(world, static_cast<zoltModel*>(models.GetNext(position)));
    props.DeleteAll();
    models.DeleteAll();
}

// Always returns 1. The carpet is not built here; it first appears when Show calls SetCarpet.
int zoltAnteroom::Create(zoltLobby* theLobby, zoltDoor* door, int anteroomKind, float atX, float atY, float atZ,
    int side, int ground)
{
    lobby = theLobby;
    lobbyDoor = door;
    kind = anteroomKind;
    x = atX;
    y = atY;
    z = atZ;
    sideFlag = side;
    atGroundLevel = ground;
    ownDoor = new zoltDoor;
    ownDoor->Create(this, kAnteroomDoorStyle, kDoorIdAnteroom, kPropKindDoorLeaf, &props);
    // The door carries a pointer back to this anteroom in its user datum.
    ownDoor->userDatum = reinterpret_cast<std::intptr_t>(this);
    if (sideFlag == 1) {
        ownDoor->SetPosition(x, y, z - kDepth);
        ownDoor->locked = true;
        // With side 1 the room itself moves back as well, so the models built below share the
        // door's z. For example, z 20 puts the door and the models at 15; with side 0 the door is
        // at 25 and the models stay at 20.
        z -= kDepth;
    } else {
        ownDoor->SetPosition(x, y, z + kDepth);
    }
    zoltObList& world = TheResourcer().elements;
    // The door's collision parts join the world list before the models' parts are registered.
    world.AppendAll(ownDoor->collisionElements);
    wallModels[0] = AddModel(models, "f00", kAnteroomPickWall, kElementKind, x, y, z, false, false);
    wallModels[1] = AddModel(models, "f10", kAnteroomPickWall, kElementKind, x, y, z, false, false);
    AddModel(models, "f30", kAnteroomPickCeiling, kElementKind, x, y, z, false, false);
    for (POSITION position = models.GetHeadPosition(); position;)
        RegisterModelElements(world, static_cast<zoltModel*>(models.GetNext(position)));
    return 1;
}

LONG zoltAnteroom::GetFloorKey() const
{
    if (kind == ANTEROOM_FLOOR)
        return TheFloorKeys().lobby1;
    if (kind == ANTEROOM_FLOOR_UPPER)
        return TheFloorKeys().lobby2;
    return -1;
}

// A nonzero FindPath result counts as not found, as do a missing root, an empty path or a null
// element; each of these gives -1.
LONG zoltAnteroom::ShellFolderKey(const CString& path)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = nullptr;
    if (root == nullptr || path.GetLength() == 0 || root->FindPath(path, element) != 0 || element == nullptr)
        return -1;
    return element->GetKey();
}

void zoltAnteroom::Ask(int request, int id, LONG key)
{
    if (lobby != nullptr)
        lobby->MessagePump(request, id, MsgObject::Key(key));
}

void zoltAnteroom::DoorMessage(int doorId, int event, zoltDoor*)
{
    DebugLog("\r\n ---->zoltAnteroom::DoorMessage  id: %u msg: %u", unsigned(doorId), unsigned(event));
    // Only the own door reports here.
    const bool opening = event == DOORMSG_OPEN_A;
    const bool closedInside = event == DOORMSG_CLOSED_A;
    // The door id and door arguments are not read. Only OPEN_A and CLOSED_A matter to the floor,
    // Start Menu and far kinds, and only OPEN_B matters to the passages.
    switch (kind) {
    case ANTEROOM_FLOOR:
    case ANTEROOM_FLOOR_UPPER:
        if (opening)
            Ask(SCENEMSG_LOBBY_FLOOR_CORRIDOR, kind == ANTEROOM_FLOOR ? 3 : 4, GetFloorKey());
        else if (closedInside)
            Ask(SCENEMSG_LOBBY_CLOSE_BROWSER, 0, -1);
        break;
    case ANTEROOM_STARTMENU:
    case ANTEROOM_STARTMENU_UPPER:
        if (opening) {
            // A Start Menu that is not in the tree opens onto nothing.
            const LONG key = ShellFolderKey(zoltDatabaseManager::GetStartMenuPath());
            if (key != -1)
                Ask(SCENEMSG_LOBBY_STARTMENU_CORRIDOR, kind == ANTEROOM_STARTMENU ? 3 : 4, key);
        } else if (closedInside) {
            Ask(SCENEMSG_LOBBY_CLOSE_BROWSER, 0, -1);
        }
        break;
    case ANTEROOM_RECENT_PASSAGE:
    case ANTEROOM_RECENT_PASSAGE_UPPER:
    case ANTEROOM_FAVORITES_PASSAGE:
    case ANTEROOM_FAVORITES_PASSAGE_UPPER:
        // Opened from inside: over to the far anteroom.
        if (event == DOORMSG_OPEN_B && lobby != nullptr)
            lobby->MessagePump(SCENEMSG_LOBBY_DOOR, ANTEROOM_FAR, this);
        break;
    case ANTEROOM_FAR: {
        // A far anteroom whose returnKind is neither a Recent nor a Favorites passage does nothing
        // for any event.
        const bool recent = returnKind == ANTEROOM_RECENT_PASSAGE || returnKind == ANTEROOM_RECENT_PASSAGE_UPPER;
        const bool favorites
            = returnKind == ANTEROOM_FAVORITES_PASSAGE || returnKind == ANTEROOM_FAVORITES_PASSAGE_UPPER;
        if (opening && recent) {
            const LONG key = ShellFolderKey(zoltDatabaseManager::GetRecentPath());
            if (key != -1)
                Ask(SCENEMSG_LOBBY_RECENT_CORRIDOR, 3, key);
        } else if (opening && favorites) {
            const LONG key = ShellFolderKey(zoltDatabaseManager::GetFavoritesPath());
            if (key != -1)
                Ask(SCENEMSG_LOBBY_FAVORITES_CORRIDOR, 3, key);
        } else if (closedInside && (recent || favorites)) {
            Ask(SCENEMSG_LOBBY_CLOSE_BROWSER, 0, -1);
        }
        break;
    }
    default:
        break;
    }
}

void zoltAnteroom::Show()
{
    // Only a hidden anteroom is shown, so a second Show attaches nothing twice.
    if (!hidden)
        return;
    zoltDatabaseManager& database = TheDatabaseManager();
    // Wall and carpet styles are always read for the lobby's ground floor, whatever the kind.
    const LONG floor = TheFloorKeys().lobby1;
    SetWall(database.GetWall(floor));
    // While hidden is still true, SetCarpet builds the new carpet unattached (its last AddModel
    // argument is !hidden); the loop below then attaches it with the other models.
    SetCarpet(database.GetCarpet(floor));
    for (POSITION position = models.GetHeadPosition(); position;)
        AttachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = static_cast<zoltProp*>(props.GetNext(position));
        // The door's leaves and blocker hang under the door's frame.
        if (prop->owner == this && !prop->attached) {
            AddChild(prop);
            prop->attached = 1;
        }
    }
    if (ownDoor != nullptr)
        ownDoor->Attach();
    hidden = false;
}

void zoltAnteroom::Hide()
{
    // Mirrors Show: only a shown anteroom hides, and hidden flips only after everything is
    // detached.
    if (hidden)
        return;
    for (POSITION position = models.GetHeadPosition(); position;)
        DetachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = static_cast<zoltProp*>(props.GetNext(position));
        if (prop->owner == this && prop->attached) {
            DeleteChild(prop);
            prop->attached = 0;
        }
    }
    if (ownDoor != nullptr)
        ownDoor->Detach();
    hidden = true;
}

bool zoltAnteroom::CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    // The door is checked first, and its own collision fills prop and list. Otherwise the first
    // prop the user hits is reported with this anteroom's props list.
    if (ownDoor != nullptr && ownDoor->Collide(user, prop, list))
        return true;
    if (zoltProp* hit = user->CollideWithProps(props)) {
        prop = hit;
        list = &props;
        return true;
    }
    return false;
}

void zoltAnteroom::Tick()
{
    if (ownDoor != nullptr)
        ownDoor->Tick();
}

void zoltAnteroom::SetCarpet(int style)
{
    zoltObList& world = TheResourcer().elements;
    // The old carpet is detached, unregistered and removed from models before its replacement is
    // built, so only one carpet is ever registered.
    if (carpetModel != nullptr) {
        DetachModel(carpetModel);
        UnregisterModelElements(world, carpetModel);
        models.Delete(carpetModel);
    }
    // The new carpet is attached right away only when the anteroom is shown, and it is registered
    // in either case.
    carpetModel = AddModel(models, kAnteroomCarpets[std::size_t(StyleIndex(style))], kAnteroomPickCarpet, kElementKind, x, y,
        z, false, !hidden);
    RegisterModelElements(world, carpetModel);
}

void zoltAnteroom::SetWall(int style)
{
    for (zoltModel* wall : wallModels)
        SetModelTexture(wall, kAnteroomPickWall, WallTexture(style));
}

// Deletes every anteroom still in the list.
zoltAnteroomGroupList::~zoltAnteroomGroupList()
{
    DeleteAll();
}

zoltAnteroom* zoltAnteroomGroupList::Find(int anteroomId) const
{
    for (POSITION position = GetHeadPosition(); position;) {
        auto* anteroom = static_cast<zoltAnteroom*>(GetNext(position));
        // Matches on kind, so the first anteroom of that kind wins.
        if (anteroom->kind == anteroomId)
            return anteroom;
    }
    DebugLog("\r\nINTERNAL ERROR: zoltAnteroomGroupList::Find error -- couldn't find AnteroomID:%u", unsigned(anteroomId));
    return nullptr;
}
