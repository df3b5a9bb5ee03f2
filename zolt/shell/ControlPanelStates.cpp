// The panel's state machine: spins of the carousel, flips of a face's cover, short waits, and
// the chains of sounds that go with them.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelPicker.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/ControlPanelTables.h"

#include "zolt/common/DebugLog.h"

#include "fslib/tree/FileElement.h"

#include "rtzy/rtzySprite.h"

using namespace zolt::panel;

namespace {

// Maps each sound-chain code to the asset name that Play starts and that the closing states pass
// to Stop, so a loop is stopped under the same name it was started with. Codes outside the six
// give an empty string.
const char* SoundName(int data)
{
    switch (data) {
    case zoltControlPanel::kSpinStart:
        return "19_spin_start_22-16";
    case zoltControlPanel::kSpinLoop:
        return "19_spin_loop_22-16";
    case zoltControlPanel::kSpinEnd:
        return "19_spin_end_22-16";
    case zoltControlPanel::kFlipStart:
        return "18_flip_start_44-8";
    case zoltControlPanel::kFlipLoop:
        return "18_flip_loop_44-8";
    case zoltControlPanel::kFlipEnd:
        return "18_flip_end_44-8";
    default:
        return "";
    }
}

// Null sprites are skipped, so a missing piece of art does not stop the state machine from moving
// on.
void Hide(rtzySprite* sprite)
{
    if (sprite != nullptr)
        sprite->m_currentFrame = -1;
}

// Puts the sprite on its final frame, so that a PlayBack that follows runs it from its end back to
// its start.
void ShowLast(rtzySprite* sprite)
{
    if (sprite != nullptr)
        sprite->m_currentFrame = sprite->GetFrameCount() - 1;
}

// Null animations are skipped. Playing then reports false for them, so a state that polls a
// missing animation moves on during the same tick.
void PlayForward(rtzySpriteAnimation* animation)
{
    if (animation != nullptr)
        animation->Play(0, -1, false);
}

void PlayBack(rtzySpriteAnimation* animation)
{
    if (animation != nullptr)
        animation->PlayBackwards(-1, 0, false);
}

// Null counts as not playing. Each polling state in StepState relies on this to pass straight
// through when its animation is absent.
bool Playing(const rtzySpriteAnimation* animation)
{
    return animation != nullptr && animation->IsPlaying();
}

}

// Hands the sound system this panel and the data code. When the sound stops, CMDMSG_SOUND_STOPPED
// brings that code back to MessagePump_Sound, which picks the next sound in the chain from it.
void zoltControlPanel::Play(int data, bool loop)
{
    m_sounds->Play(SoundName(data), this, data, loop);
}

// Turns off the button that started the current operation. It is null when the operation came from
// the picker, an auto flip or a non-button sender, and then nothing changes.
void zoltControlPanel::Unlight()
{
    if (machine.initiatingButton != nullptr)
        machine.initiatingButton->SetState(false);
}

// Page 1 rebuilds its sort keys on every arrival: categorise is reset, 46 and 51 are lit and 47–50
// are cleared before the text is redrawn. The picker highlight then follows kPageToItem, so page
// 13 highlights item 7. Ids outside 0–17 leave the picker as it is.
void zoltControlPanel::SetCurrentPage(int id)
{
    m_currentPageId = id;
    if (id == 1) {
        categorise.Reset();
        if (auto* page = GetCurrentPage()) {
            page->SetButtonState(46, true);
            page->SetButtonState(51, true);
            for (int command : { 47, 48, 49, 50 })
                page->SetButtonState(command, false);
        }
        ShowCategoriseText();
    }
    if (m_picker != nullptr && id >= 0 && id < int(kPageToItem.size()))
        m_picker->SetHighlight(kPageToItem[size_t(id)]);
}

void zoltControlPanel::LogTurnEnded() const
{
    // Which face the next click meets, for whoever reads the log after the fact (a click while
    // the panel turns is not taken).
    DebugLog("\r\nControl panel turned to face %d", m_currentPageId);
}

