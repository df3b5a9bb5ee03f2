/*
 * Implements the retained-mode root object. Each Create call validates its out pointer and
 * arguments, then hands back a newly made frame, mesh, builder, light, material, texture, wrap,
 * viewport or device. Interface lookup runs up the chain from IDirect3DRM3 through IDirect3DRM to
 * IDirect3DRMObject. Direct3DRMCreate registers the Direct3D extension first, so a DirectDraw
 * object can then be asked for Direct3D. Its device and surface feed CreateDeviceFromD3D, which
 * wraps the device's DirectDraw surface as a render surface.
 */
#include "platform/d3drm/D3DRM.h"

// Answers only its own id and passes every other id to the object base.
void* IDirect3DRM::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRM)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}

// The RM2 and RM3 ids both answer with this object. Anything else falls through to IDirect3DRM and
// then to the object base.
void* IDirect3DRM3::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRM3 || iid == IID_IDirect3DRM2)
        return this;
    return IDirect3DRM::FindInterface(iid);
}

HRESULT Direct3DRMCreate(IDirect3DRM** out)
{
    if (!out)
        return D3DRMERR_BADVALUE;
    // Registration comes first, so a program can query DirectDraw for Direct3D before calling
    // CreateDeviceFromD3D.
    d3drm::RegisterDirect3D();
    *out = new IDirect3DRM3;
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateFrame(IDirect3DRMFrame3* parent, IDirect3DRMFrame3** frame)
{
    if (!frame)
        return D3DRMERR_BADVALUE;
    auto* f = new IDirect3DRMFrame3;
    // A null parent leaves the frame as a root. Otherwise the parent takes it as a child.
    if (parent)
        parent->AddChild(f);
    *frame = f;
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateMesh(IDirect3DRMMesh** mesh)
{
    if (!mesh)
        return D3DRMERR_BADVALUE;
    *mesh = new IDirect3DRMMesh;
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateMeshBuilder(IDirect3DRMMeshBuilder3** builder)
{
    if (!builder)
        return D3DRMERR_BADVALUE;
    *builder = new IDirect3DRMMeshBuilder3;
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateLight(D3DRMLIGHTTYPE type, D3DCOLOR color, IDirect3DRMLight** light)
{
    if (!light)
        return D3DRMERR_BADVALUE;
    *light = nullptr;
    // Types above D3DRMLIGHT_PARALLELPOINT are rejected, and *light has already been cleared.
    if (type > D3DRMLIGHT_PARALLELPOINT)
        return D3DRMERR_BADVALUE;
    *light = new IDirect3DRMLight(type, color);
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateLightRGB(D3DRMLIGHTTYPE type, D3DVALUE r, D3DVALUE g, D3DVALUE b,
    IDirect3DRMLight** light)
{
    // The components are packed into one D3DCOLOR, so they pass the same type check as
    // CreateLight.
    return CreateLight(type, D3DRMCreateColorRGB(r, g, b), light);
}

HRESULT IDirect3DRM3::CreateMaterial(D3DVALUE power, IDirect3DRMMaterial2** material)
{
    if (!material)
        return D3DRMERR_BADVALUE;
    *material = new IDirect3DRMMaterial2(power);
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateTexture(D3DRMIMAGE* image, IDirect3DRMTexture3** texture)
{
    if (!texture)
        return D3DRMERR_BADVALUE;
    // Checking the image and filling *texture are left to IDirect3DRMTexture3::Create.
    return IDirect3DRMTexture3::Create(image, texture);
}

// Always fails with D3DRMERR_FILENOTFOUND whatever the name, clearing *texture when it is given.
HRESULT IDirect3DRM3::LoadTexture(const char*, IDirect3DRMTexture3** texture)
{
    if (texture)
        *texture = nullptr;
    return D3DRMERR_FILENOTFOUND;
}

HRESULT IDirect3DRM3::CreateWrap(D3DRMWRAPTYPE type, IDirect3DRMFrame3* reference, D3DVALUE ox, D3DVALUE oy,
    D3DVALUE oz, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux, D3DVALUE uy,
    D3DVALUE uz, D3DVALUE ou, D3DVALUE ov, D3DVALUE su, D3DVALUE sv,
    IDirect3DRMWrap** wrap)
{
    if (!wrap)
        return D3DRMERR_BADVALUE;
    *wrap = nullptr;
    auto* w = new IDirect3DRMWrap;
    HRESULT hr = w->Init(type, reference, ox, oy, oz, dx, dy, dz, ux, uy, uz, ou, ov, su, sv);
    // A failed Init drops the half-made wrap and passes on Init's own error, leaving *wrap null.
    if (FAILED(hr)) {
        w->Release();
        return hr;
    }
    *wrap = w;
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateViewport(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, std::uint32_t x,
    std::uint32_t y, std::uint32_t width, std::uint32_t height,
    IDirect3DRMViewport2** viewport)
{
    if (!viewport)
        return D3DRMERR_BADVALUE;
    *viewport = nullptr;
    if (!device)
        return D3DRMERR_BADDEVICE;
    if (!camera)
        return D3DRMERR_BADOBJECT;
    // The rectangle must fit inside the device. Example: on a 640-wide device, x 600 with width 40
    // ends at 640 and passes, but width 41 is rejected. A zero width or height is rejected too.
    if (width == 0 || height == 0 || x + width > device->GetWidth() || y + height > device->GetHeight())
        return D3DRMERR_BADVALUE;
    *viewport = new IDirect3DRMViewport2(device, camera, static_cast<int>(x), static_cast<int>(y),
        static_cast<int>(width), static_cast<int>(height));
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateDeviceFromRenderSurface(std::shared_ptr<d3drm::RenderSurface> surface,
    IDirect3DRMDevice3** device)
{
    if (!device)
        return D3DRMERR_BADVALUE;
    *device = nullptr;
    // A surface whose size could not be read reports 0 by 0 and is refused here as a bad device.
    if (!surface || surface->Width() <= 0 || surface->Height() <= 0)
        return D3DRMERR_BADDEVICE;
    *device = new IDirect3DRMDevice3(std::move(surface));
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::RegisterClient(REFIID, std::uint32_t* id)
{
    if (!id)
        return D3DRMERR_BADVALUE;
    *id = m_nextClient++;
    return D3DRM_OK;
}

HRESULT IDirect3DRM3::CreateDeviceFromD3D(IDirect3D2* direct3D, IDirect3DDevice2* device, IDirect3DRMDevice3** out)
{
    if (!out)
        return D3DRMERR_BADVALUE;
    *out = nullptr;
    if (!direct3D || !device)
        return D3DRMERR_BADOBJECT;
    // direct3D is only checked for null. The new device's size comes from the DirectDraw surface
    // that the Direct3D device draws into.
    return CreateDeviceFromRenderSurface(d3drm::MakeDirectDrawRenderSurface(device->Surface()), out);
}
