/*
 * Computes texture coordinates from vertex positions and writes them into meshes or mesh builders.
 * Init checks and stores the wrap's type, origin, axes, offsets and scales, and keeps a reference
 * on the reference frame. Apply and ApplyRelative each build a matrix that takes an object's
 * positions into the wrap's reference frame and pass it to ApplyWith. ApplyWith runs Map on every
 * vertex of the object. Apply on a frame goes through ApplyRelative for each of its non-frame
 * visuals, so their positions are first converted from that frame's coordinates.
 */
#include "platform/d3drm/Wrap.h"

#include <cmath>
#include <numbers>

#include "platform/d3drm/Frame.h"
#include "platform/d3drm/Mesh.h"
#include "platform/d3drm/MeshBuilder.h"

using d3drm::Matrix;
using d3drm::Vec3;

IDirect3DRMWrap::~IDirect3DRMWrap()
{
    if (m_reference)
        m_reference->Release();
}

void* IDirect3DRMWrap::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMWrap)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}

HRESULT IDirect3DRMWrap::Init(D3DRMWRAPTYPE type, IDirect3DRMFrame3* reference, D3DVALUE ox, D3DVALUE oy, D3DVALUE oz,
    D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz, D3DVALUE ou,
    D3DVALUE ov, D3DVALUE su, D3DVALUE sv)
{
    // Every check comes before any member is written, so a refused call leaves the previous wrap
    // untouched.
    if (type > D3DRMWRAP_BOX)
        return D3DRMERR_BADVALUE;
    Vec3 d { dx, dy, dz }, u { ux, uy, uz };
    // A zero direction or up vector cannot define axes, so Orientation is never asked to normalise
    // one.
    if (d3drm::Length(d) == 0 || d3drm::Length(u) == 0)
        return D3DRMERR_BADVALUE;
    Matrix axes = Matrix::Orientation(d, u);
    m_type = type;
    // AddRef comes before Release so that passing the current reference frame again never drops
    // its count to zero in between.
    if (reference)
        reference->AddRef();
    if (m_reference)
        m_reference->Release();
    m_reference = reference;
    m_origin = { ox, oy, oz };
    // The orientation's rows become the wrap's x, y and z axes, which Map projects q onto.
    m_x = axes.Row(0), m_y = axes.Row(1), m_z = axes.Row(2);
    m_ou = ou, m_ov = ov, m_su = su, m_sv = sv;
    return D3DRM_OK;
}

void IDirect3DRMWrap::Map(const Vec3& p, float& tu, float& tv) const
{
    Vec3 q = p - m_origin;
    float qx = d3drm::Dot(q, m_x), qy = d3drm::Dot(q, m_y), qz = d3drm::Dot(q, m_z);
    const float twoPi = 2 * std::numbers::pi_v<float>;
    switch (m_type) {
    case D3DRMWRAP_CYLINDER:
        // For example, q along +x gives atan2(1, 0) = pi/2, so tu = ou + su * 0.25.
        tu = m_ou + m_su * std::atan2(qx, qz) / twoPi;
        tv = m_ov - m_sv * qy;
        break;
    case D3DRMWRAP_SPHERE: {
        float len = d3drm::Length(q);
        tu = m_ou + m_su * std::atan2(qx, qz) / twoPi;
        // qy / len is clamped to [-1, 1] so that rounding cannot push acos out of its domain. A
        // vertex at the origin gets tv = ov.
        tv = m_ov + m_sv * (len > 0 ? std::acos(std::fmax(-1.0f, std::fmin(1.0f, qy / len))) : 0) / std::numbers::pi_v<float>;
        break;
    }
    // Flat, sheet and box share the planar projection.
    default:
        tu = m_ou + m_su * qx;
        tv = m_ov - m_sv * qy;
        break;
    }
}

HRESULT IDirect3DRMWrap::ApplyWith(const Matrix& toWrap, IDirect3DRMObject* object)
{
    if (m_type == D3DRMWRAP_CHROME)
        return D3DRMERR_BADVALUE;
    if (auto* mesh = dynamic_cast<IDirect3DRMMesh*>(object)) {
        // Mesh vertices are rewritten in place; builder coordinates go through
        // SetTextureCoordinates by vertex index.
        for (auto& g : mesh->MutableGroups())
            for (auto& v : g.vertices)
                Map(toWrap.TransformPoint(v.position), v.tu, v.tv);
        return D3DRM_OK;
    }
    if (auto* builder = dynamic_cast<IDirect3DRMMeshBuilder3*>(object)) {
        const auto& verts = builder->Vertices();
        for (std::uint32_t i = 0; i < verts.size(); ++i) {
            float tu, tv;
            Map(toWrap.TransformPoint(verts[i]), tu, tv);
            builder->SetTextureCoordinates(i, tu, tv);
        }
        return D3DRM_OK;
    }
    return D3DRMERR_BADOBJECT;
}

HRESULT IDirect3DRMWrap::Apply(IDirect3DRMObject* object)
{
    if (auto* frame = dynamic_cast<IDirect3DRMFrame3*>(object)) {
        // Child frames among the visuals are skipped; only meshes and builders are wrapped.
        for (IUnknown* v : frame->Visuals())
            if (auto* obj = dynamic_cast<IDirect3DRMObject*>(v); obj && !dynamic_cast<IDirect3DRMFrame3*>(obj))
                ApplyRelative(frame, obj);
        return D3DRM_OK;
    }
    return ApplyWith(Matrix::Identity(), object);
}

HRESULT IDirect3DRMWrap::ApplyRelative(IDirect3DRMFrame3* frame, IDirect3DRMObject* object)
{
    if (!frame || !object)
        return D3DRMERR_BADOBJECT;
    // Without a reference frame, positions stay in world coordinates.
    Matrix toWrap = frame->World();
    if (m_reference)
        toWrap = toWrap * m_reference->World().Inverse();
    return ApplyWith(toWrap, object);
}
