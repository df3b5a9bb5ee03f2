/*
 * Provides the Direct3D object that DirectDraw hands out once RegisterDirect3D has hooked
 * IID_IDirect3D3 and IID_IDirect3D2 into it. That object lists the software device, and the HAL
 * device while the simulated-driver settings allow it, along with their depth formats. It makes an
 * IDirect3DDevice3 only for surfaces in one of three RGB layouts. At render time,
 * DirectDrawRenderSurface locks that colour surface and any attached depth buffer, and unlocks
 * them afterwards. The settings are one process-wide object that every enumeration and creation
 * call reads afresh, so SetSimulatedDrivers affects only later calls.
 */
#include "platform/d3drm/D3D.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Function-local static, so the defaults in SimulatedDrivers hold until SetSimulatedDrivers
// replaces them.
d3drm::SimulatedDrivers& Simulated()
{
    static d3drm::SimulatedDrivers drivers;
    return drivers;
}

// The HAL id is accepted only while the hardware device is on. Turning it off makes CreateDevice
// and EnumZBufferFormats reject it like any unknown id.
bool KnownDevice(const GUID& device)
{
    return device == IID_IDirect3DRGBDevice || (Simulated().hardwareDevice && device == IID_IDirect3DHALDevice);
}

// Zeroes all 252 bytes first, so every capability not set below reads as absent.
D3DDEVICEDESC SoftwareDescription()
{
    D3DDEVICEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    d.dwFlags = D3DDD_COLORMODEL | D3DDD_DEVICERENDERBITDEPTH | D3DDD_DEVICEZBUFFERBITDEPTH;
    d.dcmColorModel = D3DCOLOR_RGB;
    d.bClipping = 1;
    for (D3DPRIMCAPS* caps : { &d.dpcLineCaps, &d.dpcTriCaps }) {
        caps->dwSize = sizeof(D3DPRIMCAPS);
        caps->dwRasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST;
        caps->dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
        caps->dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE;
        caps->dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR;
    }
    d.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
    d.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_32;
    d.dwMinTextureWidth = d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = d.dwMaxTextureHeight = 8192;
    return d;
}

// Worked example: 32 bits with 8 stencil bits gives Z mask 0xFFFFFF and stencil mask 0xFF000000.
// 16 with 1 gives 0x7FFF and 0x8000. A full 32-bit depth takes the first branch, because shifting
// 1 by 32 is undefined.
DDPIXELFORMAT DepthFormat(DWORD bits, DWORD stencilBits)
{
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof f);
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0);
    f.dwZBufferBitDepth = bits;
    f.dwStencilBitDepth = stencilBits;
    f.dwZBitMask = bits - stencilBits >= 32 ? 0xFFFFFFFFu : ((1u << (bits - stencilBits)) - 1);
    f.dwStencilBitMask = stencilBits ? ((1u << stencilBits) - 1) << (bits - stencilBits) : 0;
    return f;
}

// Only these three exact bit layouts are drawable. Anything else, including 24-bit RGB or BGR
// masks, returns false. The layout is written only on success.
bool RenderableFormat(const DDPIXELFORMAT& f, d3drm::PixelLayout& layout)
{
    if (!(f.dwFlags & DDPF_RGB))
        return false;
    if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F) {
        layout = d3drm::PixelLayout::RGB565;
        return true;
    }
    if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x03E0 && f.dwBBitMask == 0x001F) {
        layout = d3drm::PixelLayout::RGB555;
        return true;
    }
    if (f.dwRGBBitCount == 32 && f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF) {
        layout = d3drm::PixelLayout::XRGB8888;
        return true;
    }
    return false;
}