// Only the step and jump codes are taken; any other data returns before touching the request. The
// item is turned into a front page through kItemToPage, so item 3 asks for page 5. The request
// waits in machine.requestedFace until RunPendingOperation finds the panel idle.
void zoltControlPanel::OnPickerSelect(int data, int item)
{
    if (data == CMDDATA_PICKER_STEP)
        machine.jump = false;
    else if (data == CMDDATA_PICKER_JUMP)
        machine.jump = true;
    else
        return;
    if (item >= 0 && item < kFaceCount)
        machine.requestedFace = kItemToPage[size_t(item)];
}

// Releases the finished sound first. A start sound is followed by its loop, and the loop restarts
// itself until the closing state sets spinEnding or flipEnding; then the end sound plays. End
// sounds and unknown codes end the chain.
void zoltControlPanel::MessagePump_Sound(int data, MsgObject sound)
{
    DebugLog("\r\nzoltControlPanel::MessagePump_Sound");
    m_sounds->Release(sound);
    switch (data) {
    case kSpinStart:
        Play(kSpinLoop, true);
        break;
    case kSpinLoop:
        display.spinEnding ? Play(kSpinEnd, false) : Play(kSpinLoop, true);
        break;
    case kFlipStart:
        Play(kFlipLoop, true);
        break;
    case kFlipLoop:
        display.flipEnding ? Play(kFlipEnd, false) : Play(kFlipLoop, true);
        break;
    default:
        break;
    }
}

// Driven once per tick. A Wait(n) set by a state makes whole ticks return here before anything
// else runs.
void zoltControlPanel::RunPendingOperation()
{
    if (machine.WaitingOneTick())
        return;
    // Lets a spin queued by FlipDownThenSpin start before a new picker request is considered.
    machine.StartQueued();
    // A request is looked at only while the panel is idle, so a pick made mid-animation waits for
    // the animation to finish. requestedFace is not cleared when a spin starts. In step mode the
    // panel keeps spinning one face at a time until it lands on the request: from page 2 a request
    // for page 7 spins 2→3→5→7, and then the equality test clears it.
    if (machine.requestedFace >= 0 && machine.PendingState() == PanelState::Idle) {
        if (machine.requestedFace == m_currentPageId) {
            machine.requestedFace = -1;
        } else {
            interactive = false;
            machine.initiatingButton = nullptr;
            // A raised flip page is lowered first, because the spin reads nextId from the front
            // page.
            machine.SetPendingState(display.flipPageShown ? PanelState::FlipDownThenSpin : PanelState::SpinStart);
        }
    }
    // Grows the picker on every tick of an animation while the picker is allowed.
    if (display.animating && pickerAllowed && m_picker != nullptr)
        m_picker->Extend();
    StepState();
}

