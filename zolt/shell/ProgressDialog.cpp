/*
 * Runs a centred progress box: background, a film frame and a worker figure whose x follows the
 * percentage. Create makes an off-screen system-memory surface the size of the background. Each
 * DrawOnce composes the box there, copies it to the front surface and writes the caption on the
 * front surface. SetPercent sets the worker's target, and Draw walks the worker toward it one
 * pixel per redraw. Update redraws at most once per kRedrawInterval.
 */
#include "zolt/shell/ProgressDialog.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/DirectXErrorNames.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

zoltProgressDialog::zoltProgressDialog() = default;

zoltProgressDialog::~zoltProgressDialog() = default;

bool zoltProgressDialog::Create()
{
    auto& resources = TheResourcer();
    rtzySprite* background = resources.sprites.Find("DialogProgressBack.bmp");
    // Without the background or DirectDraw, Create fails before any surface is made.
    if (background == nullptr || resources.directDraw == nullptr)
        return false;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(background->GetFrameWidth());
    desc.dwHeight = DWORD(background->GetFrameHeight());
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    // A failed creation logs DirectDraw's last error by name.
    IDirectDrawSurface4* made = resources.directDraw->CreateSurfaceInterface(desc);
    if (made == nullptr) {
        std::string error;
        GetDirectXErrorName(resources.directDraw->GetLastResult(), error);
        DebugLog("Couldn't create progress dialog surface because %s", error.c_str());
        return false;
    }
    auto surface = std::make_unique<rtzyDirectDrawSurface4>(made, true);
    rtzySprite* film = resources.sprites.Find("DialogProgressFilm.bmp");
    rtzySprite* worker = resources.sprites.Find("Wrk_2.bmp");
    // On this failure the new surface is freed with `surface`. The members are set only after
    // every sprite is found, so a failed Create leaves them as they were.
    if (film == nullptr || worker == nullptr)
        return false;
    m_background = background;
    m_film = film;
    m_worker = worker;
    m_surface = std::move(surface);
    const auto& services = zolt::Services();
    // Centred on the screen: a 200-pixel surface on a 640-pixel screen starts at x 220.
    m_x = services.screenWidth / 2 - m_surface->GetWidth() / 2;
    m_y = services.screenHeight / 2 - m_surface->GetHeight() / 2;
    m_lastDraw = 0;
    m_caption = " ";
    m_filmFrame = 0;
    return true;
}

void zoltProgressDialog::SetText(const CString& caption)
{
    m_caption = caption.c_str();
}

void zoltProgressDialog::SetPicture(int frame)
{
    m_filmFrame = frame;
}

void zoltProgressDialog::SetPercent(int percent)
{
    // Only values above 100 are clamped.
    m_percent = percent > 100 ? 100 : percent;
    const int width = m_background ? m_background->GetFrameWidth() : 0;
    // The target is a pixel column across the background: 50 percent of a 200-pixel background
    // gives 100. The float result is truncated, and without a background the target is 0.
    m_targetX = int(float(m_percent) * float(width) / 100.0f);
}

void zoltProgressDialog::Update()
{
    // A redraw happens only once at least kRedrawInterval has passed since the last DrawOnce
    // stamped `m_lastDraw`.
    if (timeGetTime() - m_lastDraw >= kRedrawInterval)
        Draw();
}

void zoltProgressDialog::Draw()
{
    // Before a successful Create there is no surface, so nothing is drawn.
    if (!m_surface)
        return;
    DrawOnce();
    // The worker walks one pixel per full draw and blit, so a jump of 100 pixels costs 100 extra
    // draws. A lower target is reached at once by the assignment below.
    while (m_workerX < m_targetX) {
        ++m_workerX;
        DrawOnce();
    }
    m_workerX = m_targetX;
}

void zoltProgressDialog::DrawOnce()
{
    m_background->m_currentFrame = 0;
    m_background->SetPosition(0, 0);
    m_background->Draw(*m_surface, false);
    m_film->m_currentFrame = m_filmFrame;
    m_film->SetPosition(6, 21);
    m_film->Draw(*m_surface, false);
    // At 0 percent the worker goes back to the left edge whatever its last position.
    if (m_percent == 0)
        m_workerX = 0;
    m_worker->m_currentFrame = 0;
    // The worker is centred on `m_workerX`, 50 pixels down.
    m_worker->SetPosition(m_workerX - m_worker->GetFrameWidth() / 2, 50);
    m_worker->Draw(*m_surface, true);

    rtzyDirectDrawSurface4* front = TheResourcer().frontSurface;
    if (front != nullptr) {
        RECT destination { m_x, m_y, m_x + m_surface->GetWidth(), m_y + m_surface->GetHeight() };
        front->Blt(&destination, *m_surface, nullptr, DDBLT_WAIT, nullptr);
        HDC dc = nullptr;
        if (front->GetDC(&dc)) {
            SelectObject(dc, zolt::Services().fontTiny);
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, RGB(0, 0, 0));
            SetTextColor(dc, RGB(255, 255, 0));
            SIZE extent {};
            GetTextExtentPoint32A(dc, m_caption.c_str(), int(m_caption.size()), &extent);
            // The caption is written on the front surface after the blit, centred on a point 90
            // pixels in and 138 down. It is not part of the off-screen box, so every DrawOnce
            // writes it again.
            TextOutA(dc, m_x - extent.cx / 2 + 90, m_y + 138, m_caption.c_str(), int(m_caption.size()));
            front->ReleaseDC(dc);
        }
        // Counts only the draws that reached a front surface.
        ++m_drawCount;
    }
    // The time is stamped even without a front surface, so Update still waits a full interval.
    m_lastDraw = timeGetTime();
}
