/*
 * Edits which file types the database's filter accepts, through two scrolling checkbox lists. The
 * upper list holds every extension the registry lists, ticked when the filter accepts it; the
 * lower list holds the extensions the filter names. Create loads the background, buttons and check
 * picture, then LoadLists fills both lists; clicks on the ticks move entries between them and set
 * m_changed. OK writes the lower list back into the filter and tells the owner, Cancel only tells
 * the owner, and a failed Create answers Cancel at the first Tick.
 */
#include "zolt/shell/InclusionDialog.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Dib.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/types/FileFilter.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

// Where one dialog button sits, relative to the dialog's corner, and which sprite sheet and frame
// it uses; Create builds one zoltSpriteButton from each row.
struct InclusionButtonPlace {
    int data;
    const char* sheet;
    int normalFrame;
    int x;
    int y;
    bool delayed; // also drawn with its colour key
};

// The four command buttons share one sheet along the bottom row, each using normalFrame and
// normalFrame + 1. The sort headers sit at y 54 above the upper list and y 194 above the lower
// one, the same tops the scroll arrows use.
constexpr InclusionButtonPlace kInclusionButtons[] = {
    { CMDDATA_OK, "DialogButtons.bmp", 12, 9, 289, true },
    { CMDDATA_INCLUSION_UNUSED, "DialogButtons.bmp", 8, 81, 289, true },
    { CMDDATA_INCLUSION_RELOAD, "DialogButtons.bmp", 10, 152, 289, true },
    { CMDDATA_CANCEL, "DialogButtons.bmp", 2, 225, 289, true },
    { CMDDATA_SORT_ALL_BY_TYPE, "DialogInclusionType.bmp", 0, 32, 54, false },
    { CMDDATA_SORT_INCLUDED_BY_TYPE, "DialogInclusionType.bmp", 0, 32, 194, false },
    { CMDDATA_SORT_ALL_BY_DESCRIPTION, "DialogInclusionDescription.bmp", 0, 67, 54, false },
    { CMDDATA_SORT_INCLUDED_BY_DESCRIPTION, "DialogInclusionDescription.bmp", 0, 67, 194, false },
};

// Case-insensitive, so "JPG" and "jpg" count as the same type when entries are matched between the
// two lists.
bool SameInclusionExtension(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The sort button sharing a list with this one.
int SortPartnerOf(int data)
{
    // Any value other than the three named cases, INCLUDED_BY_DESCRIPTION included, maps to
    // INCLUDED_BY_TYPE.
    switch (data) {
    case CMDDATA_SORT_ALL_BY_TYPE:
        return CMDDATA_SORT_ALL_BY_DESCRIPTION;
    case CMDDATA_SORT_ALL_BY_DESCRIPTION:
        return CMDDATA_SORT_ALL_BY_TYPE;
    case CMDDATA_SORT_INCLUDED_BY_TYPE:
        return CMDDATA_SORT_INCLUDED_BY_DESCRIPTION;
    default:
        return CMDDATA_SORT_INCLUDED_BY_TYPE;
    }
}

// One arrow step: whole rows or single pixels, kept between the first entry and the last on the
// top row.
void StepInclusionScroll(int& scroll, int step, int rowHeight, std::size_t entries)
{
    // An empty list never scrolls, and its scroll value is left as it is.
    if (entries == 0)
        return;
    // The largest scroll puts the last entry on the top row: with 10-pixel rows and 5 entries it
    // is 40, so a step from 35 by +10 clamps to 40.
    const int last = rowHeight * (int(entries) - 1);
    scroll = std::clamp(scroll + step, 0, std::max(last, 0));
}

}

zoltInclusionDialog::zoltInclusionDialog() = default;

zoltInclusionDialog::~zoltInclusionDialog()
{
    m_buttons.DeleteAll();
}

