/*
 * Implements the dialog button. Create places it, enables it and shows its normal frame. A click
 * inside its sprite frame toggles the lit frame and then either pumps the owner at once or, when
 * delayed, arms a send that Tick delivers once kDelay milliseconds have passed. The owner receives
 * the button's message, its data word and the button itself. While a send is pending, further
 * clicks are ignored.
 */
#include "zolt/shell/DialogButton.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/win32/Time.h"

bool zoltDialogButton::Create(zoltMessageTarget* owner, int message, int data, rtzySprite* sprite, int x, int y,
    int normalFrame, int litFrame, bool delayed)
{
    m_owner = owner;
    m_message = message;
    m_data = data;
    m_sprite = sprite;
    m_x = x;
    m_y = y;
    m_normalFrame = normalFrame;
    m_litFrame = litFrame;
    m_delayed = delayed;
    m_lit = false;
    m_currentFrame = normalFrame;
    m_enabled = true;
    return true;
}

bool zoltDialogButton::SetState(bool lit)
{
    const bool was = m_lit;
    m_lit = lit;
    m_currentFrame = lit ? m_litFrame : m_normalFrame;
    return was;
}

bool zoltDialogButton::HitTest(int x, int y, int originX, int originY)
{
    if (!m_enabled || m_sprite == nullptr)
        return false;
    const int left = originX + m_x;
    const int top = originY + m_y;
    // Edges are inclusive: a 40-pixel frame at left 100 accepts x from 100 to 140, one pixel wider
    // than it draws.
    return x >= left && x <= left + m_sprite->GetFrameWidth() && y >= top && y <= top + m_sprite->GetFrameHeight();
}

void zoltDialogButton::Draw(rtzyDirectDrawSurface4* surface, int originX, int originY)
{
    if (!m_enabled || m_sprite == nullptr || surface == nullptr)
        return;
    // The frame is written into the sprite on every draw because the sprite holds just one current
    // frame.
    m_sprite->m_currentFrame = m_currentFrame;
    m_sprite->SetPosition(originX + m_x, originY + m_y);
    m_sprite->Draw(*surface, transparent);
}

void zoltDialogButton::Tick()
{
    // The signed difference keeps working when timeGetTime wraps past 2^32 ms: a due time of 100
    // reached just after the wrap is seen as not yet due.
    if (m_sendPending && int(timeGetTime() - m_sendTime) >= 0) {
        m_sendPending = false;
        if (m_owner)
            m_owner->MessagePump(m_message, m_data, MsgObject(this));
    }
}

bool zoltDialogButton::OnLButtonDown(int, int x, int y, int originX, int originY)
{
    if (!m_enabled || m_sendPending || !HitTest(x, y, originX, originY))
        return false;
    SetState(!m_lit);
    if (m_delayed) {
        m_sendPending = true;
        m_sendTime = timeGetTime() + kDelay;
    } else if (m_owner) {
        m_owner->MessagePump(m_message, m_data, MsgObject(this));
    }
    return true;
}
