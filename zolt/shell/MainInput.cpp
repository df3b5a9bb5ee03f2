// Input routing to the 2D controls, picking in the 3D view, and the places the user is taken to:
// corridor browsers, teleports and the start of the lobby.

#include "zolt/shell/Main.h"

#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/FloorKeys.h"
#include "zolt/shell/MainGlobals.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/ControlList.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "rtzy/rtzyPropSet.h"
#include "rtzy/rtzyViewport.h"

#include "platform/d3drm/RMObject.h"

namespace {

// The prop of the innermost frame of the nearest hit, or null.
zoltProp* PickProp(rtzyViewport& viewport, int x, int y)
{
    // Pick fails, gives no array or gives an empty one when nothing lies under (x, y); each case
    // yields null.
    com::Ptr<IDirect3DRMPickedArray> picked;
    if (!viewport.rtzyDirect3DRMViewport::Pick(x, y, picked.out()) || !picked || picked->GetSize() == 0)
        return nullptr;
    com::Ptr<IDirect3DRMVisual> visual;
    com::Ptr<IDirect3DRMFrameArray> frames;
    D3DRMPICKDESC desc {};
    // Index 0 is taken as the nearest hit. Its frame path is read, and the last element is treated
    // as the innermost frame.
    if (picked->GetPick(0, visual.out(), frames.out(), &desc) != D3DRM_OK || !frames
        || frames->GetSize() == 0)
        return nullptr;
    com::Ptr<IDirect3DRMFrame3> frame;
    if (frames->GetElement(frames->GetSize() - 1, frame.out()) != D3DRM_OK || !frame)
        return nullptr;
    // Maps the Direct3D frame back to the zoltProp object that wraps it.
    return rtzyDirect3DRMObject::WrapperOf<zoltProp>(frame.get());
}

} // namespace

bool zoltMain::HitTestControls(int x, int y)
{
    // OfferToControls returns true once some control takes the call; here that means (x, y) lies
    // on a control.
    return OfferToControls(controls, [&](zoltControl& control) { return control.HitTest(x, y, 0, 0); });
}

// Presses beyond kPressesKeptPerPass are dropped until HandleInput empties the list on its next
// pass.
void zoltMain::NotePress(POINT at)
{
    // Presses come far faster than passes only from a runaway source; a pass needs few.
    if (m_pressesSincePass.size() < kPressesKeptPerPass)
        m_pressesSincePass.push_back(at);
}

void zoltMain::OnMouseMove(UINT, int x, int y)
{
    // While the window is closing, moves are not passed on to the pointer or the controls.
    if (deferred.State() == kStateClosing || !pointer)
        return;
    pointer->OnMouseMove(x, y);
    // Controls get the pointer's hot spot, not the raw message position, so they agree with where
    // the pointer is drawn.
    const POINT hotSpot = pointer->GetHotSpot();
    OfferToControls(controls, [&](zoltControl& control) { return control.OnMouseMove(hotSpot.x, hotSpot.y); });
}

void zoltMain::OnLButtonDown(UINT, int x, int y)
{
    if (!pointer)
        return;
    pointer->OnLButtonDown(x, y);
    const POINT hotSpot = pointer->GetHotSpot();
    // Recorded before the controls see it, so HandleInput can later offer this press at the spot
    // where it was made.
    NotePress(hotSpot);
    const int mode = pointer->GetMode();
    // Only a press that no 2D control takes reaches the 3D view, so controls drawn over the scene
    // shield it.
    if (!OfferToControls(
            controls, [&](zoltControl& control) { return control.OnLButtonDown(mode, hotSpot.x, hotSpot.y, 0, 0); }))
        OnPick(hotSpot.x, hotSpot.y);
}