// Returns 1 when built and 0 otherwise. On failure it sets m_answerUnbuilt so that Tick, not this
// call, tells the owner, and any buttons already made stay in m_buttons for the destructor to
// free.
int zoltInclusionDialog::Create(zoltMessageTarget* owner, int x, int y)
{
    m_owner = owner;
    m_x = x;
    m_y = y;
    auto& resources = TheResourcer();
    m_background = resources.sprites.Find("DialogInclusionBack.bmp");
    // Without a background no buttons are made, and HitTest and Draw both treat the dialog as
    // absent.
    if (m_background == nullptr) {
        m_answerUnbuilt = true;
        return 0;
    }
    for (const InclusionButtonPlace& place : kInclusionButtons) {
        auto* button = new zoltSpriteButton;
        button->Create(this, CMDMSG_INCLUSION_BUTTON, place.data, resources.sprites.Find(place.sheet), place.x, place.y,
            place.normalFrame, place.normalFrame + 1, place.delayed);
        button->transparent = place.delayed;
        m_buttons.AddTail(button);
    }
    // The check picture is needed for the row height, so a missing or empty one leaves the dialog
    // unbuilt even though its buttons exist.
    m_check = resources.dibs.Find("DialogInclusionCheck.bmp");
    if (m_check == nullptr || m_check->IsEmpty()) {
        m_check = nullptr;
        m_answerUnbuilt = true;
        return 0;
    }
    // The picture stacks a ticked and an empty box, so a row is half its height. A top-down DIB
    // reports a negative height, hence abs: a 20-pixel picture gives 10-pixel rows.
    m_rowHeight = std::abs(m_check->GetHeight()) / 2;
    m_checkWidth = m_check->GetWidth();
    LoadLists();
    m_upperScroll = 0;
    m_lowerScroll = 0;
    return 1;
}

CFileFilter* zoltInclusionDialog::Filter() const
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    return root ? root->GetFilter() : nullptr;
}

// Rebuilds both lists from the current filter and clears m_changed, so Reload throws away unsaved
// ticks. With no database root or filter, both lists stay empty.
void zoltInclusionDialog::LoadLists()
{
    m_all.clear();
    m_included.clear();
    m_changed = false;
    CFileFilter* filter = Filter();
    if (filter == nullptr)
        return;
    FileTypeRegistry& registry = filter->GetRegistry();
    registry.Open();
    char name[64];
    // The registry fills a 64-byte name per extension until NextExtension returns false; each row
    // is ticked by asking the filter whether it accepts that extension.
    for (int index = 0; registry.NextExtension(index, name, int(sizeof name));) {
        const CString extension(name);
        m_all.push_back({ filter->Accepts(extension) != 0, name, registry.GetDescription(extension).c_str() });
    }
    // The lower list is taken in the filter's own element order, with every row ticked.
    for (POSITION pos = filter->GetStartPosition(); pos != nullptr; pos = filter->GetNextPosition(pos)) {
        const CFileFilterElement* element = filter->GetElementAt(pos);
        m_included.push_back({ true, element->GetExtensionRef().c_str(), element->GetDescription().c_str() });
    }
}

zoltSpriteButton* zoltInclusionDialog::Button(int data) const
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr) {
        auto* button = static_cast<zoltSpriteButton*>(m_buttons.GetNext(pos));
        if (button->data == data)
            return button;
    }
    return nullptr;
}

