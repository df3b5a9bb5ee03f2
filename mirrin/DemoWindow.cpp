/*
 * Sets up the demonstration's full-screen display through the rtzy wrappers. CreateDemoWindow
 * makes a tiny popup; CreateDisplay then takes exclusive full-screen mode at 640x480 in 16 bits on
 * display device 1. It builds a flipping primary with one back buffer, attaches a z-buffer, wraps
 * the 3D device in a retained-mode device and shows a loading slide centred on screen before
 * posting a maximise. Each step logs its success to the demo log, and a failure returns false at
 * once, leaving the objects already made to the destructor.
 */
#include "mirrin/DemoWindow.h"

#include "mirrin/DemoLog.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Windows.h"

namespace mirrin {

namespace {

constexpr int kDemoScreenWidth = 640;
constexpr int kDemoScreenHeight = 480;
constexpr int kDemoScreenBits = 16;
constexpr int kSecondDisplayDevice = 1;
constexpr DWORD kDemoQuality = D3DRMSHADE_FLAT | D3DRMLIGHT_ON | D3DRMFILL_SOLID;

} // namespace

DWORD ZBufferDepthFor(DWORD depthFlags)
{
    // Flags are checked from deepest to shallowest and the first supported depth is returned:
    // flags for 16 and 24 bits give 24, and no flag gives 0, which CreateDisplay rejects.
    static constexpr struct {
        DWORD flag;
        DWORD bits;
    } kDepths[] = { { DDBD_32, 32 }, { DDBD_24, 24 }, { DDBD_16, 16 }, { DDBD_8, 8 } };
    for (const auto& depth : kDepths)
        if (depthFlags & depth.flag)
            return depth.bits;
    return 0;
}

POINT CentredOnScreen(int width, int height)
{
    // Centred on the 640x480 demo mode, not on the window: a 320x200 frame lands at (160, 140).
    return POINT { kDemoScreenWidth / 2 - width / 2, kDemoScreenHeight / 2 - height / 2 };
}

zoltMain::zoltMain(rtzyDirectX& library)
    : m_library(library)
{
}

zoltMain::~zoltMain()
{
    DemoLog("\r\nzoltMain::~zoltMain started.");
    // The retained-mode device is released before the device and surfaces it was built from, and
    // the window is destroyed last.
    m_rmDevice.reset();
    m_zBuffer.reset();
    m_device.reset();
    m_primary.reset();
    m_backBuffer.reset();
    m_direct3D.reset();
    m_directDraw.reset();
    m_slide.reset();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

bool zoltMain::CreateDemoWindow()
{
    CWinApp* app = AfxGetApp();
    HICON icon = app != nullptr ? app->LoadIcon(kIconId) : nullptr;
    LPCSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr,
        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), icon);
    // A 2x2 popup at the origin; what appears on screen comes from the exclusive full-screen mode
    // CreateDisplay sets on this window.
    if (!CreateEx(0, className, kTitle, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU, 0, 0, 2, 2, nullptr, nullptr))
        return false;
    UpdateWindow();
    return true;
}

