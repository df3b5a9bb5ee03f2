/*
 * Runs the clip camera overlay: it slides down from above the screen on Open and back up on Close,
 * and turns a click on its lens or its shutter or snap button into a copied or cut clip on the
 * film strip. A click only sets state 1. Tick then drives TakePicture one step per tick, performs
 * the pick under the lens centre that the state machine asked for, and blinks the snap button
 * while the camera is ready. The pick writes the door's key into photographed, and later states
 * check that key and pass it to the film. The children list holds the three buttons and any open
 * notices. A notice marked pendingDelete is dropped at the next Tick.
 */
#include "zolt/building/ClipCamera.h"

#include "zolt/building/CorridorSegment.h"
#include "zolt/building/FilmControl.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"
#include "zolt/world/DoorIds.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"
#include "zolt/world/TimeUtil.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyPropSet.h"
#include "rtzy/rtzySprite.h"
#include "rtzy/rtzyViewport.h"

#include "platform/d3drm/RMObject.h"
#include "platform/win32/Time.h"

#include <cctype>
#include <string>

namespace {

} // namespace

zoltClipCamera::zoltClipCamera() = default;

zoltClipCamera::~zoltClipCamera()
{
    // The buttons and every notice were made with new and put into children, and DeleteAll frees
    // them together with the list.
    children.DeleteAll();
}

int zoltClipCamera::BodyWidth() const
{
    // With no body sprite (Create stopped at the first sprite), the width is 0, so the centring,
    // slide and hit-test arithmetic still work on a camera that draws nothing.
    return body != nullptr ? body->GetFrameWidth() : 0;
}

int zoltClipCamera::BodyHeight() const
{
    return body != nullptr ? body->GetFrameHeight() : 0;
}

rtzySprite* zoltClipCamera::RegisterSprite(const char* name)
{
    // Sprites are looked up by file name in the shared resourcer. A miss is logged and returned as
    // null so that Create can stop there.
    rtzySprite* sprite = TheResourcer().sprites.Find(name);
    if (sprite == nullptr)
        DebugLog("\r\nzoltClipCamera::RegisterSprite failed on '%s'", name);
    return sprite;
}

int zoltClipCamera::Create(zoltMessageTarget* newOwner, zoltCursor* newPointer)
{
    owner = newOwner;
    pointer = newPointer;
    // Each sprite is looked up only when the one before it was found. The first missing sprite
    // leaves all later ones null, so a null buttonSheet alone shows that Create failed.
    body = RegisterSprite("Camera.bmp");
    shutter = body ? RegisterSprite("CameraShutters.bmp") : nullptr;
    counter = shutter ? RegisterSprite("CameraClipNumbers.bmp") : nullptr;
    lamp = counter ? RegisterSprite("ClipStatusButtons.bmp") : nullptr;
    offSheet = lamp ? RegisterSprite("CameraOffButtons.bmp") : nullptr;
    buttonSheet = offSheet ? RegisterSprite("CameraButtons.bmp") : nullptr;
    if (buttonSheet == nullptr)
        return 0;
    // Makes a button that sends CMDMSG_CAMERA_BUTTON with its data back to this camera, through
    // MessagePump and OnButton. The button is placed at (bx, by) relative to the camera, and the
    // list owns it.
    auto button = [&](int data, rtzySprite* sprite, int bx, int by, int normal, int lit, bool keyed) {
        auto* made = new zoltSpriteButton;
        made->Create(this, CMDMSG_CAMERA_BUTTON, data, sprite, bx, by, normal, lit, false);
        made->transparent = keyed;
        children.AddTail(made);
        return made;
    };
    offButton = button(CMDDATA_CAMERA_OFF, offSheet, 14, 130, 0, 1, false);
    shutterButton = button(CMDDATA_CAMERA_SHUTTER, buttonSheet, 215, 28, 0, 1, true);
    snapButton = button(CMDDATA_CAMERA_SNAP, lamp, 197, 81, 7, 8, false);
    // Centred horizontally and parked just above the screen: with a display 640 wide and a body
    // 300 by 160, x = 320 - 150 = 170 and y = -160.
    x = TheResourcer().displayWidth / 2 - BodyWidth() / 2;
    y = -BodyHeight();
    return 1;
}

void zoltClipCamera::Open(int newMode)
{
    mode = newMode;
    // Mode 1 (cut) lights lamp frame 4, and any other mode lights frame 1.
    statusFrame = mode == 1 ? 4 : 1;
    // A positive velocity makes Tick move y down by clipCameraScrollSpeed each tick until it
    // reaches clipCameraOffset.
    targetY = TheResourcer().clipCameraOffset;
    velocity = TheResourcer().clipCameraScrollSpeed;
    // The slide always starts from fully above the screen, even when Open comes while the camera
    // is still sliding away.
    y = -BodyHeight();
    for (zoltSpriteButton* button : { offButton, shutterButton, snapButton })
        if (button != nullptr)
            button->SetState(false);
    // Ready starts the snap button blinking at once, because nextBlink is already reached.
    ready = true;
    nextBlink = timeGetTime();
    visible = true;
}

