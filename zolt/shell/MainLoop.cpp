// One pass of the main loop: input, the deferred events and actions, the controls, the places and
// the user, then the 3D view with its 2D overlays.

#include "zolt/shell/Main.h"

#include "zolt/shell/Cursor.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/ControlList.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/EventSlot.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/MediaCheck.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/SpritePlayer.h"
#include "zolt/world/TimeUtil.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzySprite.h"
#include "rtzy/rtzyViewport.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/Messages.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kFrameRateColour = 0x1FD9E1;
constexpr COLORREF kVersionColour = 0x9BFF9B;
// The trademark sign of the version text, in the strings' UTF-8.
constexpr const char* kVersionText = "QUIB Zolt\u2122 1.3b";
constexpr int kVersionCharacters = 15;

void DrawText(HDC dc, HFONT font, COLORREF colour, int x, int y, const char* text)
{
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    SetBkColor(dc, 0);
    TextOutA(dc, x, y, text, int(std::strlen(text)));
    if (old)
        SelectObject(dc, old);
}

} // namespace

DWORD zoltMain::TimeToNextTick() const
{
    const DWORD gone = timeGetTime() - frames.lastTick;
    return gone >= kTickInterval ? 0 : kTickInterval - gone;
}

void zoltMain::Tick()
{
    const DWORD now = timeGetTime();
    if (now - frames.lastTick < kTickInterval)
        return;

    // Stop notices of sounds reach their owners here, on the main thread.
    TheSoundManager().DeliverNotices();
    // So do the answers of disc checks; a new disc was read again, and every view shows it.
    if (TheMediaCheck().Deliver())
        MessagePump(CMDMSG_REFRESH, 0, nullptr);

    if (overlayState.skillModeDialogPending && !HasTutorialDialog(false)) {
        ShowSkillModeDialog();
        overlayState.skillModeDialogPending = false;
    }

    if (now - frames.lastMinute >= kMinute) {
        frames.lastMinute = now;
        zoltConfig.SetMinutesUsed(zoltConfig.MinutesUsed() + 1);
        OfferMinutePages();
        DebugLog("\r\n!!!Quib has been running for %u minute(s)", unsigned(zoltConfig.MinutesUsed()));
    }

    if (frames.frameRateCountdown-- < 0) {
        frames.frameRateCountdown = 10;
        frames.frameRate = 1000.0 / double(now - frames.lastTick);
        if (frames.frameRate < 2.0)
            frames.frameRate = 2.0;
    }
    frames.lastTick = now;

    TraceLog("\r\nzoltMain::Tick()-->Doing Input handler...");
    HandleInput();
    RunPendingEvent();
    RunStateMachine();

    TraceLog("\r\nzoltMain::Tick()-->Doing controls...");
    // Senders deleted by a message went out of the controls at once; they go now that none of
    // their own calls can still be running.
    m_doomed.DeleteAll();
    m_doomedScenes.DeleteAll();
    TickControls(controls);

    if (spritePlayer)
        spritePlayer->Tick();
    if (pointer)
        pointer->Tick();

    TraceLog("\r\nzoltMain::Tick()-->Doing scenes...");
    for (POSITION position = scenes.GetHeadPosition(); position;)
        if (auto* scene = static_cast<zoltScene*>(scenes.GetNext(position)))
            scene->Tick();
    if (user)
        user->Tick(scenes, float(frames.frameRate));

    TraceLog("\r\nzoltMain::Tick()-->Rendering...");
    if (frames.rendering) {
        if (view.sceneFrame)
            view.sceneFrame->Move(1.0f);
        ClearViewport();
        if (devices.viewport && view.sceneFrame)
            devices.viewport->Render(view.sceneFrame.get());
        RenderOverlays();
        if (devices.retainedDevice)
            devices.retainedDevice->Update();
        if (devices.primarySurface)
            devices.primarySurface->Flip(nullptr, DDFLIP_WAIT);
        ++frames.framesRendered;
    } else if (devices.suspended) {
        RenderOverlays();
        if (devices.primarySurface)
            devices.primarySurface->Flip(nullptr, DDFLIP_WAIT);
    }
    // After the frame: reading a large home's folders again takes seconds of work, which the
    // passes' spare time carries without a late frame.
    ContinueTreeUpdate(TreeUpdateTimeLeft());

    if (!overlayState.lowDiskWarned && !HasTutorialDialog(false) && zoltConfig.TutorialShown(9)) {
        std::uint64_t freeBytes = 0;
        if (host.FreeDiskBytes(freeBytes) && freeBytes < kLowDiskBytes) {
            if (controlPanel)
                controlPanel->MessagePump(CMDMSG_DISK_LOW, 0, nullptr);
            overlayState.lowDiskWarned = true;
        }
    }
}

