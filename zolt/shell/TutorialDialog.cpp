/*
 * Shows a picture tutorial that slides onto the screen and is paged with sprite buttons. Create
 * builds an offscreen picture the size of the background, paints the first page, finds the centred
 * target and picks a slide direction. Tick keeps the dialog hidden until the owner reports no
 * other tutorial on screen, then moves it toward the target. Button messages only record a pending
 * page, and Draw applies it, so ShowPage (which deletes every button) never runs inside
 * MessagePump. Done either leads to a follow-up page or asks the owner to close.
 */
#include "zolt/shell/TutorialDialog.h"

#include "zolt/shell/ClipBlit.h"
#include "zolt/shell/ShellServices.h"
#include "zolt/shell/TutorialPages.h"

#include "zolt/world/Config.h"
#include "zolt/world/Dib.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/gdi/Gdi.h"

#include <cstdlib>

namespace {

// Fill value for the page layer. Any pixel still holding it after the page picture is painted is
// skipped by the keyed blit, so the background shows there.
constexpr DWORD kTutorialKey = 0x0000FF;
// Button places relative to the dialog's corner. Next and Done share one spot because only one of
// them is made for a page.
constexpr int kTutorialButtonY = 309;
constexpr int kTutorialBackX = 328;
constexpr int kTutorialNextX = 422;

// Returns null when there is no DirectDraw object or the size is not positive.
std::unique_ptr<rtzyDirectDrawSurface4> MakeTutorialSurface(int width, int height)
{
    rtzyDirectDraw4* directDraw = TheResourcer().directDraw;
    if (directDraw == nullptr || width <= 0 || height <= 0)
        return nullptr;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return directDraw->CreateSurface(desc);
}

// A DIB 1:1 at the surface's corner.
void PaintTutorialDib(rtzyDirectDrawSurface4& surface, const zoltDIB& dib)
{
    HDC dc = nullptr;
    if (dib.IsEmpty() || !surface.GetDC(&dc))
        return;
    const int w = dib.GetWidth();
    // A DIB's height is negative for a top-down bitmap, so its absolute value is the row count.
    const int h = std::abs(dib.GetHeight());
    StretchDIBits(dc, 0, 0, w, h, 0, 0, w, h, dib.GetBits(), dib.GetInfo(), DIB_RGB_COLORS, SRCCOPY);
    surface.ReleaseDC(dc);
}

}

zoltTutorialDialog::zoltTutorialDialog()
    : m_random([] { return std::rand(); })
{
    controlType = kControlTutorialDialog;
}

zoltTutorialDialog::~zoltTutorialDialog()
{
    m_buttons.DeleteAll();
}

int zoltTutorialDialog::Create(zoltMessageTarget* owner, int page, int mode)
{
    m_owner = owner;
    m_mode = mode;
    // Without a usable background no picture is made and Create returns 0. Tick then sends the
    // close message once the tutorial's turn comes.
    const zoltDIB* background = TheResourcer().dibs.Find(kBackground);
    if (background != nullptr && !background->IsEmpty())
        m_picture = MakeTutorialSurface(background->GetWidth(), std::abs(background->GetHeight()));
    if (!m_picture)
        return 0;
    ShowPage(page);

    const int w = m_picture->GetWidth();
    const int h = m_picture->GetHeight();
    const auto& services = zolt::Services();
    // Centres the picture. With a 640 by 480 screen and a 400 by 300 picture: 320 - 200 = 120 and
    // 240 - 150 = 90.
    m_targetX = services.screenWidth / 2 - w / 2;
    m_targetY = services.screenHeight / 2 - h / 2;

    // Never the same direction twice running.
    const int last = zoltConfig.TutorialScrollType();
    // Masking with 7 gives an index from 0 to 7 into the start table. The draw repeats while it
    // equals the direction stored last time, and the new one is stored for the next tutorial.
    do
        m_scrollType = m_random() & 7;
    while (m_scrollType == last);
    zoltConfig.SetTutorialScrollType(m_scrollType);
    DebugLog("\r\nzoltTutorialDialog -- scroll type %u", unsigned(m_scrollType));

    struct Start {
        int x;
        int y;
        int stepX;
        int stepY;
    };
    // Each row gives a start position and a per-tick step of 20 on each axis. The axes reach their
    // targets separately. For type 0 with the sizes above, x goes -400 to 120 in exactly 26 ticks;
    // y goes -300 to 80 after 19 ticks, and the 20th tick would reach 100, so it is clamped to 90.
    // Rows with a zero step start already on that axis's target.
    const Start starts[8] { { -w, -h, kSlideStep, kSlideStep }, { m_targetX, -h, 0, kSlideStep },
        { w, -h, -kSlideStep, kSlideStep }, { w, m_targetY, -kSlideStep, 0 }, { w, h, -kSlideStep, -kSlideStep },
        { m_targetX, h, 0, -kSlideStep }, { -w, h, kSlideStep, -kSlideStep }, { -w, m_targetY, kSlideStep, 0 } };
    const Start& start = starts[m_scrollType];
    m_x = start.x;
    m_y = start.y;
    m_stepX = start.stepX;
    m_stepY = start.stepY;
    return 1;
}