// Advances the panel by at most one state per tick. States that wait on an animation break and are
// re-entered on the next tick. page and lcdPage are read on entry, so a step that changes the page
// still sees the old page until the next tick.
void zoltControlPanel::StepState()
{
    auto* page = GetCurrentPage();
    const bool lcdPage = page != nullptr && page->lcdPage;
    switch (machine.PendingState()) {
    case PanelState::Idle:
        // Only page 0 has autoFlip in the table, so each arrival on it flips up once to page 1.
        // autoFlipDone is cleared again when a spin lands.
        if (page != nullptr && page->autoFlip && !page->autoFlipDone) {
            interactive = false;
            machine.initiatingButton = nullptr;
            page->autoFlipDone = true;
            machine.SetPendingState(PanelState::FlipUpStart);
        }
        break;
    case PanelState::Unlight:
        Unlight();
        machine.SetPendingState(PanelState::Idle);
        break;
    case PanelState::WaitThenUnlight:
        // 15 ticks pass before the button that started the command goes dark.
        machine.Wait(15);
        machine.SetPendingState(PanelState::Unlight);
        break;
    case PanelState::SpinStart:
        PlayForward(art.outerCoverAnimation);
        // With spinEnding false, the loop sound repeats for the whole spin.
        display.spinEnding = false;
        Play(kSpinStart, false);
        display.animating = true;
        machine.SetPendingState(PanelState::SpinOpenCover);
        break;
    case PanelState::SpinOpenCover:
        // Once the outer cover is open, the body and the lit button go and the buttons are hidden
        // while the carousel turns.
        if (Playing(art.outerCoverAnimation))
            break;
        Hide(art.body);
        Unlight();
        display.buttonsShown = false;
        machine.Wait(7);
        machine.SetPendingState(PanelState::SpinTurnCarousel);
        break;
    case PanelState::SpinTurnCarousel:
        Hide(art.outerCover);
        PlayForward(art.carouselAnimation);
        machine.SetPendingState(PanelState::SpinCarouselTurning);
        break;
    case PanelState::SpinCarouselTurning:
        if (Playing(art.carouselAnimation))
            break;
        Hide(art.carousel);
        if (art.body != nullptr)
            art.body->m_currentFrame = 0;
        // A jump goes straight to the request. A step takes the old page's nextId, so page 16,
        // whose nextId is 0, wraps round to page 0. Without a page the id stays the same.
        SetCurrentPage(machine.jump ? machine.requestedFace : (page != nullptr ? page->nextId : m_currentPageId));
        machine.Wait(15);
        // Waits 15 ticks on the new face, then shows the cover fully open so that SpinCloseCover
        // can run it back closed.
        ShowLast(art.outerCover);
        machine.SetPendingState(PanelState::SpinCloseCover);
        break;
    case PanelState::SpinCloseCover:
        display.buttonsShown = true;
        PlayBack(art.outerCoverAnimation);
        machine.SetPendingState(PanelState::SpinCoverClosing);
        break;
    case PanelState::SpinCoverClosing:
        // The spin is over: buttons take clicks again and the loop sound is stopped. spinEnding
        // makes the loop's stop message start the end sound. The landed page, read on entry after
        // the page change, may auto-flip again.
        if (Playing(art.outerCoverAnimation))
            break;
        Hide(art.outerCover);
        interactive = true;
        LogTurnEnded();
        display.spinEnding = true;
        m_sounds->Stop(SoundName(kSpinLoop));
        if (page != nullptr)
            page->autoFlipDone = false;
        display.animating = false;
        machine.SetPendingState(PanelState::Idle);
        break;
    case PanelState::FlipUpStart:
        PlayForward(art.outerCoverAnimation);
        display.flipEnding = false;
        Play(kFlipStart, false);
        display.animating = true;
        machine.SetPendingState(PanelState::FlipUpOpenCover);
        break;
    case PanelState::FlipUpOpenCover:
        // Flip up opens the outer cover, lifts the lid under the inner cover, then closes the
        // inner cover.
        if (Playing(art.outerCoverAnimation))
            break;
        machine.Wait(7);
        machine.SetPendingState(PanelState::FlipUpLiftLid);
        break;
    case PanelState::FlipUpLiftLid:
        Hide(art.outerCover);
        ShowLast(art.innerCover);
        display.buttonsShown = false;
        PlayForward(art.flipUpAnimation);
        machine.SetPendingState(PanelState::FlipUpLidLifting);
        break;
    case PanelState::FlipUpLidLifting:
        if (Playing(art.flipUpAnimation))
            break;
        // RunPendingOperation reads flipPageShown to decide that a later face change must flip
        // down first.
        display.flipPageShown = true;
        Unlight();
        if (page != nullptr)
            SetCurrentPage(page->otherId);
        machine.Wait(7);
        machine.SetPendingState(PanelState::FlipUpCloseCover);
        break;
    case PanelState::FlipUpCloseCover:
        display.buttonsShown = true;
        PlayBack(art.innerCoverAnimation);
        machine.SetPendingState(PanelState::FlipUpCoverClosing);
        break;
    case PanelState::FlipUpCoverClosing:
        if (Playing(art.innerCoverAnimation))
            break;
        Hide(art.innerCover);
        // Only pages marked lcdPage (8 and 10 in the table) run the LCD animation. lcdPage now
        // describes the flip page, because the page changed one tick earlier.
        if (lcdPage)
            PlayForward(art.lcdAnimation);
        machine.SetPendingState(PanelState::FlipUpShowLcd);
        break;
    case PanelState::FlipUpShowLcd:
        // Without an LCD this state finishes in the same tick it is entered.
        if (lcdPage && Playing(art.lcdAnimation))
            break;
        interactive = true;
        LogTurnEnded();
        display.flipEnding = true;
        m_sounds->Stop(SoundName(kFlipLoop));
        display.animating = false;
        machine.SetPendingState(PanelState::Idle);
        break;
    case PanelState::FlipDownThenSpin:
        // Queues the spin, then runs the ordinary flip down. The queued spin is started later by
        // StartQueued in RunPendingOperation.
        machine.Queue(PanelState::SpinStart);
        [[fallthrough]];
    case PanelState::FlipDownStart:
        display.flipEnding = false;
        Play(kFlipStart, false);
        // Flip down starts by clearing the swatch and running the LCD backwards. The outer cover
        // is not touched until the lid is down.
        display.swatch = nullptr;
        if (lcdPage)
            PlayBack(art.lcdAnimation);
        display.animating = true;
        machine.SetPendingState(PanelState::FlipDownHideLcd);
        break;
    case PanelState::FlipDownHideLcd:
        if (lcdPage && Playing(art.lcdAnimation))
            break;
        Hide(art.lcd);
        PlayForward(art.innerCoverAnimation);
        machine.SetPendingState(PanelState::FlipDownOpenCover);
        break;
    case PanelState::FlipDownOpenCover:
        if (Playing(art.innerCoverAnimation))
            break;
        display.buttonsShown = false;
        machine.Wait(7);
        machine.SetPendingState(PanelState::FlipDownLowerLid);
        break;
    case PanelState::FlipDownLowerLid:
        CloseList();
        // The words belong to the flip page's commands and stand on its lid, which goes now.
        lcdStrip.Hide();
        // From here a face change no longer needs a flip down.
        display.flipPageShown = false;
        PlayBack(art.flipUpAnimation);
        machine.SetPendingState(PanelState::FlipDownLidLowering);
        break;
    case PanelState::FlipDownLidLowering:
        if (Playing(art.flipUpAnimation))
            break;
        Hide(art.flipUp);
        Hide(art.innerCover);
        // Shows the outer cover open over the lowered lid, ready to close backwards two states
        // later.
        ShowLast(art.outerCover);
        machine.Wait(7);
        machine.SetPendingState(PanelState::FlipDownCloseCover);
        break;
    case PanelState::FlipDownCloseCover:
        PlayBack(art.outerCoverAnimation);
        Unlight();
        if (page != nullptr)
            SetCurrentPage(page->otherId);
        display.buttonsShown = true;
        machine.SetPendingState(PanelState::FlipDownCoverClosing);
        break;
    case PanelState::FlipDownCoverClosing:
        if (Playing(art.outerCoverAnimation))
            break;
        Hide(art.outerCover);
        // A spin queued behind this flip keeps the buttons off until it has turned.
        interactive = !machine.Queued();
        if (interactive)
            LogTurnEnded();
        // flipEnding turns the loop's next stop into the end sound, and the explicit Stop cuts the
        // loop short.
        display.flipEnding = true;
        m_sounds->Stop(SoundName(kFlipLoop));
        display.animating = false;
        machine.SetPendingState(PanelState::Idle);
        break;
    case PanelState::GoStartNextTick:
        // Puts one tick between the command and the owner's go-start message.
        machine.SetPendingState(PanelState::GoStart);
        break;
    case PanelState::GoStart:
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_GO_START, 0, nullptr);
        machine.SetPendingState(PanelState::Unlight);
        break;
    case PanelState::WaitForPosterPick:
        // Stays in this state for as long as poster pick mode is on. Once it ends, the panel goes
        // idle before the command is sent, so the handler may set a new state. 30 is sent for
        // landscape and 31 for portrait; these match kCmdPostersLandscape and kCmdPostersPortrait.
        if (poster.posterPickMode && PosterPickEscaped())
            break;
        if (poster.posterPickMode)
            break;
        machine.SetPendingState(PanelState::Idle);
        if (hooks.onDialogCommand)
            hooks.onDialogCommand(poster.posterLandscape ? 30 : 31, machine.initiatingButton);
        else
            OnDialogCommand(poster.posterLandscape ? 30 : 31, machine.initiatingButton);
        break;
    case PanelState::WaitForFilm:
        // Waits for interactive to become true again before the button is unlit.
        if (!interactive)
            break;
        Unlight();
        machine.SetPendingState(PanelState::Idle);
        break;
    default:
        // Any other state, PickForProperties among them, is handled by StepPickState.
        StepPickState();
        break;
    }
}

