/*
 * Implements the DirectDraw 2 wrapper and the DirectX 5 surface and sprite calls built on it. Each
 * creation obtains the older interface, queries the newer one and releases the first, so the
 * returned wrapper holds a single reference. CreateSurfaceFromBMP uses CreateSurface and then
 * copies a bitmap file in through GDI device contexts. rtzySprite::CreateFromBMP uses that to make
 * a colour-keyed sheet of frames.
 */
#include "mirrin/DirectX5.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"

namespace mirrin {

rtzyDirectDraw2::rtzyDirectDraw2(IDirectDraw2* directDraw)
    : m_pDD2(directDraw)
{
}

rtzyDirectDraw2::~rtzyDirectDraw2()
{
    if (m_pDD2)
        m_pDD2->Release();
}

bool rtzyDirectDraw2::SetCooperativeLevel(HWND window, DWORD flags)
{
    return Record(m_pDD2->SetCooperativeLevel(window, flags));
}

bool rtzyDirectDraw2::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags)
{
    return Record(m_pDD2->SetDisplayMode(width, height, bitsPerPixel, refreshRate, flags));
}

std::unique_ptr<rtzyDirectDrawSurface3> rtzyDirectDraw2::CreateSurface(DDSURFACEDESC& desc)
{
    IDirectDrawSurface* first = nullptr;
    // The number at the end of the log line is 1 when the failure was DDERR_OUTOFVIDEOMEMORY and 0
    // for any other failure.
    if (!Record(m_pDD2->CreateSurface(&desc, &first, nullptr)) || first == nullptr) {
        rtzyDirectX::Log("\r\nERROR: Couldn't create DirectDrawSurface Interface! %d",
            m_lastResult == DDERR_OUTOFVIDEOMEMORY ? 1 : 0);
        return nullptr;
    }
    void* queried = nullptr;
    const bool ok = Record(first->QueryInterface(IID_IDirectDrawSurface3, &queried)) && queried != nullptr;
    first->Release();
    if (!ok) {
        rtzyDirectX::Log("\r\nERROR: Couldn't create DirectDrawSurface3 Interface!");
        return nullptr;
    }
    // Passing true makes this wrapper own the reference, unlike the non-owning wrappers that
    // GetAttachedSurface returns with false.
    return std::make_unique<rtzyDirectDrawSurface3>(static_cast<IDirectDrawSurface3*>(queried), true);
}

std::unique_ptr<rtzyDirect3D2> rtzyDirectDraw2::CreateDirect3D2()
{
    void* queried = nullptr;
    // Direct3D 2 is reached by querying the DirectDraw object itself. The new wrapper takes that
    // reference and enumerates devices as it is built.
    if (!Record(m_pDD2->QueryInterface(IID_IDirect3D2, &queried)) || queried == nullptr) {
        rtzyDirectX::Log("\r\nERROR: Couldn't create Direct3D2 Interface!");
        return nullptr;
    }
    return std::make_unique<rtzyDirect3D2>(static_cast<IDirect3D2*>(queried));
}