void zoltMain::OfferMinutePages()
{
    if (HasTutorialDialog(true) || zoltConfig.SkillMode() != 1)
        return;
    for (const zolt::MinuteTutorial& offer : zolt::kMinuteTutorials) {
        if (zoltConfig.MinutesUsed() >= offer.minutes && !zoltConfig.TutorialShown(offer.page)) {
            MessagePump(CMDMSG_SHOW_TUTORIAL, offer.page, nullptr);
            zoltConfig.SetTutorialShown(offer.page, true);
        }
    }
}

void zoltMain::HandleInput()
{
    // Both keys only on their press: still held after the exit dialog's No, they would open it
    // again at once. A press made and let go between two passes counts as held for one, and both
    // keys are read on every pass, so an old press is never kept for a later one. Shift seen on
    // the pass before still counts: a quick chord can fall across a pass, Shift down before it
    // and up again, with Escape, after it.
    const bool shift = host.KeyPressed(VK_SHIFT);
    m_escapePressed = host.KeyPressed(VK_ESCAPE);
    const bool exitKeys = (shift || m_shiftLastPass) && m_escapePressed;
    m_shiftLastPass = shift;
    if (exitKeys && !m_exitKeysHeld)
        MessagePump(CMDMSG_EXIT, 0, nullptr);
    m_exitKeysHeld = exitKeys;

    // Only on the press: a held key would start the program again each time it ends. A tap
    // shorter than a pass is a press too.
    const bool demoKey = host.KeyPressed(VK_F1);
    if (demoKey && !m_demoKeyHeld && devices.softwareZBuffer)
        host.LaunchFile("Mirrin", "", "", false);
    m_demoKeyHeld = demoKey;

    static constexpr struct {
        UINT key;
        int moveKey;
        int bit;
    } kMoveKeys[] = {
        { VK_UP, 1, kKeyUp },
        { VK_DOWN, 2, kKeyDown },
        { VK_LEFT, 3, kKeyLeft },
        { VK_RIGHT, 4, kKeyRight },
        { 'A', 5, kKeyA },
        { 'Z', 6, kKeyZ },
    };
    // A tap shorter than a pass still moves the user by one pass. The keys are read on every pass,
    // so a press made while movement is off (typing a name) does not move the user later.
    bool pressed[std::size(kMoveKeys)] {};
    for (std::size_t i = 0; i < std::size(kMoveKeys); ++i)
        pressed[i] = host.KeyPressed(int(kMoveKeys[i].key));
    if (walking.movement) {
        bool stepping = false;
        for (std::size_t i = 0; i < std::size(kMoveKeys); ++i) {
            const auto& entry = kMoveKeys[i];
            if (!pressed[i])
                continue;
            if (user)
                user->SetMoveKey(entry.moveKey);
            walking.keysUsed |= entry.bit;
            if (entry.moveKey <= 2)
                stepping = true;
        }
        if (pointer)
            pointer->FollowWalk(stepping);
    }

    // A click shorter than a pass (a touchpad's tap) is offered as a press held over one pass, so
    // it reaches the controls as a held press does. Read on every pass, so it counts only once.
    // A press made since the last pass is offered where it was made: the pointer may have moved
    // on at once, and each of two quick clicks counts. Later passes follow the pointer while the
    // button stays down.
    const std::vector<POINT> presses = std::exchange(m_pressesSincePass, {});
    if (host.KeyPressed(VK_LBUTTON) && pointer) {
        const auto offer = [&](POINT at) {
            OfferToControls(controls, [&](zoltControl& control) { return control.LButtonDown(at.x, at.y, 0, 0); });
        };
        if (presses.empty())
            offer(pointer->GetHotSpot());
        for (const POINT& at : presses)
            offer(at);
    }
}

