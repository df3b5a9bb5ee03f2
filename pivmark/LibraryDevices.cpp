/*
 * Reads the display devices through the 3D library. Open makes the DirectDraw object of index dd
 * and notes whether it is the primary driver, its total texture memory and every display mode. It
 * then makes its Direct3D object and copies each Direct3D device's depth flags, line caps and
 * hardware flag.
 */
#include "pivmark/LibraryDevices.h"

#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectX.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Windows.h"

namespace {

// Mode enumeration callback: the context is the facts' mode vector, and DDENUMRET_OK keeps the
// enumeration going.
HRESULT CollectBenchmarkMode(DDSURFACEDESC2* desc, void* context)
{
    static_cast<std::vector<DisplayModeFacts>*>(context)->push_back(
        { int(desc->dwWidth), int(desc->dwHeight), int(desc->ddpfPixelFormat.dwRGBBitCount) });
    return DDENUMRET_OK;
}

} // namespace

LibraryDevices::LibraryDevices(rtzyDirectX& library)
    : m_library(library)
{
}

int LibraryDevices::DirectDrawCount()
{
    return m_library.GetDirectDrawDeviceCount();
}

DeviceOpening LibraryDevices::Open(int dd, DirectDrawFacts& facts)
{
    // Cleared first, so nothing from an earlier call survives; a NoDirect3D answer still carries
    // the memory and modes read before it.
    facts = {};
    auto directDraw = m_library.CreateDirectDraw(dd);
    if (!directDraw)
        return DeviceOpening::NoDirectDraw;
    const rtzyDirectDrawDeviceInfo* info = m_library.GetDirectDrawDevice(dd);
    facts.primary = info != nullptr && info->m_primary != 0;
    DDSCAPS2 caps { DDSCAPS_TEXTURE, 0, 0, 0 };
    DWORD total = 0;
    DWORD free = 0;
    directDraw->GetAvailableVidMem(&caps, &total, &free);
    facts.textureMemory = total;
    directDraw->GetInterface()->EnumDisplayModes(0, nullptr, &facts.modes, CollectBenchmarkMode);
    auto direct3D = directDraw->CreateDirect3D3();
    if (!direct3D)
        return DeviceOpening::NoDirect3D;
    for (int j = 0; j < direct3D->GetDeviceCount(); ++j) {
        const rtzyDirect3DDeviceInfo* device = direct3D->GetDevice(j);
        facts.devices.push_back({ device->m_desc.dwDeviceZBufferBitDepth, device->m_desc.dpcLineCaps.dwTextureFilterCaps,
            device->m_desc.dpcLineCaps.dwRasterCaps, device->m_hardware });
    }
    return DeviceOpening::Opened;
}

ScreenFacts LibraryDevices::Screen()
{
    HDC screen = GetDC(nullptr);
    // With no screen DC the depth is reported as 0.
    const int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return { bits, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}