// Handles button commands by their data value and always returns 0.
int zoltInclusionDialog::MessagePump(int, int data, MsgObject)
{
    switch (data) {
    case CMDDATA_OK: {
        CFileFilter* filter = Filter();
        // Opened and closed untouched, a filter taking every type keeps doing so: its lower list
        // only holds the types it names, and OK would narrow it to them behind the user's back.
        const bool keep = filter != nullptr && filter->GetAcceptAll() != 0 && !m_changed;
        // A changed list, or a filter that did not accept everything, is replaced wholesale by the
        // lower list in its current order, with accept-all turned off. The owner hears OK even
        // when there is no filter.
        if (filter != nullptr && !keep) {
            filter->RemoveAll();
            filter->SetAcceptAll(0);
            for (const zoltInclusionEntry& entry : m_included)
                filter->AddExtension(entry.extension.c_str(), entry.description.c_str());
        }
        if (m_owner)
            m_owner->MessagePump(CMDMSG_DLG_INCLUSION, CMDDATA_OK, MsgObject(this));
        break;
    }
    case CMDDATA_CANCEL:
        if (m_owner)
            m_owner->MessagePump(CMDMSG_DLG_INCLUSION, CMDDATA_CANCEL, MsgObject(this));
        break;
    case CMDDATA_INCLUSION_RELOAD:
        LoadLists();
        // Clears the lit state of all four sort headers, since reloaded lists are back in source
        // order; the loop relies on the four sort values being consecutive.
        for (int sort = CMDDATA_SORT_ALL_BY_TYPE; sort <= CMDDATA_SORT_INCLUDED_BY_DESCRIPTION; ++sort)
            if (zoltSpriteButton* button = Button(sort))
                button->SetState(false);
        m_upperScroll = 0;
        m_lowerScroll = 0;
        // The reload button is unlit again, so it acts as a one-shot command rather than a toggle.
        if (zoltSpriteButton* reload = Button(CMDDATA_INCLUSION_RELOAD))
            reload->SetState(false);
        break;
    case CMDDATA_SORT_ALL_BY_TYPE:
    case CMDDATA_SORT_INCLUDED_BY_TYPE:
    case CMDDATA_SORT_ALL_BY_DESCRIPTION:
    case CMDDATA_SORT_INCLUDED_BY_DESCRIPTION:
        Sort(data);
        break;
    default:
        break;
    }
    return 0;
}

void zoltInclusionDialog::Sort(int data)
{
    zoltSpriteButton* button = Button(data);
    if (button == nullptr)
        return;
    // A click turns a lit header off: it stays lit and nothing is sorted again.
    if (!button->lit) {
        button->SetState(true);
        return;
    }
    // The two ALL headers sort the upper list and the two INCLUDED headers the lower one; TYPE
    // compares extensions and DESCRIPTION compares descriptions, both ignoring case.
    const bool upper = data == CMDDATA_SORT_ALL_BY_TYPE || data == CMDDATA_SORT_ALL_BY_DESCRIPTION;
    const bool byType = data == CMDDATA_SORT_ALL_BY_TYPE || data == CMDDATA_SORT_INCLUDED_BY_TYPE;
    auto& list = upper ? m_all : m_included;
    // stable_sort keeps rows with equal keys in their previous order, so sorting by type after
    // sorting by description keeps descriptions ordered within one extension.
    std::stable_sort(list.begin(), list.end(), [byType](const zoltInclusionEntry& a, const zoltInclusionEntry& b) {
        return byType ? strcasecmp(a.extension.c_str(), b.extension.c_str()) < 0
                      : strcasecmp(a.description.c_str(), b.description.c_str()) < 0;
    });
    // Only one header per list stays lit, and the sorted list scrolls back to its first row.
    if (zoltSpriteButton* partner = Button(SortPartnerOf(data)))
        partner->SetState(false);
    (upper ? m_upperScroll : m_lowerScroll) = 0;
}

bool zoltInclusionDialog::HitTest(int x, int y, int, int)
{
    if (m_background == nullptr)
        return false;
    return x >= m_x && x <= m_x + m_background->GetFrameWidth() && y >= m_y
        && y <= m_y + m_background->GetFrameHeight();
}

// Only the tick column toggles a row; a click on the text beside it is still taken by
// OnLButtonDown but changes nothing.
void zoltInclusionDialog::ClickUpper(int x, int y)
{
    if (m_rowHeight <= 0 || x < m_x + kRowsLeft || x > m_x + kRowsLeft + m_checkWidth)
        return;
    // The row under the click is found in scrolled pixels. With 10-pixel rows, scroll 25 and a
    // click 8 pixels below the list top, the result is 2 + (5 + 8) / 10, which is row 3, matching
    // content pixel 33.
    const std::size_t index = std::size_t(
        m_upperScroll / m_rowHeight + (m_upperScroll % m_rowHeight + y - m_y - kUpperTop) / m_rowHeight);
    if (index >= m_all.size())
        return;
    zoltInclusionEntry& entry = m_all[index];
    // Unticking removes every lower row with the same extension; ticking appends one at the end of
    // the lower list, outside any sort order.
    if (entry.included) {
        entry.included = false;
        std::erase_if(m_included, [&](const zoltInclusionEntry& e) { return SameInclusionExtension(e.extension, entry.extension); });
    } else {
        entry.included = true;
        m_included.push_back({ true, entry.extension, entry.description });
    }
    m_changed = true;
}

