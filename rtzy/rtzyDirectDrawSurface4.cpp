/*
 * Wraps one DirectDraw surface, either owning its reference or borrowing one held by a flip chain.
 * It forwards blits, flips, locks, device contexts and colour keys, recording each result.
 * GetWidth, GetHeight and GetRect read the size from a fresh surface description. MatchColor finds
 * the pixel value of an RGB colour by letting the drawing layer write it, then reading it back
 * under a lock; Fill and FillRect use that value for colour-fill blits.
 */
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// 0xRRGGBB as the drawing layer's colour order (0x00BBGGRR).
COLORREF ToColorRef(DWORD color)
{
    // Example: 0x123456 becomes 0x563412; red and blue swap and green stays in place.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

DWORD MaskToBitCount(DWORD value, DWORD bitCount)
{
    // Shifting by 32 is undefined, hence the first case. Example: 16 bits turn 0xABCD1234 into
    // 0x1234, and 0 bits give 0.
    return bitCount >= 32 ? value : value & ((DWORD(1) << bitCount) - 1);
}

}

rtzyDirectDrawSurface4::rtzyDirectDrawSurface4(IDirectDrawSurface4* surface, bool owns)
    : m_pIDDS4(surface)
    , m_owns(owns)
{
}

rtzyDirectDrawSurface4::~rtzyDirectDrawSurface4()
{
    // Borrowed surfaces, such as those GetAttachedSurface makes, are left to their chain.
    if (m_owns && m_pIDDS4)
        m_pIDDS4->Release();
}

bool rtzyDirectDrawSurface4::AddAttachedSurface(rtzyDirectDrawSurface4& surface)
{
    return Record(m_pIDDS4->AddAttachedSurface(surface.m_pIDDS4));
}

bool rtzyDirectDrawSurface4::Blt(RECT* destRect, rtzyDirectDrawSurface4& source, RECT* sourceRect, DWORD flags,
    DDBLTFX* fx)
{
    return Record(m_pIDDS4->Blt(destRect, source.m_pIDDS4, sourceRect, flags, fx));
}

bool rtzyDirectDrawSurface4::BltFast(DWORD x, DWORD y, rtzyDirectDrawSurface4& source, RECT* sourceRect, DWORD flags)
{
    return Record(m_pIDDS4->BltFast(x, y, source.m_pIDDS4, sourceRect, flags));
}

bool rtzyDirectDrawSurface4::Flip(rtzyDirectDrawSurface4* target, DWORD flags)
{
    // A null target flips to the next surface in the chain.
    return Record(m_pIDDS4->Flip(target ? target->m_pIDDS4 : nullptr, flags));
}

std::unique_ptr<rtzyDirectDrawSurface4> rtzyDirectDrawSurface4::GetAttachedSurface(DDSCAPS2& caps)
{
    IDirectDrawSurface4* attached = nullptr;
    if (!Record(m_pIDDS4->GetAttachedSurface(&caps, &attached)) || attached == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirectDrawSurface4::GetAttachedSurface couldn't get attached IDirectDrawSurface4 (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    // The chain keeps the surface alive; the wrapper borrows it.
    attached->Release();
    return std::make_unique<rtzyDirectDrawSurface4>(attached, false);
}

bool rtzyDirectDrawSurface4::GetDC(HDC* dc)
{
    return Record(m_pIDDS4->GetDC(dc));
}

bool rtzyDirectDrawSurface4::ReleaseDC(HDC dc)
{
    return Record(m_pIDDS4->ReleaseDC(dc));
}

std::unique_ptr<CDC> rtzyDirectDrawSurface4::GetDC()
{
    HDC hdc = nullptr;
    if (!Record(m_pIDDS4->GetDC(&hdc)) || hdc == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirectDrawSurface4::GetDC (CDC*) Couldn't get HDC (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    // The caller hands the CDC back through ReleaseDC(unique_ptr), which detaches the handle
    // before deleting the CDC.
    auto dc = std::make_unique<CDC>();
    dc->Attach(hdc);
    return dc;
}

bool rtzyDirectDrawSurface4::ReleaseDC(std::unique_ptr<CDC> dc)
{
    rtzyLog& log = rtzyLog::Library();
    // The lines print 32-bit values: pointers show their low half.
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC m_pIDDS4=%d", int(reinterpret_cast<std::uintptr_t>(m_pIDDS4)));
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC pDC=%d", int(reinterpret_cast<std::uintptr_t>(dc.get())));
    // A null CDC returns false without recording any result.
    if (!dc)
        return false;
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC pDC->m_hDC=%d", int(reinterpret_cast<std::uintptr_t>(dc->m_hDC)));
    // The handle is detached first so that deleting the CDC does not touch it; it must go back
    // through the surface.
    HDC hdc = dc->Detach();
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC Detached OK");
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC hDC=%d", int(reinterpret_cast<std::uintptr_t>(hdc)));
    dc.reset();
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC Deleted OK");
    const bool released = Record(m_pIDDS4->ReleaseDC(hdc));
    log.LogVerbose("\r\nrtzyDirectDrawSurface4::ReleaseDC Released %d", int(m_lastResult));
    return released;
}

bool rtzyDirectDrawSurface4::GetSurfaceDesc(DDSURFACEDESC2* desc)
{
    return Record(m_pIDDS4->GetSurfaceDesc(desc));
}

bool rtzyDirectDrawSurface4::IsLost()
{
    // Returns true when the check fails, which is how a lost surface reports itself.
    return !Record(m_pIDDS4->IsLost());
}

bool rtzyDirectDrawSurface4::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event)
{
    return Record(m_pIDDS4->Lock(rect, desc, flags, event));
}

bool rtzyDirectDrawSurface4::Unlock(RECT* rect)
{
    return Record(m_pIDDS4->Unlock(rect));
}

bool rtzyDirectDrawSurface4::Restore()
{
    return Record(m_pIDDS4->Restore());
}

bool rtzyDirectDrawSurface4::SetColorKey(DWORD flags, DDCOLORKEY* key)
{
    return Record(m_pIDDS4->SetColorKey(flags, key));
}

int rtzyDirectDrawSurface4::GetWidth()
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    // Returns 0 when the query fails or the description carries no width.
    if (!GetSurfaceDesc(&desc) || !(desc.dwFlags & DDSD_WIDTH))
        return 0;
    return int(desc.dwWidth);
}

