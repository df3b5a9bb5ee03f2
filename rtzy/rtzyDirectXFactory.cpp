// The library object's retained-mode factory.
#include "rtzy/rtzyDirectX.h"

#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirect3DRMMesh.h"
#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyProp.h"
#include "rtzy/rtzyTexture.h"
#include "rtzy/rtzyViewport.h"

#include <string>

// This guard comes first in each factory's || chain. When the retained-mode interface is missing,
// it records D3DRMERR_BADOBJECT on the library, so the chain stops before rm is dereferenced and
// the log line that follows names that error.
bool RtzyNeedRetainedMode(rtzyDirectX& library, IDirect3DRM3* rm)
{
    if (rm)
        return true;
    library.Record(D3DRMERR_BADOBJECT);
    return false;
}

std::unique_ptr<rtzyDirect3DRMDevice3> rtzyDirectX::CreateDeviceFromD3D(rtzyDirect3D3& direct3D,
    rtzyDirect3DDevice3& device)
{
    void* d3d2 = nullptr;
    void* device2 = nullptr;
    // The retained-mode call takes the older IDirect3D2 and IDirect3DDevice2 interfaces, so both
    // are queried from the wrapped objects. The query results are not recorded; only the null
    // checks decide.
    if (direct3D.GetInterface())
        direct3D.GetInterface()->QueryInterface(IID_IDirect3D2, &d3d2);
    if (device.GetInterface())
        device.GetInterface()->QueryInterface(IID_IDirect3DDevice2, &device2);
    // Whichever interface was obtained is released before returning, so a partial success leaves
    // no extra reference behind.
    if (d3d2 == nullptr || device2 == nullptr || m_pD3DRM == nullptr) {
        if (d3d2)
            static_cast<IDirect3D2*>(d3d2)->Release();
        if (device2)
            static_cast<IDirect3DDevice2*>(device2)->Release();
        Record(D3DRMERR_BADOBJECT);
        Log("\r\nrtzyDirectX::CreateDeviceFromD3D - NULL interface encountered when trying to create IDirect3DRMDevice3");
        return nullptr;
    }
    IDirect3DRMDevice3* created = nullptr;
    Record(m_pD3DRM->CreateDeviceFromD3D(static_cast<IDirect3D2*>(d3d2), static_cast<IDirect3DDevice2*>(device2),
        &created));
    // The two queried references are released after the call, whether it succeeded or not.
    static_cast<IDirect3D2*>(d3d2)->Release();
    static_cast<IDirect3DDevice2*>(device2)->Release();
    // LastSucceeded reads the result that Record stored for the CreateDeviceFromD3D call above.
    if (!LastSucceeded() || created == nullptr) {
        Log("\r\nrtzyDirectX::CreateDeviceFromD3D couldn't create new IDirect3DRMDevice3");
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DRMDevice3>(created);
}

std::unique_ptr<rtzyDirect3DRMLight> rtzyDirectX::CreateLight(D3DRMLIGHTTYPE type, D3DCOLOR color)
{
    IDirect3DRMLight* light = nullptr;
    // Order matters here: the guard keeps a null m_pD3DRM from being used, and a null light after
    // a good result still fails, in which case the logged name is that of the successful result.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateLight(type, color, &light)) || !light) {
        Log("\r\nrtzyDirectX::CreateLight couldn't create IDirect3DRMLight (%s)", GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DRMLight>(light);
}

std::unique_ptr<rtzyDirect3DRMMesh> rtzyDirectX::CreateMesh()
{
    IDirect3DRMMesh* mesh = nullptr;
    // Same guard and checks as CreateLight; the new mesh's reference passes to the wrapper.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateMesh(&mesh)) || !mesh) {
        Log("\r\nrtzyDirectX::CreateMesh couldn't create IDirect3DRMMesh (%s)", GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DRMMesh>(mesh);
}

std::unique_ptr<rtzyDirect3DRMMeshBuilder3> rtzyDirectX::CreateMeshBuilder()
{
    IDirect3DRMMeshBuilder3* builder = nullptr;
    // Same guard and checks as CreateLight; the new builder's reference passes to the wrapper.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateMeshBuilder(&builder)) || !builder) {
        Log("\r\nrtzyDirectX::CreateMeshBuilder couldn't create IDirect3DRMMeshBuilder3 (%s)",
            GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DRMMeshBuilder3>(builder);
}

IDirect3DRMTexture3* rtzyDirectX::CreateTextureInterface(rtzyD3DRMIMAGE& image)
{
    IDirect3DRMTexture3* texture = nullptr;
    // The caller owns the returned reference and must keep image alive for as long as the texture
    // exists.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateTexture(&image, &texture)) || !texture) {
        Log("\r\nrtzyDirectX::CreateTextureInterface couldn't create new IDirect3DRMTexture2 (%s)",
            GetErrorString(m_lastResult));
        return nullptr;
    }
    return texture;
}

std::unique_ptr<rtzyDirect3DRMWrap> rtzyDirectX::CreateWrap(D3DRMWRAPTYPE type, rtzyDirect3DRMFrame3* reference,
    float ox, float oy, float oz, float dx, float dy, float dz, float ux, float uy, float uz, float ou, float ov,
    float su, float sv)
{
    IDirect3DRMWrap* wrap = nullptr;
    // A null reference frame is passed on as null rather than rejected.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM)
        || !Record(m_pD3DRM->CreateWrap(type, reference ? reference->GetFrame() : nullptr, ox, oy, oz, dx, dy, dz, ux,
            uy, uz, ou, ov, su, sv, &wrap))
        || !wrap) {
        Log("\r\nrtzyDirectX::CreateWrap couldn't create new IDirect3DRMWrap (%s)", GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyDirect3DRMWrap>(wrap);
}

std::unique_ptr<rtzyProp> rtzyDirectX::CreateProp(rtzyDirect3DRMFrame3* parent)
{
    IDirect3DRMFrame3* frame = nullptr;
    // A null parent gives a parentless frame; the prop is constructed with true and takes over the
    // frame's reference.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM)
        || !Record(m_pD3DRM->CreateFrame(parent ? parent->GetFrame() : nullptr, &frame)) || !frame) {
        Log("\r\nrtzyDirectX::CreateProp couldn't create new IDirect3DRMFrame3 (%s)", GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyProp>(frame, true);
}

std::unique_ptr<rtzyScene> rtzyDirectX::CreateScene()
{
    IDirect3DRMFrame3* frame = nullptr;
    // A scene is a root frame, created with no parent.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateFrame(nullptr, &frame)) || !frame) {
        Log("\r\nrtzyDirectX::CreateScene couldn't create new IDirect3DRMFrame3 (%s)", GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyScene>(frame, true);
}

std::unique_ptr<rtzyCamera> rtzyDirectX::CreateCamera(rtzyDirect3DRMFrame3& parent)
{
    IDirect3DRMFrame3* frame = nullptr;
    // A parent wrapper with no frame is rejected before the retained-mode call, because the camera
    // frame needs a parent frame.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || parent.GetFrame() == nullptr
        || !Record(m_pD3DRM->CreateFrame(parent.GetFrame(), &frame)) || !frame) {
        // Only this case needs its own result; in the other cases the guard or CreateFrame has
        // already recorded one.
        if (parent.GetFrame() == nullptr)
            Record(D3DRMERR_BADOBJECT);
        Log("\r\nrtzyDirectX::CreateCamera couldn't create new IDirect3DRMFrame3 (%s)", GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyCamera>(frame, true);
}

std::unique_ptr<rtzyTexture> rtzyDirectX::CreateTextureFromFile(std::string_view path, bool imageBased)
{
    const std::string text(path);
    // Without an image, retained mode loads the file itself and the texture wrapper holds no
    // image.
    if (!imageBased) {
        IDirect3DRMTexture3* texture = nullptr;
        if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->LoadTexture(text.c_str(), &texture))
            || !texture) {
            Log("\r\nCreateTextureFromFile couldn't create new IDirect3DRMTexture3 (%s)", GetErrorString(m_lastResult));
            return nullptr;
        }
        Log("\r\n --- loaded new texture '%s'.", text.c_str());
        return std::make_unique<rtzyTexture>(texture, nullptr, text);
    }
    auto image = std::make_unique<rtzyD3DRMIMAGE>();
    // A failed image load is logged without recording a new result, so the last result stays as it
    // was.
    if (!image->CreateFromFile(path)) {
        Log("\r\nrtzyDirectX::CreateTextureFromFile couldn't create D3DRMIMAGE from file '%s'.", text.c_str());
        return nullptr;
    }
    IDirect3DRMTexture3* texture = nullptr;
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateTexture(image.get(), &texture))
        || !texture) {
        Log("\r\nrtzyDirectX::CreateTextureFromFile couldn't create rtzyDirect3DRMTexture3 from D3DRMIMAGE (%s)",
            GetErrorString(m_lastResult));
        return nullptr;
    }
    Log("\r\n --- loaded new (d3drmimage-based) texture '%s'.", text.c_str());
    // The image moves into the texture wrapper, which keeps it alive for as long as the texture
    // that reads its pixels.
    return std::make_unique<rtzyTexture>(texture, std::move(image), text);
}

std::unique_ptr<rtzyTexture> rtzyDirectX::CreateTextureFromDataStore(ZyDataStore& store, std::string_view name,
    bool imageBased)
{
    const std::string text(name);
    // Only image-based textures can come from a data store; the other mode fails at once without
    // recording a result.
    if (!imageBased) {
        Log("\r\nCreateTextureFromDataStore doesn't support non-D3DRMIMAGE (from file '%s').", text.c_str());
        return nullptr;
    }
    auto image = std::make_unique<rtzyD3DRMIMAGE>();
    if (!image->CreateFromDataStore(store, name)) {
        Log("\r\nCreateTextureFromDataStore couldn't create D3DRMIMAGE from file '%s'.", text.c_str());
        return nullptr;
    }
    IDirect3DRMTexture3* texture = nullptr;
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || !Record(m_pD3DRM->CreateTexture(image.get(), &texture))
        || !texture) {
        Log("\r\nrtzyDirectX::CreateTextureFromDataStore couldn't create rtzyDirect3DRMTexture3 from D3DRMIMAGE (%s)",
            GetErrorString(m_lastResult));
        return nullptr;
    }
    Log("\r\n --- loaded new (d3drmimage-based) texture '%s'.", text.c_str());
    // As in CreateTextureFromFile, the wrapper takes ownership of the image the texture reads.
    return std::make_unique<rtzyTexture>(texture, std::move(image), text);
}

std::unique_ptr<rtzyViewport> rtzyDirectX::CreateViewport(rtzyDirect3DRMDevice3& device, rtzyDirect3DRMFrame3& camera,
    int x, int y, int width, int height)
{
    IDirect3DRMViewport2* viewport = nullptr;
    // Negative origins and non-positive sizes are refused before the casts, so a value such as -1
    // never reaches the platform as 4294967295.
    if (!RtzyNeedRetainedMode(*this, m_pD3DRM) || x < 0 || y < 0 || width <= 0 || height <= 0
        || !Record(m_pD3DRM->CreateViewport(device.GetDevice(), camera.GetFrame(), std::uint32_t(x), std::uint32_t(y),
            std::uint32_t(width), std::uint32_t(height), &viewport))
        || !viewport) {
        // When the range check or a null viewport ends the chain while the last result still shows
        // success, D3DRMERR_BADVALUE is recorded so the log names a failure. For example, width 0
        // after a successful earlier call logs BADVALUE.
        if (viewport == nullptr && LastSucceeded())
            Record(D3DRMERR_BADVALUE);
        Log("\r\nrtzyDirectX::CreateViewport couldn't create new IDirect3DRMViewport2 (%s)",
            GetErrorString(m_lastResult));
        return nullptr;
    }
    return std::make_unique<rtzyViewport>(viewport);
}
