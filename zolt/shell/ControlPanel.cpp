/*
 * Implements the control panel at the bottom left of the screen: the body picture, pages of
 * buttons, a title, an LCD text strip, the picker, and optional child controls such as the camera,
 * film and map. Create loads the sprites, builds pages and buttons from the static tables, then
 * creates the picker and the children, which all go into the controls list. On each frame, Tick
 * slides the panel toward its flip target, advances animations and buttons, and removes controls
 * marked pendingDelete. Draw paints the picker under the body, then the body details, then the
 * remaining controls. Input goes to child controls first, then to page buttons, then to the body.
 */
#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelPicker.h"
#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/LcdText.h"
#include "zolt/shell/ListBox.h"
#include "zolt/shell/PanelMap.h"
#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <ctime>

using namespace zolt::panel;

namespace {

// Both edges count, so the hit area is one pixel wider and taller than the frame, and a missing
// sprite never hits.
bool InRect(int px, int py, int left, int top, const rtzySprite* sprite)
{
    return sprite != nullptr && px >= left && px <= left + sprite->GetFrameWidth() && py >= top
        && py <= top + sprite->GetFrameHeight();
}

// Writes the local time in the locale's %c format; Create calls it after each child control is
// made.
void LogTime()
{
    char text[64] {};
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%c", &local);
    DebugLog("\r\nTime is now: %s\r\n", text);
}

// A frame of -1 marks a sprite as hidden, and the LCD, title and label sprites start that way.
void DrawKeyed(rtzySprite* sprite, rtzyDirectDrawSurface4& surface, int px, int py)
{
    if (sprite == nullptr || sprite->m_currentFrame < 0)
        return;
    sprite->SetPosition(px, py);
    sprite->Draw(surface, true);
}

}

zoltControlPanel::zoltControlPanel() = default;

// The controls and pages lists delete what they hold, and the five animations created in Create
// are freed here; the sprites found through the resourcer are not deleted here.
zoltControlPanel::~zoltControlPanel()
{
    controls.DeleteAll();
    pages.DeleteAll();
    delete art.lcdAnimation;
    delete art.innerCoverAnimation;
    delete art.flipUpAnimation;
    delete art.outerCoverAnimation;
    delete art.carouselAnimation;
}

