/*
 * Builds and runs a room scene. Create loads the room's models and the 3D map control, then sets
 * up the exit, the poster, one door and the info screen. It registers all model elements with the
 * resourcer at the end. Show and Hide attach or detach the models, props and doors, and both
 * return early when already in the wanted state, kept in hidden. Tick swaps the fire's and the
 * exit sign's texture frames on timers and ticks the doors and maps. Picks, collisions and door
 * events become messages to the owner. The destructor releases the map control first and the
 * models last.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Foyer.h"

#include "zolt/building/Door.h"
#include "zolt/building/FloorKeys.h"

#include "zolt/building/InfoScreen.h"
#include "zolt/building/MapControl3D.h"
#include "zolt/building/Places.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/Model.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sound.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/TimeUtil.h"
#include "zolt/world/User.h"
#include "zolt/world/WallPicture.h"

#include "zolt/common/DebugLog.h"

#include "platform/dsound/DSoundTypes.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// SetCarpet indexes this with StyleIndex, so that index has to stay below 5.
constexpr std::array<const char*, 5> kFoyerCarpets { "921a", "920c", "920d", "920e", "920f" };
// Tick steps through these with % 4, so the count has to stay 4.
constexpr std::array<const char*, 4> kFireFrames { "fireplace1a.bmp", "fireplace1b.bmp", "fireplace1c.bmp",
    "fireplace1d.bmp" };
constexpr std::array<const char*, 4> kExitSignFrames { "mall_exit_1.bmp", "mall_exit_2.bmp", "mall_exit_3.bmp",
    "mall_exit_4.bmp" };

}

zoltFoyer::zoltFoyer()
    : posterNumber(zoltConfig.FoyerPicture())
{
}

zoltFoyer::~zoltFoyer()
{
    // The poster picked while in the room is kept for the next one.
    zoltConfig.SetFoyerPicture(posterNumber);
    // The maps let go of their parts before the models go.
    mapControl.reset();
    delete infoScreen;
    infoScreen = nullptr;
    // The models' elements are unregistered before the models are deleted below.
    for (POSITION position = models.GetHeadPosition(); position;)
        UnregisterElements(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = doors.GetHeadPosition(); position;)
        TheResourcer().elements.RemoveList(static_cast<zoltDoor*>(doors.GetNext(position))->collisionElements);
    doors.DeleteAll();
    props.DeleteAll();
    models.DeleteAll();
}

bool zoltFoyer::Create(zoltMessageTarget* mainObject, float atX, float atY, float atZ)
{
    owner = mainObject;
    x = atX;
    y = atY;
    z = atZ;
    // The map starts on the key of drive 1. The key is passed to the map control by address.
    mapFloorKey = TheDatabaseManager().GetDriveKey(1);

    AddModel(models, "930", kPickCeiling, kElementKind, x, y, z, false, false);
    wallModel = AddModel(models, "980", kPickWall, kElementKind, x, y, z, false, false);
    fireModel = AddModel(models, "9j3", kPickFitting, kElementKind, x, y, z, false, false);
    // The map control exists only when this model loads. Every later use checks mapControl.
    if (zoltModel* maps = AddModel(models, "9j3_map3", kPickFitting, kElementKind, x, y, z, false, false)) {
        mapControl = std::make_unique<zoltMapControl3D>();
        mapControl->Create(owner, maps, &mapFloorKey, { "drv_", "fold_", "file_" }, nullptr);
    }

    // The exit door stands still: walking into it or picking it asks to leave.
    if (zoltModel* exit = AddModel(models, "f70_x_z", kPickExit, kElementKind, x + 8.0625f, y, z + 3.75f, false, false))
        SetModelTexture(exit, kPickExit, "wdoor2a.bmp");

    // Windows keep their glass whatever the wall style; the fire takes the animated frames.
    RecodeElements(wallModel, kPickWall, "WINDOW", kPickWindow);
    RecodeElements(fireModel, kPickFitting, "FIRE", kPickFire);

    if (auto* poster = static_cast<zoltPropElement*>(FindModelElement(models, "pstr_p")))
        new zoltWallPicture(poster, true, &posterNumber);

    // The door to the lift lobby of floor 1.
    auto* door = new zoltDoor;
    // The door's collision elements are added to the resourcer below. The destructor removes them
    // again.
    door->Create(this, kDoorStyle, kDoorIdFoyer, kPropKindDoorLeaf, nullptr);
    SetPropsTexture(door->leaves, kPropKindDoorLeaf, "cdoor1a.bmp");
    door->SetPosition(x - 0.6125f, y, z + 3.75f);
    doors.AddTail(door);
    TheResourcer().elements.AppendAll(door->collisionElements);

    if (auto* screen = FindModelElement(models, "f_vidsc")) {
        infoScreen = new zoltInfoScreen;
        infoScreen->Create(this, screen);
    }

    // Both animation clocks start now, so the first frame change comes a full interval after
    // Create.
    fireFrame = 0;
    fireTime = timeGetTime();
    exitSign = FindModelElement(models, "f_sign2");
    exitSignTime = timeGetTime();
    // Registration comes after every model has been added, so none is missed.
    for (POSITION position = models.GetHeadPosition(); position;)
        RegisterElements(static_cast<zoltModel*>(models.GetNext(position)));
    return true;
}

void zoltFoyer::RegisterElements(zoltModel* model)
{
    RegisterModelElements(TheResourcer().elements, model);
}

void zoltFoyer::UnregisterElements(zoltModel* model)
{
    UnregisterModelElements(TheResourcer().elements, model);
}

void zoltFoyer::Send(int message, int data)
{
    if (owner != nullptr)
        owner->MessagePump(message, data, this);
}

void zoltFoyer::ShowDoors()
{
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Attach();
}

void zoltFoyer::HideDoors()
{
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Detach();
}

void zoltFoyer::StartLoopingSound(
    const char* name, const char* elementName, float dx, float dy, float dz, bool logPosition)
{
    zoltPropElement* at = FindModelElement(models, elementName);
    // An element that is not found leaves the sound at the room's origin.
    D3DVECTOR position { x, y, z };
    // The middle of the element's box: the artwork's elements share their model's origin.
    if (at != nullptr && !ElementCentre(at, position))
        at->GetPosition(position);
    // Each coordinate is logged multiplied by 1000.
    if (logPosition)
        DebugLog("\r\n%u,%u,%u", unsigned(int(position.x * 1000)), unsigned(int(position.y * 1000)),
            unsigned(int(position.z * 1000)));
    zolt3DSound* sound = TheSoundManager().Get3DSound(name);
    // A sound that is not found is skipped without error.
    if (sound == nullptr)
        return;
    sound->SetPosition(position.x + dx, position.y + dy, position.z + dz, DS3D_IMMEDIATE);
    sound->SetMinDistance(kSoundNear);
    sound->SetMaxDistance(kSoundFar);
    sound->Play(true);
}

void zoltFoyer::Show()
{
    if (!hidden)
        return;
    zoltDatabaseManager& database = TheDatabaseManager();
    const LONG ground = TheFloorKeys().ground;
    // The ground floor's wall and carpet are set on every Show.
    SetWall(database.GetWall(ground));
    SetCarpet(database.GetCarpet(ground));
    for (POSITION position = models.GetHeadPosition(); position;)
        AttachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = static_cast<zoltProp*>(props.GetNext(position));
        // Props of kind 0 are never attached. The attached flag stops a prop from being added
        // twice.
        if (prop->kind != 0 && !prop->attached) {
            AddChild(prop);
            prop->attached = 1;
        }
    }
    ShowDoors();
    StartLoopingSound("25_fire1_loop_11-16", "fire_FRO10", 0.65625f, 0, 0.6825f, true);
    StartLoopingSound("02_loop_cricket_22-8a", "WINDOWS.01", 0, 0.6675f, 0.6675f, false);
    StartLoopingSound("02_loop_cricket_22-8b", "WINDOWS.03", 0, 0.6675f, 0.6675f, false);
    StartLoopingSound("02_loop_cricket_22-8c", "WINDOWS.05", 0, 0.6675f, 0.6675f, false);
    StartLoopingSound("02_loop_cricket_22-8d", "WINDOWS.07", 0, 0.6675f, 0.6675f, false);
    if (mapControl)
        mapControl->Show();
    // The texture marks are rebuilt from scratch before the preload, so textures from an earlier
    // Show are not carried over.
    ClearTextureMarks();
    MarkPropTextures(props);
    MarkModelTextures(models);
    MarkDoorTextures<zoltDoor>(doors);
    if (mapControl) {
        // The three map textures are added to the preload after the room's textures have been
        // marked.
        AddPreloadTexture(mapControl->DriveMap().GetTexture());
        AddPreloadTexture(mapControl->FolderMap().GetTexture());
        AddPreloadTexture(mapControl->CorridorMap().GetTexture());
    }
    PreloadTextures();
    hidden = false;
}

void zoltFoyer::Hide()
{
    if (hidden)
        return;
    for (POSITION position = models.GetHeadPosition(); position;)
        DetachModel(static_cast<zoltModel*>(models.GetNext(position)));
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = static_cast<zoltProp*>(props.GetNext(position));
        if (prop->kind != 0 && prop->attached) {
            DeleteChild(prop);
            prop->attached = 0;
        }
    }
    HideDoors();
    if (mapControl)
        mapControl->Hide();
    // The fire and the crickets go on: they are heard from the lift lobby.
    hidden = true;
}

bool zoltFoyer::CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list)
{
    // Props are tested before doors. Hitting the exit prop also asks to leave, and true is
    // returned with that prop.
    if (zoltProp* hit = user->CollideWithProps(props)) {
        prop = hit;
        list = &props;
        if (hit->kind == kPickExit)
            Send(CMDMSG_EXIT, 0);
        return true;
    }
    for (POSITION position = doors.GetHeadPosition(); position;)
        if (static_cast<zoltDoor*>(doors.GetNext(position))->Collide(user, prop, list))
            return true;
    return false;
}

void zoltFoyer::DoorMessage(int doorId, int event, zoltDoor* door)
{
    if (doorId != kDoorIdFoyer)
        return;
    // Side A is the foyer's.
    switch (event) {
    case 1: // opening from the foyer
        Send(CMDMSG_SCENE_NOTIFY, CMDDATA_SHOW_LIFT_LOBBY);
        break;
    case 3: // closing with the user in the foyer
        Send(CMDMSG_LIFT_CLOSE, 0);
        break;
    case 4: // closed with the user in the foyer
        Send(CMDMSG_SCENE_NOTIFY, CMDDATA_HIDE_LIFT_LOBBY);
        ShowDoors();
        break;
    case 5: // opening from the lift lobby
        Show();
        break;
    // Hide detaches the doors, so they are attached again here. The door then stays in place while
    // the user is in the lift lobby.
    case 8: // closed with the user in the lift lobby
        Hide();
        ShowDoors();
        break;
    default:
        break;
    }
}

void zoltFoyer::Tick()
{
    // The texture preload advances even while the room is hidden.
    TickTexturePreload();
    if (!hidden) {
        const DWORD now = timeGetTime();
        // The unsigned subtraction stays right when timeGetTime wraps around. The frames run 0 to
        // 3 and back, so frame 3 is followed by 0.
        if (now - fireTime > kFireFrameTime) {
            fireFrame = (fireFrame + 1) % 4;
            fireTime = now;
            SetModelTexture(fireModel, kPickFire, kFireFrames[std::size_t(fireFrame)]);
        }
        if (now - exitSignTime > kExitSignFrameTime) {
            exitSignFrame = (exitSignFrame + 1) % 4;
            exitSignTime = now;
            if (exitSign != nullptr)
                if (rtzyTexture* texture = TheResourcer().textures.Find(kExitSignFrames[std::size_t(exitSignFrame)], true))
                    exitSign->SetTexture(texture);
        }
        if (infoScreen != nullptr)
            infoScreen->Tick();
    }
    // The doors and the maps are ticked even while the room is hidden.
    for (POSITION position = doors.GetHeadPosition(); position;)
        static_cast<zoltDoor*>(doors.GetNext(position))->Tick();
    if (mapControl)
        mapControl->Tick();
}

bool zoltFoyer::OnPick(rtzyPropElement* element, int pointerMode)
{
    auto* picked = dynamic_cast<zoltPropElement*>(element);
    // The dynamic_cast gives null for other element types. The owner check keeps this to this
    // room's exit, and any other pick goes to the map control.
    if (picked != nullptr && picked->owner == this && picked->kind == kPickExit) {
        Send(CMDMSG_EXIT, 0);
        return true;
    }
    // Without a map control, the pick is not handled.
    return mapControl && mapControl->OnPick(element, pointerMode);
}

bool zoltFoyer::OnPick(zoltProp* prop, int pointerMode)
{
    if (prop != nullptr && prop->owner == this && prop->kind == kPickExit) {
        Send(CMDMSG_EXIT, 0);
        return true;
    }
    return mapControl && mapControl->OnPick(prop, pointerMode);
}

bool zoltFoyer::OnPickDblClk(rtzyPropElement* element)
{
    return mapControl && mapControl->OnPickDblClk(element);
}

bool zoltFoyer::OnPickDblClk(zoltProp* prop)
{
    return mapControl && mapControl->OnPickDblClk(prop);
}

void zoltFoyer::OnCollide(zoltPropElement* element)
{
    if (element != nullptr && element->kind == kPickExit)
        Send(CMDMSG_EXIT, 0);
}

void zoltFoyer::SetCarpet(int style)
{
    // The old carpet is detached, unregistered and deleted before the new one is added. A style
    // change therefore replaces the carpet rather than adding a second one.
    if (carpetModel != nullptr) {
        DetachModel(carpetModel);
        UnregisterElements(carpetModel);
        models.Delete(carpetModel);
        carpetModel = nullptr;
    }
    carpetModel = AddModel(models, kFoyerCarpets[std::size_t(StyleIndex(style))], kPickCarpet, kElementKind, x, y, z,
        false, !hidden);
    // The new carpet's elements are registered, just as Create registers every model.
    RegisterElements(carpetModel);
}

void zoltFoyer::SetWall(int style)
{
    SetModelTexture(wallModel, kPickWall, WallTexture(style));
}

void zoltFoyer::OnActivateApp()
{
    DebugLog("\r\nzoltFoyer::OnActivateApp()");
    // The info screen is restarted when the application becomes active again.
    if (infoScreen != nullptr)
        infoScreen->Restart();
}

void zoltFoyer::Refresh()
{
    if (mapControl)
        mapControl->Refresh();
}
