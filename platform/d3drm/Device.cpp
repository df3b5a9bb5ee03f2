/*
 * Validates and stores the device's settings. Each setter returns BADVALUE and keeps the old value
 * when the input is out of range.
 */
#include "platform/d3drm/Device.h"

HRESULT IDirect3DRMDevice3::SetBufferCount(std::uint32_t count)
{
    if (count < 1 || count > 3)
        return D3DRMERR_BADVALUE;
    m_bufferCount = count;
    return D3DRM_OK;
}

HRESULT IDirect3DRMDevice3::SetQuality(D3DRMRENDERQUALITY quality)
{
    // Shade fields 3 to 7 and any bit outside the three masks are refused, e.g. 0x203.
    if ((quality & D3DRMSHADE_MASK) > D3DRMSHADE_PHONG || (quality & ~(D3DRMSHADE_MASK | D3DRMLIGHT_MASK | D3DRMFILL_MASK)))
        return D3DRMERR_BADVALUE;
    m_quality = quality;
    return D3DRM_OK;
}

HRESULT IDirect3DRMDevice3::SetTextureQuality(D3DRMTEXTUREQUALITY quality)
{
    if (quality > D3DRMTEXTURE_LINEARMIPLINEAR)
        return D3DRMERR_BADVALUE;
    m_textureQuality = quality;
    return D3DRM_OK;
}

HRESULT IDirect3DRMDevice3::SetShades(std::uint32_t shades)
{
    // Only a power of two makes shades & (shades - 1) zero: 32 passes, 24 fails (24 & 23 = 16).
    if (shades == 0 || (shades & (shades - 1)))
        return D3DRMERR_BADVALUE;
    m_shades = shades;
    return D3DRM_OK;
}

void* IDirect3DRMDevice3::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMDevice3)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}