// Returns 1 on success and 0 at the first missing sprite or failed child; the partly built state
// is left for the destructor. A full run calls advance 11 times through step, and an empty advance
// is skipped.
int zoltControlPanel::Create(zoltMessageTarget* newOwner, zoltCursor* newCursor, zoltControlPanelChildren children,
    zoltPanelSounds& sounds, const std::function<void()>& advance)
{
    owner = newOwner;
    cursor = newCursor;
    m_children = std::move(children);
    m_sounds = &sounds;
    auto step = [&] {
        if (advance)
            advance();
    };
    auto& sprites = TheResourcer().sprites;
    // If the sprite is missing, returns false before creating an animation, so nothing is leaked
    // for that slot.
    auto animated = [&](const char* name, rtzySprite*& sprite, rtzySpriteAnimation*& animation) {
        sprite = sprites.Find(name);
        if (sprite == nullptr)
            return false;
        animation = new rtzySpriteAnimation;
        animation->SetSprite(sprite);
        return true;
    };
    if (!animated("lcd_slide.bmp", art.lcd, art.lcdAnimation))
        return 0;
    // The LCD starts hidden at frame -1, so DrawKeyed skips it until its frame is changed
    // elsewhere.
    art.lcd->m_currentFrame = -1;
    if (!animated("panel_interior_cover.bmp", art.innerCover, art.innerCoverAnimation)
        || !animated("flip-up.bmp", art.flipUp, art.flipUpAnimation)
        || !animated("panel_exterior_cover.bmp", art.outerCover, art.outerCoverAnimation))
        return 0;
    art.body = sprites.Find("Panels.bmp");
    if (art.body == nullptr)
        return 0;
    art.body->m_currentFrame = 0;
    const int screenHeight = zolt::Services().screenHeight;
    x = kBodyMargin;
    // The body sits kBodyMargin above the bottom edge; for example, a 600-pixel screen and a
    // 200-pixel body give y = 400 minus the margin. FlipUp later returns to this same y.
    y = screenHeight - art.body->GetFrameHeight() - kBodyMargin;
    art.body->SetPosition(x, y);
    if (!animated("Carousel.bmp", art.carousel, art.carouselAnimation))
        return 0;
    art.titles = sprites.Find("labels_menu.bmp");
    art.buttonSheet = sprites.Find("Buttons.bmp");
    art.buttonLabels = sprites.Find("labels_button.bmp");
    if (art.titles == nullptr || art.buttonSheet == nullptr || art.buttonLabels == nullptr)
        return 0;
    art.titles->m_currentFrame = -1;
    art.buttonLabels->m_currentFrame = -1;
    step();

    for (const PageSpec& spec : Pages()) {
        auto* page = new zoltControlPanelPage(spec.id, spec.nextId, spec.otherId, spec.face, spec.autoFlip, spec.lcdPage);
        // A labelOnly button gets no button sheet, so only its label is drawn.
        for (const ButtonSpec& b : ButtonsOf(spec.id)) {
            page->buttons.AddTail(new zoltControlPanelButton(this, b.command, b.tip,
                b.labelOnly ? nullptr : art.buttonSheet, b.column, b.row, b.normalFrame, b.litFrame, b.labelFrame,
                b.delayed));
        }
        pages.AddTail(page);
    }
    // On the first page, the frame-rate button starts in the lit state.
    if (auto* page = FindPage(kFirstPage))
        page->SetButtonState(kCmdFrameRate, true);
    display.buttonsShown = true;
    interactive = true;
    step();

    static constexpr int kFaceFrames[kFaceCount] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    m_picker = new zoltControlPanelPicker;
    // If the picker fails, it is deleted here because it was never added to controls, which the
    // destructor would free.
    if (!m_picker->Create(this, art.body->GetFrameWidth(), kFaceFrames, art.titles, kPageToItem[kFirstPage], sounds,
            zolt::Services().pickerScrollRate)) {
        delete m_picker;
        m_picker = nullptr;
        DebugLog("\r\n --> ControlPanelPicker creation failed!.");
        return 0;
    }
    controls.AddTail(m_picker);
    step();

    auto child = [&](const std::function<zoltControl*(zoltMessageTarget&)>& factory, zoltControl*& slot,
                     const char* name) {
        // An empty factory means the child is optional, so it counts as success and leaves the
        // slot null.
        if (!factory)
            return true;
        slot = factory(*this);
        if (slot == nullptr) {
            DebugLog("\r\n --> %s creation failed!.", name);
            return false;
        }
        controls.AddTail(slot);
        DebugLog("\r\n --> %s object created okay.", name);
        LogTime();
        return true;
    };
    if (!child(m_children.clipCamera, m_clipCamera, "ClipCamera"))
        return 0;
    step();
    step();
    if (!child(m_children.filmControl, m_filmControl, "FilmControl"))
        return 0;
    step();
    step();
    if (!child(m_children.mapControl, m_mapControl, "MapControl"))
        return 0;
    step();
    step();
    SetCurrentPage(kFirstPage);
    step();
    step();
    return 1;
}

// Searches the pages in order and returns null when no page has the id, so every caller has to
// check the result.
zoltControlPanelPage* zoltControlPanel::FindPage(int id) const
{
    for (POSITION pos = pages.GetHeadPosition(); pos != nullptr;) {
        auto* page = static_cast<zoltControlPanelPage*>(pages.GetNext(pos));
        if (page->id == id)
            return page;
    }
    return nullptr;
}