void zoltTutorialDialog::ShowPage(int page)
{
    m_page = page;
    Paint(page);
    // Each page gets fresh buttons. Back appears only when the page has a previous page; the
    // right-hand spot holds Next when there is a next page and Done otherwise, including for an id
    // missing from the table.
    m_buttons.DeleteAll();
    const zolt::zoltTutorialPage* record = zolt::FindTutorialPage(page);
    if (record != nullptr && record->previous != -1)
        AddButton(CMDDATA_TUTORIAL_PREVIOUS, 2, kTutorialBackX);
    if (record != nullptr && record->next != -1)
        AddButton(CMDDATA_TUTORIAL_NEXT, 0, kTutorialNextX);
    else
        AddButton(CMDDATA_TUTORIAL_DONE, 4, kTutorialNextX);
}

void zoltTutorialDialog::AddButton(int data, int frame, int x)
{
    // The button belongs to m_buttons and is freed by DeleteAll, both on the next page and in the
    // destructor.
    auto* button = new zoltSpriteButton;
    button->Create(this, CMDMSG_TUTORIAL_BUTTON, data, TheResourcer().sprites.Find(kButtonSheet), x,
        kTutorialButtonY, frame, frame + 1, true);
    m_buttons.AddTail(button);
}

zoltSpriteButton* zoltTutorialDialog::Button(int data) const
{
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr) {
        auto* button = static_cast<zoltSpriteButton*>(m_buttons.GetNext(pos));
        if (button->data == data)
            return button;
    }
    return nullptr;
}

