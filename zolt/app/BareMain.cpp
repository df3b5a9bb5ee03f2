/*
 * Sets up a full-screen exclusive DirectDraw display with a flipping front surface and one
 * attached back buffer, publishes them to the shared resourcer and shell services, and loads the
 * artwork under the splash. Start must succeed before Tick draws anything. Each Tick then clears
 * the back buffer, draws only the clock and flips. Close puts back the display mode that Start
 * changed, and the destructor takes this object's surfaces out of the resourcer before freeing
 * them.
 */
#include "zolt/app/BareMain.h"

#include "zolt/common/DebugLog.h"
#include "zolt/shell/Clock.h"
#include "zolt/shell/ShellServices.h"
#include "zolt/shell/Splash.h"
#include "zolt/world/Resourcer.h"

#include "platform/ddraw/DDraw.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Messages.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"

zoltBareMain::zoltBareMain() = default;

// The resourcer's pointers are cleared only while they still point at this object's wrappers, so
// pointers set by another owner stay.
zoltBareMain::~zoltBareMain()
{
    zoltResourcer& resources = TheResourcer();
    if (resources.frontSurface == m_front.get())
        resources.frontSurface = nullptr;
    if (resources.backSurface == m_back.get())
        resources.backSurface = nullptr;
    if (resources.directDraw == m_directDraw.get())
        resources.directDraw = nullptr;
    // The clock goes first and the DirectDraw wrapper last, so the surfaces made through it are
    // released before it is.
    m_clock.reset();
    m_back.reset();
    m_front.reset();
    m_directDraw.reset();
}

unsigned zoltBareMain::Start(HWND window)
{
    m_window = window;
    // Each failing step answers its own start-up code, and both surface steps answer 6. The object
    // stays partly built, and the destructor and Close cope with that.
    if (!theDirectX.Initialise())
        return 16;
    zoltResourcer& resources = TheResourcer();
    IDirectDraw4* made = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &made, nullptr)))
        return 2;
    m_directDraw = std::make_unique<rtzyDirectDraw4>(made);
    if (!m_directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))
        return 3;
    if (!m_directDraw->SetDisplayMode(DWORD(resources.displayWidth), DWORD(resources.displayHeight),
            DWORD(resources.displayBitDepth), 0, 0))
        return 4;
    // This is set only after the mode change succeeded, so Close restores only a mode this object
    // changed.
    m_modeSet = true;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    // A complex flipping primary with one back buffer; the back buffer is taken from it below
    // rather than made on its own.
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    m_front = m_directDraw->CreateSurface(desc);
    if (!m_front)
        return 6;
    DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    m_back = m_front->GetAttachedSurface(caps);
    if (!m_back)
        return 6;
    // These are published only once both surfaces exist, so the resourcer never holds half a
    // display chain.
    resources.directDraw = m_directDraw.get();
    resources.frontSurface = m_front.get();
    resources.backSurface = m_back.get();
    zolt::ShellServices& services = zolt::Services();
    services.screenWidth = resources.displayWidth;
    services.screenHeight = resources.displayHeight;
    services.fontTiny = static_cast<HFONT>(resources.fontTiny.GetSafeHandle());

    m_front->Fill(0, nullptr);
    zoltSplash& splash = TheSplash();
    splash.Create(m_directDraw.get());
    splash.SetTotal(zoltResourcer::kLoadSteps);
    // The progress target is attached only for the load and is detached even when the load fails,
    // so the resourcer keeps no pointer to the splash.
    resources.SetProgress(&splash);
    const bool loaded = resources.Load();
    resources.SetProgress(nullptr);
    if (!loaded)
        return 14;
    m_clock = std::make_unique<zoltClock>();
    if (!m_clock->Create())
        return 1;
    // Rendering starts only after every step succeeded; an early failure leaves Tick a no-op.
    m_rendering = true;
    m_lastTick = timeGetTime();
    return 0;
}

// Paces passes at kPass. With 10 ms gone since the last pass it sleeps 15 ms. The unsigned
// subtraction still works when timeGetTime wraps. The tick is taken after the sleep, so the next
// pass is measured from now.
void zoltBareMain::Tick()
{
    // Sleeps to the next pass instead of spinning.
    const DWORD since = timeGetTime() - m_lastTick;
    if (since < kPass)
        Sleep(kPass - since);
    m_lastTick = timeGetTime();
    if (!m_rendering || !m_back)
        return;
    // A lost front surface is restored before drawing into the chain again.
    if (m_front->IsLost())
        m_front->Restore();
    m_back->Fill(0, nullptr);
    m_clock->Draw(m_back.get(), 0, 0);
    m_front->Flip(nullptr, DDFLIP_WAIT);
    ++m_frames;
}

void zoltBareMain::OnKeyDown(UINT character, UINT, UINT)
{
    // The close is posted so the window handles it after this call has returned.
    if (character == VK_ESCAPE)
        PostMessageA(m_window, WM_CLOSE, 0, 0);
}

void zoltBareMain::OnActivateApp()
{
    // Pacing restarts from now, and drawing resumes after OnDeactivateApp stopped it.
    m_lastTick = timeGetTime();
    m_rendering = true;
}

void zoltBareMain::Close()
{
    if (m_modeSet && m_directDraw)
        m_directDraw->RestoreDisplayMode();
    // Cleared so that a second Close does not restore the mode again.
    m_modeSet = false;
    TheResourcer().Close();
}
