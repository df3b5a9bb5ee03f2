/*
 * Draws and drives the LCD list box and its rows. Each item keeps its own select and blink state
 * and paints itself into the box's off-screen picture. Clearing m_built makes the next Draw
 * rebuild that picture, and every Draw blits a window of it up to 52 pixels high, starting at
 * m_scrollOffset. PageUp and PageDown move m_firstVisible at once, then animate the offset over
 * later draws. Clicks and hovering map a point to a row and report that item's data to the owner.
 */
#include "zolt/shell/ListBox.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

#include <algorithm>

bool zoltControlListBoxItem::Create(zoltControlListBox* owner, int data, const char* text, bool selected, bool blink)
{
    m_owner = owner;
    m_data = data;
    m_text = text ? text : "";
    Select(selected, blink);
    return true;
}

void zoltControlListBoxItem::Select(bool selected, bool blink)
{
    m_selected = selected;
    // An unselected row never blinks, whatever blink asks.
    m_blinking = selected && blink;
    if (m_blinking) {
        m_blinkPhase = true;
        m_blinkOpaque = true;
        // The first blink step is due at once. m_blinksLeft then counts the steps down.
        m_nextBlink = timeGetTime();
        m_blinksLeft = kBlinks;
    }
}

void zoltControlListBoxItem::Draw(rtzyDirectDrawSurface4* surface, const RECT& row)
{
    HDC dc = nullptr;
    if (surface == nullptr || !surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontSmall);
    if (!m_selected) {
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        if (!m_blinking) {
            SetBkMode(dc, OPAQUE);
        } else {
            const DWORD now = timeGetTime();
            // The signed difference stays right across the wrap of timeGetTime, where a plain now
            // >= m_nextBlink would not.
            if (int(now - m_nextBlink) >= 0) {
                if (m_blinksLeft < -1) {
                    // One step after the last change: the highlight is back and stays.
                    m_blinking = false;
                } else {
                    // Steps run while m_blinksLeft goes from 8 down to -1, which makes ten steps
                    // 40 ms apart. The look alternates opaque, transparent, opaque and so on,
                    // starting from the phase set in Select.
                    m_blinkOpaque = m_blinkPhase;
                    m_blinkPhase = !m_blinkPhase;
                    m_nextBlink = now + kBlinkInterval;
                    --m_blinksLeft;
                }
            }
            // Between two steps the row keeps its look, and asks for the next picture each
            // frame so the blink goes on at whatever pace the loop draws.
            SetBkMode(dc, !m_blinking || m_blinkOpaque ? OPAQUE : TRANSPARENT);
            // The owner clears its m_built in answer, so its next Draw rebuilds the picture and
            // this row is drawn again.
            if (m_blinking && m_owner)
                m_owner->MessagePump(CMDMSG_LIST_BLINK, CMDDATA_LIST_BLINK, MsgObject(this));
        }
    }
    TextOutA(dc, row.left, row.top, m_text.c_str(), int(m_text.size()));
    surface->ReleaseDC(dc);
}

zoltControlListBox::zoltControlListBox() = default;

zoltControlListBox::~zoltControlListBox()
{
    m_picture.reset();
    m_items.DeleteAll();
}

bool zoltControlListBox::Create(zoltMessageTarget* owner, int listId, int x, int y, const char* title)
{
    m_owner = owner;
    m_listId = listId;
    m_x = x;
    m_y = y;
    m_title = title ? title : "";
    m_rowHeight = kRowHeight;
    m_firstVisible = 0;
    // The text area is 154 pixels wide, matching kPictureWidth, and 52 high, from y+22 to y+74.
    m_textArea = RECT { x + 12, y + 22, x + 166, y + 74 };
    // 52 / 10 gives 5 visible rows.
    m_visibleRows = 52 / m_rowHeight;
    m_scrollOffset = 0;
    m_scrollStepsLeft = 0;
    m_built = false;
    return true;
}

bool zoltControlListBox::AddItem(int data, const char* text, bool selected, bool blink)
{
    // A failed allocation returns false and leaves the list as it was.
    auto* item = new (std::nothrow) zoltControlListBoxItem;
    if (item == nullptr)
        return false;
    item->Create(this, data, text, selected, blink);
    m_items.AddTail(item);
    // A new row invalidates the picture, so the next Draw rebuilds it with the row included.
    m_built = false;
    return true;
}

zoltControlListBoxItem* zoltControlListBox::Item(int index) const
{
    if (index < 0)
        return nullptr;
    POSITION pos = m_items.GetHeadPosition();
    for (int i = 0; pos != nullptr; ++i) {
        CObject* object = m_items.GetNext(pos);
        if (i == index)
            return static_cast<zoltControlListBoxItem*>(object);
    }
    return nullptr;
}

bool zoltControlListBox::PageDown()
{
    DebugLog("\r\nzoltControlListBox::PageDown()");
    // With 5 visible rows and m_firstVisible 0, the last visible row is 4. A page makes it the top
    // row, so one page moves 4 rows.
    const int lastVisible = m_firstVisible + m_visibleRows - 1;
    if (IsScrolling() || ItemCount() <= m_visibleRows || lastVisible >= ItemCount() - 1)
        return false;
    m_firstVisible = lastVisible;
    // 20 steps of 2 pixels make 40 pixels, which is the 4 rows of 10 that m_firstVisible just
    // moved.
    m_scrollStepsLeft = kScrollSteps;
    m_scrollStep = kScrollStep;
    return true;
}

bool zoltControlListBox::PageUp()
{
    DebugLog("\r\nzoltControlListBox::PageUp()");
    if (IsScrolling() || m_firstVisible == 0)
        return false;
    // Moves back 4 rows, held at 0.
    m_firstVisible = std::max(0, m_firstVisible - (m_visibleRows - 1));
    m_scrollStepsLeft = kScrollSteps;
    m_scrollStep = -kScrollStep;
    return true;
}

