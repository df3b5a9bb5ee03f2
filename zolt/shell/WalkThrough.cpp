/*
 * Runs the walk-through panel. It slides down at the screen's top right, shows a tip's text laid
 * out into a keyed text picture, and scrolls that text in fixed steps. Create finds the panel
 * sprite, makes the Up, Down and Close buttons and parks the panel above the screen. Start lays
 * out a tip and slides the panel down. Close slides it back up and passes the tip to the owner.
 * Tick moves the panel; Draw advances any scroll one step per frame before drawing the panel, the
 * visible rows of text and the buttons.
 */
#include "zolt/shell/WalkThrough.h"

#include "zolt/shell/ClipBlit.h"
#include "zolt/shell/HelpLayout.h"
#include "zolt/shell/HelpTexts.h"
#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kWalkPanel = "walk_lcd.bmp";
constexpr const char* kWalkButtons = "walk_buttons.bmp";
// How far one press of Up or Down scrolls: the number of steps times the pixels per step.
constexpr int kWalkScrollDistance = zoltWalkThrough::kScrollSteps * zoltWalkThrough::kScrollStep;

struct WalkButton {
    int data;
    int x;
    int y;
    int frame;
    bool delayed;
};
// Places relative to the panel's corner. Only Close is made with the delayed flag set.
constexpr std::array<WalkButton, 3> kWalkButtonPlaces { {
    { CMDDATA_WALKTHROUGH_UP, 163, 40, 0, false },
    { CMDDATA_WALKTHROUGH_DOWN, 163, 125, 2, false },
    { CMDDATA_WALKTHROUGH_CLOSE, 163, 85, 4, true },
} };

}

zoltWalkThrough::zoltWalkThrough() = default;

zoltWalkThrough::~zoltWalkThrough()
{
    m_buttons.DeleteAll();
}

int zoltWalkThrough::Create(zoltMessageTarget* owner)
{
    m_owner = owner;
    m_panel = TheResourcer().sprites.Find(kWalkPanel);
    if (m_panel == nullptr)
        return 0;
    rtzySprite* sheet = TheResourcer().sprites.Find(kWalkButtons);
    m_buttons.DeleteAll();
    for (const auto& place : kWalkButtonPlaces) {
        auto* button = new zoltSpriteButton;
        button->Create(this, CMDMSG_WALKTHROUGH_BUTTON, place.data, sheet, place.x, place.y, place.frame,
            place.frame + 1, place.delayed);
        button->transparent = true;
        m_buttons.AddTail(button);
        if (place.data == CMDDATA_WALKTHROUGH_CLOSE)
            m_closeButton = button;
    }
    // The panel sits 10 pixels from the right edge and one full height above the top. The target
    // equals the position and the step is 0, so Tick leaves it there until Start.
    m_x = zolt::Services().screenWidth - m_panel->GetFrameWidth() - 10;
    m_y = -m_panel->GetFrameHeight();
    m_targetY = m_y;
    m_stepY = 0;
    return 1;
}

zoltSpriteButton* zoltWalkThrough::Button(int data) const
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr) {
        auto* button = static_cast<zoltSpriteButton*>(m_buttons.GetNext(pos));
        if (button->data == data)
            return button;
    }
    return nullptr;
}

void zoltWalkThrough::Start(int tip)
{
    SetTip(tip);
    // Close is unlit at each start, since it stays lit after a click that closed the panel
    // earlier.
    if (m_closeButton)
        m_closeButton->SetState(false);
    m_targetY = kShownY;
    m_stepY = kSlideStep;
    m_shown = true;
    m_takingTips = true;
}