// Draws into a DirectDraw surface: locks it (and its attached depth buffer) for each render.
class DirectDrawRenderSurface final : public d3drm::RenderSurface {
public:
    // The reference taken here is dropped in the destructor. The size is read once, and if
    // GetSurfaceDesc fails it stays 0 by 0, which CreateDeviceFromRenderSurface rejects.
    explicit DirectDrawRenderSurface(IDirectDrawSurface4* surface)
        : m_surface(surface)
    {
        m_surface->AddRef();
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof desc;
        if (SUCCEEDED(m_surface->GetSurfaceDesc(&desc))) {
            m_width = static_cast<int>(desc.dwWidth);
            m_height = static_cast<int>(desc.dwHeight);
        }
    }
    ~DirectDrawRenderSurface() override { m_surface->Release(); }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

    // Returns false with nothing locked, or true with the colour surface locked and Unlock owed. A
    // depth buffer that cannot be locked, is smaller than the colour surface, or is neither 16 nor
    // 32 bits is let go again. The render then proceeds without depth.
    bool Lock(d3drm::RenderTarget& t) override
    {
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof desc;
        if (FAILED(m_surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
            return false;
        if (!RenderableFormat(desc.ddpfPixelFormat, t.layout)) {
            m_surface->Unlock(nullptr);
            return false;
        }
        t.color = static_cast<std::uint8_t*>(desc.lpSurface);
        t.colorPitch = desc.lPitch;
        t.width = static_cast<int>(desc.dwWidth);
        t.height = static_cast<int>(desc.dwHeight);
        t.depth = nullptr;
        t.depthBits = 0;
        DDSCAPS2 caps { DDSCAPS_ZBUFFER, 0, 0, 0 };
        // Every early exit below releases m_depth and clears it, so Unlock sees it only when it is
        // both locked and held.
        if (SUCCEEDED(m_surface->GetAttachedSurface(&caps, &m_depth))) {
            DDSURFACEDESC2 zdesc {};
            zdesc.dwSize = sizeof zdesc;
            if (SUCCEEDED(m_depth->Lock(nullptr, &zdesc, DDLOCK_WAIT, nullptr))) {
                const DWORD bits = zdesc.ddpfPixelFormat.dwZBufferBitDepth;
                if (zdesc.dwWidth >= desc.dwWidth && zdesc.dwHeight >= desc.dwHeight && (bits == 16 || bits == 32)) {
                    t.depth = static_cast<std::uint8_t*>(zdesc.lpSurface);
                    t.depthPitch = zdesc.lPitch;
                    t.depthBits = static_cast<int>(bits);
                } else {
                    m_depth->Unlock(nullptr);
                    m_depth->Release();
                    m_depth = nullptr;
                }
            } else {
                m_depth->Release();
                m_depth = nullptr;
            }
        }
        return true;
    }

    // The depth buffer is released before the colour surface, and m_depth is cleared so the next
    // Lock starts afresh.
    void Unlock() override
    {
        if (m_depth) {
            m_depth->Unlock(nullptr);
            m_depth->Release();
            m_depth = nullptr;
        }
        m_surface->Unlock(nullptr);
    }

private:
    IDirectDrawSurface4* m_surface;
    IDirectDrawSurface4* m_depth = nullptr;
    int m_width = 0, m_height = 0;
};

} // namespace

// Holds its surface for its whole life. Surface() hands it out without taking a reference.
IDirect3DDevice3::IDirect3DDevice3(IDirectDrawSurface4* surface)
    : m_surface(surface)
{
    m_surface->AddRef();
}

IDirect3DDevice3::~IDirect3DDevice3()
{
    m_surface->Release();
}

HRESULT IDirect3DDevice3::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IDirect3DDevice2 is an alias of this class, so both ids answer with the same object.
    if (iid == IID_IUnknown || iid == IID_IDirect3DDevice3 || iid == IID_IDirect3DDevice2) {
        *out = this;
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

IDirect3D3::IDirect3D3(IDirectDraw4* directDraw)
    : m_directDraw(directDraw)
{
    m_directDraw->AddRef();
}

IDirect3D3::~IDirect3D3()
{
    m_directDraw->Release();
}

HRESULT IDirect3D3::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDirect3D3 || iid == IID_IDirect3D2) {
        *out = this;
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

// The software device comes with a zeroed hardware description, a zero colour model that marks it
// as not hardware. The HAL entry swaps the roles and gives the software caps as its hardware
// description. Cancelling at the first callback skips the HAL entry. The second callback's answer
// is ignored.
HRESULT IDirect3D3::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, void* context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    D3DDEVICEDESC hardware;
    std::memset(&hardware, 0, sizeof hardware);
    hardware.dwSize = sizeof hardware; // no colour model: not a hardware device
    D3DDEVICEDESC software = SoftwareDescription();
    GUID id = IID_IDirect3DRGBDevice;
    // Writable arrays, because the callback type takes non-const char pointers.
    char description[] = "Software rasteriser";
    char name[] = "RGB Emulation";
    if (callback(&id, description, name, &hardware, &software, context) == D3DENUMRET_CANCEL)
        return D3D_OK;
    if (Simulated().hardwareDevice) {
        D3DDEVICEDESC none;
        std::memset(&none, 0, sizeof none);
        none.dwSize = sizeof none;
        GUID hal = IID_IDirect3DHALDevice;
        char halDescription[] = "Accelerated rasteriser";
        char halName[] = "Direct3D HAL";
        callback(&hal, halDescription, halName, &software, &none, context);
    }
    return D3D_OK;
}

HRESULT IDirect3D3::EnumZBufferFormats(REFGUID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    if (!KnownDevice(device))
        return DDERR_INVALIDPARAMS;
    std::vector<DDPIXELFORMAT> formats;
    // By default: 16-bit, 32-bit, and 32-bit with 8 stencil bits. In stencil-only mode: 16 with 1
    // and 32 with 8. A cancel stops the list early and still returns D3D_OK.
    if (Simulated().stencilOnlyDepthFormats)
        formats = { DepthFormat(16, 1), DepthFormat(32, 8) };
    else
        formats = { DepthFormat(16, 0), DepthFormat(32, 0), DepthFormat(32, 8) };
    for (DDPIXELFORMAT& f : formats)
        if (callback(&f, context) == D3DENUMRET_CANCEL)
            break;
    return D3D_OK;
}

HRESULT IDirect3D3::CreateDevice(REFGUID device, IDirectDrawSurface4* surface, IDirect3DDevice3** out,
    IUnknown* outer)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Aggregation is refused, and *out is already null when this returns.
    if (outer)
        return E_NOINTERFACE;
    if (!KnownDevice(device) || !surface)
        return DDERR_INVALIDPARAMS;
    DDPIXELFORMAT format {};
    format.dwSize = sizeof format;
    d3drm::PixelLayout layout;
    // The layout found here is discarded. The surface is checked again at each Lock, and can still
    // fail there.
    if (FAILED(surface->GetPixelFormat(&format)) || !RenderableFormat(format, layout))
        return DDERR_INVALIDPIXELFORMAT;
    *out = new IDirect3DDevice3(surface);
    return D3D_OK;
}

namespace d3drm {

void SetSimulatedDrivers(const SimulatedDrivers& drivers)
{
    Simulated() = drivers;
}

void RegisterDirect3D()
{
    // call_once makes repeated calls, including those from Direct3DRMCreate, register the two ids
    // only once. Both ids build an IDirect3D3.
    static std::once_flag once;
    std::call_once(once, [] {
        ddraw::RegisterExtension(IID_IDirect3D3, [](IDirectDraw4* dd) -> IUnknown* { return new IDirect3D3(dd); });
        ddraw::RegisterExtension(IID_IDirect3D2, [](IDirectDraw4* dd) -> IUnknown* { return new IDirect3D3(dd); });
    });
}

// Shared ownership, so a retained-mode device can keep the surface alive for as long as it draws.
std::shared_ptr<RenderSurface> MakeDirectDrawRenderSurface(IDirectDrawSurface4* surface)
{
    return std::make_shared<DirectDrawRenderSurface>(surface);
}

} // namespace d3drm
