/*
 * Drives a sprite-sheet button. Create stores the owner, message and frames, and SetState picks
 * the frame Draw shows. The click handlers change the lit state and either send at once or arm a
 * timed send. Tick, polled by the caller, fires armed sends and ends flashes. Send goes to the
 * owner's pump with the button as sender, and does nothing without an owner.
 */
#include "zolt/world/SpriteButton.h"

#include "zolt/world/TimeUtil.h"

#include "rtzy/rtzySprite.h"

#include "platform/win32/Time.h"

bool zoltSpriteButton::Create(zoltMessageTarget* newOwner, int newMessage, int newData, rtzySprite* newSprite,
    int newX, int newY, int newNormalFrame, int newLitFrame, bool newDelayed)
{
    owner = newOwner;
    message = newMessage;
    data = newData;
    sprite = newSprite;
    x = newX;
    y = newY;
    normalFrame = newNormalFrame;
    litFrame = newLitFrame;
    delayed = newDelayed;
    flashing = false;
    SetState(false);
    enabled = true;
    return true;
}

bool zoltSpriteButton::SetState(bool newLit)
{
    const bool previous = lit;
    lit = newLit;
    currentFrame = lit ? litFrame : normalFrame;
    return previous;
}

bool zoltSpriteButton::HitTest(int px, int py, int originX, int originY)
{
    if (!enabled || sprite == nullptr)
        return false;
    const int left = originX + x;
    const int top = originY + y;
    return px >= left && px <= left + sprite->GetFrameWidth() && py >= top && py <= top + sprite->GetFrameHeight();
}

void zoltSpriteButton::Draw(rtzyDirectDrawSurface4* surface, int originX, int originY)
{
    if (!enabled || sprite == nullptr || surface == nullptr)
        return;
    sprite->SetPosition(x + originX, y + originY);
    // The sprite holds one position and one frame, so both are set before every draw.
    sprite->m_currentFrame = currentFrame;
    sprite->Draw(*surface, transparent);
}

bool zoltSpriteButton::OnLButtonDown(int, int px, int py, int originX, int originY)
{
    // While a delayed send waits, further clicks are refused, so one click sends one message.
    if (!enabled || sendPending || !HitTest(px, py, originX, originY))
        return false;
    SetState(!lit);
    if (delayed) {
        sendPending = true;
        sendTime = timeGetTime() + kDelay;
    } else {
        Send();
    }
    return true;
}

bool zoltSpriteButton::LButtonDown(int px, int py, int originX, int originY)
{
    if (!enabled || !HitTest(px, py, originX, originY))
        return false;
    SetState(true);
    flashing = true;
    flashEndTime = timeGetTime() + kDelay;
    Send();
    return true;
}

void zoltSpriteButton::Tick()
{
    const DWORD now = timeGetTime();
    // TimeReached compares by signed difference, so a send armed just before the millisecond clock
    // wraps still fires about 250 ms later.
    if (sendPending && zolt::TimeReached(now, sendTime)) {
        sendPending = false;
        Send();
    }
    if (flashing && zolt::TimeReached(now, flashEndTime)) {
        flashing = false;
        SetState(false);
    }
}

void zoltSpriteButton::Send()
{
    if (owner != nullptr)
        owner->MessagePump(message, data, this);
}