void zoltInclusionDialog::ClickLower(int x, int y)
{
    if (m_rowHeight <= 0 || x < m_x + kRowsLeft || x > m_x + kRowsLeft + m_checkWidth)
        return;
    // Uses the same row formula as ClickUpper, with the lower list's top and scroll.
    const std::size_t index = std::size_t(
        m_lowerScroll / m_rowHeight + (m_lowerScroll % m_rowHeight + y - m_y - kLowerTop) / m_rowHeight);
    if (index >= m_included.size())
        return;
    const std::string extension = m_included[index].extension;
    // Every upper row with the same extension loses its tick, so the two lists stay in step.
    for (zoltInclusionEntry& entry : m_all)
        if (SameInclusionExtension(entry.extension, extension))
            entry.included = false;
    m_included.erase(m_included.begin() + std::ptrdiff_t(index));
    m_changed = true;
}

// Buttons get the first chance at a click, then the two list areas. Any other click inside the
// background is taken too, so it never reaches controls beneath the dialog.
bool zoltInclusionDialog::OnLButtonDown(int pointerMode, int x, int y, int, int)
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr) {
        auto* button = static_cast<zoltControl*>(m_buttons.GetNext(pos));
        if (button->OnLButtonDown(pointerMode, x, y, m_x, m_y))
            return true;
    }
    if (m_background == nullptr)
        return false;
    const int rx = x - m_x;
    const int ry = y - m_y;
    if (rx >= kRowsLeft && rx <= kRowsRight && ry >= kUpperTop && ry <= kUpperBottom) {
        ClickUpper(x, y);
        return true;
    }
    if (rx >= kRowsLeft && rx <= kRowsRight && ry >= kLowerTop && ry <= kLowerBottom) {
        ClickLower(x, y);
        return true;
    }
    return HitTest(x, y, 0, 0);
}

// A double click is handled as one more click, so it toggles a row or presses a button again
// instead of being lost.
bool zoltInclusionDialog::OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY)
{
    return OnLButtonDown(pointerMode, x, y, originX, originY);
}

// Steps a list's scroll when the click falls in the arrow column. It always returns false, whether
// or not an arrow was hit.
bool zoltInclusionDialog::LButtonDown(int x, int y, int, int)
{
    const int rx = x - m_x;
    const int ry = y - m_y;
    if (m_background == nullptr || rx < kArrowsLeft || rx > kArrowsRight)
        return false;
    struct Arrow {
        int top;
        int bottom;
        bool upper;
        int rows; // +-1 a row, 0 a pixel
        int sign;
    };
    // Each list has four arrows: the outer pair steps a whole row and the inner pair one pixel,
    // negative going up.
    static constexpr Arrow kArrows[] = {
        { 54, 65, true, 1, -1 },
        { 66, 77, true, 0, -1 },
        { 138, 149, true, 0, 1 },
        { 150, 161, true, 1, 1 },
        { 194, 205, false, 1, -1 },
        { 206, 217, false, 0, -1 },
        { 259, 270, false, 0, 1 },
        { 271, 282, false, 1, 1 },
    };
    for (const Arrow& arrow : kArrows) {
        if (ry < arrow.top || ry > arrow.bottom)
            continue;
        const int step = arrow.sign * (arrow.rows ? m_rowHeight : 1);
        if (arrow.upper)
            StepInclusionScroll(m_upperScroll, step, m_rowHeight, m_all.size());
        else
            StepInclusionScroll(m_lowerScroll, step, m_rowHeight, m_included.size());
        break;
    }
    return false;
}