void zoltClipCamera::Close()
{
    // A notice still open goes with the camera: it belongs to the pictures just taken.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(children.GetNext(pos));
        if (dynamic_cast<zoltDialog*>(control) != nullptr)
            control->pendingDelete = true;
    }
    ready = false;
    // A negative velocity makes Tick slide the camera up to -height and then hide it. Visible
    // stays true until then, so the camera is drawn while it leaves.
    targetY = -BodyHeight();
    velocity = -TheResourcer().clipCameraScrollSpeed;
}

POINT zoltClipCamera::LensCentre() const
{
    const int width = shutter != nullptr ? shutter->GetFrameWidth() : 0;
    const int height = shutter != nullptr ? shutter->GetFrameHeight() : 0;
    // The centre of the shutter frame, placed at the lens offset. With a shutter 40 by 30 and the
    // camera at (170, -5), this gives (170 + 69 + 20, -5 + 57 + 15) = (259, 67).
    return { x + kLensX + width / 2, y + kLensY + height / 2 };
}

void zoltClipCamera::Tick()
{
    // y is clamped at targetY so a step larger than the remaining gap does not overshoot. Reaching
    // the top target on the way up hides the camera.
    if (velocity > 0) {
        y += velocity;
        if (y >= targetY) {
            y = targetY;
            velocity = 0;
        }
    } else if (velocity < 0) {
        y += velocity;
        if (y <= targetY) {
            y = targetY;
            velocity = 0;
            visible = false;
        }
    }

    // The state machine steps before the pick below. State 1 sets pickRequested, the pick runs
    // later in this same Tick, and state 2 reads pickResult on the next Tick.
    TakePicture();

    if (pickRequested) {
        const POINT lens = LensCentre();
        // When lensPick is set it replaces the viewport pick.
        pickResult = lensPick ? lensPick(lens.x, lens.y) : PickAtLens(lens.x, lens.y);
        pickRequested = false;
    }

    // While the camera is ready, the snap button toggles its lit state every kBlinkTime
    // milliseconds.
    if (ready && zolt::TimeReached(timeGetTime(), nextBlink) && snapButton != nullptr) {
        snapButton->SetState(!snapButton->lit);
        nextBlink = timeGetTime() + kBlinkTime;
    }

    // GetNext has already moved pos past the control, so deleting the control does not break the
    // walk. Removal comes before ticking, so a dropped notice is not ticked.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(children.GetNext(pos));
        if (control->pendingDelete)
            children.Delete(control);
    }
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        static_cast<zoltControl*>(children.GetNext(pos))->Tick();
}

void zoltClipCamera::Notice(int kind, int reply, const char* line2, const char* line3)
{
    // Both buttons are released, then a notice opens whose reply comes back to MessagePump and
    // marks it for removal. The state machine returns to idle, so a new picture can start at once.
    if (shutterButton != nullptr)
        shutterButton->SetState(false);
    if (snapStarted && snapButton != nullptr)
        snapButton->SetState(false);
    auto* dialog = new zoltDialog;
    dialog->Create(this, reply, kind, -1, -1, nullptr, line2, line3, nullptr);
    children.AddTail(dialog);
    snapStarted = false;
    state = 0;
}