void zoltMain::RunPendingEvent()
{
    zoltEventSlot& slot = TheEventSlot();
    if (slot.type == kEventFrameRate) {
        frames.frameRateDisplay = slot.data;
        slot.Clear();
    } else if (slot.type == kEventSpeedMode) {
        if (user)
            user->SetSpeedMode(slot.data);
        slot.Clear();
    }
}

zoltControl* zoltMain::ListedControl(std::intptr_t pointer) const
{
    auto* control = reinterpret_cast<zoltControl*>(pointer);
    return control && controls.Find(control) ? control : nullptr;
}

void zoltMain::RunStateMachine()
{
    switch (deferred.State()) {
    case kStateExit:
        if (controlPanel)
            controlPanel->RetractPicker();
        deferred.MoveTo(kStateClosing);
        break;
    case kStateClosing:
        if (controlPanel && controlPanel->IsPickerOut()) {
            // A picker that was still sliding out ignored the first request.
            controlPanel->RetractPicker();
            break;
        }
        host.PostClose(window);
        deferred.MoveTo(kStateNone);
        break;
    case kStateTeleport: {
        deferred.MoveTo(kStateNone);
        CloseBrowser();
        MessagePump(CMDMSG_TELEPORT, int(deferred.FirstArgument()), MsgObject::Key(LONG(deferred.SecondArgument())));
        break;
    }
    case kStateFollowMap:
        deferred.MoveTo(kStateNone);
        if (controlPanel)
            controlPanel->RefreshMap(int(deferred.FirstArgument()));
        break;
    case kStateUpdateDatabase:
    case kStateCloseNotice:
        if (deferred.CountDown())
            break;
        SettleNotice();
        break;
    default:
        break;
    }
}

void zoltMain::SettleNotice()
{
    if (deferred.State() != kStateUpdateDatabase && deferred.State() != kStateCloseNotice)
        return;
    const bool update = deferred.State() == kStateUpdateDatabase;
    const std::intptr_t noticeAddress = deferred.FirstArgument();
    deferred.MoveTo(kStateNone);
    if (update) {
        // An update still under way from before is taken over by this one, and its notice goes.
        if (zoltControl* earlier = ListedControl(m_treeUpdateNotice); earlier != nullptr && m_treeUpdateNotice != noticeAddress)
            earlier->pendingDelete = true;
        m_treeUpdateNotice = noticeAddress;
        m_treeUpdateWaited = true;
        if (FileSystemRoot* root = TheDatabaseManager().GetRoot())
            m_treeUpdate.Start(*root);
        else
            m_treeUpdate.Stop();
        // A small tree is read at once, before this pass's controls and frame.
        ContinueTreeUpdate(kTreeUpdateLeast);
        return;
    }
    if (zoltControl* notice = ListedControl(noticeAddress))
        notice->pendingDelete = true;
}

DWORD zoltMain::TreeUpdateTimeLeft() const
{
    const DWORD spent = timeGetTime() - frames.lastTick;
    const DWORD left = spent + kTreeUpdateMargin < kTickInterval ? kTickInterval - kTreeUpdateMargin - spent : 0;
    return std::max(left, kTreeUpdateLeast);
}

void zoltMain::ContinueTreeUpdate(DWORD milliseconds)
{
    if (!m_treeUpdateWaited)
        return;
    // A slice at a time, so that the hotel keeps moving and a quit is answered.
    if (!m_treeUpdate.Continue(milliseconds))
        return;
    zoltControl* notice = ListedControl(m_treeUpdateNotice);
    m_treeUpdateNotice = 0;
    m_treeUpdateWaited = false;
    MessagePump(CMDMSG_REFRESH, 0, nullptr);
    if (notice != nullptr)
        notice->pendingDelete = true;
}

void zoltMain::ClearViewport()
{
    if (view.viewportSize != 0 && devices.backBuffer && devices.retainedDevice) {
        const int W = devices.retainedDevice->GetWidth();
        const int H = devices.retainedDevice->GetHeight();
        const int top = (H - view.viewportHeight) / 2;
        const int left = (W - view.viewportWidth) / 2;
        devices.backBuffer->FillRect(0, 0, 0, W, top);
        devices.backBuffer->FillRect(0, 0, top, left, H - top);
        devices.backBuffer->FillRect(0, W - left, top, W, H - top);
        devices.backBuffer->FillRect(0, 0, H - top, W, H);
    }
    if (devices.viewport)
        devices.viewport->Clear(D3DRMCLEAR_ALL);
}