bool zoltMain::CreateDisplay()
{
    // Each step needs the ones before it.
    m_library.Initialise();

    m_directDraw = m_library.CreateDirectDraw(kSecondDisplayDevice);
    if (!m_directDraw)
        return false;
    DemoLog("\r\n --> rtzyDirectDraw2 object created.");
    if (!m_directDraw->SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))
        return false;
    DemoLog("\r\n --> rtzyDirectDraw2::SetCooperativeLevel passed.");
    if (!m_directDraw->SetDisplayMode(kDemoScreenWidth, kDemoScreenHeight, kDemoScreenBits, 0, 0))
        return false;
    DemoLog("\r\n --> rtzyDirectDraw2::SetDisplayMode passed.");

    m_direct3D = m_directDraw->CreateDirect3D2();
    if (!m_direct3D)
        return false;
    // Device 0's description decides the z-buffer's memory and depth, and the same index creates
    // the device below.
    const rtzyDirect3DDeviceInfo* device = m_direct3D->GetDeviceInfo(0);
    if (device == nullptr)
        return false;
    DemoLog("\r\n --> rtzyDirect3D2 object created.");

    DDSURFACEDESC primaryDesc {};
    primaryDesc.dwSize = sizeof primaryDesc;
    primaryDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // One complex flipping chain: the back buffer is created with the primary and fetched with
    // GetAttachedSurface.
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    primaryDesc.dwBackBufferCount = 1;
    m_primary = m_directDraw->CreateSurface(primaryDesc);
    if (!m_primary) {
        const HRESULT why = m_directDraw->GetLastResult();
        if (why == E_OUTOFMEMORY || why == DDERR_OUTOFVIDEOMEMORY)
            DemoLog("\r\nThere was not enough video memory to create the rendering surfaces.");
        else
            DemoLog("\r\nCreateSurface for fullscreen flipping surface failed.");
        return false;
    }
    DDSCAPS backCaps { DDSCAPS_BACKBUFFER };
    m_backBuffer = m_primary->GetAttachedSurface(backCaps);
    if (!m_backBuffer) {
        DemoLog("\r\nGetAttachedSurface failed to get back buffer.");
        return false;
    }
    DemoLog("\r\n --> Created Display Buffers okay.");
    // Both buffers are cleared to 0 before anything is drawn.
    m_primary->Fill(0, nullptr);
    m_backBuffer->Fill(0, nullptr);

    DDSURFACEDESC zDesc {};
    zDesc.dwSize = sizeof zDesc;
    zDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
    zDesc.dwHeight = kDemoScreenHeight;
    zDesc.dwWidth = kDemoScreenWidth;
    // A hardware device gets its z-buffer in video memory and a software one in system memory; its
    // size matches the 640x480 mode.
    zDesc.ddsCaps.dwCaps
        = DDSCAPS_ZBUFFER | (device->m_hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    zDesc.dwZBufferBitDepth = ZBufferDepthFor(device->m_desc.dwDeviceZBufferBitDepth);
    if (zDesc.dwZBufferBitDepth == 0) {
        DemoLog("\r\nUnsupported Z-buffer bit-depth requested by device.");
        return false;
    }
    m_zBuffer = m_directDraw->CreateSurface(zDesc);
    if (!m_zBuffer) {
        rtzyDirectX::Log("\r\nrtzyDirect3DDevice2::CreateZBuffer couldn't create surface.");
        return false;
    }
    DemoLog("\r\n --> rtzyDirectDrawSurface3 (Z-Buffer) object created.");
    // The z-buffer is attached to the back buffer because the device is created on the back buffer
    // below.
    if (!m_backBuffer->AddAttachedSurface(*m_zBuffer)) {
        DemoLog("\r\nFailed to attach Z-buffer.");
        return false;
    }
    DemoLog("\r\n --> rtzyDirectDrawSurface3 (Z-Buffer) object attached.");

    m_device = m_direct3D->CreateDevice(0, *m_backBuffer);
    if (!m_device) {
        DemoLog("\r\nFailed to create rtzyDirect3DDevice2 object.");
        return false;
    }
    DemoLog("\r\n --> rtzyDirect3DDevice2 object created.");
    m_rmDevice = m_library.CreateDeviceFromD3D(*m_direct3D, *m_device);
    if (!m_rmDevice) {
        DemoLog("\r\nFailed to create rtzyDirect3DRMDevice2 object.");
        return false;
    }
    DemoLog("\r\n --> rtzyDirect3DRMDevice2 object created.");
    // Two buffers, matching the primary and its one back buffer.
    if (!m_rmDevice->SetBufferCount(2))
        return false;
    DemoLog("\r\n --> rtzyDirect3DRMDevice2::SetBufferCount passed.");
    m_rmDevice->SetQuality(kDemoQuality);
    m_rmDevice->SetTextureQuality(D3DRMTEXTURE_LINEAR);
    m_rmDevice->SetDither(false);

    m_slide = std::make_unique<rtzySprite>();
    if (!m_slide->CreateFromBMP(*m_directDraw, kSlideFile, 1, 0, false))
        return false;
    DemoLog("\r\n --> LoadingSprite::Create passed.");
    const POINT at = CentredOnScreen(m_slide->GetFrameWidth(), m_slide->GetFrameHeight());
    m_slide->SetPosition(at.x, at.y);
    // Frame 0 is drawn to the back buffer and the flip makes it visible; DDFLIP_WAIT waits until
    // the flip can be done.
    m_slide->m_currentFrame = 0;
    m_slide->Draw(*m_backBuffer, false);
    m_primary->Flip(nullptr, DDFLIP_WAIT);

    // The slide is on screen once flipped, so the sprite is released here, and the posted maximise
    // is handled after this returns.
    m_slide.reset();
    PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return true;
}

} // namespace mirrin