zoltControlPanelPage* zoltControlPanel::GetCurrentPage() const
{
    return FindPage(m_currentPageId);
}

// Tick moves y down by kSlideSpeed each frame until the panel is fully off the bottom of the
// screen; page buttons stop taking clicks while interactive is false.
void zoltControlPanel::FlipDown()
{
    display.flipTargetY = zolt::Services().screenHeight;
    display.flipSpeed = kSlideSpeed;
    interactive = false;
}

void zoltControlPanel::FlipUp()
{
    // Uses the same formula as the y set in Create, so the panel returns to the place it started
    // from.
    display.flipTargetY = zolt::Services().screenHeight - (art.body ? art.body->GetFrameHeight() : 0) - kBodyMargin;
    display.flipSpeed = -kSlideSpeed;
    interactive = true;
}

void zoltControlPanel::SetLcdText(std::string_view text)
{
    lcdStrip.Show(text);
}

// Null when there is no map control, or when the map control is not a zoltPanelMap.
zoltPanelMap* zoltControlPanel::Map() const
{
    return dynamic_cast<zoltPanelMap*>(m_mapControl);
}

void zoltControlPanel::RefreshMap(int key)
{
    zoltPanelMap* map = Map();
    if (map == nullptr)
        return;
    // A key of -1 refreshes the whole map; any other key sets just that one element.
    if (key == -1)
        map->Refresh();
    else
        map->SetElement(key, true);
}

void zoltControlPanel::RecreateMap()
{
    if (m_mapControl != nullptr) {
        // The old map is taken out of controls before the factory runs again, so only one map is
        // ever listed.
        controls.Delete(m_mapControl);
        m_mapControl = nullptr;
    }
    if (m_children.mapControl) {
        m_mapControl = m_children.mapControl(*this);
        if (m_mapControl != nullptr)
            controls.AddTail(m_mapControl);
    }
}

void zoltControlPanel::RetractPicker()
{
    if (m_picker != nullptr)
        m_picker->Retract();
}

bool zoltControlPanel::IsPickerOut() const
{
    return m_picker != nullptr && m_picker->IsOut();
}

void zoltControlPanel::CloseList()
{
    if (openList == nullptr)
        return;
    // The list is only marked here; Tick removes it from controls later, and the button that
    // opened it is turned off.
    openList->pendingDelete = true;
    openList = nullptr;
    if (m_openListButton != nullptr)
        m_openListButton->SetState(false);
    m_openListButton = nullptr;
}

bool zoltControlPanel::OverBody(int px, int py) const
{
    // Uses the same offsets the carousel and flip-up sprites are drawn at in Draw; the flip-up
    // area counts only while flipPageShown is set.
    return InRect(px, py, x - 5, y - 11, art.carousel) || (display.flipPageShown && InRect(px, py, x - 36, y - 99, art.flipUp));
}

bool zoltControlPanel::HitTest(int px, int py, int, int)
{
    if (auto* page = GetCurrentPage()) {
        for (POSITION pos = page->buttons.GetHeadPosition(); pos != nullptr;) {
            if (static_cast<zoltControlPanelButton*>(page->buttons.GetNext(pos))->HitTest(px, py, x, y))
                return true;
        }
    }
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->HitTest(px, py, x, y))
            return true;
    }
    return OverBody(px, py);
}