void zoltMain::RenderOverlays()
{
    TraceLog("\r\n--->> Render start.");
    if (!devices.backBuffer)
        return;
    rtzyDirectDrawSurface4& back = *devices.backBuffer;
    Restore();

    const bool pointerOnTop = pointer && pointer->IsOnTop();
    if (pointer && !pointerOnTop)
        pointer->Draw(back);

    if (devices.suspended) {
        if (devices.suspendCache) {
            RECT whole {};
            devices.suspendCache->GetRect(&whole);
            back.Blt(&whole, *devices.suspendCache, &whole, DDBLT_WAIT, nullptr);
        }
        DrawControls(controls, &back);
    } else {
        zoltResourcer& resources = TheResourcer();
        const int width = resources.displayWidth;
        const int height = resources.displayHeight;
        if (frames.frameRateDisplay && frames.frameCounter) {
            frames.frameCounter->m_currentFrame = std::min(int(frames.frameRate / 3.0), 10);
            frames.frameCounter->Draw(back, true);
            HDC dc = nullptr;
            if (back.GetDC(&dc)) {
                char text[32];
                std::snprintf(text, sizeof text, "%3.1f fps", frames.frameRate);
                DrawText(dc, fonts.boldFont, kFrameRateColour, frames.frameCounter->m_x - 10, frames.frameCounter->m_y - 16, text);
                back.ReleaseDC(dc);
            }
        }
        HDC dc = nullptr;
        if (back.GetDC(&dc)) {
            DrawText(dc, fonts.boldFont, kVersionColour, width - 7 * kVersionCharacters, 20, kVersionText);
            back.ReleaseDC(dc);
        }
        if (devices.softwareZBuffer) {
            if (!m_softModeLooked) {
                m_softMode = resources.sprites.Find("softmode.bmp");
                m_softModeLooked = true;
            }
            if (m_softMode) {
                m_softMode->m_currentFrame = 0;
                m_softMode->SetPosition(width / 2 - m_softMode->GetFrameWidth() / 2, 0);
                m_softMode->Draw(back, true);
            }
        }
        if (walking.hintShown) {
            if (zoltDIB* hint = resources.dibs.Find("getbusy_p1.png"); hint && !hint->IsEmpty()) {
                HDC hintDc = nullptr;
                if (back.GetDC(&hintDc)) {
                    const int w = hint->GetWidth();
                    const int h = hint->GetHeight();
                    StretchDIBits(hintDc, back.GetWidth() - 10 - w, back.GetHeight() - 35 - h, w, h, 0, 0, w, h,
                        hint->GetBits(), hint->GetInfo(), DIB_RGB_COLORS, SRCCOPY);
                    back.ReleaseDC(hintDc);
                }
            }
            if (walking.keysUsed == kAllKeys)
                walking.hintShown = false;
        }
        (void)height;
        if (overlayState.spritesUnderControls && spritePlayer)
            spritePlayer->Draw(&back);
        DrawControls(controls, &back);
        if (!overlayState.spritesUnderControls && spritePlayer)
            spritePlayer->Draw(&back);
    }

    if (pointer && pointerOnTop)
        pointer->Draw(back);
}

bool zoltMain::HasTutorialDialog(bool visibleOnly)
{
    for (POSITION position = controls.GetHeadPosition(); position;) {
        auto* control = static_cast<zoltControl*>(controls.GetNext(position));
        if (control == nullptr || control->controlType != kControlTutorialDialog)
            continue;
        if (!visibleOnly)
            return true;
        if (!overlays.tutorialVisible || overlays.tutorialVisible(*control))
            return true;
    }
    return false;
}

bool zoltMain::GetState(int what, bool* answer)
{
    bool result = false;
    switch (what) {
    case 0:
        result = building.lobby && !building.lobby->hidden;
        break;
    case 1: {
        D3DVECTOR position {};
        if (user)
            user->GetPosition(&position);
        result = position.y >= kUpperLevel;
        break;
    }
    case 2:
        result = building.browser != nullptr;
        break;
    case 3:
        result = devices.textureMemory > 2097152;
        break;
    case 4:
        result = devices.textureMemory > 4194304;
        break;
    case 5:
        result = HasTutorialDialog(true);
        break;
    default:
        if (answer)
            *answer = false;
        return false;
    }
    if (answer)
        *answer = result;
    return true;
}