void zoltClipCamera::TakePicture()
{
    // A pending wait (the shutter time) holds the state machine until waitUntil is reached.
    if (waiting) {
        if (!zolt::TimeReached(timeGetTime(), waitUntil))
            return;
        waiting = false;
    }
    switch (state) {
    case 1:
        pickRequested = true;
        pickResult = false;
        state = 2;
        break;
    case 2: {
        // The state waits here if the pick has not run yet.
        if (pickRequested)
            break;
        // A tree set on the camera (used by tests) takes the place of the database manager's root.
        FileSystemRoot* root = tree != nullptr ? tree : TheDatabaseManager().GetRoot();
        CFileElement* element = nullptr;
        // No pick, no root, or a key the tree does not know all end in the no-snap notice.
        if (!pickResult || root == nullptr || !root->Lookup(photographed, element) || element == nullptr) {
            Notice(DIALOG_NOSNAP, CMDMSG_DLG_NO_SNAP, nullptr, nullptr);
            break;
        }
        // The checks run in order: a categorised source, then a key already on the strip, then
        // free exposures. So a duplicate is refused even when the film still has room.
        if (element->GetKind() == kKindCategorised) {
            Notice(DIALOG_GENERIC, CMDMSG_DLG_CAMERA_NOTICE, "You cannot 'cut' files from a", "categorized drive.");
        } else if (film != nullptr && film->IsOnStrip(photographed)) {
            Notice(DIALOG_GENERIC, CMDMSG_DLG_CAMERA_NOTICE, "Youv'e already taken a picture", "of that!!");
        } else if (film != nullptr && film->GetFreeExposures() > 0) {
            // The shutter button shows pressed and the shutter frame closes for kShutterTime
            // milliseconds. Ready false stops the blinking meanwhile.
            if (shutterButton != nullptr)
                shutterButton->SetState(true);
            ready = false;
            shutterFrame = 0;
            waitUntil = timeGetTime() + kShutterTime;
            waiting = true;
            state = 3;
        } else {
            Notice(DIALOG_CAMFULL, CMDMSG_DLG_CAMERA_NOTICE, nullptr, nullptr);
        }
        break;
    }
    case 3:
        state = 4;
        break;
    // The clip is added one tick after the wait ends, and the shutter frame goes back to 1.
    case 4:
        if (film != nullptr)
            film->AddToFilm(photographed);
        shutterFrame = 1;
        state = 5;
        break;
    // Idle returns only once the film strip has stopped scrolling to the new clip. Blinking then
    // restarts at once.
    case 5:
        if (film != nullptr && film->IsScrolling())
            break;
        ready = true;
        nextBlink = timeGetTime();
        if (shutterButton != nullptr)
            shutterButton->SetState(false);
        if (snapStarted && snapButton != nullptr)
            snapButton->SetState(false);
        snapStarted = false;
        state = 0;
        break;
    default:
        break;
    }
}

bool zoltClipCamera::PickAtLens(int px, int py)
{
    rtzyViewport* viewport = TheResourcer().viewport;
    if (viewport == nullptr)
        return false;
    // A prop element under the point is tried first. Otherwise a raw viewport pick looks for a
    // prop's frame.
    if (rtzyPropElement* element = viewport->Pick(unsigned(px), unsigned(py)))
        return PickElement(element);
    com::Ptr<IDirect3DRMPickedArray> picked;
    if (!viewport->rtzyDirect3DRMViewport::Pick(px, py, picked.out()) || !picked || picked->GetSize() == 0)
        return false;
    com::Ptr<IDirect3DRMVisual> visual;
    com::Ptr<IDirect3DRMFrameArray> frames;
    D3DRMPICKDESC desc {};
    if (picked->GetPick(0, visual.out(), frames.out(), &desc) != D3DRM_OK || !visual || !frames
        || frames->GetSize() == 0)
        return false;
    com::Ptr<IDirect3DRMFrame3> frame;
    // The last frame in the pick's frame array is taken, and its wrapper object is read as a
    // zoltProp.
    if (frames->GetElement(frames->GetSize() - 1, frame.out()) != D3DRM_OK || !frame)
        return false;
    return PickProp(rtzyDirect3DRMObject::WrapperOf<zoltProp>(frame.get()));
}

bool zoltClipCamera::PickElement(rtzyPropElement* picked)
{
    auto* element = dynamic_cast<zoltPropElement*>(picked);
    // Only corridor segment elements carry kSegmentElementValue, and their link holds the segment
    // that made them. A zero link is refused.
    if (element == nullptr || element->value != kSegmentElementValue || element->link == 0)
        return false;
    std::string name = element->GetName();
    // The name is uppercased, so FILEDOOR matches in any case.
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name.find("FILEDOOR") == std::string::npos)
        return false;
    auto* segment = dynamic_cast<zoltFileSegment*>(reinterpret_cast<zoltCorridorSegment*>(element->link));
    if (segment == nullptr)
        return false;
    // The door's number is the name's last two characters; what does not read as 2 to 4 is
    // the first door.
    int door = 1;
    // For example, "FILEDOOR03" gives tail "03" and door 3. "FILEDOOR07" is out of range and gives
    // door 1. A name ending in letters also stays at door 1.
    if (name.size() >= 2) {
        const std::string tail = name.substr(name.size() - 2);
        if (std::isdigit(static_cast<unsigned char>(tail[0])) && std::isdigit(static_cast<unsigned char>(tail[1]))) {
            const int number = std::stoi(tail);
            if (number >= 2 && number <= 4)
                door = number;
        }
    }
    // keys holds the four doors' keys, indices 0 to 3 for doors 1 to 4.
    photographed = segment->keys[std::size_t(door - 1)];
    return true;
}

bool zoltClipCamera::PickProp(zoltProp* prop)
{
    // Only a door leaf whose owner reports the branch door id counts, and the key taken is the
    // folder's.
    if (prop == nullptr || prop->kind != kPropKindDoorLeaf)
        return false;
    const auto* door = dynamic_cast<const zoltDoorLeafOwner*>(prop->owner);
    if (door == nullptr || door->GetDoorId() != kDoorIdBranch)
        return false;
    photographed = door->GetFolderKey();
    return true;
}