std::unique_ptr<rtzyDirectDrawSurface3> rtzyDirectDraw2::CreateSurfaceFromBMP(const char* path, DDSURFACEDESC& desc)
{
    // A missing or unreadable file yields a null bitmap, and then no surface is created.
    auto* bitmap = reinterpret_cast<HBITMAP>(
        LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return nullptr;
    BITMAP facts {};
    GetObject(bitmap, sizeof facts, &facts);
    // The caller's description is changed in place to the picture's size. For example, a 401 by
    // 300 file makes a 401 by 300 surface with the width and height flags set.
    desc.dwWidth = DWORD(facts.bmWidth);
    desc.dwHeight = DWORD(facts.bmHeight);
    desc.dwFlags |= DDSD_HEIGHT | DDSD_WIDTH;
    std::unique_ptr<rtzyDirectDrawSurface3> surface = CreateSurface(desc);
    if (!surface) {
        DeleteObject(bitmap);
        return nullptr;
    }
    HDC surfaceDC = nullptr;
    if (!surface->GetDC(&surfaceDC) || surfaceDC == nullptr) {
        surface.reset();
        rtzyDirectX::Log("\r\nrtzyDirectDraw2::CreateSurfaceFromBMP couldn't GetDC.");
        DeleteObject(bitmap);
        return nullptr;
    }
    // The three GDI steps stop at the first one that fails and keep its message. The DCs and the
    // bitmap are then freed on one shared path, and only after that does a failure discard the
    // surface.
    const char* failure = nullptr;
    HDC memoryDC = CreateCompatibleDC(surfaceDC);
    if (memoryDC == nullptr)
        failure = "\r\nrtzyDirectDraw2::CreateSurfaceFromBMP CreateCompatibleDC failed.";
    else if (SelectObject(memoryDC, bitmap) == nullptr)
        failure = "\r\nrtzyDirectDraw2::CreateSurfaceFromBMP SelectObject failed.";
    else if (!BitBlt(surfaceDC, 0, 0, facts.bmWidth, facts.bmHeight, memoryDC, 0, 0, SRCCOPY))
        failure = "\r\nrtzyDirectDraw2::CreateSurfaceFromBMP couldn't blit DIB to surface.";
    if (failure != nullptr)
        rtzyDirectX::Log("%s", failure);
    if (memoryDC != nullptr)
        DeleteDC(memoryDC);
    surface->ReleaseDC(surfaceDC);
    DeleteObject(bitmap);
    if (failure != nullptr)
        return nullptr;
    return surface;
}

std::unique_ptr<rtzyDirectDrawSurface3> rtzyDirectDrawSurface3::GetAttachedSurface(DDSCAPS& caps)
{
    IDirectDrawSurface3* attached = nullptr;
    if (!Record(m_pIDDS4->GetAttachedSurface(&caps, &attached)) || attached == nullptr) {
        rtzyDirectX::Log("\r\nrtzyDirectDrawSurface3::GetAttachedSurface couldn't get attached IDirectDrawSurface3 (%s)",
            ErrorName10(m_lastResult).c_str());
        return nullptr;
    }
    // The flipping chain keeps the surface alive; the wrapper only uses it.
    attached->Release();
    return std::make_unique<rtzyDirectDrawSurface3>(attached, false);
}

bool rtzyDirectDrawSurface3::GetSurfaceDesc(DDSURFACEDESC* desc)
{
    return Record(m_pIDDS4->GetSurfaceDesc(desc));
}

bool rtzySprite::CreateFromBMP(rtzyDirectDraw2& directDraw, const char* path, int frameCount, DWORD colorKey,
    bool videoMemory)
{
    DDSURFACEDESC desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (videoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    std::unique_ptr<rtzyDirectDrawSurface3> surface = directDraw.CreateSurfaceFromBMP(path, desc);
    if (!surface)
        return false;
    // A count below one would divide by zero; the sheet is then one frame.
    m_frameCount = frameCount < 1 ? 1 : frameCount;
    m_width = surface->GetWidth();
    // Frames are stacked vertically. A 65-row sheet of 4 frames gives 16-row frames, and the one
    // leftover row is never a frame.
    m_frameHeight = surface->GetHeight() / m_frameCount;
    // The 0xRRGGBB colour becomes the surface's own pixel value and serves as both ends of the
    // source key range, so only that exact pixel value is transparent.
    const DWORD pixel = surface->MatchColor(colorKey);
    DDCOLORKEY key { pixel, pixel };
    // The surface is stored before the key is set, so if setting the key fails the sprite still
    // holds the surface while returning false.
    m_surface = std::move(surface);
    if (!m_surface->SetColorKey(DDCKEY_SRCBLT, &key)) {
        rtzyDirectX::Log("\r\nrtzySprite::CreateFromBMP couldn't set ColorKey");
        return false;
    }
    // Name, frame and position are reset only once every step has succeeded.
    m_name = path;
    m_currentFrame = 0;
    m_x = 0;
    m_y = 0;
    return true;
}

} // namespace mirrin