void zoltTutorialDialog::Paint(int page)
{
    if (!m_picture)
        return;
    // The background is repainted first, so nothing of the previous page remains under the new
    // one.
    const zoltDIB* background = TheResourcer().dibs.Find(kBackground);
    if (background != nullptr)
        PaintTutorialDib(*m_picture, *background);
    const zolt::zoltTutorialPage* record = zolt::FindTutorialPage(page);
    if (record == nullptr)
        return;
    auto layer = MakeTutorialSurface(m_picture->GetWidth(), m_picture->GetHeight());
    if (!layer)
        return;
    ZyDataStore store;
    // The artwork store is opened for each paint. If it does not return 1, or the page picture
    // fails to load, the page shows only the background.
    if (store.Open(zoltResourcer::kArtworkStore, true) != 1)
        return;
    zoltDIB picture;
    if (picture.LoadFromDataStore(store, record->picture)) {
        // Where a smaller page picture leaves the layer bare, the background shows through.
        layer->Fill(kTutorialKey, nullptr);
        PaintTutorialDib(*layer, picture);
        DDCOLORKEY key {};
        // MatchColor turns the fill value into the layer's pixel format, so the key matches
        // exactly the pixels the Fill wrote.
        key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = layer->MatchColor(kTutorialKey);
        layer->SetColorKey(DDCKEY_SRCBLT, &key);
        m_picture->Blt(nullptr, *layer, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    }
    store.Close();
}

bool zoltTutorialDialog::FollowUp()
{
    // Follow-ups happen only in automatic mode. A page is marked shown before it is displayed, so
    // it is offered once. For example, closing page 6 leads to page 7 only if 7 was never shown.
    // Skill mode 1 counts as a beginner.
    if (m_mode != kModeAutomatic)
        return false;
    const int next = zolt::TutorialFollowUp(m_page, zoltConfig.SkillMode() == 1);
    if (next == -1 || zoltConfig.TutorialShown(next))
        return false;
    zoltConfig.SetTutorialShown(next, true);
    m_pendingPage = next;
    return true;
}

int zoltTutorialDialog::MessagePump(int, int data, MsgObject)
{
    // Next and Previous copy the current record's link into the pending page; the switch happens
    // at the next Draw.
    const zolt::zoltTutorialPage* record = zolt::FindTutorialPage(m_page);
    switch (data) {
    case CMDDATA_TUTORIAL_NEXT:
        if (record != nullptr)
            m_pendingPage = record->next;
        break;
    case CMDDATA_TUTORIAL_PREVIOUS:
        if (record != nullptr)
            m_pendingPage = record->previous;
        break;
    case CMDDATA_TUTORIAL_DONE:
        // The owner is told to close only when Done did not lead on to a follow-up page.
        if (!FollowUp() && m_owner)
            m_owner->MessagePump(CMDMSG_CLOSE_TUTORIAL, CMDDATA_TUTORIAL_CLOSED, MsgObject(this));
        break;
    default:
        break;
    }
    return 0;
}

bool zoltTutorialDialog::HitTest(int x, int y, int, int)
{
    if (!m_picture)
        return false;
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        if (static_cast<zoltControl*>(m_buttons.GetNext(pos))->HitTest(x, y, m_x, m_y))
            return true;
    return false;
}

void zoltTutorialDialog::Tick()
{
    if (!m_onScreen) {
        bool another = true;
        // `another` starts true, so an owner that does not answer GetState keeps the tutorial
        // waiting, hidden.
        if (m_owner && m_owner->GetState(kAskTutorialOnScreen, &another) && !another)
            m_onScreen = true;
        return;
    }
    if (!m_picture) {
        // Nothing can be seen or clicked: close at once rather than hold back every later tutorial.
        if (!m_closeSent && m_owner) {
            // The flag limits the close request to a single message across ticks.
            m_closeSent = true;
            m_owner->MessagePump(CMDMSG_CLOSE_TUTORIAL, CMDDATA_TUTORIAL_CLOSED, MsgObject(this));
        }
        return;
    }
    // Adds one step and clamps on overshoot. An axis already on its target does not move.
    const auto approach = [](int& at, int step, int target) {
        if (at == target)
            return;
        at += step;
        if ((step > 0 && at > target) || (step < 0 && at < target))
            at = target;
    };
    approach(m_x, m_stepX, m_targetX);
    approach(m_y, m_stepY, m_targetY);
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Tick();
}

void zoltTutorialDialog::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (!m_onScreen || surface == nullptr || !m_picture)
        return;
    if (m_pendingPage != -1) {
        const int page = m_pendingPage;
        m_pendingPage = -1;
        ShowPage(page);
    }
    RECT source { 0, 0, m_picture->GetWidth(), m_picture->GetHeight() };
    RECT destination { m_x, m_y, m_x + source.right, m_y + source.bottom };
    // ClipToSurface trims both rectangles to the surface and reports whether anything is left to
    // copy.
    if (zolt::ClipToSurface(destination, source, surface->GetWidth(), surface->GetHeight()))
        surface->Blt(&destination, *m_picture, &source, DDBLT_WAIT, nullptr);
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        static_cast<zoltControl*>(m_buttons.GetNext(pos))->Draw(surface, m_x, m_y);
}

bool zoltTutorialDialog::OnLButtonDown(int pointerMode, int x, int y, int, int)
{
    if (!m_onScreen || !m_picture)
        return false;
    POSITION pos = m_buttons.GetHeadPosition();
    while (pos != nullptr)
        if (static_cast<zoltControl*>(m_buttons.GetNext(pos))->OnLButtonDown(pointerMode, x, y, m_x, m_y))
            return true;
    // A click anywhere on the picture (edges included) is reported as handled even when it hits no
    // button.
    return x >= m_x && x <= m_x + m_picture->GetWidth() && y >= m_y && y <= m_y + m_picture->GetHeight();
}