void zoltControlPanel::PanelCommand(int command, MsgObject sender)
{
    // Only a panel button is kept as the initiating button. Any other sender leaves it null, so
    // Unlight later does nothing.
    auto* sent = sender.As<zoltControl>();
    auto* button = sent != nullptr && sent->controlType == kControlPanelButton
        ? static_cast<zoltControlPanelButton*>(sent)
        : nullptr;
    switch (command) {
    case kCmdSpin:
        // A plain spin always steps to nextId, even if an earlier picker jump set jump.
        machine.jump = false;
        interactive = false;
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::SpinStart);
        break;
    case kCmdFlipUp:
        interactive = false;
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::FlipUpStart);
        break;
    case kCmdFlipDown:
        interactive = false;
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::FlipDownStart);
        break;
    case kCmdFlipSpin:
        interactive = false;
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::FlipDownThenSpin);
        break;
    case kCmdCut:
    case kCmdCopy:
    case kCmdPaste:
        machine.initiatingButton = button;
        // Cut passes (1, 1), copy passes (0, 0) and paste passes (2, -1): the boolean command ==
        // kCmdCut becomes the int 1 or 0.
        OpenFilm(command == kCmdCut ? 1 : command == kCmdCopy ? 0
                                                              : 2,
            command == kCmdPaste ? -1 : command == kCmdCut);
        break;
    case kCmdRenameFloor:
    case kCmdRenameCorridor:
    case kCmdRenameRoom:
        StartRename(command, button);
        break;
    case kCmdDelete:
        StartDelete(button);
        break;
    case kCmdFirstDate:
    case kCmdThenDate:
    case kCmdFirstType:
    case kCmdThenType:
    case kCmdFirstName:
    case kCmdThenName:
        CategoriseKey(command);
        break;
    case kCmdCategorise:
        StartCategorise(button);
        break;
    case kCmdUncategorise:
        Uncategorise(button);
        break;
    case kCmdProperties:
        // Every button on the page goes dark and only the sender stays lit while the user picks.
        // The pick results are cleared so that StepPickState starts from nothing.
        if (auto* page = GetCurrentPage())
            page->UnlightAll();
        if (button != nullptr)
            button->SetState(true);
        machine.initiatingButton = button;
        CloseList();
        SetLcdText("Please click a room, branch or floor to see it's properties. <Press the ESC (escape) button on "
                   "keyboard to cancel> ");
        interactive = false;
        pick.propertiesDoor = nullptr;
        pick.propertiesKey = -1;
        machine.SetPendingState(PanelState::PickForProperties);
        break;
    default:
        OnDialogCommand(command, button);
        break;
    }
}