void zoltControlPanel::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr)
        return;
    // The picker is drawn first so the body covers the part of it that is not extended.
    if (m_picker != nullptr)
        m_picker->Draw(surface, x, y);
    DrawKeyed(art.body, *surface, x, y);
    auto* page = GetCurrentPage();
    if (display.buttonsShown && page != nullptr) {
        for (POSITION pos = page->buttons.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControlPanelButton*>(page->buttons.GetNext(pos))
                ->DrawWithLabel(surface, x, y, art.buttonLabels);
        if (art.titles != nullptr && art.body != nullptr && page->face >= 0 && page->face < kFaceCount) {
            art.titles->m_currentFrame = page->face;
            // Right-aligns the title: the body width minus this face's title width, minus one more
            // pixel.
            DrawKeyed(art.titles, *surface, x + art.body->GetFrameWidth() - kTitleWidths[size_t(page->face)] - 1, y + 1);
        }
    }
    const int lcdHeight = art.lcd != nullptr ? art.lcd->GetFrameHeight() : 0;
    // The LCD strip is drawn directly above the body, at y minus its own height.
    DrawKeyed(art.lcd, *surface, x + kLcdX, y - lcdHeight);
    DrawKeyed(art.carousel, *surface, x - 5, y - 11);
    DrawKeyed(art.outerCover, *surface, x, y);
    DrawKeyed(art.innerCover, *surface, x, y);
    DrawKeyed(art.flipUp, *surface, x - 36, y - 99);
    if (display.swatch != nullptr) {
        display.swatch->m_currentFrame = display.swatchFrame;
        display.swatch->SetPosition(x + kLcdX + display.swatchOffsetX, y - lcdHeight + display.swatchOffsetY);
        display.swatch->Draw(*surface, false);
    }
    if (lcdStrip.Shown()) {
        HDC dc = nullptr;
        if (surface->GetDC(&dc)) {
            if (zolt::Services().fontSmall != nullptr)
                SelectObject(dc, zolt::Services().fontSmall);
            SetBkMode(dc, TRANSPARENT);
            SetBkColor(dc, RGB(0, 0, 0));
            SetTextColor(dc, RGB(255, 255, 255));
            // Word positions are measured with the font selected into dc above, so the layout
            // matches what TextOutA draws.
            const auto words = LayoutLcdText(lcdStrip.Text(), [dc](std::string_view word) {
                SIZE size {};
                GetTextExtentPoint32A(dc, word.data(), int(word.size()), &size);
                return int(size.cx);
            });
            for (const auto& word : words)
                TextOutA(dc, x + kTextX + word.x, y + kTextY + word.y, word.text.data(), int(word.text.size()));
            surface->ReleaseDC(dc);
        }
    }
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(controls.GetNext(pos));
        // The picker was already drawn under the body, so it is skipped here.
        if (control->controlType != kControlPanelPicker)
            control->Draw(surface, x, y);
    }
}

void zoltControlPanel::Tick()
{
    if (m_picker != nullptr && m_picker->mapOpening && cursor != nullptr) {
        cursor->SetLocked(true);
        const POINT at = cursor->GetPosition();
        const int screenWidth = zolt::Services().screenWidth;
        // While the map is opening, each tick moves the cursor an eighth of the way toward the
        // screen's center column and upward toward y = -100; for example, y = 500 becomes 500 - 75
        // = 425. Once it passes -80 and the picker has retracted, rendering is suspended and the
        // map is shown.
        const int nx = at.x + (screenWidth / 2 - at.x) / 8;
        const int ny = at.y - (at.y + 100) / 8;
        cursor->SetPosition(nx, ny);
        if (m_picker->IsRetracted() && ny < -80) {
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_SUSPEND_RENDERING, 0, nullptr);
            m_picker->mapOpening = false;
            if (zoltPanelMap* map = Map())
                map->SetShown(true);
        }
    }
    if (display.flipSpeed > 0) {
        y += display.flipSpeed;
        // Clamping to the target stops the slide from overshooting and sets the speed to 0 so the
        // next tick stays put.
        if (y >= display.flipTargetY) {
            y = display.flipTargetY;
            display.flipSpeed = 0;
        }
    } else if (display.flipSpeed < 0) {
        y += display.flipSpeed;
        if (y <= display.flipTargetY) {
            y = display.flipTargetY;
            display.flipSpeed = 0;
        }
    }
    RunPendingOperation();
    for (auto* animation : { art.carouselAnimation, art.outerCoverAnimation, art.flipUpAnimation, art.innerCoverAnimation, art.lcdAnimation })
        if (animation != nullptr)
            animation->Update();
    if (auto* page = GetCurrentPage()) {
        for (POSITION pos = page->buttons.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControlPanelButton*>(page->buttons.GetNext(pos))->Tick();
    }
    // Pointers that still refer to a removed control are cleared first, so Draw and the input
    // handlers never reach a deleted control.
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        auto* control = static_cast<zoltControl*>(controls.GetNext(pos));
        if (!control->pendingDelete)
            continue;
        if (control == m_picker)
            m_picker = nullptr;
        if (control == m_filmControl)
            m_filmControl = nullptr;
        if (control == m_clipCamera)
            m_clipCamera = nullptr;
        if (control == m_mapControl)
            m_mapControl = nullptr;
        if (control == openList)
            openList = nullptr;
        controls.Delete(control);
    }
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;)
        static_cast<zoltControl*>(controls.GetNext(pos))->Tick();
}

