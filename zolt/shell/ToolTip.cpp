/*
 * A help box with six tab buttons and a scrollable text picture. Create loads the box and tab
 * sheets from the artwork store and makes the tab buttons, with this box as their owner. ShowTip
 * chooses a tip and its opening tab, and ShowPage lights that tab and sets its text. SetText lays
 * the text out once into an off-screen picture and records the link rectangles. Draw shows the
 * box, the tabs and a window of that picture at the scroll offset. Clicks go to the tabs, the
 * close box, the links and the scroll arrows.
 */
#include "zolt/shell/ToolTip.h"

#include "zolt/shell/HelpTexts.h"
#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/DirectXErrorNames.h"
#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr DWORD kToolTipKey = 0x0000FF;
constexpr const char* kToolTipBoxPicture = "Tooltip.bmp";
constexpr const char* kToolTipTabPicture = "Tooltiptext.bmp";

// The close box and the scroll arrows, relative to the box; both ends included.
constexpr RECT kToolTipCloseBox { 217, 6, 232, 19 };
constexpr int kToolTipArrowLeft = 200;
constexpr int kToolTipArrowRight = 211;

struct ToolTipTab {
    int data;
    int x;
    int y;
};
// Each tab's button data and screen position; the tabs are drawn at origin 0, 0.
constexpr std::array<ToolTipTab, 6> kToolTipTabs { { { 12, 344, 124 }, { 13, 344, 141 }, { 14, 344, 158 },
    { 15, 346, 175 }, { 16, 346, 192 }, { 17, 346, 209 } } };

// Tips that open on their list of topics.
constexpr std::array<int, 10> kToolTipSections { 0, 8, 12, 17, 20, 27, 33, 37, 41, 47 };

bool InsideToolTipArea(const RECT& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A missing record would load as a 1 by 1 sheet; the box cannot work without its pictures.
bool ToolTipStoreHolds(ZyDataStore& store, std::string_view name)
{
    // The record key is the name up to its first dot in lower case, so "Tooltip.bmp" is looked up
    // as "tooltip". A Get answer of 0 means found, and the data is freed at once.
    std::string record(name.substr(0, name.find('.')));
    std::transform(record.begin(), record.end(), record.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (store.Get(record, data, size) != 0)
        return false;
    store.Free(data);
    return true;
}

std::unique_ptr<rtzySprite> LoadToolTipSheet(rtzyDirectDraw4& directDraw, ZyDataStore& store, const char* name, int frames)
{
    if (!ToolTipStoreHolds(store, name))
        return nullptr;
    auto sprite = std::make_unique<rtzySprite>();
    if (!sprite->CreateFromBMP(directDraw, store, name, frames, kToolTipKey, false))
        return nullptr;
    return sprite;
}

}

zoltToolTip::zoltToolTip() = default;

zoltToolTip::~zoltToolTip()
{
    // The box owns the buttons; the tab sheet they draw from is held in m_tabs.
    m_buttons.DeleteAll();
}

bool zoltToolTip::Create(zoltMessageTarget* owner)
{
    m_owner = owner;
    ZyDataStore store;
    // Any answer other than 1 from Open counts as failure.
    if (store.Open(zoltResourcer::kArtworkStore, true) != 1)
        return false;
    const bool made = Create(owner, store);
    store.Close();
    return made;
}

bool zoltToolTip::Create(zoltMessageTarget* owner, ZyDataStore& store)
{
    m_owner = owner;
    rtzyDirectDraw4* directDraw = TheResourcer().directDraw;
    if (directDraw == nullptr)
        return false;
    m_box = LoadToolTipSheet(*directDraw, store, kToolTipBoxPicture, 1);
    m_tabs = LoadToolTipSheet(*directDraw, store, kToolTipTabPicture, 12);
    // Both sheets must load before any button is made.
    if (!m_box || !m_tabs)
        return false;
    // Cleared first, so a repeated Create does not stack a second set of buttons.
    m_buttons.DeleteAll();
    for (std::size_t i = 0; i < kToolTipTabs.size(); ++i) {
        auto* button = new zoltSpriteButton;
        // Each tab takes two frames of the 12-frame sheet: the fourth tab uses frames 6 and 7.
        const int frame = int(i) * 2;
        button->Create(this, CMDMSG_TOOLTIP_BUTTON, kToolTipTabs[i].data, m_tabs.get(), kToolTipTabs[i].x,
            kToolTipTabs[i].y, frame, frame + 1, false);
        button->transparent = true;
        m_buttons.AddTail(button);
    }
    m_visible = false;
    return true;
}

int zoltToolTip::ShowTip(int id)
{
    // -1 asks for nothing, and it is the only id answered with 0.
    if (id == -1)
        return 0;
    // A glossary id only replaces the text; the current tip, the visibility and the lit tab stay
    // as they were.
    if (id >= zolt::kGlossaryFirst && id < zolt::kGlossaryFirst + zolt::kGlossaryCount) {
        SetText(zolt::GlossaryText(id));
        return 1;
    }
    // Any other id outside the help tips is ignored but still answered with 1.
    if (id < 0 || id >= zolt::kHelpTipCount)
        return 1;
    m_currentTip = id;
    m_visible = true;
    // Ids listed in kToolTipSections open on kTabPage4; all others open on kTabPage1.
    const bool section = std::find(kToolTipSections.begin(), kToolTipSections.end(), id) != kToolTipSections.end();
    ShowPage(section ? kTabPage4 : kTabPage1);
    return 1;
}

void zoltToolTip::ShowPage(int tab)
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr) {
        auto* button = static_cast<zoltSpriteButton*>(m_buttons.GetNext(pos));
        // Only the button whose data equals the tab is lit, so a tab with no button lights none.
        button->SetState(button->data == tab);
    }
    if (tab >= kTabPage1 && tab <= kTabPage4) {
        // Page numbers count from 1 at kTabPage1.
        SetText(zolt::HelpTipPage(m_currentTip, tab - kTabPage1 + 1));
    } else if (tab == kTabGlossary) {
        SetText(zolt::GlossaryIndex());
    } else {
        // Any other tab sends the current tip to the owner as a walkthrough request and hides the
        // box.
        if (m_owner)
            m_owner->MessagePump(CMDMSG_WALKTHROUGH, m_currentTip, nullptr);
        m_visible = false;
    }
}

