/*
 * Builds a headless display and 3D device chain in order and reports failure as a short label of
 * the step that failed, or an empty view on success. Each member is set as its step runs, so after
 * a failure the members made before it stay set until ResetDeviceChain releases them. For example,
 * a device index past the list leaves m_d3d made and the surfaces unmade.
 */
#include "rtzy/testing/HeadlessChain.h"

#include <cstdint>

namespace rtzy::test {

std::string_view HeadlessChain::BuildDeviceChain(rtzyDirectX& library, rtzyDirectDraw4& directDraw, int deviceIndex)
{
    // A fixed value cast to HWND; no window is created, and the handle only reaches
    // SetCooperativeLevel.
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    // The cooperative level is set before the mode. A refusal from either call ends with the same
    // label.
    if (!directDraw.SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)
        || !directDraw.SetDisplayMode(kWidth, kHeight, 16, 0, 0))
        return "display mode";
    m_d3d = directDraw.CreateDirect3D3();
    if (!m_d3d)
        return "Direct3D object";
    const rtzyDirect3DDeviceInfo* info = m_d3d->GetDevice(deviceIndex);
    // GetDevice gives null for an index outside its list, so nothing else is created for it.
    if (info == nullptr)
        return kNoSuchDevice;

    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // A hardware device gets its flipping chain in video memory, and the software device gets it
    // in system memory.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE
        | (info->m_hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    desc.dwBackBufferCount = 1;
    m_primary = directDraw.CreateSurface(desc);
    DDSCAPS2 backCaps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    // A null primary short-circuits here, so both failures end with the same label.
    m_back = m_primary ? m_primary->GetAttachedSurface(backCaps) : nullptr;
    if (!m_back)
        return "flipping surfaces";
    // The depth formats are enumerated for this device's GUID. Format 0 is the first offered, and
    // an empty list skips the depth buffer without failing the chain.
    m_d3d->EnumZBufferFormats(info->m_guid);
    if (const rtzyZBufferFormat* format = m_d3d->GetZBufferFormat(0)) {
        DDSURFACEDESC2 zdesc {};
        zdesc.dwSize = sizeof zdesc;
        zdesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        zdesc.dwWidth = kWidth;
        zdesc.dwHeight = kHeight;
        zdesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
        zdesc.ddpfPixelFormat = format->m_format;
        m_zbuffer = directDraw.CreateSurface(zdesc);
        // The depth buffer is attached to the back buffer before the device is made on that
        // surface.
        if (!m_zbuffer || !m_back->AddAttachedSurface(*m_zbuffer))
            return "depth buffer";
    }
    m_device = m_d3d->CreateDevice(deviceIndex, *m_back);
    m_rmDevice = m_device ? library.CreateDeviceFromD3D(*m_d3d, *m_device) : nullptr;
    if (!m_rmDevice)
        return "devices";
    return {};
}

// Releases in the reverse order of BuildDeviceChain, so each object goes before those it was made
// from.
void HeadlessChain::ResetDeviceChain()
{
    m_rmDevice.reset();
    m_device.reset();
    m_zbuffer.reset();
    m_back.reset();
    m_primary.reset();
    m_d3d.reset();
}

} // namespace rtzy::test