void zoltInclusionDialog::OnLButtonUp(int pointerMode, int x, int y, int, int)
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->OnLButtonUp(pointerMode, x, y, m_x, m_y);
}

// The unbuilt answer is sent once, at the first tick after a failed Create, and it is always
// Cancel.
void zoltInclusionDialog::Tick()
{
    if (m_answerUnbuilt) {
        m_answerUnbuilt = false;
        if (m_owner)
            m_owner->MessagePump(CMDMSG_DLG_INCLUSION, CMDDATA_CANCEL, MsgObject(this));
        return;
    }
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Tick();
}

// Draws the background's first frame, then the buttons at offsets from the dialog's corner. The
// lists are drawn with GDI through the surface's device context, which is released before
// returning.
void zoltInclusionDialog::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr || m_background == nullptr)
        return;
    m_background->m_currentFrame = 0;
    m_background->SetPosition(m_x, m_y);
    m_background->Draw(*surface, false);
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Draw(surface, m_x, m_y);
    if (m_check == nullptr)
        return;
    HDC dc = nullptr;
    if (!surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0));
    DrawList(dc, m_all, m_upperScroll, m_y + kUpperTop, m_y + kUpperBottom);
    DrawList(dc, m_included, m_lowerScroll, m_y + kLowerTop, m_y + kLowerBottom);
    surface->ReleaseDC(dc);
}

// Draws a list from its scroll position down to listBottom, a box slice and two clipped text
// columns per row.
void zoltInclusionDialog::DrawList(
    HDC dc, const std::vector<zoltInclusionEntry>& list, int scroll, int listTop, int listBottom)
{
    const int rowHeight = m_rowHeight;
    if (rowHeight <= 0)
        return;
    const int left = m_x + kRowsLeft;
    const int right = m_x + kRowsRight;
    const int dibHeight = std::abs(m_check->GetHeight());
    const bool topDown = m_check->GetHeight() < 0;
    // The first entry shown may be scrolled partly off the top: its rows above the list are cut.
    int skip = scroll % rowHeight;
    int top = listTop;
    // With 10-pixel rows and scroll 25, drawing starts at entry 2 with skip 5, so only that row's
    // lower 5 pixels show.
    for (std::size_t index = std::size_t(scroll / rowHeight); index < list.size(); ++index) {
        const int visibleBottom = std::min(top + rowHeight - skip, listBottom + 1);
        const int visible = visibleBottom - top;
        if (visible <= 0)
            break;
        const zoltInclusionEntry& entry = list[index];
        // The ticked box is the picture's upper half, the empty box its lower half; the visible
        // part of a cut row is the part of the box that lies inside the list.
        const int sourceTop = (entry.included ? 0 : dibHeight / 2) + skip;
        // A bottom-up DIB counts source rows from its bottom. With a 20-pixel picture, an empty
        // box (sourceTop 10 + 5) and 5 visible rows, sourceY is 20 - 15 - 5 = 0.
        const int sourceY = topDown ? sourceTop : dibHeight - sourceTop - visible;
        StretchDIBits(dc, left, top, m_checkWidth, visible, 0, sourceY, m_checkWidth, visible, m_check->GetBits(),
            m_check->GetInfo(), DIB_RGB_COLORS, SRCCOPY);
        SetTextColor(dc, entry.included ? RGB(255, 255, 255) : RGB(192, 192, 192));
        const RECT clip { left, top, right, visibleBottom };
        // The text is drawn skip pixels above the row top and clipped to the visible part, so a
        // cut row's text scrolls up with its box.
        ExtTextOutA(dc, left + 25, top - skip, ETO_CLIPPED, &clip, entry.extension.c_str(), UINT(entry.extension.size()),
            nullptr);
        ExtTextOutA(dc, left + 60, top - skip, ETO_CLIPPED, &clip, entry.description.c_str(),
            UINT(entry.description.size()), nullptr);
        // A row cut by the list's bottom edge is the last one drawn; after the first row, every
        // row starts unskipped right below the one before.
        if (visibleBottom > listBottom)
            break;
        top = visibleBottom;
        skip = 0;
    }
}