void zoltToolTip::SetText(std::string_view text)
{
    m_text.assign(text);
    // The old picture and links are dropped first, so a failure below leaves no text and no links,
    // with the scroll back at the top.
    m_textPicture.reset();
    m_links.clear();
    m_scroll = 0;
    rtzyDirectDraw4* directDraw = TheResourcer().directDraw;
    if (directDraw == nullptr)
        return;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kTextWidth;
    desc.dwHeight = kTextHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    m_textPicture = directDraw->CreateSurface(desc);
    if (!m_textPicture) {
        std::string reason;
        GetDirectXErrorName(directDraw->GetLastResult(), reason);
        DebugLog("Couldn't create tooltip text surface cache because %s", reason.c_str());
        return;
    }
    m_textPicture->Fill(0, nullptr);
    HDC dc = nullptr;
    if (!m_textPicture->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0));
    const auto measure = [dc](std::string_view piece) {
        SIZE size {};
        GetTextExtentPoint32A(dc, piece.data(), int(piece.size()), &size);
        return int(size.cx);
    };
    SIZE blank {};
    GetTextExtentPoint32A(dc, " ", 1, &blank);
    // The width of a blank in this font replaces the one in kToolTipLayout for the layout.
    m_blankWidth = int(blank.cx);
    zolt::HelpLayoutRules rules = zolt::kToolTipLayout;
    rules.blankWidth = m_blankWidth;
    const auto layout = zolt::LayoutHelpText(m_text, rules, measure);
    for (const auto& piece : layout.pieces) {
        // Links are drawn red and other text white, on black.
        SetTextColor(dc, piece.link ? RGB(255, 0, 0) : RGB(255, 255, 255));
        ExtTextOutA(dc, piece.x, piece.y, 0, nullptr, piece.text.data(), UINT(piece.text.size()), nullptr);
        if (piece.link) {
            SIZE size {};
            GetTextExtentPoint32A(dc, piece.text.data(), int(piece.text.size()), &size);
            // Link rectangles are kept relative to the box and unscrolled, with width from the
            // layout and height from the measured text.
            m_links.push_back({ RECT { piece.x + kTextLeft, piece.y + kTextTop, piece.x + piece.width + kTextLeft,
                                    piece.y + int(size.cy) + kTextTop },
                piece.target });
        }
    }
    m_textPicture->ReleaseDC(dc);
}

