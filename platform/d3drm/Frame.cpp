/*
 * Implements the scene-graph node: counted parent and child links, attached visuals and lights,
 * the local transform with its conversions between frames, and per-frame motion. Each frame stores
 * only a local matrix relative to its parent. World multiplies that matrix by each ancestor's in
 * turn, and every reference-frame method converts through world space using these matrices and
 * their inverses. Move touches only the frame it is called on and its descendants.
 */
#include "platform/d3drm/Frame.h"

#include <algorithm>

#include "platform/d3drm/Light.h"
#include "platform/d3drm/Texture.h"

using d3drm::Matrix;
using d3drm::Vec3;

IDirect3DRMFrame3::~IDirect3DRMFrame3()
{
    // Children lose their parent pointer before being released, so a child still held elsewhere
    // never points back at this frame.
    for (auto* child : m_children) {
        child->m_parent = nullptr;
        child->Release();
    }
    for (auto* v : m_visuals)
        v->Release();
    for (auto* l : m_lights)
        l->Release();
    if (m_texture)
        m_texture->Release();
    if (m_material)
        m_material->Release();
}

void* IDirect3DRMFrame3::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMFrame3 || iid == IID_IDirect3DRMFrame)
        return this;
    return IDirect3DRMVisual::FindInterface(iid);
}

bool IDirect3DRMFrame3::IsAncestorOf(const IDirect3DRMFrame3* frame) const
{
    // The walk starts with frame itself, so a frame counts as its own ancestor.
    for (const IDirect3DRMFrame3* f = frame; f; f = f->m_parent)
        if (f == this)
            return true;
    return false;
}