void zoltMain::OnLButtonDblClk(UINT, int, int)
{
    if (!pointer)
        return;
    // The message's coordinates are ignored; the pointer's current hot spot stands for the click.
    const POINT hotSpot = pointer->GetHotSpot();
    // The second press of a double click is a press for the held buttons too.
    NotePress(hotSpot);
    const int mode = pointer->GetMode();
    if (!OfferToControls(controls,
            [&](zoltControl& control) { return control.OnLButtonDblClk(mode, hotSpot.x, hotSpot.y, 0, 0); }))
        OnPickDblClk(hotSpot.x, hotSpot.y);
}

void zoltMain::OnLButtonUp(UINT, int, int)
{
    if (!pointer)
        return;
    const POINT hotSpot = pointer->GetHotSpot();
    // A release is only offered to the controls; the 3D view is never picked on a button up.
    ButtonUpToControls(controls, pointer->GetMode(), hotSpot.x, hotSpot.y);
}

void zoltMain::OnRButtonDown(UINT, int, int)
{
    // The right button only changes the pointer mode, which later presses and picks carry to
    // controls and scenes.
    if (pointer)
        pointer->CycleMode();
}

void zoltMain::OnKeyDown(UINT character, UINT repeatCount, UINT flags)
{
    OfferToControls(controls, [&](zoltControl& control) { return control.OnKeyDown(character, repeatCount, flags); });
}

void zoltMain::OnChar(UINT character, UINT repeatCount, UINT flags)
{
    OfferToControls(controls, [&](zoltControl& control) { return control.OnChar(character, repeatCount, flags); });
}

void zoltMain::OnPick(int x, int y)
{
    if (!devices.viewport)
        return;
    // Mode 0 is used when there is no pointer.
    const int mode = pointer ? pointer->GetMode() : 0;
    // Elements are tried before props. Once an element is hit, the prop pick is skipped, even if
    // no one takes the element.
    if (rtzyPropElement* element = devices.viewport->Pick(unsigned(x), unsigned(y))) {
        D3DVECTOR at {};
        element->GetPosition(at);
        DebugLog("\r\nPicked element: %s", element->GetName().c_str());
        // Coordinates are logged in thousandths: x = 2.5 prints as 2500.
        DebugLog("\r\nPicked element position: %u, %u, %u", unsigned(int(at.x * 1000)), unsigned(int(at.y * 1000)),
            unsigned(int(at.z * 1000)));
        // An installed overlay hook replaces the control panel's own handler. Either way, the
        // panel is asked before any scene.
        const bool panelTook = overlays.panelPickElement ? overlays.panelPickElement(element, mode)
                                                         : controlPanel && controlPanel->OnPickElement(element, mode);
        if (panelTook)
            return;
        // Scenes are asked in list order, and the first that returns true ends the pick.
        for (POSITION position = scenes.GetHeadPosition(); position;) {
            auto* scene = static_cast<zoltScene*>(scenes.GetNext(position));
            if (scene && scene->OnPick(element, mode))
                return;
        }
        return;
    }

    zoltProp* prop = PickProp(*devices.viewport, x, y);
    if (prop == nullptr)
        return;
    const bool panelTook
        = overlays.panelPickProp ? overlays.panelPickProp(prop, mode) : controlPanel && controlPanel->OnPickProp(prop, mode);
    if (panelTook)
        return;
    for (POSITION position = scenes.GetHeadPosition(); position;) {
        auto* scene = static_cast<zoltScene*>(scenes.GetNext(position));
        if (scene && scene->OnPick(prop, mode))
            return;
    }
    // A door leaf goes to places with the user's position, or the origin when there is no user. It
    // then still falls through to the control check below.
    if (prop->kind == kPropKindDoorLeaf && prop->owner) {
        D3DVECTOR at {};
        if (user)
            user->GetPosition(&at);
        places.PickDoor(prop, at);
    }
    // A single pick reaches 3D controls with either control code. A double click reaches only
    // those with kPickCodeControlDouble.
    if (prop->pickCode == kPickCodeControl || prop->pickCode == kPickCodeControlDouble)
        if (auto* control = dynamic_cast<zoltControl3D*>(prop->owner))
            control->OnPick(prop, mode);
}

