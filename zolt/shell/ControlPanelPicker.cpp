/*
 * Shows the face titles on a drum that slides sideways between a retracted x (extendedX minus the
 * picker's frame width) and extendedX, and scrolls the titles under a fixed window. Extend and
 * Retract only set speed, target and a due time; Tick moves x by speed each call and advances any
 * scroll by scrollStep. RenderDrum paints the titles into an offscreen drum surface, and Draw
 * blits a kWindowHeight slice of it starting at scrollOffset. The arrow hotspots in LButtonDown
 * start scrolls; title clicks go through Select, which posts CMDMSG_PICKER_SELECT with the item
 * index to the owner. Create sets up the sprites, the drum and pitch that the other methods read.
 */
#include "zolt/shell/ControlPanelPicker.h"

#include "zolt/shell/PanelSounds.h"

#include "zolt/world/Resourcer.h"
#include "zolt/world/TimeUtil.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/win32/Time.h"

zoltControlPanelPicker::zoltControlPanelPicker()
{
    controlType = kControlPanelPicker;
}

zoltControlPanelPicker::~zoltControlPanelPicker() = default;

int zoltControlPanelPicker::Width() const
{
    // Zero until Create finds the sprite, so RetractedX equals extendedX before then.
    return sprite != nullptr ? sprite->GetFrameWidth() : 0;
}

bool zoltControlPanelPicker::Create(zoltMessageTarget* newOwner, int newExtendedX, std::span<const int> frames,
    rtzySprite* labelSprite, int item, zoltPanelSounds& sounds, int rate)
{
    owner = newOwner;
    m_sounds = &sounds;
    scrollRate = rate;
    auto& resources = TheResourcer();
    sprite = resources.sprites.Find("panpick.bmp");
    if (sprite == nullptr)
        return false;
    // Frame 0 is the picker's body; Draw resets it as well, since the sprite comes from the shared
    // resourcer.
    sprite->m_currentFrame = 0;
    if (resources.directDraw == nullptr)
        return false;
    // The drum is as wide as one picker frame and kDrumHeight (100) rows tall, held in system
    // memory.
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(sprite->GetFrameWidth());
    desc.dwHeight = kDrumHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    drum = resources.directDraw->CreateSurface(desc);
    if (!drum)
        return false;
    DDCOLORKEY key {};
    // The key colour is matched to the surface's pixel format; RenderDrum fills the drum with it,
    // so the keyed blit in Draw lets the body show through the gaps between titles.
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = drum->MatchColor(kDrumKey);
    drum->SetColorKey(DDCKEY_SRCBLT, &key);
    extendedX = newExtendedX;
    labels = labelSprite;
    itemFrames.assign(frames.begin(), frames.end());
    labelsHighlighted = resources.sprites.Find("labels_menu_inv.bmp");
    if (labelsHighlighted == nullptr || labels == nullptr)
        return false;
    y = 0;
    // Starts hidden behind the panel body; Draw skips it while it is not out and not moving.
    x = RetractedX();
    itemCount = int(itemFrames.size());
    DebugLog("\r\nzoltControlPanelPicker::Create -- numitems:%u", unsigned(itemCount));
    speed = 0;
    // A 5-pixel gap below each label: with 20-pixel labels the pitch is 25, so the 100-row drum
    // holds titles at rows 0, 25, 50 and 75.
    pitch = labels->GetFrameHeight() + 5;
    topItem = highlighted = item;
    RenderDrum();
    return true;
}

void zoltControlPanelPicker::Extend()
{
    // A retraction still waiting out its delay is cancelled. Because out is still true, the check
    // below then does nothing and the picker simply stays out.
    if (retractPending) {
        speed = 0;
        retractPending = false;
    }
    // A slide out starts only from the retracted state; while a retraction is actually moving, out
    // is still true, so Extend is ignored.
    if (!out && speed <= 0) {
        speed = scrollRate;
        target = extendedX;
        x = RetractedX();
    }
}