int rtzyDirectDrawSurface4::GetHeight()
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    if (!GetSurfaceDesc(&desc) || !(desc.dwFlags & DDSD_HEIGHT))
        return 0;
    return int(desc.dwHeight);
}

void rtzyDirectDrawSurface4::GetRect(RECT* rect)
{
    rect->left = 0;
    rect->top = 0;
    rect->right = GetWidth();
    rect->bottom = GetHeight();
}

DWORD rtzyDirectDrawSurface4::MatchColor(DWORD color)
{
    // Let the drawing layer turn the colour into a pixel at (0, 0), then read that pixel back.
    const COLORREF wanted = ToColorRef(color);
    COLORREF kept = 0;
    HDC dc = nullptr;
    // The DC is given back before the lock below, because holding a surface DC keeps the surface
    // locked; the same order is kept when the pixel is restored after Unlock.
    const bool viaDC = SUCCEEDED(m_pIDDS4->GetDC(&dc)) && dc != nullptr;
    if (viaDC) {
        kept = ::GetPixel(dc, 0, 0);
        ::SetPixel(dc, 0, 0, wanted);
        m_pIDDS4->ReleaseDC(dc);
    }

    // All bits set is the value returned when the lock fails.
    DWORD result = DWORD(-1);
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    HRESULT hr;
    // The lock is retried for as long as the surface is still drawing; any other result ends the
    // loop and is recorded.
    while ((hr = m_pIDDS4->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) { }
    Record(hr);
    if (SUCCEEDED(hr)) {
        const DWORD bitCount = desc.ddpfPixelFormat.dwRGBBitCount;
        if (viaDC) {
            // Only the bytes of the one pixel are read: a 1 by 1 surface may hold fewer than four.
            const std::size_t bytes = std::clamp<std::size_t>((bitCount + 7) / 8, 1, 4);
            std::uint8_t raw[4] {};
            std::memcpy(raw, desc.lpSurface, bytes);
            // The bytes are joined low byte first, then masked to the pixel's width.
            const DWORD word = DWORD(raw[0]) | DWORD(raw[1]) << 8 | DWORD(raw[2]) << 16 | DWORD(raw[3]) << 24;
            result = MaskToBitCount(word, bitCount);
        } else {
            // Without a device context the pixel at (0, 0) is not ours: encode from the format.
            result = MaskToBitCount(gdi::PixelFromColor(ddraw::ToPixelFormat(desc.ddpfPixelFormat), {}, wanted),
                bitCount);
        }
        m_pIDDS4->Unlock(nullptr);
    }

    // The saved pixel is put back only when it was saved through a DC.
    if (viaDC && SUCCEEDED(m_pIDDS4->GetDC(&dc)) && dc != nullptr) {
        ::SetPixel(dc, 0, 0, kept);
        m_pIDDS4->ReleaseDC(dc);
    }
    return result;
}

bool rtzyDirectDrawSurface4::Fill(DWORD color, RECT* rect)
{
    DDBLTFX fx {};
    fx.dwSize = 100;
    // The fill value must be in the surface's pixel format, so the RGB colour is matched first.
    fx.dwFillColor = MatchColor(color);
    // A null rect fills the whole surface, and DDBLT_WAIT retries while the blitter is busy.
    return Record(m_pIDDS4->Blt(rect, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx));
}

bool rtzyDirectDrawSurface4::FillRect(DWORD color, int left, int top, int right, int bottom)
{
    RECT rect { left, top, right, bottom };
    return Fill(color, &rect);
}
