// Deleting an item the user clicks. The porter flutters off and a walker with a launcher comes
// in; the user clicks an item and confirms; the shot; a workman pulls a tarpaulin over the
// screen while the item goes into its drive's scrapyard (from where Undo brings it back), and
// lifts it again.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/DeleteScripts.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/ShellServices.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/AnimatedSprite.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/SpritePlayer.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"

namespace {

// Pointer states: the target while an item is picked, the delete pointer during the question, and
// normal when the sequence ends.
constexpr int kDelPointerTarget = 8;
constexpr int kDelPointerDelete = 10;
constexpr int kDelPointerNormal = 12;
// The same speed lowers and raises the tarpaulin.
constexpr int kDelTarpSpeed = 6;
constexpr DWORD kDelBackdropDelay = 300;

// Effect names given to PlayEffect. The looping tarpaulin sound is stopped again by its name.
constexpr const char* kDelFlutterSound = "07_flutter_22-16";
constexpr const char* kDelZoomSound = "08_zoom_11-16";
constexpr const char* kDelTarpSound = "34_tarp_loop_22-16";
constexpr const char* kDelDrillSound = "20_drill_22-16";
constexpr const char* kDelBoomSound = "05_boomsmash_44-8";

bool IsVirtual(const CFileElement& element)
{
    return element.GetKind() == kKindVirtual;
}

// A personal drive's folder or file of its own under the user folder.
bool HasUserFolder(const CFileElement& element)
{
    // True only when a user-folder path exists and GetFileAttributes finds it on disk.
    const auto path = CVirtualFileElement::UserFolderPath(&element);
    return path && ::GetFileAttributes(path->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HoldsOwnFile(const CFileElement& element)
{
    // Elements that are not virtual entries never count as holding their own file. A top-level
    // entry asks for a positive real-file count, and others ask HoldsRealFile.
    const auto* entry = dynamic_cast<const CVirtualFileElement*>(&element);
    if (entry == nullptr)
        return false;
    return element.GetParent() != nullptr ? entry->HoldsRealFile() : entry->GetHasRealFile() > 0;
}

}

bool zoltControlPanel::StartDelete(zoltControlPanelButton* button)
{
    machine.initiatingButton = button;
    // The items of a categorised drive are the real files seen another way: they are deleted
    // where they really are.
    zoltBrowserPlace* place = hooks.Browser();
    // A corridor whose folder is of the categorised kind is refused before any animation starts.
    if (zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr) {
        const CFileElement* folder = zoltLookupElement(corridor->GetKey());
        if (folder != nullptr && folder->GetKind() == kKindCategorised) {
            Notice("", "You cannot delete items from", "your categorized drive.", "");
            Unlight();
            return false;
        }
    }
    SetLcdText("Please wait... ");
    // The panel and the picker stay off until DeleteCancelled or DeleteWorkmanGoes turns them back
    // on.
    interactive = false;
    pickerAllowed = false;
    machine.SetPendingState(PanelState::DeleteStart);
    return true;
}

int zoltControlPanel::StartAnimation(zoltSpriteScript script, int atX, int atY, DWORD delay)
{
    // Without a sprite player the id is -1. AnimationRunning counts -1 as finished and
    // StopAnimation ignores it, so the sequence goes on with nothing drawn.
    if (hooks.spritePlayer == nullptr)
        return -1;
    return hooks.spritePlayer->Add(new zoltAnimatedSprite(script, atX, atY, delay), this);
}

// The dust of the demolition over the whole picture, whatever its size.
int zoltControlPanel::StartBackdrop()
{
    if (hooks.spritePlayer == nullptr)
        return -1;
    auto* backdrop = new zoltAnimatedSprite(zolt::deletion::Backdrop(), 0, 0, kDelBackdropDelay);
    // The backdrop is placed at 0,0 and flagged to cover the whole screen instead of a
    // sprite-sized area.
    backdrop->fillsScreen = true;
    return hooks.spritePlayer->Add(backdrop, this);
}

bool zoltControlPanel::AnimationRunning(int id) const
{
    return hooks.spritePlayer != nullptr && id >= 0 && hooks.spritePlayer->IsRunning(id);
}

void zoltControlPanel::SetAnimationScript(int id, zoltSpriteScript script)
{
    if (hooks.spritePlayer == nullptr)
        return;
    if (zoltAnimatedSprite* animation = hooks.spritePlayer->Find(id))
        animation->SetScript(script);
}

void zoltControlPanel::StopAnimation(int& id)
{
    if (hooks.spritePlayer != nullptr && id >= 0)
        hooks.spritePlayer->Stop(id);
    // The id is always reset, so stopping twice does nothing.
    id = -1;
}

void zoltControlPanel::PointerOn(bool on)
{
    if (cursor != nullptr)
        cursor->SetActive(on);
}

void zoltControlPanel::PointerState(int state)
{
    if (cursor != nullptr)
        cursor->SetState(state);
}

void zoltControlPanel::ReadPointerPosition()
{
    if (cursor != nullptr)
        deletion.pointerPosition = cursor->GetPosition();
}

void zoltControlPanel::PlayEffect(const char* name, bool loop)
{
    // Only looping effects register the panel to hear about the sound. One-shot effects pass no
    // target.
    m_sounds->Play(name, loop ? this : nullptr, CMDDATA_EFFECT_SOUND, loop);
}

void zoltControlPanel::CancelDelete()
{
    PointerOn(false);
    // The walker gets its leaving script, and DeleteCancelled waits until that animation ends.
    StopAnimation(deletion.waitingId);
    SetAnimationScript(deletion.walkerId, zolt::deletion::WalkerLeaving());
    lcdStrip.Clear();
    pick.waitingForPick = false;
    machine.SetPendingState(PanelState::DeleteCancelled);
}

void zoltControlPanel::PickAgain()
{
    pick.waitingForPick = true;
    pick.pickHappened = false;
    PointerState(kDelPointerTarget);
    PointerOn(true);
    // Movement comes back here because the question before it suspended movement.
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_RESUME_MOVEMENT, 0, nullptr);
    machine.SetPendingState(PanelState::DeleteWaitForItem);
}

void zoltControlPanel::Shoot()
{
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_SPRITES_UNDER, 0, nullptr);
    PointerOn(false);
    // The name is read now, before the item is deleted.
    const CFileElement* element = zoltLookupElement(pick.pickedKey);
    const CString name = element != nullptr ? element->GetDisplayName() : CString();
    SetLcdText(std::string("Deleting: ") + name.c_str() + " ");
    PlayEffect(kDelBoomSound, false);
    machine.SetPendingState(PanelState::DeleteShoot);
}