bool zoltControlPanel::OnLButtonDown(int pointerMode, int px, int py, int, int)
{
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->OnLButtonDown(pointerMode, px, py, x, y))
            return true;
    }
    auto* page = GetCurrentPage();
    if (interactive && page != nullptr) {
        for (POSITION pos = page->buttons.GetHeadPosition(); pos != nullptr;) {
            auto* button = static_cast<zoltControlPanelButton*>(page->buttons.GetNext(pos));
            // In tip mode, a click on a button plays the click sound and asks the owner to show
            // that button's tip; a tip of -1 sends nothing, but the click is still consumed.
            if (pointerMode == kPointerTips) {
                if (!button->HitTest(px, py, x, y))
                    continue;
                m_sounds->Play(kPanelClickSound, nullptr, kPanelClickSoundId, false);
                DebugLog("\r\nGOT TIP: %u (TOOLTIP_CP_SPIN is %u)", unsigned(button->tip), unsigned(kTipSpin));
                if (button->tip != -1 && owner != nullptr)
                    owner->MessagePump(CMDMSG_TOOLTIP, button->tip, nullptr);
                return true;
            }
            if (button->OnLButtonDown(pointerMode, px, py, x, y)) {
                m_sounds->Play(kPanelClickSound, nullptr, kPanelClickSoundId, false);
                return true;
            }
        }
    }
    // The body takes every click that no button took, so nothing behind it is picked.
    return InRect(px, py, x - 5, y - 11, art.carousel);
}

bool zoltControlPanel::LButtonDown(int px, int py, int, int)
{
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->LButtonDown(px, py, x, y))
            return true;
    }
    return false;
}

bool zoltControlPanel::OnLButtonDblClk(int pointerMode, int px, int py, int, int)
{
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->OnLButtonDblClk(pointerMode, px, py, x, y))
            return true;
    }
    return false;
}

bool zoltControlPanel::OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags)
{
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->OnKeyDown(nChar, nRepCnt, nFlags))
            return true;
    }
    return false;
}

bool zoltControlPanel::OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags)
{
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->OnChar(nChar, nRepCnt, nFlags))
            return true;
    }
    return false;
}

// Child controls see the move first. Over the body the picker extends if pickerAllowed; off both
// the body and the picker it retracts and the move is not consumed; over the picker the move is
// consumed, and the picker extends again if allowed.
bool zoltControlPanel::OnMouseMove(int px, int py)
{
    for (POSITION pos = controls.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<zoltControl*>(controls.GetNext(pos))->OnMouseMove(px, py))
            return true;
    }
    if (m_picker == nullptr)
        return false;
    if (OverBody(px, py) && pickerAllowed) {
        m_picker->Extend();
        return true;
    }
    if (!m_picker->HitTest(px, py, x, y)) {
        m_picker->Retract();
        return false;
    }
    if (pickerAllowed)
        m_picker->Extend();
    return true;
}