void zoltMain::OnPickDblClk(int x, int y)
{
    if (!devices.viewport)
        return;
    if (rtzyPropElement* element = devices.viewport->Pick(unsigned(x), unsigned(y))) {
        for (POSITION position = scenes.GetHeadPosition(); position;) {
            auto* scene = static_cast<zoltScene*>(scenes.GetNext(position));
            if (scene && scene->OnPickDblClk(element))
                return;
        }
        return;
    }
    zoltProp* prop = PickProp(*devices.viewport, x, y);
    if (prop == nullptr)
        return;
    DebugLog("\r\nDouble-Clicked object: %s", prop->GetName().c_str());
    for (POSITION position = scenes.GetHeadPosition(); position;) {
        auto* scene = static_cast<zoltScene*>(scenes.GetNext(position));
        if (scene && scene->OnPickDblClk(prop))
            return;
    }
    if (prop->pickCode == kPickCodeControlDouble)
        if (auto* control = dynamic_cast<zoltControl3D*>(prop->owner))
            control->OnPickDblClk(prop);
}

// The scene leaves the scene frame and the list at once. Its deletion waits for the next Tick,
// which empties m_doomedScenes.
void zoltMain::DropScene(zoltScene* scene)
{
    if (scene == nullptr)
        return;
    if (view.sceneFrame)
        view.sceneFrame->DeleteChild(scene);
    scenes.Remove(scene);
    // A place may be in the middle of its own tick or message: it goes at the next pass.
    m_doomedScenes.AddTail(scene);
}

void zoltMain::DropScenes()
{
    // Each call removes the head, so the loop ends. The building pointers are cleared after it
    // because they pointed at scenes just dropped.
    while (!scenes.IsEmpty())
        DropScene(static_cast<zoltScene*>(scenes.GetHead()));
    building.foyer = nullptr;
    building.lobby = nullptr;
    building.lift = nullptr;
    building.liftLobby = nullptr;
    building.browser = nullptr;
}

void zoltMain::CloseBrowser()
{
    // building.browser is cleared so that Teleport and OpenBrowser no longer see a browser.
    if (building.browser == nullptr)
        return;
    DropScene(building.browser);
    building.browser = nullptr;
}

