// Blt and BltFast: validated rectangles (no clipper: a rectangle outside the surface is refused
// with DDERR_INVALIDRECT and nothing is touched), colour fills, colour keys and stretching.

#include "platform/ddraw/Device.h"
#include "platform/gdi/Blit.h"

#include <optional>

namespace {

// Accepts only a non-empty rectangle lying wholly inside width x height, with right and bottom
// exclusive. For width 32, {20,0,32,16} passes, {20,0,33,16} fails, and {5,5,3,9} fails because
// left is not below right.
bool ValidRect(const RECT& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height && r.left < r.right
        && r.top < r.bottom;
}

// Fill values are ANDed with this mask so that bits outside the format's pixel are dropped before
// writing.
std::uint32_t Mask(const gdi::PixelView& view)
{
    return gdi::PixelMask(view.format);
}

} // namespace

// Blt checks everything before it writes a pixel, so each error return leaves the destination
// untouched. Colour, depth and ROP fills need no source. Every other call validates the source,
// resolves at most one colour key, and then picks a stretch path, a keyed path or a plain copy
// path.
HRESULT IDirectDrawSurface4::Blt(const RECT* destRect, IDirectDrawSurface4* source, const RECT* sourceRect, DWORD flags,
    LPDDBLTFX fx)
{
    if (HRESULT hr = CheckUsable(); FAILED(hr))
        return hr;
    // A locked destination is refused at once. No flag here makes it wait.
    if (m_locks > 0)
        return DDERR_SURFACEBUSY;
    const gdi::PixelView dst = m_memory->View();
    // A null destination rectangle stands for the whole surface.
    const RECT dr = destRect ? *destRect : RECT { 0, 0, dst.width, dst.height };
    if (!ValidRect(dr, dst.width, dst.height))
        return DDERR_INVALIDRECT;

    if (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL)) {
        if (fx == nullptr)
            return DDERR_INVALIDPARAMS;
        const bool depth = (flags & DDBLT_DEPTHFILL) != 0;
        // A depth fill is allowed only on a z-buffer and a colour fill only on a surface that is
        // not one. If both fill flags are set, the depth fill is the one checked and used.
        if (depth != ((m_caps & DDSCAPS_ZBUFFER) != 0))
            return DDERR_INVALIDPARAMS;
        gdi::FillPixels(dst, dr, (depth ? fx->dwFillDepth : fx->dwFillColor) & Mask(dst));
        Present();
        return DD_OK;
    }
    // A ROP is looked at only with DDBLT_ROP and a non-null fx. SRCCOPY falls through to the
    // ordinary copy, BLACKNESS and WHITENESS become fills, and every other ROP is refused.
    if ((flags & DDBLT_ROP) && fx != nullptr && fx->dwROP != SRCCOPY) {
        if (fx->dwROP == BLACKNESS || fx->dwROP == WHITENESS) {
            // Black and white are turned into this format's pixel value through its palette, not
            // written as raw RGB.
            const std::uint32_t value = fx->dwROP == BLACKNESS
                ? gdi::PixelFromColor(dst.format, dst.palette, 0)
                : gdi::PixelFromColor(dst.format, dst.palette, 0xFFFFFF);
            gdi::FillPixels(dst, dr, value);
            Present();
            return DD_OK;
        }
        return DDERR_NORASTEROPHW;
    }
    if (source == nullptr)
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = source->CheckUsable(); FAILED(hr))
        return hr;
    // When the source is this surface, its lock was already checked as the destination above.
    if (source != this && source->m_locks > 0)
        return DDERR_SURFACEBUSY;
    const gdi::PixelView src = source->m_memory->View();
    // No format conversion is done: a 565 source into a 555 destination is refused even though
    // both use 16 bits.
    if (src.format != dst.format)
        return DDERR_INVALIDPIXELFORMAT;
    RECT sr = sourceRect ? *sourceRect : RECT { 0, 0, src.width, src.height };
    if (!ValidRect(sr, src.width, src.height))
        return DDERR_INVALIDRECT;

    // An override key from fx takes the place of the surface's stored key. DDBLT_KEYSRC with no
    // key set on the source fails rather than copying unkeyed.
    std::optional<gdi::ColorKeyRange> srcKey;
    if (flags & DDBLT_KEYSRCOVERRIDE) {
        if (fx == nullptr)
            return DDERR_INVALIDPARAMS;
        srcKey = gdi::ColorKeyRange { fx->ddckSrcColorkey.dwColorSpaceLowValue, fx->ddckSrcColorkey.dwColorSpaceHighValue };
    } else if (flags & DDBLT_KEYSRC) {
        if (!source->m_hasSrcKey)
            return DDERR_NOCOLORKEY;
        srcKey = gdi::ColorKeyRange { source->m_srcKey.dwColorSpaceLowValue, source->m_srcKey.dwColorSpaceHighValue };
    }
    std::optional<gdi::ColorKeyRange> destKey;
    if (flags & DDBLT_KEYDESTOVERRIDE) {
        if (fx == nullptr)
            return DDERR_INVALIDPARAMS;
        destKey = gdi::ColorKeyRange { fx->ddckDestColorkey.dwColorSpaceLowValue, fx->ddckDestColorkey.dwColorSpaceHighValue };
    } else if (flags & DDBLT_KEYDEST) {
        if (!m_hasDestKey)
            return DDERR_NOCOLORKEY;
        destKey = gdi::ColorKeyRange { m_destKey.dwColorSpaceLowValue, m_destKey.dwColorSpaceHighValue };
    }
    if (srcKey && destKey)
        return DDERR_NOCOLORKEYHW; // one key at a time

    // Mirroring swaps the source edges after ValidRect has passed, so the inverted rectangle is
    // not refused. A left-right mirror of {0,0,16,16} hands StretchPixels left 16 and right 0.
    bool mirror = false;
    if ((flags & DDBLT_DDFX) && fx != nullptr && (fx->dwDDFX & (DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN))) {
        mirror = true;
        if (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT)
            std::swap(sr.left, sr.right);
        if (fx->dwDDFX & DDBLTFX_MIRRORUPDOWN)
            std::swap(sr.top, sr.bottom);
    }
    const int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    // The stretch path is taken for any mirror or any size difference. An 8x4 source into a 16x8
    // destination stretches, while 8x4 into 8x4 copies directly.
    const bool stretch = mirror || dw != sr.right - sr.left || dh != sr.bottom - sr.top;
    if (stretch) {
        // A destination key cannot be combined with stretching. It is refused here, before
        // anything is written.
        if (destKey)
            return DDERR_NOSTRETCHHW;
        // The whole destination surface is passed as the clip rectangle.
        gdi::StretchPixels(dst, dr, RECT { 0, 0, dst.width, dst.height }, src, sr, srcKey);
    } else if (destKey) {
        gdi::CopyPixelsDestKeyed(dst, dr.left, dr.top, src, sr.left, sr.top, dw, dh, *destKey);
    } else if (srcKey) {
        gdi::CopyPixelsKeyed(dst, dr.left, dr.top, src, sr.left, sr.top, dw, dh, *srcKey);
    } else {
        gdi::CopyPixels(dst, dr.left, dr.top, src, sr.left, sr.top, dw, dh);
    }
    Present();
    return DD_OK;
}