void zoltControlPanel::OnDeleteSign(int, MsgObject sender)
{
    if (auto* sign = sender.As<zoltControl>())
        sign->pendingDelete = true;
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_SPRITES_UNDER, 0, nullptr);
    // A protected folder stays: whatever the answer, the user picks something else (or Escape).
    PickAgain();
}

void zoltControlPanel::AskToDelete(CFileElement& element)
{
    DebugLog("\r\nZOLT_PE_DELETE_5 -> clicked on object (%s)", element.GetPath(true).c_str());
    // An element with no parent is a drive.
    const bool drive = element.GetParent() == nullptr;
    // A virtual item below a drive that holds its own file or has a user folder gets the sorry
    // notice, and the delete ends.
    if (IsVirtual(element) && !drive && (HoldsOwnFile(element) || HasUserFolder(element))) {
        Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_SORRYDELP);
        CancelDelete();
        return;
    }
    if (fslib::IsWholeDrive(element)) {
        // A whole disk never goes into a scrapyard of its own.
        Notice("", "Sorry! Quib can't delete", "a whole drive.", "");
        CancelDelete();
        return;
    }
    // Refused before the question: asking first would promise what cannot be done.
    m_dialogReply = -1;
    if (RefusedAsProtected(element, 1, CMDMSG_DLG_DELETE_SIGN)) {
        if (owner != nullptr) {
            owner->MessagePump(CMDMSG_SPRITES_UNDER, 0, MsgObject(this));
            owner->MessagePump(CMDMSG_SUSPEND_MOVEMENT, 0, nullptr);
        }
        // On refusal the machine idles, so StepDelete takes no further step until some call sets a
        // delete state again.
        machine.SetPendingState(PanelState::Idle);
        return;
    }
    ReadPointerPosition();
    // The waiting figure appears where the pointer is while the question is up; OnDeleteAnswer
    // stops it.
    deletion.waitingId = StartAnimation(zolt::deletion::Waiting(), deletion.pointerPosition.x, deletion.pointerPosition.y, 0);
    auto* dialog = new zoltDialog;
    // A drive gets the DIALOG_DELVIRTUAL notice answering CMDMSG_DLG_NOTICE. Anything else gets a
    // yes/no question naming it, answering CMDMSG_DLG_DELETE.
    if (drive) {
        dialog->Create(this, CMDMSG_DLG_NOTICE, DIALOG_DELVIRTUAL, -1, -1, "", "", "", "");
    } else {
        const CString name = element.GetDisplayName();
        dialog->Create(this, CMDMSG_DLG_DELETE, DIALOG_YESNO, -1, -1, "You are about to delete", name.c_str(),
            "Do you wish to go ahead?", "");
    }
    controls.AddTail(dialog);
    if (owner != nullptr) {
        owner->MessagePump(CMDMSG_SPRITES_UNDER, 0, MsgObject(this));
        owner->MessagePump(CMDMSG_SUSPEND_MOVEMENT, 0, nullptr);
    }
    PointerState(kDelPointerDelete);
    // DeleteAnswer waits until `m_dialogReply` is no longer -1.
    machine.SetPendingState(PanelState::DeleteAnswer);
}