void zoltMain::OrientUser(float x, float y, float z)
{
    if (!user)
        return;
    // The orientation is reset before the position is set.
    user->SetOrientation(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    user->SetPosition(x, y, z);
}

void zoltMain::OpenBrowser(int message, int data, LONG rootKey)
{
    // An open browser is closed first, so building.browser names at most one.
    if (building.browser)
        MessagePump(CMDMSG_CLOSE_BROWSER, 0, nullptr);
    // CMDDATA_UPPER_LEVEL puts the corridor at kUpperLevel; any other data puts it on the ground
    // at y = 0.
    const float y = data == CMDDATA_UPPER_LEVEL ? kUpperLevel : 0.0f;
    D3DVECTOR position { 2.5f, y, 20.5625f };
    bool special = false;
    // The start menu corridor starts at x = 10. Recent and favourites start at (6, 25). Every
    // other corridor starts at (2.5, 20.5625). Only the first two kinds are flagged special.
    if (message == CMDMSG_OPEN_STARTMENU_CORRIDOR) {
        position = { 10.0f, y, 20.5625f };
        special = true;
    } else if (message == CMDMSG_OPEN_RECENT_CORRIDOR || message == CMDMSG_OPEN_FAVORITES_CORRIDOR) {
        position = { 6.0f, y, 25.0f };
        special = true;
    }
    std::unique_ptr<zoltBrowserPlace> made = places.NewBrowser();
    // On failure, made frees the browser on return and no scene is added.
    if (!made || !made->Create(this, position, rootKey, true, special)) {
        DebugLog("\r\nzoltMain: the corridor browser could not be built (key:%d)", int(rootKey));
        return;
    }
    // The pointer is kept before release because AddScene takes ownership.
    building.browser = made.get();
    AddScene(made.release());
}

void zoltMain::ShowLobbyGroundDoor()
{
    // Door 0 is the ground-floor corridor door; 1, below, is the upper one.
    if (building.lobby)
        building.lobby->ShowCorridorDoor(0);
}

void zoltMain::ShowLobbyUpperDoor()
{
    if (building.lobby)
        building.lobby->ShowCorridorDoor(1);
}

void zoltMain::Teleport(int data, LONG key)
{
    // The deferred slot holds one state, so a pending notice or update is settled before Post
    // replaces it. kStateTeleport later closes the browser and sends this message again, and it
    // then arrives with no browser.
    if (building.browser) {
        // The browser may be the sender (its map control); it goes on the next pass first.
        SettleNotice();
        deferred.Post(kStateTeleport, data, key);
        return;
    }
    // The floor key is recorded only when the lobby changes floor. The map refresh is posted
    // whenever the drive is found.
    if (data == CMDDATA_TELEPORT_DRIVE) {
        CFileElement* drive = zoltLookupElement(key);
        if (drive == nullptr)
            return;
        DebugLog("\r\nDRIVE TELEPORTING -- teleporting to:%s (key:%u)", drive->GetDisplayName().c_str(),
            unsigned(key));
        int level = 0;
        if (building.lobby && building.lobby->ChangeToFloor(key, level)) {
            // GO_START is sent with 1 when the floor is on the upper level and 0 otherwise.
            MessagePump(CMDMSG_GO_START, level == 1 ? 1 : 0, nullptr);
            TheFloorKeys().current = key;
        }
        SettleNotice();
        deferred.Post(kStateFollowMap, key);
        return;
    }
    // Any other data is ignored.
    if (data != CMDDATA_TELEPORT_FOLDER && data != CMDDATA_TELEPORT_FILE)
        return;

    CFileElement* target = zoltLookupElement(key);
    if (target == nullptr)
        return;
    DebugLog(data == CMDDATA_TELEPORT_FOLDER ? "\r\nFOLDER TELEPORTING -- teleporting to:%s (key:%u)"
                                             : "\r\nFILE TELEPORTING -- teleporting to:%s (key:%u)",
        target->GetPath(true).c_str(), unsigned(key));
    // Climbs to the topmost ancestor. For a file in a folder on a drive, drive ends as the drive
    // element.
    CFileElement* drive = target;
    while (CFileElement* parent = drive->GetParent())
        drive = parent;
    DebugLog("\r\nRoot element is %s", drive->GetPath(true).c_str());
    if (building.lobby == nullptr)
        return;
    // The lobby is built on first need, before the floor change.
    if (!building.lobby->IsBuilt())
        building.lobby->Create();
    int level = 0;
    if (!building.lobby->ChangeToFloor(drive->GetKey(), level))
        return;

    // All scenes are hidden, and then only the lobby door for the target level is shown.
    HideAllScenes();
    if (level == 1)
        ShowLobbyUpperDoor();
    else
        ShowLobbyGroundDoor();
    std::unique_ptr<zoltBrowserPlace> made = places.NewBrowser();
    const D3DVECTOR position { 2.5f, level == 1 ? kUpperLevel : 0.0f, 20.5625f };
    // Neither the first batch nor the floor's style: the teleport builds the batch it needs, once.
    if (!made || !made->Create(this, position, drive->GetKey(), false, false)) {
        DebugLog("\r\nzoltMain: the corridor browser could not be built (key:%d)", int(drive->GetKey()));
        return;
    }
    // The new browser walks to the folder or file named by key, not to the drive.
    if (data == CMDDATA_TELEPORT_FOLDER)
        made->TeleportToFolder(key);
    else
        made->TeleportToFile(key);
    building.browser = made.get();
    AddScene(made.release());
    TheFloorKeys().current = drive->GetKey();
    // Only folder teleports make the map follow; file teleports post nothing.
    if (data == CMDDATA_TELEPORT_FOLDER) {
        SettleNotice();
        deferred.Post(kStateFollowMap, key);
    }
}
