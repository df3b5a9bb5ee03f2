#pragma once
// Texture wraps: texture coordinates computed from vertex positions.
//
// The wrap has an origin o, a z axis d, a y axis u (made perpendicular to d) and x = u x d. For a
// position p, with q = p - o measured along those axes (qx, qy, qz):
//   flat:      tu = ou + su * qx,               tv = ov - sv * qy
//   cylinder:  tu = ou + su * atan2(qx, qz)/2pi, tv = ov - sv * qy
//   sphere:    tu = ou + su * atan2(qx, qz)/2pi, tv = ov + sv * acos(qy / |q|)/pi
// so that a flat-wrapped picture stands upright (texture rows run top down). Sheet and box wraps
// are taken as flat; chrome is refused (it depends on the camera).

#include "platform/d3drm/Math3D.h"
#include "platform/d3drm/RMObject.h"

#include "platform/d3drm/Forward.h"

class IDirect3DRMWrap : public IDirect3DRMObject {
public:
    IDirect3DRMWrap() = default;
    ~IDirect3DRMWrap() override;

    HRESULT Init(D3DRMWRAPTYPE type, IDirect3DRMFrame3* reference, D3DVALUE ox, D3DVALUE oy, D3DVALUE oz, D3DVALUE dx,
        D3DVALUE dy, D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz, D3DVALUE ou, D3DVALUE ov, D3DVALUE su,
        D3DVALUE sv);
    // object: a mesh, a mesh builder, or a frame (all its mesh and mesh-builder visuals). Positions
    // are taken in the wrap's reference frame (the object's own coordinates for meshes and builders
    // applied directly).
    HRESULT Apply(IDirect3DRMObject* object);
    // Positions of object are in frame's coordinates, converted into the wrap's reference frame.
    HRESULT ApplyRelative(IDirect3DRMFrame3* frame, IDirect3DRMObject* object);

protected:
    void* FindInterface(REFIID iid) override;

private:
    HRESULT ApplyWith(const d3drm::Matrix& toWrap, IDirect3DRMObject* object);
    void Map(const d3drm::Vec3& p, float& tu, float& tv) const;

    D3DRMWRAPTYPE m_type = D3DRMWRAP_FLAT;
    IDirect3DRMFrame3* m_reference = nullptr;
    d3drm::Vec3 m_origin, m_x { 1, 0, 0 }, m_y { 0, 1, 0 }, m_z { 0, 0, 1 };
    float m_ou = 0, m_ov = 0, m_su = 1, m_sv = 1;
};