void zoltControlPanel::OnDeleteAnswer()
{
    StopAnimation(deletion.waitingId);
    CFileElement* element = zoltLookupElement(pick.pickedKey);
    // Any answer other than Yes, or an item that has disappeared, sends the user back to picking.
    if (m_dialogReply != CMDDATA_YES || element == nullptr) {
        PickAgain();
        return;
    }
    // Asked again: the disk may have changed while the question was up. The stop sign at every
    // skill level: it only tells, it offers no way past.
    m_dialogReply = -1;
    if (RefusedAsProtected(*element, 1, CMDMSG_DLG_DELETE_SIGN)) {
        machine.SetPendingState(PanelState::Idle);
        return;
    }
    Shoot();
}

void zoltControlPanel::DeletePickedItem()
{
    // Failure is the default, so each early return reports the item as still there.
    deletion.deleteOutcome = kDeleteFailed;
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = zoltLookupElement(pick.pickedKey);
    pick.pickedElement = nullptr;
    if (root == nullptr || element == nullptr)
        return;
    // What the deletion needs afterwards is read now: a deleted element is gone.
    const LONG key = element->GetKey();
    const bool drive = element->GetParent() == nullptr;
    const bool isVirtual = IsVirtual(*element);
    deletion.deletedName = element->GetDisplayName().c_str();
    // Kept: a drive that is not virtual, a drive holding its own file or user folder, or the user
    // drive's key. For example, the user drive comes out as "can't delete" and is never touched.
    if ((drive && !isVirtual) || (drive && (HoldsOwnFile(*element) || HasUserFolder(*element)))
        || key == TheDatabaseManager().FindUserDrive()) {
        deletion.deleteOutcome = kDeleteKept;
        return;
    }
    BeginFileOperationGroup(1);
    // The user has answered the panel's own question: the library asks nothing more.
    int answer = kAnswerStateDontAsk;
    const int result = element->Delete(&answer, 0, 0);
    EndFileOperationGroup();
    CFileElement* left = nullptr;
    // Success is judged by whether the key can still be looked up; `result` is only logged.
    const bool gone = !root->Lookup(key, left);
    deletion.deleteOutcome = gone ? kDeleteDone : kDeleteFailed;
    DebugLog("\r\nZOLT_PE_DELETE -> %s (%d)", gone ? "deleted" : "not deleted", result);
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
    if (!gone)
        return;

    zoltBrowserPlace* place = hooks.Browser();
    if (drive) {
        CFileElement* systemDrive = nullptr;
        if (root->FindPath("c:\\", systemDrive) == 0 && systemDrive != nullptr && owner != nullptr)
            owner->MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_DRIVE, MsgObject::Key(systemDrive->GetKey()));
        if (place != nullptr && owner != nullptr)
            owner->MessagePump(CMDMSG_CLOSE_BROWSER, 0, nullptr);
        return;
    }
    zoltCorridorPlace* corridor = place != nullptr ? place->GetCurrentCorridor() : nullptr;
    if (corridor == nullptr)
        return;
    place->RebuildCorridor(corridor, -1);
    place->MoveUserToElement(-1);
    Notice("Corridor updated. ", "You have been moved", "to the beginning.", "");
    if (owner != nullptr) {
        // Static, so the address handed to the owner stays valid after this call.
        static const D3DVECTOR kAhead { 0, 0, 1 };
        owner->MessagePump(CMDMSG_USER_SET_DIRECTION, 0, MsgObject(&kAhead));
    }
}