void zoltClipCamera::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (!visible || surface == nullptr || body == nullptr)
        return;
    // A null sprite or a negative frame is skipped. Positions are relative to the camera's
    // top-left.
    auto draw = [&](rtzySprite* sprite, int frame, int dx, int dy, bool keyed) {
        if (sprite == nullptr || frame < 0)
            return;
        sprite->m_currentFrame = frame;
        sprite->SetPosition(x + dx, y + dy);
        sprite->Draw(*surface, keyed);
    };
    draw(body, 0, 0, 0, true);
    draw(shutter, shutterFrame, kLensX, kLensY, true);
    // The counter shows free exposures minus one: 3 free shows frame 2. With no film, or with 0
    // free, the frame is -1 and nothing is drawn.
    draw(counter, film != nullptr ? film->GetFreeExposures() - 1 : -1, 232, 132, true);
    draw(lamp, statusFrame, 197, 108, false);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(children.GetNext(pos));
        // Children are drawn at the camera's origin, and notices already going are not drawn.
        if (!control->pendingDelete)
            control->Draw(surface, x, y);
    }
}

bool zoltClipCamera::HitTest(int px, int py, int, int)
{
    // The edges are inclusive, and a hidden camera takes no hit.
    return visible && x <= px && px <= x + BodyWidth() && y <= py && py <= y + BodyHeight();
}

bool zoltClipCamera::OnLButtonDown(int pointerMode, int px, int py, int, int)
{
    // Put away, the camera and a notice left open on it are out of sight and take no click.
    if (!visible)
        return false;
    // An open notice lies over the buttons (it is drawn after them): a click on it is its own. One
    // already answered is only going, so a button under it takes the click, which the notice keeps
    // only where no button is.
    if (OfferClickToNotices(pointerMode, px, py, false))
        return true;
    for (zoltSpriteButton* button : { offButton, shutterButton, snapButton }) {
        if (button != nullptr && button->OnLButtonDown(pointerMode, px, py, x, y))
            return true;
    }
    if (OfferClickToNotices(pointerMode, px, py, true))
        return true;
    const int width = shutter != nullptr ? shutter->GetFrameWidth() : 0;
    const int height = shutter != nullptr ? shutter->GetFrameHeight() : 0;
    // A click inside the shutter frame while idle starts a picture, the same as the shutter
    // button.
    if (x + kLensX <= px && px <= x + kLensX + width && y + kLensY <= py && py <= y + kLensY + height && state == 0) {
        state = 1;
        return true;
    }
    return false;
}

bool zoltClipCamera::OfferClickToNotices(int pointerMode, int px, int py, bool answered)
{
    // The topmost (the last opened) first.
    for (POSITION pos = children.GetTailPosition(); pos != nullptr;) {
        // GetPrev walks back from the tail. Buttons fail the dialog cast and are passed over.
        auto* notice = dynamic_cast<zoltDialog*>(static_cast<zoltControl*>(children.GetPrev(pos)));
        if (notice != nullptr && !notice->pendingDelete && notice->IsAnswered() == answered
            && notice->OnLButtonDown(pointerMode, px, py, x, y))
            return true;
    }
    return false;
}

void zoltClipCamera::OnButton(int data)
{
    switch (data) {
    case CMDDATA_CAMERA_OFF:
        // Off only asks the owner, and the camera does not close itself here.
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_CAMERA, CMDDATA_CAMERA_OFF, nullptr);
        break;
    case CMDDATA_CAMERA_SHUTTER:
        // While a picture is in progress, a button press is ignored. Only the snap button sets
        // snapStarted, which releases it again at the end of the picture or on a notice.
        if (state == 0) {
            if (shutterButton != nullptr)
                shutterButton->SetState(false);
            state = 1;
        }
        break;
    case CMDDATA_CAMERA_SNAP:
        if (state == 0) {
            if (snapButton != nullptr)
                snapButton->SetState(false);
            snapStarted = true;
            state = 1;
        }
        break;
    default:
        break;
    }
}

int zoltClipCamera::MessagePump(int message, int data, MsgObject sender)
{
    switch (message) {
    case CMDMSG_DLG_CAMERA_NOTICE:
    case CMDMSG_DLG_NO_SNAP:
        // A notice's reply names the notice as sender. It is marked here and removed at the next
        // Tick.
        if (auto* dialog = sender.As<zoltControl>())
            dialog->pendingDelete = true;
        break;
    case CMDMSG_CAMERA_BUTTON:
        OnButton(data);
        break;
    default:
        break;
    }
    return 0;
}
