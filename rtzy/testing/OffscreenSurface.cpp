#include "rtzy/testing/OffscreenSurface.h"

#include "platform/ddraw/DDraw.h"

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
    if (format) {
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat = ddraw::FromPixelFormat(*format);
    }
    return directDraw.CreateSurface(desc);
}

} // namespace rtzy::test
