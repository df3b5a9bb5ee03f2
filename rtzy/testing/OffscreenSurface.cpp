/*
 * Helpers that make system-memory surfaces for tests and tools. MakeOffscreenSurface describes a
 * plain off-screen surface and adds a pixel format only when one is passed. MakeFlipScreen sets a
 * 16-bit full-screen mode, then creates a primary with one attached back buffer, and fills the
 * caller's FlipScreen.
 */
#include "rtzy/testing/OffscreenSurface.h"

#include "platform/ddraw/DDraw.h"

#include <cstdint>

namespace rtzy::test {

std::unique_ptr<rtzyDirectDrawSurface4> MakeOffscreenSurface(rtzyDirectDraw4& directDraw, int width, int height,
    std::optional<gdi::PixelFormat> format)
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    // Without DDSD_PIXELFORMAT, the surface takes the format of the current display.
    if (format) {
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat = ddraw::FromPixelFormat(*format);
    }
    return directDraw.CreateSurface(desc);
}

bool MakeFlipScreen(rtzyDirectDraw4& directDraw, int width, int height, FlipScreen& screen)
{
    // The same fixed value stands in as a window handle; no window is created.
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    if (!directDraw.SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)
        || !directDraw.SetDisplayMode(width, height, 16, 0, 0))
        return false;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // No 3D-device capability is asked for here, unlike the chain the 3D tests build.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    screen.primary = directDraw.CreateSurface(desc);
    if (!screen.primary)
        return false;
    DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    screen.back = screen.primary->GetAttachedSurface(caps);
    // True only when the back buffer was found on the primary.
    return screen.back != nullptr;
}

} // namespace rtzy::test
