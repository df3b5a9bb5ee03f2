#pragma once
// The retained-mode object: the factory of frames, meshes, mesh builders, lights, materials,
// textures, wraps, devices and viewports. Include this header for the whole library.

#include <memory>

#include "platform/d3drm/D3D.h"
#include "platform/d3drm/Device.h"
#include "platform/d3drm/Frame.h"
#include "platform/d3drm/Light.h"
#include "platform/d3drm/Mesh.h"
#include "platform/d3drm/MeshBuilder.h"
#include "platform/d3drm/Texture.h"
#include "platform/d3drm/Viewport.h"
#include "platform/d3drm/Wrap.h"

class IDirect3DRM : public IDirect3DRMObject {
protected:
    void* FindInterface(REFIID iid) override;
};

class IDirect3DRM3 : public IDirect3DRM {
public:
    HRESULT CreateFrame(IDirect3DRMFrame3* parent, IDirect3DRMFrame3** frame);
    HRESULT CreateMesh(IDirect3DRMMesh** mesh);
    HRESULT CreateMeshBuilder(IDirect3DRMMeshBuilder3** builder);
    HRESULT CreateLight(D3DRMLIGHTTYPE type, D3DCOLOR color, IDirect3DRMLight** light);
    HRESULT CreateLightRGB(D3DRMLIGHTTYPE type, D3DVALUE r, D3DVALUE g, D3DVALUE b, IDirect3DRMLight** light);
    HRESULT CreateMaterial(D3DVALUE power, IDirect3DRMMaterial2** material);
    // The image must outlive the texture.
    HRESULT CreateTexture(D3DRMIMAGE* image, IDirect3DRMTexture3** texture);
    // Textures from files are not read by this library: programs load the picture themselves and
    // use CreateTexture. Always D3DRMERR_FILENOTFOUND.
    HRESULT LoadTexture(const char* path, IDirect3DRMTexture3** texture);
    HRESULT CreateWrap(D3DRMWRAPTYPE type, IDirect3DRMFrame3* reference, D3DVALUE ox, D3DVALUE oy, D3DVALUE oz,
        D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz, D3DVALUE ou,
        D3DVALUE ov, D3DVALUE su, D3DVALUE sv, IDirect3DRMWrap** wrap);
    HRESULT CreateViewport(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, std::uint32_t x, std::uint32_t y,
        std::uint32_t width, std::uint32_t height, IDirect3DRMViewport2** viewport);
    // The retained-mode device over a Direct3D device (and so over its DirectDraw surface).
    HRESULT CreateDeviceFromD3D(IDirect3D2* direct3D, IDirect3DDevice2* device, IDirect3DRMDevice3** out);
    // A device drawing into the given surface (the back buffer with its depth buffer).
    HRESULT CreateDeviceFromRenderSurface(std::shared_ptr<d3drm::RenderSurface> surface, IDirect3DRMDevice3** device);
    HRESULT RegisterClient(REFIID guid, std::uint32_t* id);
    HRESULT Tick(D3DVALUE) { return D3DRM_OK; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    std::uint32_t m_nextClient = 1;
};

// The DirectX 5 level names are the same objects: IDirect3DRM2 is queried from the retained-mode
// object as IDirect3DRM3 is, and makes the same devices, frames and viewports.
using IDirect3DRM2 = IDirect3DRM3;
using IDirect3DRMDevice2 = IDirect3DRMDevice3;
using IDirect3DRMFrame2 = IDirect3DRMFrame3;

HRESULT Direct3DRMCreate(IDirect3DRM** out);
