#pragma once
// State shared by a DirectDraw object and its surfaces: the cooperative level, the display mode,
// the video memory in use and the surfaces alive (so that they can be lost together).

#include "platform/ddraw/DDraw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ddraw {

struct Device {
    DWORD cooperativeFlags { 0 };
    HWND window { nullptr };
    bool modeSet { false };
    int width { 0 };
    int height { 0 };
    gdi::PixelFormat format { gdi::PixelFormat::Xrgb8888() };
    std::uint64_t videoMemoryUsed { 0 };
    IDirectDrawSurface4* primary { nullptr };
    std::vector<IDirectDrawSurface4*> surfaces;

    bool Exclusive() const { return (cooperativeFlags & DDSCL_EXCLUSIVE) != 0; }
    void Forget(IDirectDrawSurface4* surface)
    {
        surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), surface), surfaces.end());
        if (primary == surface)
            primary = nullptr;
    }
};

struct SurfaceMemory {
    std::vector<std::uint8_t> bytes;
    std::vector<RGBQUAD> palette;
    int width { 0 };
    int height { 0 };
    std::size_t pitch { 0 };
    gdi::PixelFormat format;

    gdi::PixelView View()
    {
        gdi::PixelView v;
        v.bits = bytes.data();
        v.width = width;
        v.height = height;
        v.pitch = static_cast<std::ptrdiff_t>(pitch);
        v.format = format;
        v.palette = palette;
        return v;
    }
};

// The format a display of this depth uses (16 bits: 5:6:5).
gdi::PixelFormat FormatForDepth(int bitsPerPixel);

} // namespace ddraw
