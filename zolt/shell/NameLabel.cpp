/*
 * Shows an element's display name on a small sign at a given point, then asks its owner to close
 * it once its lifetime has passed. Create finds the three sign sprites, looks up the name and
 * measures it; Draw builds the sign from a left end, one centre column per pixel of width and a
 * right end, then writes the name; Tick sends CMDMSG_CLOSE_LABEL with CMDDATA_LABEL_DONE to the
 * owner. Draw and Tick rely on the state Create leaves behind.
 */
#include "zolt/shell/NameLabel.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/TimeUtil.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

zoltNameLabel::zoltNameLabel() = default;

// Create fails only when a sprite is missing. A key that finds no element shows kUnknownName. When
// neither the screen's DC nor a memory DC can be had, the width stays 0 and the sign keeps its two
// spare columns. Text 40 pixels wide gives 42 centre columns.
bool zoltNameLabel::Create(zoltMessageTarget* owner, LONG elementKey, int x, int y)
{
    m_owner = owner;
    m_x = x;
    m_y = y;
    m_built = false;
    auto& sprites = TheResourcer().sprites;
    m_left = sprites.Find("2dsign_l.bmp");
    m_centre = sprites.Find("2dsign_c.bmp");
    m_right = sprites.Find("2dsign_r.bmp");
    if (m_left == nullptr || m_centre == nullptr || m_right == nullptr)
        return false;

    CFileElement* element = nullptr;
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (root != nullptr && root->Lookup(elementKey, element) && element != nullptr)
        m_name = element->GetDisplayName().c_str();
    else
        m_name = kUnknownName;

    // Measured as it is drawn: the small font on the screen's surface.
    SIZE extent {};
    rtzyDirectDrawSurface4* front = TheResourcer().frontSurface;
    HDC dc = nullptr;
    if (front != nullptr && front->GetDC(&dc)) {
        SelectObject(dc, zolt::Services().fontTiny);
        GetTextExtentPoint32A(dc, m_name.c_str(), int(m_name.size()), &extent);
        front->ReleaseDC(dc);
    } else if ((dc = CreateCompatibleDC(nullptr)) != nullptr) {
        SelectObject(dc, zolt::Services().fontTiny);
        GetTextExtentPoint32A(dc, m_name.c_str(), int(m_name.size()), &extent);
        DeleteDC(dc);
    }
    m_centreCount = extent.cx + 2;
    m_removeTime = timeGetTime() + kLifetime;
    m_built = true;
    return true;
}

// The centre sprite is drawn once per column, one pixel apart, and the right end follows the last
// column. The name goes 2 pixels in from the sign's corner. If no DC can be had, the sign is drawn
// without its text.
void zoltNameLabel::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr || !m_built)
        return;
    m_left->m_currentFrame = 0;
    m_left->SetPosition(m_x, m_y);
    m_left->Draw(*surface, true);
    const int start = m_x + m_left->GetFrameWidth();
    m_centre->m_currentFrame = 0;
    for (int i = 0; i < m_centreCount; ++i) {
        m_centre->SetPosition(start + i, m_y);
        m_centre->Draw(*surface, false);
    }
    m_right->m_currentFrame = 0;
    m_right->SetPosition(start + m_centreCount, m_y);
    m_right->Draw(*surface, true);
    HDC dc = nullptr;
    if (!surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, m_x + 2, m_y + 2, m_name.c_str(), int(m_name.size()));
    surface->ReleaseDC(dc);
}

// A label that was never built asks to close on its first tick; a built one asks once its lifetime
// has passed.
void zoltNameLabel::Tick()
{
    if ((!m_built || zolt::TimeReached(timeGetTime(), m_removeTime)) && m_owner)
        m_owner->MessagePump(CMDMSG_CLOSE_LABEL, CMDDATA_LABEL_DONE, MsgObject(this));
}
