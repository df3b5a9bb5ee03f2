/*
 * Creates a DirectDraw surface from the caller's description. It works on a copy of that
 * description, filling in the caps, size and format, then checks size limits on 64-bit byte counts
 * and picks video or system memory. For a flipping primary it builds the front buffer and every
 * back buffer in one call. The primary is recorded on the device, which keeps a second primary
 * from being made.
 */
#include "platform/ddraw/Device.h"

#include <limits>

namespace {

// The limit on each side. It is checked before any byte total, so pitch times height always fits
// in 64 bits.
constexpr DWORD kMaxSide = 16384;
// The limit on total bytes, counted over a whole flip chain. At 16384 by 16384 and 32 bits, one
// surface needs 1 GiB and fails here with DDERR_TOOBIGSIZE.
constexpr std::uint64_t kMaxBytes = 256ull * 1024 * 1024;

// A z-buffer only needs a depth of 16 or 32. For 16, 24 and 32 bits, the red, green and blue masks
// must each be non-zero and must not overlap. For example, 5:6:5 with masks 0xF800, 0x07E0 and
// 0x001F passes. Alpha masks are not checked.
bool ValidFormat(const gdi::PixelFormat& f, bool zbuffer)
{
    if (zbuffer)
        return f.bitCount == 16 || f.bitCount == 32;
    // Palettized depths of 1, 4 and 8 bits pass without any masks.
    switch (f.bitCount) {
    case 1:
    case 4:
    case 8:
        return true;
    case 16:
    case 24:
    case 32:
        return f.redMask && f.greenMask && f.blueMask && !(f.redMask & f.greenMask) && !(f.greenMask & f.blueMask)
            && !(f.redMask & f.blueMask);
    default:
        return false;
    }
}

} // namespace