// BltFast places the source with its top-left at x,y, never stretches, and uses at most one key.
// If both key flags are given, the source key wins.
HRESULT IDirectDrawSurface4::BltFast(DWORD x, DWORD y, IDirectDrawSurface4* source, const RECT* sourceRect, DWORD trans)
{
    if (source == nullptr)
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = CheckUsable(); FAILED(hr))
        return hr;
    if (HRESULT hr = source->CheckUsable(); FAILED(hr))
        return hr;
    if (m_locks > 0 || (source != this && source->m_locks > 0))
        return DDERR_SURFACEBUSY;
    const gdi::PixelView dst = m_memory->View();
    const gdi::PixelView src = source->m_memory->View();
    if (src.format != dst.format)
        return DDERR_INVALIDPIXELFORMAT;
    const RECT sr = sourceRect ? *sourceRect : RECT { 0, 0, src.width, src.height };
    if (!ValidRect(sr, src.width, src.height))
        return DDERR_INVALIDRECT;
    // The sizes are widened to long long so that x + w cannot wrap. For example, x = (DWORD)-10
    // becomes 4294967286, and adding w then exceeds the width, so it is refused.
    const long long w = sr.right - sr.left, h = sr.bottom - sr.top;
    if (static_cast<long long>(x) + w > dst.width || static_cast<long long>(y) + h > dst.height)
        return DDERR_INVALIDRECT;
    // After the check above, x and y are at most the destination size minus w or h, so they fit in
    // an int.
    const int dx = static_cast<int>(x), dy = static_cast<int>(y);
    if (trans & DDBLTFAST_SRCCOLORKEY) {
        if (!source->m_hasSrcKey)
            return DDERR_NOCOLORKEY;
        gdi::CopyPixelsKeyed(dst, dx, dy, src, sr.left, sr.top, static_cast<int>(w), static_cast<int>(h),
            { source->m_srcKey.dwColorSpaceLowValue, source->m_srcKey.dwColorSpaceHighValue });
    } else if (trans & DDBLTFAST_DESTCOLORKEY) {
        if (!m_hasDestKey)
            return DDERR_NOCOLORKEY;
        gdi::CopyPixelsDestKeyed(dst, dx, dy, src, sr.left, sr.top, static_cast<int>(w), static_cast<int>(h),
            { m_destKey.dwColorSpaceLowValue, m_destKey.dwColorSpaceHighValue });
    } else {
        gdi::CopyPixels(dst, dx, dy, src, sr.left, sr.top, static_cast<int>(w), static_cast<int>(h));
    }
    Present();
    return DD_OK;
}