void zoltControlPanelPicker::Retract()
{
    // One that is in stays at rest: the opening map waits for it to be in and still, while the
    // pointer's glide towards the map asks for a retraction on every move.
    if (IsRetracted())
        return;
    // While the map opens, the slide in starts at the next Tick with no delay. Clearing
    // retractPending keeps a later Extend from cancelling it.
    if (mapOpening) {
        target = RetractedX();
        speed = -scrollRate;
        retractDue = timeGetTime();
        retractPending = false;
        return;
    }
    // Already sliding one way or the other: the current move is left alone.
    if (speed != 0)
        return;
    target = RetractedX();
    speed = -scrollRate;
    // Tick waits kRetractDelay (2000) ms before moving it in; an Extend within that time cancels
    // the retraction.
    retractDue = timeGetTime() + kRetractDelay;
    retractPending = true;
}

bool zoltControlPanelPicker::IsRetracted() const
{
    return speed == 0 && x == RetractedX();
}

void zoltControlPanelPicker::SetHighlight(int item)
{
    // The new face comes to the top of the window, as at creation: where the arrows had turned
    // the drum, the lit title would otherwise be out of sight.
    highlighted = item;
    topItem = item;
    scrolling = false;
    scrollOffset = 0;
    RenderDrum();
}

// Paints one title per pitch rows, starting with topItem and wrapping to item 0 after the last.
// For example, with 4 items, topItem 3 and pitch 25, rows 0, 25, 50 and 75 show items 3, 0, 1 and
// 2. The highlighted item is drawn from the inverted label sheet.
void zoltControlPanelPicker::RenderDrum()
{
    if (!drum || itemCount == 0 || pitch <= 0)
        return;
    drum->Fill(kDrumKey, nullptr);
    int item = topItem;
    for (int row = 0; row < kDrumHeight; row += pitch) {
        const bool lit = item == highlighted;
        rtzySprite* sheet = lit ? labelsHighlighted : labels;
        if (sheet != nullptr) {
            sheet->SetPosition(kLabelX, row);
            // itemFrames maps an item index to its frame in the label sheets.
            sheet->m_currentFrame = itemFrames[size_t(item)];
            sheet->Draw(*drum, !lit);
        }
        item = item + 1 >= itemCount ? 0 : item + 1;
    }
}

// The window slides down 2 rows per Tick. Tick counts scrollTicks down after each step; with pitch
// 24 it sets 12, so the offset climbs to 26 over 13 ticks. After that, topItem moves on one and
// the drum is repainted at offset 0.
void zoltControlPanelPicker::ScrollForward()
{
    if (scrolling)
        return;
    scrollStep = 2;
    scrollOffset = 0;
    scrollTicks = pitch / 2;
    scrolling = true;
}

void zoltControlPanelPicker::ScrollBack()
{
    // Backwards works the other way round: topItem steps back and the drum is repainted first. The
    // window then starts one pitch down, still showing the old top, and runs up to offset 0. Tick
    // leaves topItem alone for a negative step.
    if (scrolling || itemCount == 0)
        return;
    scrollStep = -2;
    scrollOffset = pitch;
    topItem = topItem == 0 ? itemCount - 1 : topItem - 1;
    scrollTicks = pitch / 2;
    scrolling = true;
    RenderDrum();
}

bool zoltControlPanelPicker::HitTest(int px, int py, int originX, int originY)
{
    // Only an out picker takes hits, so none land during a slide out. The edges are inclusive,
    // making the area one pixel wider and taller than the frame.
    if (!out || sprite == nullptr)
        return false;
    const int left = originX + x;
    const int top = originY + y;
    return px >= left && px <= left + sprite->GetFrameWidth() && py >= top && py <= top + sprite->GetFrameHeight();
}

