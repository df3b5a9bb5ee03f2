#pragma once
// Viewports: a rectangle of a device seen from a camera frame. Render draws a frame tree into it;
// Pick finds what lies under a device pixel; Transform and InverseTransform convert between world
// and screen coordinates.

#include <memory>

#include "platform/d3drm/Math3D.h"
#include "platform/d3drm/Rasterizer.h"
#include "platform/d3drm/RMObject.h"

namespace d3drm {
struct RenderScratch;
}

#include "platform/d3drm/Forward.h"

class IDirect3DRMViewport2 : public IDirect3DRMObject {
public:
    IDirect3DRMViewport2(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, int x, int y, int width, int height);
    ~IDirect3DRMViewport2() override;

    // Clears the viewport's rectangle: the colour to the camera scene's background, depth to farthest.
    HRESULT Clear(std::uint32_t flags);
    HRESULT Render(IDirect3DRMFrame3* frame);
    // Distances along the camera's z axis; 0 < front < back.
    HRESULT SetFront(D3DVALUE front);
    HRESULT SetBack(D3DVALUE back);
    // Half the height of the visible rectangle at the front distance (in world units).
    HRESULT SetField(D3DVALUE field);
    D3DVALUE GetFront() const { return m_front; }
    D3DVALUE GetBack() const { return m_back; }
    D3DVALUE GetField() const { return m_field; }
    HRESULT SetProjection(D3DRMPROJECTIONTYPE type);
    D3DRMPROJECTIONTYPE GetProjection() const { return m_projection; }
    HRESULT SetCamera(IDirect3DRMFrame3* camera);
    HRESULT GetCamera(IDirect3DRMFrame3** camera) const;
    HRESULT GetDevice(IDirect3DRMDevice3** device) const;
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    std::uint32_t GetWidth() const { return static_cast<std::uint32_t>(m_width); }
    std::uint32_t GetHeight() const { return static_cast<std::uint32_t>(m_height); }
    HRESULT ForceUpdate(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return D3DRM_OK; }

    // x, y in device pixels. The result lists every visual under the point, nearest first.
    HRESULT Pick(std::int32_t x, std::int32_t y, IDirect3DRMPickedArray** picked);
    // World to device pixel coordinates: out.x / out.w and out.y / out.w are the pixel position,
    // out.z / out.w the depth in [0, 1]; out.w is the distance along the camera's z axis.
    HRESULT Transform(D3DRMVECTOR4D* out, const D3DVECTOR* world);
    HRESULT InverseTransform(D3DVECTOR* world, const D3DRMVECTOR4D* in);

    // Library side: the triangle count of the last render (after culling and clipping).
    std::uint32_t LastTriangleCount() const { return m_lastTriangles; }
    // Library side: the last render showed the picture of the one before again, as nothing it is
    // drawn from had changed.
    bool LastRenderReused() const { return m_lastReused; }
    // Library side: the device pixels the last render drew (the rest it showed as before).
    d3drm::raster::Rect LastRenderDrawn() const { return m_lastDrawn; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    friend struct RenderPass;
    bool Perspective() const
    {
        return m_projection == D3DRMPROJECT_PERSPECTIVE || m_projection == D3DRMPROJECT_RIGHTHANDPERSPECTIVE;
    }
    // Pixels per world unit at depth 1 (perspective) or everywhere (orthographic).
    float Scale() const;
    d3drm::Matrix View() const;

    IDirect3DRMDevice3* m_device;
    IDirect3DRMFrame3* m_camera;
    IDirect3DRMFrame3* m_lastScene = nullptr;
    int m_x, m_y, m_width, m_height;
    D3DVALUE m_front = 1.0f, m_back = 100.0f, m_field = 0.5f;
    D3DRMPROJECTIONTYPE m_projection = D3DRMPROJECT_PERSPECTIVE;
    std::uint32_t m_lastTriangles = 0;
    bool m_lastReused = false;
    d3drm::raster::Rect m_lastDrawn;
    std::unique_ptr<d3drm::RenderScratch> m_scratch; // kept from frame to frame to spare allocations
};

using IDirect3DRMViewport = IDirect3DRMViewport2;