// The dialog replies keep the reply code in m_dialogReply and mark the sender pendingDelete
// instead of deleting it here. Rename copies the typed text before doing so. The result is 0 for
// every message.
int zoltControlPanel::MessagePump(int message, int data, MsgObject sender)
{
    switch (message) {
    case CMDMSG_PANEL_COMMAND:
        PanelCommand(data, sender);
        break;
    case CMDMSG_SOUND_STOPPED:
        MessagePump_Sound(data, sender);
        break;
    case CMDMSG_PICKER_SELECT:
        OnPickerSelect(data, sender.AsKey());
        break;
    case CMDMSG_DLG_DELETE:
    case CMDMSG_DLG_NOTICE:
    case CMDMSG_DLG_PROPERTIES:
        m_dialogReply = data;
        if (auto* dialog = sender.As<zoltControl>())
            dialog->pendingDelete = true;
        break;
    case CMDMSG_FILM_PASTE:
        Paste(data, sender.As<CFileElement>());
        break;
    case CMDMSG_DLG_RENAME:
        if (auto* dialog = sender.As<zoltDialog>()) {
            CString typed;
            dialog->GetText(typed);
            m_typedName = typed.c_str();
            dialog->pendingDelete = true;
        }
        m_dialogReply = data;
        break;
    case CMDMSG_DLG_DELETE_SIGN:
        OnDeleteSign(data, sender);
        break;
    case CMDMSG_CAMERA_OFF:
        OnCameraOff(data);
        break;
    case CMDMSG_DLG_MESSAGE:
        if (auto* notice = sender.As<zoltControl>())
            notice->pendingDelete = true;
        break;
    case CMDMSG_CLOSE_POSTERINFO:
        poster.posterInfoShown = false;
        if (auto* info = sender.As<zoltControl>())
            info->pendingDelete = true;
        break;
    default:
        CommandMessage(message, data, sender);
        break;
    }
    return 0;
}