void zoltWalkThrough::SetTip(int tip)
{
    // An out-of-range tip, or a missing panel, is ignored and leaves the previous text and scroll
    // as they were.
    if (tip < 0 || tip >= zolt::kHelpTipCount || m_panel == nullptr)
        return;
    DebugLog("\r\nzoltWalkThrough::SetTip tip:%u", unsigned(tip));
    m_tip = tip;
    m_scroll = 0;
    m_scrollStepsLeft = 0;
    m_scrollStep = 0;
    m_lastLineY = 0;
    MakeTextPicture();
    if (!m_textPicture)
        return;
    HDC dc = nullptr;
    if (!m_textPicture->GetDC(&dc))
        return;
    SelectObject(dc, static_cast<HFONT>(TheResourcer().fontMini.GetSafeHandle()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(192, 192, 192));
    // Words are measured with the mini font selected in the same DC they are drawn with, so the
    // layout's widths match the drawn text.
    const auto measure = [dc](std::string_view word) {
        SIZE size {};
        GetTextExtentPoint32A(dc, word.data(), int(word.size()), &size);
        return int(size.cx);
    };
    const auto layout = zolt::LayoutHelpText(zolt::WalkThroughText(tip), zolt::kWalkThroughLayout, measure);
    for (const auto& word : layout.pieces)
        ExtTextOutA(dc, word.x, word.y, 0, nullptr, word.text.data(), UINT(word.text.size()), nullptr);
    // The last line's position sets how far Down may scroll.
    m_lastLineY = layout.lastLineY;
    m_textPicture->ReleaseDC(dc);
}

void zoltWalkThrough::MakeTextPicture()
{
    // The old picture is freed first. If DirectDraw is missing or creation fails, the picture
    // stays null and Draw shows no text.
    m_textPicture.reset();
    rtzyDirectDraw4* directDraw = TheResourcer().directDraw;
    if (directDraw == nullptr)
        return;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(m_panel->GetFrameWidth());
    desc.dwHeight = kTextHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    m_textPicture = directDraw->CreateSurface(desc);
    if (!m_textPicture)
        return;
    DDCOLORKEY key {};
    // Filling with the keyed value makes every pixel that no word touches transparent when the
    // text is blitted.
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = m_textPicture->MatchColor(0);
    m_textPicture->SetColorKey(DDCKEY_SRCBLT, &key);
    m_textPicture->Fill(0, nullptr);
}

void zoltWalkThrough::Hide()
{
    // The panel keeps being shown and drawn while it slides up; Tick hides it on arrival.
    m_takingTips = false;
    if (m_panel)
        m_targetY = -m_panel->GetFrameHeight();
    m_stepY = -kSlideStep;
}

void zoltWalkThrough::StartScroll(int step)
{
    // The scroll runs over kScrollSteps Draw calls, moving one step in each.
    m_scrollStepsLeft = kScrollSteps;
    m_scrollStep = step;
}

int zoltWalkThrough::MessagePump(int, int data, MsgObject)
{
    zoltSpriteButton* button = Button(data);
    const auto light = [button](bool lit) {
        if (button)
            button->SetState(lit);
    };
    switch (data) {
    case CMDDATA_WALKTHROUGH_UP:
        // During a scroll, a press keeps its button lit only if it matches the scroll's direction.
        // Otherwise Up moves only when above the top, and Down only when a full scroll distance
        // still ends at or above the last line. For example, with a distance of 60 and a last line
        // at 100, Down works from 0 (60 ≤ 100) but not from 60 (120 > 100).
        if (Scrolling())
            light(m_scrollStep < 0);
        else if (m_scroll > 0)
            StartScroll(-kScrollStep);
        else
            light(false);
        break;
    case CMDDATA_WALKTHROUGH_DOWN:
        if (Scrolling())
            light(m_scrollStep > 0);
        else if (m_scroll + kWalkScrollDistance <= m_lastLineY)
            StartScroll(kScrollStep);
        else
            light(false);
        break;
    case CMDDATA_WALKTHROUGH_CLOSE:
        Hide();
        // The owner receives the tip id as the data word, with no sender.
        if (m_owner)
            m_owner->MessagePump(CMDMSG_TOOLTIP, m_tip, nullptr);
        break;
    default:
        break;
    }
    return 0;
}

bool zoltWalkThrough::HitTest(int x, int y, int, int)
{
    if (!m_shown || m_panel == nullptr)
        return false;
    return x >= m_x && x <= m_x + m_panel->GetFrameWidth() && y >= m_y && y <= m_y + m_panel->GetFrameHeight();
}

void zoltWalkThrough::Tick()
{
    if (!m_shown)
        return;
    // Arriving while sliding up hides the panel and frees its text picture; arriving while sliding
    // down just clamps the position.
    if (m_y != m_targetY) {
        m_y += m_stepY;
        // Reaching the target counts as passing it, so a slide that lands on it exactly also ends.
        if (m_stepY < 0 && m_y <= m_targetY) {
            m_y = m_targetY;
            m_textPicture.reset();
            m_shown = false;
        } else if (m_stepY > 0 && m_y >= m_targetY) {
            m_y = m_targetY;
        }
    }
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Tick();
}

void zoltWalkThrough::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (!m_shown || surface == nullptr || m_panel == nullptr)
        return;
    // On the last step of a scroll, Up and Down are unlit but Close keeps its state.
    if (m_scrollStepsLeft > 0) {
        m_scroll += m_scrollStep;
        if (--m_scrollStepsLeft == 0) {
            POSITION pos = m_buttons.GetHeadPosition();
            while (pos != nullptr) {
                auto* button = static_cast<zoltSpriteButton*>(m_buttons.GetNext(pos));
                if (button->data != CMDDATA_WALKTHROUGH_CLOSE)
                    button->SetState(false);
            }
        }
    }
    m_panel->m_currentFrame = 0;
    m_panel->SetPosition(m_x, m_y);
    m_panel->Draw(*surface, false);
    if (m_textPicture) {
        // The window's rows, cut to what the text picture and the screen hold.
        const int width = m_textPicture->GetWidth();
        // The window shows kWindowRows rows from the scroll position, cut at the bottom of the
        // text picture, and is placed 9 across and 8 down inside the panel.
        RECT source { 0, m_scroll, width, std::min(m_scroll + kWindowRows, kTextHeight) };
        RECT destination { m_x + 9, m_y + 8, m_x + 9 + width, m_y + 8 + (source.bottom - source.top) };
        if (zolt::ClipToSurface(destination, source, surface->GetWidth(), surface->GetHeight()))
            surface->Blt(&destination, *m_textPicture, &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    }
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Draw(surface, m_x, m_y);
}

bool zoltWalkThrough::OnLButtonDown(int pointerMode, int x, int y, int, int)
{
    if (!m_shown)
        return false;
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        if (static_cast<zoltControl*>(m_buttons.GetNext(pos))->OnLButtonDown(pointerMode, x, y, m_x, m_y))
            return true;
    // A click on the panel that hits no button still counts as handled.
    return HitTest(x, y, 0, 0);
}