void zoltControlPanel::TellDeleteOutcome()
{
    // A completed delete gets no notice.
    switch (deletion.deleteOutcome) {
    case kDeleteKept:
        Notice("", "Sorry! Quib can't delete", deletion.deletedName.c_str(), "");
        break;
    case kDeleteFailed:
        Notice("Sorry! Quib couldn't delete", deletion.deletedName.c_str(), "It is still there.", "");
        break;
    default:
        break;
    }
}

bool zoltControlPanel::StepDelete(bool escape)
{
    // The range test needs every delete state to lie between DeleteStart and DeleteWorkmanGoes in
    // PanelState.
    if (machine.PendingState() < PanelState::DeleteStart || machine.PendingState() > PanelState::DeleteWorkmanGoes)
        return false;
    // Screen height comes from the sprite player when there is one, otherwise from the shell
    // services.
    const int screenHeight = hooks.spritePlayer != nullptr ? hooks.spritePlayer->screenHeight : zolt::Services().screenHeight;
    switch (machine.PendingState()) {
    // Each state starts an animation and moves on. The next state waits while that animation runs,
    // so each state takes one step per finished animation.
    case PanelState::DeleteStart:
        PointerOn(false);
        ReadPointerPosition();
        deletion.flutterId = StartAnimation(zolt::deletion::Flutter(), deletion.pointerPosition.x, deletion.pointerPosition.y, 0);
        PlayEffect(kDelFlutterSound, false);
        machine.SetPendingState(PanelState::DeleteZoomOff);
        break;
    case PanelState::DeleteZoomOff:
        if (AnimationRunning(deletion.flutterId))
            break;
        deletion.flutterId = StartAnimation(zolt::deletion::Zoom(), deletion.pointerPosition.x, deletion.pointerPosition.y, 0);
        PlayEffect(kDelZoomSound, false);
        machine.SetPendingState(PanelState::DeleteWalkIn);
        break;
    case PanelState::DeleteWalkIn:
        if (AnimationRunning(deletion.flutterId))
            break;
        // The walker starts 64 px off the left edge and 80 px above the bottom; on a 480 px screen
        // that is y 400.
        deletion.walkerId = StartAnimation(zolt::deletion::WalkerIn(), -64, screenHeight - 80, 0);
        machine.SetPendingState(PanelState::DeleteAim);
        break;
    case PanelState::DeleteAim:
        if (AnimationRunning(deletion.walkerId))
            break;
        SetLcdText("Now click on the item you wish to delete. ");
        PointerState(kDelPointerTarget);
        pick.waitingForPick = true;
        pick.pickHappened = false;
        PointerOn(true);
        machine.SetPendingState(PanelState::DeleteWaitForItem);
        break;
    case PanelState::DeleteWaitForItem:
        // Escape is only acted on while the user is picking an item.
        if (escape) {
            CancelDelete();
            break;
        }
        // While still waiting, `pickHappened` means a click landed on something that gave no item.
        if (pick.waitingForPick) {
            // A click on something that is no item.
            if (pick.pickHappened) {
                Notice("", "Sorry! Quib can't delete", "that!", "");
                CancelDelete();
            }
            break;
        }
        if (CFileElement* element = zoltLookupElement(pick.pickedKey))
            AskToDelete(*element);
        else
            PickAgain(); // the item went away meanwhile
        break;
    case PanelState::DeleteAnswer:
        if (m_dialogReply != -1)
            OnDeleteAnswer();
        break;
    case PanelState::DeleteCancelled:
        if (AnimationRunning(deletion.walkerId))
            break;
        deletion.walkerId = -1;
        PointerState(kDelPointerNormal);
        interactive = true;
        pickerAllowed = true;
        PointerOn(true);
        Unlight();
        machine.SetPendingState(PanelState::Idle);
        break;
    case PanelState::DeleteShoot: {
        deletion.backdropId = StartBackdrop();
        ReadPointerPosition();
        // The blast sprite is placed 32 px up and left of the pointer, centring it on the click.
        deletion.blastId = StartAnimation(zolt::deletion::Blast(), deletion.pointerPosition.x - 32, deletion.pointerPosition.y - 32, 0);
        // The firing walker replaces the walker at its current spot. It falls back to 8 px from
        // the left and 80 px above the bottom when the walker cannot be found.
        int walkerX = 8;
        int walkerY = screenHeight - 80;
        if (hooks.spritePlayer != nullptr)
            if (const zoltAnimatedSprite* walker = hooks.spritePlayer->Find(deletion.walkerId))
                walker->GetPosition(walkerX, walkerY);
        StopAnimation(deletion.walkerId);
        deletion.walkerId = StartAnimation(zolt::deletion::WalkerFiring(), walkerX, walkerY, 0);
        machine.SetPendingState(PanelState::DeleteBlastGoes);
        break;
    }
    case PanelState::DeleteBlastGoes:
        if (!AnimationRunning(deletion.blastId))
            machine.SetPendingState(PanelState::DeleteWorkmanComes);
        break;
    case PanelState::DeleteWorkmanComes:
        if (AnimationRunning(deletion.walkerId))
            break;
        // The workman's y is the height minus half of it minus 32. On a 480 px screen that is 208;
        // on 481 px it is 209, because the halving rounds down.
        deletion.workmanId = StartAnimation(zolt::deletion::WorkmanIn(), -64, screenHeight - screenHeight / 2 - 32, 0);
        machine.SetPendingState(PanelState::DeleteTarpDown);
        break;
    case PanelState::DeleteTarpDown:
        if (AnimationRunning(deletion.workmanId))
            break;
        if (hooks.spritePlayer != nullptr) {
            // The tarpaulin is drawn over the sprites while it comes down.
            hooks.spritePlayer->tarpOverAnimations = true;
            hooks.spritePlayer->LowerTarp(kDelTarpSpeed);
        }
        SetAnimationScript(deletion.workmanId, zolt::deletion::WorkmanPulling());
        PlayEffect(kDelTarpSound, true);
        machine.SetPendingState(PanelState::DeleteTarpIsDown);
        break;
    case PanelState::DeleteTarpIsDown:
        // Without a sprite player the tarpaulin counts as down at once.
        if (hooks.spritePlayer != nullptr && !hooks.spritePlayer->IsTarpDown())
            break;
        m_sounds->Stop(kDelTarpSound);
        StopAnimation(deletion.backdropId);
        if (hooks.spritePlayer != nullptr) {
            hooks.spritePlayer->tarpOverAnimations = false;
            hooks.spritePlayer->tarpUseFirstSheet = false;
        }
        SetAnimationScript(deletion.workmanId, zolt::deletion::WorkmanResting());
        machine.SetPendingState(PanelState::DeleteDrill);
        break;
    case PanelState::DeleteDrill:
        PlayEffect(kDelDrillSound, false);
        if (AnimationRunning(deletion.workmanId))
            break;
        SetAnimationScript(deletion.workmanId, zolt::deletion::WorkmanDrilling());
        if (hooks.spritePlayer != nullptr) {
            if (zoltAnimatedSprite* workman = hooks.spritePlayer->Find(deletion.workmanId))
                workman->SetPosition(deletion.pointerPosition.x, deletion.pointerPosition.y);
            hooks.spritePlayer->tarpUseFirstSheet = true;
            hooks.spritePlayer->tarpOverAnimations = true;
        }
        // The item is deleted while the tarpaulin is down, the outcome is told, and then the
        // tarpaulin is raised.
        DeletePickedItem();
        TellDeleteOutcome();
        SetLcdText("Please wait... ");
        PlayEffect(kDelTarpSound, true);
        if (hooks.spritePlayer != nullptr)
            hooks.spritePlayer->RaiseTarp(kDelTarpSpeed);
        machine.SetPendingState(PanelState::DeleteTarpIsUp);
        break;
    case PanelState::DeleteTarpIsUp:
        if (hooks.spritePlayer != nullptr && !hooks.spritePlayer->IsTarpUp())
            break;
        m_sounds->Stop(kDelTarpSound);
        SetAnimationScript(deletion.workmanId, zolt::deletion::WorkmanLeaving());
        machine.SetPendingState(PanelState::DeleteWorkmanGoes);
        break;
    case PanelState::DeleteWorkmanGoes:
        if (AnimationRunning(deletion.workmanId))
            break;
        // The ids are cleared, and the pointer, panel, picker, button and movement are all given
        // back before the machine idles.
        deletion.workmanId = -1;
        deletion.walkerId = -1;
        PointerState(kDelPointerNormal);
        lcdStrip.Clear();
        interactive = true;
        PointerOn(true);
        pickerAllowed = true;
        Unlight();
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_RESUME_MOVEMENT, 0, nullptr);
        machine.SetPendingState(PanelState::Idle);
        break;
    default:
        break;
    }
    // True in every delete state, including passes that only wait.
    return true;
}
