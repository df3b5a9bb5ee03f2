/*
 * Shows start-up progress. Create makes the splash picture and a system-memory work surface of its
 * size, then centres them on the display. Each Increment counts a step and works out the
 * percentage against the total given by SetTotal. It repaints only when the bar width, a status
 * line or the screen differs from the last drawing. A repaint puts the picture on the work
 * surface, copies it to the visible surface, and writes the version on it and the status lines and
 * bar beneath it with GDI.
 */
#include "zolt/shell/Splash.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/DirectXErrorNames.h"
#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <algorithm>

namespace {

constexpr COLORREF kStatusColour = RGB(0x80, 0xFF, 0xFF);

}

zoltSplash::zoltSplash() = default;

zoltSplash::~zoltSplash()
{
    DebugLog("\r\nNumber of progress increments: %d", m_steps);
}

zoltSplash& TheSplash()
{
    static zoltSplash splash;
    return splash;
}

bool zoltSplash::Create(rtzyDirectDraw4* directDraw)
{
    if (directDraw == nullptr)
        return false;
    // The store is closed as soon as the picture has been read, whether it loaded or not.
    ZyDataStore store;
    if (!store.Open("Artwork1", true))
        return false;
    auto picture = std::make_unique<rtzySprite>();
    const bool made = picture->CreateFromBMP(*directDraw, store, "splash.bmp", 1, 0, false);
    store.Close();
    if (!made)
        return false;
    return Create(*directDraw, std::move(picture));
}

bool zoltSplash::Create(rtzyDirectDraw4& directDraw, std::unique_ptr<rtzySprite> picture)
{
    if (!picture)
        return false;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(picture->GetFrameWidth());
    desc.dwHeight = DWORD(picture->GetFrameHeight());
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface4* made = directDraw.CreateSurfaceInterface(desc);
    if (made == nullptr) {
        std::string error;
        GetDirectXErrorName(directDraw.GetLastResult(), error);
        DebugLog("Couldn't create progress dialog surface because %s", error.c_str());
        return false;
    }
    // On the failure above nothing is kept: the picture goes with the argument and the splash
    // stays unbuilt, so Increment draws nothing.
    m_picture = std::move(picture);
    m_surface = std::make_unique<rtzyDirectDrawSurface4>(made, true);
    const auto& services = zolt::Services();
    m_x = services.screenWidth / 2 - m_surface->GetWidth() / 2;
    m_y = services.screenHeight / 2 - m_surface->GetHeight() / 2;
    return true;
}

void zoltSplash::SetStatusText(const char* text)
{
    m_secondLine = m_firstLine;
    m_firstLine = text ? text : "";
}

void zoltSplash::Increment()
{
    ++m_steps;
    // With a total of 300, step 150 gives 50 percent. A total of 0 keeps it at 0, and steps past
    // the total stay at 100.
    m_percent = m_total > 0 ? std::min(m_steps * 100 / m_total, 100) : 0;
    rtzyDirectDrawSurface4* screen = TheResourcer().frontSurface;
    if (!m_surface || screen == nullptr)
        return;
    // Most steps move the bar by less than a pixel: drawn again, the screen would get the same
    // pixels, at the price of two presents of the whole screen.
    const Shown now { screen, FilledWidth(), m_firstLine, m_secondLine };
    // A fresh Shown holds a width of -1, so the first step that has a screen always draws.
    if (now.screen == m_shown.screen && now.filled == m_shown.filled && now.firstLine == m_shown.firstLine
        && now.secondLine == m_shown.secondLine)
        return;
    Draw(*screen);
    m_shown = now;
}

int zoltSplash::FilledWidth() const
{
    // The bar's inside is 148 pixels (150 less its one-pixel frame on each side), so 50 percent
    // fills 74.
    return m_percent * 148 / 100;
}

void zoltSplash::Draw(rtzyDirectDrawSurface4& primary)
{
    const int sw = m_surface->GetWidth();
    const int sh = m_surface->GetHeight();
    m_picture->m_currentFrame = 0;
    m_picture->SetPosition(0, 0);
    m_picture->Draw(*m_surface, false);
    // The picture is composed off screen and copied to the visible surface in a single transfer.
    RECT destination { m_x, m_y, m_x + sw, m_y + sh };
    primary.Blt(&destination, *m_surface, nullptr, DDBLT_WAIT, nullptr);

    HDC dc = nullptr;
    if (!primary.GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, TRANSPARENT);
    const std::string version = std::string("Version ") + kVersion;
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutA(dc, m_x + 5, m_y + sh - 18, version.c_str(), int(version.size()));
    // Status lines and bar start 75 pixels left of the picture's middle, so the 150-pixel bar is
    // centred under it.
    const int left = m_x + sw / 2 - 75;
    // The previous line in black erases it on the black screen.
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, left, m_y + sh + 5, m_secondLine.c_str(), int(m_secondLine.size()));
    SetTextColor(dc, kStatusColour);
    TextOutA(dc, left, m_y + sh + 5, m_firstLine.c_str(), int(m_firstLine.size()));

    const int top = m_y + sh + 20;
    const RECT bar { left, top, left + 150, top + 10 };
    // Both brushes are made and deleted at every drawing.
    HBRUSH status = CreateSolidBrush(kStatusColour);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &bar, status);
    // At 100 percent filled reaches bar.right - 1, which leaves the black rest empty.
    const int filled = left + 1 + FilledWidth();
    const RECT done { left + 1, top + 1, filled, bar.bottom - 1 };
    const RECT rest { filled, top + 1, bar.right - 1, bar.bottom - 1 };
    FillRect(dc, &done, status);
    FillRect(dc, &rest, black);
    DeleteObject(status);
    DeleteObject(black);
    primary.ReleaseDC(dc);
}
