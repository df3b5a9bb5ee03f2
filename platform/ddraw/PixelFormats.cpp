/*
 * Converts between display depths, DirectDraw's DDPIXELFORMAT and gdi::PixelFormat.
 */
#include "platform/ddraw/Device.h"

namespace ddraw {

// Every depth other than 8, 15, 16 and 24 falls back to 32-bit XRGB, including 32 itself.
gdi::PixelFormat FormatForDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
        return gdi::PixelFormat::Indexed(8);
    case 15:
        return gdi::PixelFormat::Rgb555();
    case 16:
        return gdi::PixelFormat::Rgb565();
    case 24:
        return gdi::PixelFormat::Rgb888();
    default:
        return gdi::PixelFormat::Xrgb8888();
    }
}

// Palette flags are tested from 8 bits down, so a format carrying several maps to the deepest one.
gdi::PixelFormat ToPixelFormat(const DDPIXELFORMAT& format)
{
    if (format.dwFlags & DDPF_PALETTEINDEXED8)
        return gdi::PixelFormat::Indexed(8);
    if (format.dwFlags & DDPF_PALETTEINDEXED4)
        return gdi::PixelFormat::Indexed(4);
    if (format.dwFlags & DDPF_PALETTEINDEXED1)
        return gdi::PixelFormat::Indexed(1);
    // A z-buffer becomes a colourless 16- or 32-bit format: any depth up to 16 gives 16, and a
    // depth of 24 gives 32.
    if (format.dwFlags & DDPF_ZBUFFER) {
        gdi::PixelFormat z;
        z.bitCount = format.dwZBufferBitDepth <= 16 ? 16 : 32;
        z.redMask = z.greenMask = z.blueMask = z.alphaMask = 0;
        return z;
    }
    gdi::PixelFormat f;
    f.bitCount = static_cast<int>(format.dwRGBBitCount);
    f.redMask = format.dwRBitMask;
    f.greenMask = format.dwGBitMask;
    f.blueMask = format.dwBBitMask;
    // The alpha mask counts only when DDPF_ALPHAPIXELS is set.
    f.alphaMask = (format.dwFlags & DDPF_ALPHAPIXELS) ? format.dwRGBAlphaBitMask : 0;
    return f;
}

DDPIXELFORMAT FromPixelFormat(const gdi::PixelFormat& format)
{
    DDPIXELFORMAT pf {};
    pf.dwSize = sizeof(DDPIXELFORMAT);
    // Indexed depths other than 8 and 4 are reported as 1-bit indexed, and DDPF_RGB is set as
    // well.
    if (format.IsIndexed()) {
        pf.dwFlags = DDPF_RGB
            | (format.bitCount == 8        ? DDPF_PALETTEINDEXED8
                    : format.bitCount == 4 ? DDPF_PALETTEINDEXED4
                                           : DDPF_PALETTEINDEXED1);
        pf.dwRGBBitCount = static_cast<DWORD>(format.bitCount);
        return pf;
    }
    // The alpha flag is set exactly when the mask is nonzero.
    pf.dwFlags = DDPF_RGB | (format.alphaMask ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = static_cast<DWORD>(format.bitCount);
    pf.dwRBitMask = format.redMask;
    pf.dwGBitMask = format.greenMask;
    pf.dwBBitMask = format.blueMask;
    pf.dwRGBAlphaBitMask = format.alphaMask;
    return pf;
}

} // namespace ddraw