int zoltControlListBox::MessagePump(int message, int data, MsgObject)
{
    // Only the blink request clears the picture. Every message is answered 0.
    if (message == CMDMSG_LIST_BLINK && data == CMDDATA_LIST_BLINK)
        m_built = false;
    return 0;
}

bool zoltControlListBox::HitTest(int x, int y, int, int)
{
    return x >= m_x && x <= m_x + kWidth && y >= m_y && y <= m_y + kHeight;
}

void zoltControlListBox::Rebuild()
{
    // The old picture goes first. With no DirectDraw or no items, Draw then finds no picture and
    // shows only the title.
    m_picture.reset();
    auto* directDraw = TheResourcer().directDraw;
    const int count = ItemCount();
    if (directDraw == nullptr || count == 0)
        return;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kPictureWidth;
    // The picture holds every row, for example 12 items make a picture 120 pixels high.
    desc.dwHeight = DWORD(count * m_rowHeight);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    m_picture = directDraw->CreateSurface(desc);
    if (!m_picture)
        return;
    DDCOLORKEY key {};
    // Pure blue is the source key. Unselected rows draw text with a transparent background, so
    // only their glyphs survive the blit. Opaque selected rows also keep their white background.
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = m_picture->MatchColor(0x0000FF);
    m_picture->SetColorKey(DDCKEY_SRCBLT, &key);
    m_picture->Fill(0x0000FF, nullptr);
    POSITION pos = m_items.GetHeadPosition();
    for (int index = 0; pos != nullptr; ++index) {
        auto* item = static_cast<zoltControlListBoxItem*>(m_items.GetNext(pos));
        const RECT row { 0, index * m_rowHeight, kPictureWidth, index * m_rowHeight + m_rowHeight };
        item->Draw(m_picture.get(), row);
    }
}

void zoltControlListBox::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    // The scroll advances once per Draw, so its speed follows the frame rate.
    if (m_scrollStepsLeft > 0) {
        m_scrollOffset += m_scrollStep;
        --m_scrollStepsLeft;
    }
    if (!m_built) {
        // Marked first: a blinking row asks for the next rebuild while this one runs.
        m_built = true;
        Rebuild();
    }
    if (surface == nullptr)
        return;
    HDC dc = nullptr;
    if (surface->GetDC(&dc)) {
        SelectObject(dc, zolt::Services().fontBold);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, RGB(95, 111, 31));
        TextOutA(dc, m_x + 20, m_y + 7, m_title.c_str(), int(m_title.size()));
        surface->ReleaseDC(dc);
    }
    if (!m_picture)
        return;
    const int pictureHeight = m_picture->GetHeight();
    int copied = pictureHeight;
    // With a 120-pixel picture and offset 40, 80 is left, so 52 are copied. At offset 80 only 40
    // are copied. A picture of 52 or less is copied whole, and PageDown never scrolls such a short
    // list.
    if (pictureHeight > 52)
        copied = pictureHeight - m_scrollOffset > 52 ? 52 : pictureHeight - m_scrollOffset;
    if (copied <= 0)
        return;
    RECT source { 0, m_scrollOffset, kPictureWidth, m_scrollOffset + copied };
    RECT destination { m_x + 12, m_y + 22, m_x + 12 + kPictureWidth, m_y + 22 + copied };
    // DDBLT_KEYSRC applies the blue key set in Rebuild.
    surface->Blt(&destination, *m_picture, &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
}

void zoltControlListBox::DeselectAll()
{
    POSITION pos = m_items.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControlListBoxItem*>(m_items.GetNext(pos))->Select(false, false);
}

int zoltControlListBox::RowAt(int x, int y) const
{
    if (x < m_textArea.left || x > m_textArea.right || y < m_textArea.top || y > m_textArea.bottom)
        return -1;
    // The bottom edge is inclusive, so y = top+52 gives row 5, which the callers reject as beyond
    // the five rows.
    return (y - m_textArea.top) / m_rowHeight;
}

bool zoltControlListBox::OnLButtonDown(int, int x, int y, int originX, int originY)
{
    if (!HitTest(x, y, originX, originY) || IsScrolling())
        return false;
    if (x < m_textArea.left || x > m_textArea.right || y < m_textArea.top || y > m_textArea.bottom)
        return true;
    const int row = RowAt(x, y);
    if (row > 4)
        return false;
    DeselectAll();
    // A row past the last item finds no item, and the rows were already deselected by DeselectAll.
    zoltControlListBoxItem* item = Item(m_firstVisible + row);
    if (item == nullptr)
        return true;
    item->Select(true, true);
    if (m_owner)
        m_owner->MessagePump(CMDMSG_LIST_SELECT, item->Data(), MsgObject(this));
    if (auto& play = zolt::Services().playSound)
        play(kClickSound, nullptr, CMDDATA_EFFECT_SOUND, false);
    m_built = false;
    return true;
}

bool zoltControlListBox::OnMouseMove(int x, int y)
{
    if (!HitTest(x, y, 0, 0) || IsScrolling())
        return false;
    DeselectAll();
    const int row = RowAt(x, y);
    // Hovering selects without a blink and without a sound.
    zoltControlListBoxItem* item = row < 0 || row > 4 ? nullptr : Item(m_firstVisible + row);
    if (item == nullptr)
        return true;
    item->Select(true, false);
    if (m_owner)
        m_owner->MessagePump(CMDMSG_LIST_HOVER, item->Data(), MsgObject(this));
    m_built = false;
    return true;
}