void zoltControlPanelPicker::Draw(rtzyDirectDrawSurface4* surface, int originX, int originY)
{
    if ((!out && speed == 0) || surface == nullptr || sprite == nullptr)
        return;
    sprite->SetPosition(originX + x, originY + y);
    sprite->m_currentFrame = 0;
    sprite->Draw(*surface, false);
    if (!drum)
        return;
    // A 45-row slice of the drum, starting at scrollOffset, lands kWindowTop (36) rows below the
    // picker's top edge.
    RECT source { 0, scrollOffset, drum->GetWidth(), scrollOffset + kWindowHeight };
    RECT destination { originX + x, originY + y + kWindowTop, originX + x + drum->GetWidth(),
        originY + y + kWindowTop + kWindowHeight };
    surface->Blt(&destination, *drum, &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
}

void zoltControlPanelPicker::Tick()
{
    if (speed > 0) {
        x += speed;
        if (x >= target) {
            x = target;
            speed = 0;
            out = true;
        }
    } else if (speed < 0 && zolt::TimeReached(timeGetTime(), retractDue)) {
        // Once the slide in has begun, Extend can no longer cancel it.
        retractPending = false;
        x += speed;
        if (x <= target) {
            x = target;
            speed = 0;
            out = false;
        }
    }
    if (scrolling) {
        scrollOffset += scrollStep;
        // Post-decrement, so the scroll ends on the tick after scrollTicks reaches zero.
        if (scrollTicks-- == 0) {
            if (scrollStep > 0) {
                topItem = topItem + 1 >= itemCount ? 0 : topItem + 1;
                RenderDrum();
            }
            scrollOffset = 0;
            scrolling = false;
        }
    }
}

// Any hit is reported as handled, even outside the title window, so the caller treats the click as
// consumed. In the tips and autopilot pointer modes it is consumed without a sound or a message.
bool zoltControlPanelPicker::Select(int pointerMode, int px, int py, int originX, int originY, int data, bool click)
{
    if (!out || !HitTest(px, py, originX, originY))
        return false;
    if (pointerMode == kPointerTips || pointerMode == kPointerAutopilot)
        return true;
    if (click && m_sounds != nullptr)
        m_sounds->Play(kPanelClickSound, nullptr, kPanelClickSoundId, false);
    const int windowTop = originY + y + kWindowTop;
    if (py > windowTop && py < windowTop + kWindowHeight && pitch > 0) {
        // Rows under the window map to drum rows from topItem, wrapped once. For example, with
        // pitch 25, topItem 3, 4 items and a click 30 rows below the window top: 30/25 + 3 = 4,
        // which wraps to item 0, the title shown at drum row 25.
        int item = (clickOffset + py - windowTop) / pitch + topItem;
        if (item >= itemCount)
            item -= itemCount;
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_PICKER_SELECT, data, MsgObject::Key(item));
    }
    return true;
}

bool zoltControlPanelPicker::OnLButtonDown(int pointerMode, int px, int py, int originX, int originY)
{
    return Select(pointerMode, px, py, originX, originY, CMDDATA_PICKER_STEP, true);
}

bool zoltControlPanelPicker::OnLButtonDblClk(int pointerMode, int px, int py, int originX, int originY)
{
    // A double click jumps straight to the face and plays no click sound; the first click of the
    // pair has already played it.
    return Select(pointerMode, px, py, originX, originY, CMDDATA_PICKER_JUMP, false);
}

// The two arrow hotspots sit in columns 52–62 from the picker's left edge: rows 11–19 scroll back
// and rows 23–31 scroll forward. Unlike Select, this does not check whether the picker is out.
bool zoltControlPanelPicker::LButtonDown(int px, int py, int originX, int originY)
{
    const int rx = px - (originX + x);
    const int ry = py - (originY + y);
    if (rx < 52 || rx > 62)
        return false;
    if (ry >= 11 && ry <= 19) {
        ScrollBack();
        return true;
    }
    if (ry >= 23 && ry <= 31) {
        ScrollForward();
        return true;
    }
    return false;
}
