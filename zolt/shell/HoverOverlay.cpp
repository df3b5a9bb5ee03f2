/*
 * Keeps a centred overlay alive and asks its owner to close it. Begin marks it unbuilt, and Place
 * sizes it, centres it and sets its close time. Each Tick then checks the system pointer and the
 * clock against that close time.
 */
#include "zolt/shell/HoverOverlay.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/TimeUtil.h"

#include "platform/display/Input.h"
#include "platform/win32/Time.h"

zoltHoverOverlay::zoltHoverOverlay(int closeMessage, int closeData)
    : m_closeMessage(closeMessage)
    , m_closeData(closeData)
{
}

void zoltHoverOverlay::Begin(zoltMessageTarget* owner)
{
    m_owner = owner;
    m_built = false;
}

void zoltHoverOverlay::Place(int width, int height, DWORD lifetime)
{
    const auto& services = zolt::Services();
    m_width = width;
    m_height = height;
    // Integer halves centre the overlay: a 200×100 picture on an 800×600 screen lands at 300, 250.
    m_x = services.screenWidth / 2 - width / 2;
    m_y = services.screenHeight / 2 - height / 2;
    m_closeTime = timeGetTime() + lifetime;
    m_built = true;
}

void zoltHoverOverlay::SendClose()
{
    if (m_owner)
        m_owner->MessagePump(m_closeMessage, m_closeData, MsgObject(this));
}

bool zoltHoverOverlay::HitTest(int x, int y, int, int)
{
    return m_built && x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

void zoltHoverOverlay::Tick()
{
    // The system pointer, not the mascot's hot spot.
    POINT pointer {};
    GetCursorPos(&pointer);
    const DWORD now = timeGetTime();
    // Each tick under the pointer resets the deadline to now plus kHoverGrace, so the overlay
    // leaves that long after the pointer does.
    if (HitTest(pointer.x, pointer.y, 0, 0))
        m_closeTime = now + kHoverGrace;
    else if (!m_built || zolt::TimeReached(now, m_closeTime))
        SendClose();
}

bool zoltHoverOverlay::OnLButtonDown(int, int x, int y, int, int)
{
    if (!HitTest(x, y, 0, 0))
        return false;
    SendClose();
    return true;
}
