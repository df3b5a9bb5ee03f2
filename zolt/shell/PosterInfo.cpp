/*
 * Shows a poster's credit card. Create looks up the poster's row by picture name, then picks the
 * card and the line offsets by publisher. It then places the overlay at the card's size for
 * kLifetime. Draw puts the card on the surface and writes the row's three texts over it with GDI,
 * centring the first and left-aligning the other two.
 */
#include "zolt/shell/PosterInfo.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <strings.h>

zoltPosterInfo::zoltPosterInfo()
    : zoltHoverOverlay(CMDMSG_CLOSE_POSTERINFO, CMDDATA_POSTERINFO_DONE)
{
}

bool zoltPosterInfo::Create(zoltMessageTarget* owner, std::string_view pictureName)
{
    Begin(owner);
    // Copied into a std::string so that strcasecmp gets a NUL-terminated name, which a string_view
    // need not be.
    const std::string name(pictureName);
    m_row = nullptr;
    // A linear scan in table order; the first row whose picture matches, ignoring case, is used.
    for (const zoltPosterCredits& row : PosterTable())
        if (strcasecmp(row.picture, name.c_str()) == 0) {
            m_row = &row;
            break;
        }
    // With no row, Create fails before any card or offset is set.
    if (m_row == nullptr)
        return false;
    const bool special = strcasecmp(m_row->publisher, kSpecialPublisher) == 0;
    static constexpr int kSpecialOffsets[] = { 158, 184, 224 };
    static constexpr int kOffsets[] = { 224, 243, 261 };
    // These are vertical offsets from the card's top for the catalogue, title and credit lines.
    // The special publisher's card sets its lines higher.
    for (int i = 0; i < 3; ++i)
        m_offsets[i] = special ? kSpecialOffsets[i] : kOffsets[i];
    m_background = TheResourcer().sprites.Find(special ? kSpecialCard : kCard);
    if (m_background == nullptr)
        return false;
    // The card's frame size becomes the overlay's size, which Draw uses as `m_width`.
    Place(m_background->GetFrameWidth(), m_background->GetFrameHeight(), kLifetime);
    return true;
}

void zoltPosterInfo::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    // Nothing is drawn without a surface, or while the base does not report the overlay built.
    if (surface == nullptr || !Built())
        return;
    m_background->m_currentFrame = 0;
    m_background->SetPosition(m_x, m_y);
    m_background->Draw(*surface, false);
    HDC dc = nullptr;
    // When no DC can be had, the card stays drawn but without its text.
    if (!surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const std::string lines[] = { m_row->catalogue, m_row->title, m_row->credit };
    SIZE extent {};
    // The catalogue line is centred on the card: for a 300-pixel card and a 100-pixel text it
    // starts at `m_x` + 150 - 50.
    GetTextExtentPoint32A(dc, lines[0].c_str(), int(lines[0].size()), &extent);
    TextOutA(dc, m_x + m_width / 2 - extent.cx / 2, m_y + m_offsets[0], lines[0].c_str(), int(lines[0].size()));
    // The title and credit lines start 13 pixels in from the card's left edge.
    for (int i = 1; i < 3; ++i)
        TextOutA(dc, m_x + 13, m_y + m_offsets[i], lines[i].c_str(), int(lines[i].size()));
    surface->ReleaseDC(dc);
}