HRESULT IDirectDraw4::CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface4** out, IUnknown* outer)
{
    // Aggregation through an outer object is refused.
    if (desc == nullptr || out == nullptr || outer != nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    ddraw::Device& device = *m_device;
    // Changes go to this copy, so the caller's description stays as it was. With no DDSD_CAPS, the
    // surface becomes off-screen plain.
    DDSURFACEDESC2 d = *desc;
    if (!(d.dwFlags & DDSD_CAPS)) {
        d.dwFlags |= DDSD_CAPS;
        d.ddsCaps = {};
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    }
    DWORD caps = d.ddsCaps.dwCaps;
    const bool primary = (caps & DDSCAPS_PRIMARYSURFACE) != 0;
    const bool zbuffer = (caps & DDSCAPS_ZBUFFER) != 0;
    const bool flipping = (caps & DDSCAPS_FLIP) != 0;
    // A surface cannot ask for both kinds of memory at once.
    if ((caps & DDSCAPS_VIDEOMEMORY) && (caps & DDSCAPS_SYSTEMMEMORY))
        return DDERR_INVALIDCAPS;

    // Unless an off-screen surface gives its own pixel format, it takes the display's format.
    gdi::PixelFormat format = device.format;
    DDPIXELFORMAT pixelFormat = ddraw::FromPixelFormat(format);
    if (primary) {
        // A primary takes its size and format from the display, so giving any of them is an error.
        if (d.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT))
            return DDERR_INVALIDPARAMS;
        if (device.primary != nullptr)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        if (flipping) {
            if (!device.Exclusive())
                return DDERR_NOEXCLUSIVEMODE;
            // A flip chain needs DDSCAPS_COMPLEX and at least one back buffer.
            if (!(caps & DDSCAPS_COMPLEX) || !(d.dwFlags & DDSD_BACKBUFFERCOUNT) || d.dwBackBufferCount == 0)
                return DDERR_INVALIDCAPS;
        }
        // After this point the primary's size is the screen's size, and the byte counts below use
        // it.
        d.dwWidth = static_cast<DWORD>(device.width);
        d.dwHeight = static_cast<DWORD>(device.height);
        // The screen is in video memory.
        caps = (caps & ~DDSCAPS_SYSTEMMEMORY) | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_VISIBLE
            | (flipping ? DDSCAPS_FRONTBUFFER : 0);
    } else {
        if (!(d.dwFlags & DDSD_WIDTH) || !(d.dwFlags & DDSD_HEIGHT) || d.dwWidth == 0 || d.dwHeight == 0)
            return DDERR_INVALIDPARAMS;
        if (flipping)
            return DDERR_INVALIDCAPS; // only the primary surface makes flip chains here
        // Width is checked before height, and both before the byte total, so each limit reports
        // its own error.
        if (d.dwWidth > kMaxSide)
            return DDERR_TOOBIGWIDTH;
        if (d.dwHeight > kMaxSide)
            return DDERR_TOOBIGHEIGHT;
        // A given format replaces the display format. Its dwSize is normalised in the kept copy.
        if (d.dwFlags & DDSD_PIXELFORMAT) {
            format = ddraw::ToPixelFormat(d.ddpfPixelFormat);
            pixelFormat = d.ddpfPixelFormat;
            pixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        } else if (zbuffer) {
            return DDERR_INVALIDPIXELFORMAT;
        }
        // The DDPF_ZBUFFER flag must agree with DDSCAPS_ZBUFFER in both directions.
        if (zbuffer != ((pixelFormat.dwFlags & DDPF_ZBUFFER) != 0) || !ValidFormat(format, zbuffer))
            return DDERR_INVALIDPIXELFORMAT;
    }

    const std::uint64_t pitch = gdi::StrideFor(static_cast<int>(d.dwWidth), format.bitCount);
    const std::uint64_t bytes = pitch * d.dwHeight;
    // The chain is the front buffer plus its back buffers. With two back buffers, three times the
    // bytes are checked.
    const std::uint32_t chain = primary && flipping ? 1 + d.dwBackBufferCount : 1;
    if (bytes * chain > kMaxBytes)
        return DDERR_TOOBIGSIZE;

    // Placement: video memory when asked or when it fits; system memory when asked.
    if (!primary && !(caps & DDSCAPS_SYSTEMMEMORY)) {
        // The check is against video memory the device already uses. An explicit request for video
        // memory fails when the surface won't fit. Without that request, the surface goes to
        // whichever memory it fits.
        const bool fits = device.videoMemoryUsed + bytes <= ddraw::kVideoMemoryBytes;
        if (caps & DDSCAPS_VIDEOMEMORY) {
            if (!fits)
                return DDERR_OUTOFVIDEOMEMORY;
        }
        caps |= fits ? (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM) : DDSCAPS_SYSTEMMEMORY;
    }
    // A primary always takes video memory, so its whole chain must fit there.
    if (primary && device.videoMemoryUsed + bytes * chain > ddraw::kVideoMemoryBytes)
        return DDERR_OUTOFVIDEOMEMORY;

    d.ddsCaps.dwCaps = caps;
    auto* surface = new IDirectDrawSurface4(m_device, d, format);
    surface->m_pixelFormat = pixelFormat;
    // Recording the primary here makes the check above refuse the next primary.
    if (primary)
        device.primary = surface;
    IDirectDrawSurface4* previous = surface;
    // Each back buffer is attached to the one before it, giving front, then back 1, then back 2.
    // Each one records the front buffer as its owner.
    for (std::uint32_t i = 1; i < chain; ++i) {
        DDSURFACEDESC2 back = d;
        // Back buffers lose the primary, front and visible caps and gain DDSCAPS_BACKBUFFER.
        back.ddsCaps.dwCaps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER | DDSCAPS_VISIBLE))
            | DDSCAPS_BACKBUFFER;
        auto* buffer = new IDirectDrawSurface4(m_device, back, format);
        buffer->m_pixelFormat = pixelFormat;
        buffer->m_implicit = true;
        buffer->m_owner = surface;
        // The front buffer holds the chain; a back buffer taken with GetAttachedSurface is another
        // reference, so releasing it leaves the chain whole.
        previous->m_attached.push_back(buffer);
        previous = buffer;
    }
    *out = surface;
    return DD_OK;
}
