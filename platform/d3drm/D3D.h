#pragma once
// The Direct3D object of a DirectDraw object (queried from it with IID_IDirect3D3): it lists the
// rendering devices (the software rasteriser, and the same reported as an accelerated device) and
// their depth-buffer formats, and makes devices that draw into a DirectDraw surface. The
// retained-mode device is made from such a device.

#include <memory>

#include "platform/d3drm/ComBase.h"
#include "platform/d3drm/D3DRMTypes.h"
#include "platform/d3drm/RenderTarget.h"
#include "platform/ddraw/DDraw.h"

inline constexpr IID IID_IDirect3D2 = { 0x6AAE1EC1, 0x662A, 0x11D0, { 0x88, 0x9D, 0x00, 0xAA, 0x00, 0xBB, 0xB7, 0x6A } };
inline constexpr IID IID_IDirect3D3 = { 0xBB223240, 0xE72B, 0x11D0, { 0xA9, 0xB4, 0x00, 0xAA, 0x00, 0xC0, 0x99, 0x3E } };
inline constexpr IID IID_IDirect3DDevice2 = { 0x93281501, 0x8CF8, 0x11D0, { 0x89, 0xAB, 0x00, 0xA0, 0xC9, 0x05, 0x41, 0x29 } };
inline constexpr IID IID_IDirect3DDevice3 = { 0xB0AB3B60, 0x33D7, 0x11D1, { 0xA9, 0x81, 0x00, 0xC0, 0x4F, 0xD7, 0xB1, 0x74 } };
// The software rasteriser's device id, and that of a simulated hardware device (see below).
inline constexpr GUID IID_IDirect3DRGBDevice = { 0xA4665C60, 0x2673, 0x11CF, { 0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56 } };
inline constexpr GUID IID_IDirect3DHALDevice = { 0x84E63DE0, 0x46AA, 0x11CF, { 0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E } };

inline constexpr DWORD D3DCOLOR_MONO = 1;
inline constexpr DWORD D3DCOLOR_RGB = 2;
inline constexpr DWORD D3DDD_COLORMODEL = 0x1;
inline constexpr DWORD D3DDD_DEVICERENDERBITDEPTH = 0x80;
inline constexpr DWORD D3DDD_DEVICEZBUFFERBITDEPTH = 0x100;
inline constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x1;
inline constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x2;
inline constexpr DWORD D3DPRASTERCAPS_DITHER = 0x1;
inline constexpr DWORD D3DPRASTERCAPS_ZTEST = 0x10;
inline constexpr DWORD D3DPSHADECAPS_COLORFLATRGB = 0x8;
inline constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x10;
inline constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
inline constexpr DWORD DDBD_8 = 0x800;
inline constexpr DWORD DDBD_16 = 0x400;
inline constexpr DWORD DDBD_24 = 0x200;
inline constexpr DWORD DDBD_32 = 0x100;
inline constexpr HRESULT D3DENUMRET_CANCEL = 0;
inline constexpr HRESULT D3DENUMRET_OK = 1;

struct D3DTRANSFORMCAPS {
    DWORD dwSize;
    DWORD dwCaps;
};
struct D3DLIGHTINGCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwLightingModel;
    DWORD dwNumLights;
};
struct D3DPRIMCAPS {
    DWORD dwSize;
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
    DWORD dwStippleWidth;
    DWORD dwStippleHeight;
};
// One device's description, in the layout of 252 bytes that programs keep.
struct D3DDEVICEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dcmColorModel;
    DWORD dwDevCaps;
    D3DTRANSFORMCAPS dtcTransformCaps;
    BOOL bClipping;
    D3DLIGHTINGCAPS dlcLightingCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMaxBufferSize;
    DWORD dwMaxVertexCount;
    DWORD dwMinTextureWidth, dwMinTextureHeight;
    DWORD dwMaxTextureWidth, dwMaxTextureHeight;
    DWORD dwMinStippleWidth, dwMaxStippleWidth;
    DWORD dwMinStippleHeight, dwMaxStippleHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    float dvGuardBandLeft, dvGuardBandTop, dvGuardBandRight, dvGuardBandBottom;
    float dvExtentsAdjust;
    DWORD dwStencilCaps;
    DWORD dwFVFCaps;
    DWORD dwTextureOpCaps;
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
};
static_assert(sizeof(D3DDEVICEDESC) == 252);

using LPD3DENUMDEVICESCALLBACK = HRESULT (*)(GUID* guid, char* description, char* name, D3DDEVICEDESC* hardware,
    D3DDEVICEDESC* software, void* context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

// A device drawing into one surface (the back buffer; its attached depth buffer is used when there
// is one at render time).
class IDirect3DDevice3 : public d3drm::CountedObject {
public:
    explicit IDirect3DDevice3(IDirectDrawSurface4* surface);
    ~IDirect3DDevice3() override;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    IDirectDrawSurface4* Surface() const { return m_surface; }

private:
    IDirectDrawSurface4* m_surface;
};
using IDirect3DDevice2 = IDirect3DDevice3;

class IDirect3D3 : public d3drm::CountedObject {
public:
    explicit IDirect3D3(IDirectDraw4* directDraw);
    ~IDirect3D3() override;
    HRESULT QueryInterface(REFIID iid, void** out) override;

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, void* context);
    HRESULT EnumZBufferFormats(REFGUID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context);
    HRESULT CreateDevice(REFGUID device, IDirectDrawSurface4* surface, IDirect3DDevice3** out, IUnknown* outer);

private:
    IDirectDraw4* m_directDraw;
};
using IDirect3D2 = IDirect3D3;

namespace d3drm {

// Makes IDirectDraw4::QueryInterface(IID_IDirect3D3) answer with a Direct3D object. Done once;
// Direct3DRMCreate does it too.
void RegisterDirect3D();

// The drivers offered: the accelerated device listed after the software one (the same rasteriser,
// reported as hardware; tests of programs may leave it out), and for tests a driver whose depth
// formats all carry stencil.
struct SimulatedDrivers {
    bool hardwareDevice = true;
    bool stencilOnlyDepthFormats = false;
};
void SetSimulatedDrivers(const SimulatedDrivers& drivers);

// A render surface over a DirectDraw surface and the depth buffer attached to it.
std::shared_ptr<RenderSurface> MakeDirectDrawRenderSurface(IDirectDrawSurface4* surface);

} // namespace d3drm