int zoltToolTip::LitTab() const
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr) {
        auto* button = static_cast<zoltSpriteButton*>(m_buttons.GetNext(pos));
        if (button->lit)
            return button->data;
    }
    return 0;
}

int zoltToolTip::MessagePump(int, int data, MsgObject)
{
    // Whatever the message, its data is taken as the tab to show.
    ShowPage(data);
    return 0;
}

bool zoltToolTip::HitTest(int x, int y, int, int)
{
    if (!m_visible || !m_box)
        return false;
    POSITION pos = m_buttons.GetHeadPosition();
    // Tabs are checked first, so a point on a tab counts even outside the box picture.
    while (pos != nullptr)
        if (static_cast<zoltControl*>(m_buttons.GetNext(pos))->HitTest(x, y, 0, 0))
            return true;
    return x >= kBoxX && x <= kBoxX + m_box->GetFrameWidth() && y >= kBoxY && y <= kBoxY + m_box->GetFrameHeight();
}

void zoltToolTip::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (!m_visible || surface == nullptr || !m_box)
        return;
    m_box->m_currentFrame = 0;
    m_box->SetPosition(kBoxX, kBoxY);
    m_box->Draw(*surface, false);
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Draw(surface, 0, 0);
    if (m_textPicture) {
        // Only kTextRows rows of the picture show, starting m_scroll rows down.
        RECT source { 0, m_scroll, kTextWidth, m_scroll + kTextRows };
        RECT destination { kBoxX + kTextLeft, kBoxY + kTextTop, kBoxX + kTextLeft + kTextWidth,
            kBoxY + kTextTop + kTextRows };
        surface->Blt(&destination, *m_textPicture, &source, DDBLT_WAIT, nullptr);
    }
}

bool zoltToolTip::OnLButtonDown(int pointerMode, int x, int y, int, int)
{
    if (!m_visible)
        return false;
    POSITION pos = m_buttons.GetHeadPosition();
    // Tabs take the click first, then the close box, then the links.
    while (pos != nullptr)
        if (static_cast<zoltControl*>(m_buttons.GetNext(pos))->OnLButtonDown(pointerMode, x, y, 0, 0))
            return true;
    const int bx = x - kBoxX;
    const int by = y - kBoxY;
    if (InsideToolTipArea(kToolTipCloseBox, bx, by)) {
        m_visible = false;
        return true;
    }
    // Links count only within the rows of the text window, with their stored tops moved up by the
    // scroll.
    if (by >= kTextTop && by <= kTextTop + kTextRows) {
        for (const auto& link : m_links) {
            // Rectangles keep their right and bottom edges out.
            if (bx >= link.rect.left && bx < link.rect.right && by >= link.rect.top - m_scroll
                && by < link.rect.bottom - m_scroll) {
                ShowTip(link.target);
                return true;
            }
        }
    }
    // A click on the box that hits nothing else is still taken.
    return HitTest(x, y, 0, 0);
}

bool zoltToolTip::LButtonDown(int x, int y, int, int)
{
    if (!m_visible)
        return false;
    const int bx = x - kBoxX;
    const int by = y - kBoxY;
    // Only the arrow column, 200 to 211 across the box, is checked. Its four bands scroll up a
    // line, up 2 rows, down 2 and down a line.
    if (bx < kToolTipArrowLeft || bx > kToolTipArrowRight)
        return false;
    if (by >= 146 && by <= 154)
        ScrollBy(-kLineHeight);
    else if (by >= 158 && by <= 169)
        ScrollBy(-2);
    else if (by >= 285 && by <= 296)
        ScrollBy(2);
    else if (by >= 297 && by <= 308) {
        DebugLog("\r\nzoltToolTip::LButtonDown single scroll down");
        ScrollBy(kLineHeight);
    } else
        return false;
    return true;
}

void zoltToolTip::ScrollBy(int by)
{
    // The offset stays between 0 and kScrollLimit whatever the step.
    m_scroll = std::clamp(m_scroll + by, 0, kScrollLimit);
}