HRESULT IDirect3DRMFrame3::AddChild(IDirect3DRMFrame3* child)
{
    // child->IsAncestorOf(this) is true when child is this frame or above it, so both
    // self-parenting and cycles are refused.
    if (!child || child->IsAncestorOf(this))
        return D3DRMERR_BADOBJECT;
    // Re-adding to the same parent changes nothing and takes no second reference.
    if (child->m_parent == this)
        return D3DRM_OK;
    // The reference is taken before detaching from the old parent, because DeleteChild releases
    // that parent's reference and could otherwise free the child in between. m_local is untouched,
    // so the world placement changes when the new parent's does.
    child->AddRef();
    if (child->m_parent)
        child->m_parent->DeleteChild(child);
    child->m_parent = this;
    m_children.push_back(child);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::DeleteChild(IDirect3DRMFrame3* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return D3DRMERR_NOTFOUND;
    m_children.erase(it);
    child->m_parent = nullptr;
    // This drops the reference taken in AddChild; if it was the last one, the child is destroyed
    // here.
    child->Release();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetParent(IDirect3DRMFrame3** parent) const
{
    if (!parent)
        return D3DRMERR_BADVALUE;
    *parent = m_parent;
    if (m_parent)
        m_parent->AddRef();
    return D3DRM_OK;
}

IDirect3DRMFrame3* IDirect3DRMFrame3::Root()
{
    IDirect3DRMFrame3* f = this;
    while (f->m_parent)
        f = f->m_parent;
    return f;
}

HRESULT IDirect3DRMFrame3::GetScene(IDirect3DRMFrame3** scene)
{
    if (!scene)
        return D3DRMERR_BADVALUE;
    *scene = Root();
    (*scene)->AddRef();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetChildren(IDirect3DRMFrameArray** children) const
{
    if (!children)
        return D3DRMERR_BADVALUE;
    auto* array = new IDirect3DRMFrameArray;
    for (auto* c : m_children)
        array->Append(c);
    *children = array;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::AddVisual(IUnknown* visual)
{
    if (!visual)
        return D3DRMERR_BADOBJECT;
    void* probe = nullptr;
    if (FAILED(visual->QueryInterface(IID_IDirect3DRMVisual, &probe)))
        return D3DRMERR_BADOBJECT;
    auto* v = static_cast<IDirect3DRMVisual*>(probe); // the reference the frame keeps
    // A frame cannot be its own visual or an ancestor's, and the reference from QueryInterface is
    // dropped so the failed call leaves counts unchanged.
    if (v == this || (dynamic_cast<IDirect3DRMFrame3*>(v) && dynamic_cast<IDirect3DRMFrame3*>(v)->IsAncestorOf(this))) {
        v->Release();
        return D3DRMERR_BADOBJECT;
    }
    // A visual added twice is stored twice and holds two references.
    m_visuals.push_back(v);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::DeleteVisual(IUnknown* visual)
{
    if (!visual)
        return D3DRMERR_BADOBJECT;
    void* probe = nullptr;
    if (FAILED(visual->QueryInterface(IID_IDirect3DRMVisual, &probe)))
        return D3DRMERR_BADOBJECT;
    // The lookup goes through the IDirect3DRMVisual interface so it compares the same address
    // AddVisual stored.
    auto* v = static_cast<IUnknown*>(static_cast<IDirect3DRMVisual*>(probe));
    auto it = std::find(m_visuals.begin(), m_visuals.end(), v);
    // This Release balances the QueryInterface above; the one after erase drops the frame's own
    // reference. Only the first matching entry is removed.
    v->Release();
    if (it == m_visuals.end())
        return D3DRMERR_NOTFOUND;
    m_visuals.erase(it);
    v->Release();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetVisuals(std::uint32_t* count, IUnknown** visuals) const
{
    if (!count)
        return D3DRMERR_BADVALUE;
    // With visuals null only the count is written, so a caller can ask for the size, allocate,
    // then call again. An array whose *count is smaller than the number of visuals is refused
    // before anything is written.
    if (visuals) {
        if (*count < m_visuals.size())
            return D3DRMERR_BADVALUE;
        for (std::size_t i = 0; i < m_visuals.size(); ++i) {
            visuals[i] = m_visuals[i];
            visuals[i]->AddRef();
        }
    }
    *count = static_cast<std::uint32_t>(m_visuals.size());
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::AddLight(IDirect3DRMLight* light)
{
    if (!light)
        return D3DRMERR_BADOBJECT;
    // Lights are not checked for duplicates: adding one twice keeps two entries and two
    // references, and DeleteLight removes one at a time.
    light->AddRef();
    m_lights.push_back(light);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::DeleteLight(IDirect3DRMLight* light)
{
    auto it = std::find(m_lights.begin(), m_lights.end(), light);
    if (it == m_lights.end())
        return D3DRMERR_NOTFOUND;
    m_lights.erase(it);
    light->Release();
    return D3DRM_OK;
}

Matrix IDirect3DRMFrame3::World() const
{
    // For a child translated (1,0,0) under a parent translated (10,0,0), the world translation is
    // (11,0,0).
    Matrix w = m_local;
    for (const IDirect3DRMFrame3* p = m_parent; p; p = p->m_parent)
        w = w * p->m_local;
    return w;
}

Matrix IDirect3DRMFrame3::ReferenceWorld(IDirect3DRMFrame3* reference) const
{
    return reference ? reference->World() : Matrix::Identity();
}

void IDirect3DRMFrame3::Combine(D3DRMCOMBINETYPE type, const Matrix& m)
{
    // REPLACE discards the current local matrix; with the library's row-vector products, BEFORE
    // applies m first and AFTER applies it last. An unknown type leaves the matrix unchanged.
    switch (type) {
    case D3DRMCOMBINE_REPLACE:
        m_local = m;
        break;
    case D3DRMCOMBINE_BEFORE:
        m_local = m * m_local;
        break;
    case D3DRMCOMBINE_AFTER:
        m_local = m_local * m;
        break;
    }
}

HRESULT IDirect3DRMFrame3::AddTransform(D3DRMCOMBINETYPE type, const D3DRMMATRIX4D matrix)
{
    // D3DRMMATRIX4D decays to a pointer as a parameter, so a null array can be tested here.
    if (type > D3DRMCOMBINE_AFTER || !matrix)
        return D3DRMERR_BADVALUE;
    Combine(type, Matrix::FromArray(matrix));
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::AddTranslation(D3DRMCOMBINETYPE type, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    if (type > D3DRMCOMBINE_AFTER)
        return D3DRMERR_BADVALUE;
    Combine(type, Matrix::Translation(x, y, z));
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::AddScale(D3DRMCOMBINETYPE type, D3DVALUE sx, D3DVALUE sy, D3DVALUE sz)
{
    if (type > D3DRMCOMBINE_AFTER)
        return D3DRMERR_BADVALUE;
    Combine(type, Matrix::Scale(sx, sy, sz));
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::AddRotation(D3DRMCOMBINETYPE type, D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta)
{
    if (type > D3DRMCOMBINE_AFTER)
        return D3DRMERR_BADVALUE;
    // A zero axis has no direction to turn about, so it is refused before reaching Rotation.
    if (x == 0 && y == 0 && z == 0)
        return D3DRMERR_BADVALUE;
    Combine(type, Matrix::Rotation({ x, y, z }, theta));
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetTransform(IDirect3DRMFrame3* reference, D3DRMMATRIX4D matrix)
{
    if (!matrix)
        return D3DRMERR_BADVALUE;
    // World times the inverse of the reference's world gives the frame's transform relative to
    // that reference.
    Matrix m = World();
    if (reference)
        m = m * reference->World().Inverse();
    m.ToArray(matrix);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetPosition(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    // The point goes from reference space to world space, then into the parent's space, and only
    // row 3 changes, so rotation and scale stay. With an unrotated parent at (10,0,0) and no
    // reference, SetPosition(null, 12, 0, 0) stores (2, 0, 0).
    Vec3 world = ReferenceWorld(reference).TransformPoint({ x, y, z });
    Vec3 local = m_parent ? m_parent->World().Inverse().TransformPoint(world) : world;
    m_local.SetRow(3, local);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetPosition(IDirect3DRMFrame3* reference, D3DVECTOR* position)
{
    if (!position)
        return D3DRMERR_BADVALUE;
    Vec3 world = World().Translation();
    *position = reference ? reference->World().Inverse().TransformPoint(world) : world;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetOrientation(IDirect3DRMFrame3* reference, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz,
    D3DVALUE ux, D3DVALUE uy, D3DVALUE uz)
{
    Vec3 dir { dx, dy, dz }, up { ux, uy, uz };
    if (d3drm::Length(dir) == 0)
        return D3DRMERR_BADVALUE;
    Matrix ref = ReferenceWorld(reference);
    Matrix worldRot = Matrix::Orientation(ref.TransformDirection(dir), ref.TransformDirection(up));
    Matrix localRot = worldRot;
    if (m_parent) {
        Matrix parentWorld = m_parent->World();
        // Clearing row 3 leaves only the parent's rotation and scale to undo, so the world
        // orientation holds under the parent.
        parentWorld.SetRow(3, { 0, 0, 0 });
        localRot = worldRot * parentWorld.Inverse();
    }
    // Keep the frame's own scale only: under a scaled parent the local rows also carry the
    // parent's inverse scale, which must not build up with each call.
    for (int r = 0; r < 3; ++r) {
        // A row of length 2 keeps length 2 along its new direction; a row of length 0 is given
        // length 1.
        float scale = d3drm::Length(m_local.Row(r));
        m_local.SetRow(r, d3drm::Normalize(localRot.Row(r)) * (scale > 0 ? scale : 1.0f));
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetOrientation(IDirect3DRMFrame3* reference, D3DVECTOR* dir, D3DVECTOR* up)
{
    if (!dir || !up)
        return D3DRMERR_BADVALUE;
    Matrix w = World();
    // Row 2 is forward and row 1 is up; both are returned as unit vectors even when the frame is
    // scaled.
    Vec3 d = w.Row(2), u = w.Row(1);
    if (reference) {
        Matrix inv = reference->World().Inverse();
        d = inv.TransformDirection(d);
        u = inv.TransformDirection(u);
    }
    *dir = d3drm::Normalize(d);
    *up = d3drm::Normalize(u);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::Transform(D3DVECTOR* world, const D3DVECTOR* local)
{
    if (!world || !local)
        return D3DRMERR_BADVALUE;
    *world = World().TransformPoint(*local);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::InverseTransform(D3DVECTOR* local, const D3DVECTOR* world)
{
    if (!world || !local)
        return D3DRMERR_BADVALUE;
    *local = World().Inverse().TransformPoint(*world);
    return D3DRM_OK;
}

namespace {
// A direction given in the reference frame's axes, expressed in the parent's axes.
Vec3 ToParentAxes(IDirect3DRMFrame3* parent, IDirect3DRMFrame3* reference, Vec3 v)
{
    Matrix ref = reference ? reference->World() : Matrix::Identity();
    Vec3 world = ref.TransformDirection(v);
    if (!parent)
        return world;
    return parent->World().Inverse().TransformDirection(world);
}
Vec3 FromParentAxes(IDirect3DRMFrame3* parent, IDirect3DRMFrame3* reference, Vec3 v)
{
    Vec3 world = parent ? parent->World().TransformDirection(v) : v;
    if (!reference)
        return world;
    return reference->World().Inverse().TransformDirection(world);
}
} // namespace

HRESULT IDirect3DRMFrame3::SetVelocity(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z, int)
{
    // The last argument is not read. The vector is stored in the parent's axes, so it turns with
    // the parent but not with the reference.
    m_velocity = ToParentAxes(m_parent, reference, { x, y, z });
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetVelocity(IDirect3DRMFrame3* reference, D3DVECTOR* velocity, int)
{
    if (!velocity)
        return D3DRMERR_BADVALUE;
    *velocity = FromParentAxes(m_parent, reference, m_velocity);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetRotation(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z,
    D3DVALUE theta)
{
    Vec3 axis = ToParentAxes(m_parent, reference, { x, y, z });
    // A zero axis is accepted only with zero speed, which stops rotation. The axis then falls back
    // to y so GetRotation still has a unit vector.
    if (d3drm::Length(axis) == 0) {
        if (theta != 0)
            return D3DRMERR_BADVALUE;
        axis = { 0, 1, 0 };
    }
    m_rotationAxis = d3drm::Normalize(axis);
    m_rotationSpeed = theta;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetRotation(IDirect3DRMFrame3* reference, D3DVECTOR* axis, D3DVALUE* theta)
{
    if (!axis || !theta)
        return D3DRMERR_BADVALUE;
    *axis = d3drm::Normalize(FromParentAxes(m_parent, reference, m_rotationAxis));
    *theta = m_rotationSpeed;
    return D3DRM_OK;
}

void IDirect3DRMFrame3::MoveTree(float delta)
{
    // The translation is lifted off, the rotation is applied after the rest of the local matrix,
    // and the origin is restored, so the frame spins in place. The angle is speed times delta: 0.5
    // radians per unit over a delta of 2 turns 1 radian.
    if (m_rotationSpeed != 0) {
        // turn about the frame's own origin, the axis being given in the parent's axes
        Vec3 origin = m_local.Translation();
        m_local.SetRow(3, { 0, 0, 0 });
        m_local = m_local * Matrix::Rotation(m_rotationAxis, m_rotationSpeed * delta);
        m_local.SetRow(3, origin);
    }
    if (m_velocity.x != 0 || m_velocity.y != 0 || m_velocity.z != 0)
        m_local.SetRow(3, m_local.Translation() + m_velocity * delta);
    // Children move after their parent, each in its own parent's axes, so their motion follows the
    // parent's new placement.
    for (auto* child : m_children)
        child->MoveTree(delta);
}

HRESULT IDirect3DRMFrame3::Move(D3DVALUE delta)
{
    MoveTree(delta);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetMaterialMode(D3DRMMATERIALMODE mode)
{
    if (mode > D3DRMMATERIAL_FROMFRAME)
        return D3DRMERR_BADVALUE;
    m_materialMode = mode;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetTexture(IDirect3DRMTexture3* texture)
{
    // AddRef before Release keeps the texture alive when the same one is set again; null clears
    // it.
    if (texture)
        texture->AddRef();
    if (m_texture)
        m_texture->Release();
    m_texture = texture;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetTexture(IDirect3DRMTexture3** texture) const
{
    if (!texture)
        return D3DRMERR_BADVALUE;
    *texture = m_texture;
    if (m_texture)
        m_texture->AddRef();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetMaterial(IDirect3DRMMaterial2* material)
{
    if (material)
        material->AddRef();
    if (m_material)
        m_material->Release();
    m_material = material;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetZbufferMode(D3DRMZBUFFERMODE mode)
{
    // This setter and SetSortMode reject values above the enumeration's last member and keep the
    // old mode.
    if (mode > D3DRMZBUFFER_DISABLE)
        return D3DRMERR_BADVALUE;
    m_zbufferMode = mode;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetSortMode(D3DRMSORTMODE mode)
{
    if (mode > D3DRMSORT_BACKTOFRONT)
        return D3DRMERR_BADVALUE;
    m_sortMode = mode;
    return D3DRM_OK;
}
