#include "platform/d3drm/Frame.h"

#include <algorithm>

#include "platform/d3drm/Light.h"
#include "platform/d3drm/Texture.h"

using d3drm::Matrix;
using d3drm::Vec3;

IDirect3DRMFrame3::~IDirect3DRMFrame3()
{
    for (auto* child : children_) {
        child->parent_ = nullptr;
        child->Release();
    }
    for (auto* v : visuals_)
        v->Release();
    for (auto* l : lights_)
        l->Release();
    if (texture_)
        texture_->Release();
    if (material_)
        material_->Release();
}

void* IDirect3DRMFrame3::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMFrame3 || iid == IID_IDirect3DRMFrame)
        return this;
    return IDirect3DRMVisual::FindInterface(iid);
}

bool IDirect3DRMFrame3::IsAncestorOf(const IDirect3DRMFrame3* frame) const
{
    for (const IDirect3DRMFrame3* f = frame; f; f = f->parent_)
        if (f == this)
            return true;
    return false;
}

HRESULT IDirect3DRMFrame3::AddChild(IDirect3DRMFrame3* child)
{
    if (!child || child->IsAncestorOf(this))
        return D3DRMERR_BADOBJECT;
    if (child->parent_ == this)
        return D3DRM_OK;
    child->AddRef();
    if (child->parent_)
        child->parent_->DeleteChild(child);
    child->parent_ = this;
    children_.push_back(child);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::DeleteChild(IDirect3DRMFrame3* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return D3DRMERR_NOTFOUND;
    children_.erase(it);
    child->parent_ = nullptr;
    child->Release();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetParent(IDirect3DRMFrame3** parent) const
{
    if (!parent)
        return D3DRMERR_BADVALUE;
    *parent = parent_;
    if (parent_)
        parent_->AddRef();
    return D3DRM_OK;
}

IDirect3DRMFrame3* IDirect3DRMFrame3::Root()
{
    IDirect3DRMFrame3* f = this;
    while (f->parent_)
        f = f->parent_;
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
    for (auto* c : children_)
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
    if (v == this || (dynamic_cast<IDirect3DRMFrame3*>(v) && dynamic_cast<IDirect3DRMFrame3*>(v)->IsAncestorOf(this))) {
        v->Release();
        return D3DRMERR_BADOBJECT;
    }
    visuals_.push_back(v);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::DeleteVisual(IUnknown* visual)
{
    if (!visual)
        return D3DRMERR_BADOBJECT;
    void* probe = nullptr;
    if (FAILED(visual->QueryInterface(IID_IDirect3DRMVisual, &probe)))
        return D3DRMERR_BADOBJECT;
    auto* v = static_cast<IUnknown*>(static_cast<IDirect3DRMVisual*>(probe));
    auto it = std::find(visuals_.begin(), visuals_.end(), v);
    v->Release();
    if (it == visuals_.end())
        return D3DRMERR_NOTFOUND;
    visuals_.erase(it);
    v->Release();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetVisuals(std::uint32_t* count, IUnknown** visuals) const
{
    if (!count)
        return D3DRMERR_BADVALUE;
    if (visuals) {
        if (*count < visuals_.size())
            return D3DRMERR_BADVALUE;
        for (std::size_t i = 0; i < visuals_.size(); ++i) {
            visuals[i] = visuals_[i];
            visuals[i]->AddRef();
        }
    }
    *count = static_cast<std::uint32_t>(visuals_.size());
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::AddLight(IDirect3DRMLight* light)
{
    if (!light)
        return D3DRMERR_BADOBJECT;
    light->AddRef();
    lights_.push_back(light);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::DeleteLight(IDirect3DRMLight* light)
{
    auto it = std::find(lights_.begin(), lights_.end(), light);
    if (it == lights_.end())
        return D3DRMERR_NOTFOUND;
    lights_.erase(it);
    light->Release();
    return D3DRM_OK;
}

Matrix IDirect3DRMFrame3::World() const
{
    Matrix w = local_;
    for (const IDirect3DRMFrame3* p = parent_; p; p = p->parent_)
        w = w * p->local_;
    return w;
}

Matrix IDirect3DRMFrame3::ReferenceWorld(IDirect3DRMFrame3* reference) const
{
    return reference ? reference->World() : Matrix::Identity();
}

void IDirect3DRMFrame3::Combine(D3DRMCOMBINETYPE type, const Matrix& m)
{
    switch (type) {
    case D3DRMCOMBINE_REPLACE:
        local_ = m;
        break;
    case D3DRMCOMBINE_BEFORE:
        local_ = m * local_;
        break;
    case D3DRMCOMBINE_AFTER:
        local_ = local_ * m;
        break;
    }
}

HRESULT IDirect3DRMFrame3::AddTransform(D3DRMCOMBINETYPE type, const D3DRMMATRIX4D matrix)
{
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
    if (x == 0 && y == 0 && z == 0)
        return D3DRMERR_BADVALUE;
    Combine(type, Matrix::Rotation({ x, y, z }, theta));
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetTransform(IDirect3DRMFrame3* reference, D3DRMMATRIX4D matrix)
{
    if (!matrix)
        return D3DRMERR_BADVALUE;
    Matrix m = World();
    if (reference)
        m = m * reference->World().Inverse();
    m.ToArray(matrix);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetPosition(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    Vec3 world = ReferenceWorld(reference).TransformPoint({ x, y, z });
    Vec3 local = parent_ ? parent_->World().Inverse().TransformPoint(world) : world;
    local_.SetRow(3, local);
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
    if (parent_) {
        Matrix parentWorld = parent_->World();
        parentWorld.SetRow(3, { 0, 0, 0 });
        localRot = worldRot * parentWorld.Inverse();
    }
    // Keep the frame's own scale only: under a scaled parent the local rows also carry the
    // parent's inverse scale, which must not build up with each call.
    for (int r = 0; r < 3; ++r) {
        float scale = d3drm::Length(local_.Row(r));
        local_.SetRow(r, d3drm::Normalize(localRot.Row(r)) * (scale > 0 ? scale : 1.0f));
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetOrientation(IDirect3DRMFrame3* reference, D3DVECTOR* dir, D3DVECTOR* up)
{
    if (!dir || !up)
        return D3DRMERR_BADVALUE;
    Matrix w = World();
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
    velocity_ = ToParentAxes(parent_, reference, { x, y, z });
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetVelocity(IDirect3DRMFrame3* reference, D3DVECTOR* velocity, int)
{
    if (!velocity)
        return D3DRMERR_BADVALUE;
    *velocity = FromParentAxes(parent_, reference, velocity_);
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetRotation(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z,
    D3DVALUE theta)
{
    Vec3 axis = ToParentAxes(parent_, reference, { x, y, z });
    if (d3drm::Length(axis) == 0) {
        if (theta != 0)
            return D3DRMERR_BADVALUE;
        axis = { 0, 1, 0 };
    }
    rotationAxis_ = d3drm::Normalize(axis);
    rotationSpeed_ = theta;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetRotation(IDirect3DRMFrame3* reference, D3DVECTOR* axis, D3DVALUE* theta)
{
    if (!axis || !theta)
        return D3DRMERR_BADVALUE;
    *axis = d3drm::Normalize(FromParentAxes(parent_, reference, rotationAxis_));
    *theta = rotationSpeed_;
    return D3DRM_OK;
}

void IDirect3DRMFrame3::MoveTree(float delta)
{
    if (rotationSpeed_ != 0) {
        // turn about the frame's own origin, the axis being given in the parent's axes
        Vec3 origin = local_.Translation();
        local_.SetRow(3, { 0, 0, 0 });
        local_ = local_ * Matrix::Rotation(rotationAxis_, rotationSpeed_ * delta);
        local_.SetRow(3, origin);
    }
    if (velocity_.x != 0 || velocity_.y != 0 || velocity_.z != 0)
        local_.SetRow(3, local_.Translation() + velocity_ * delta);
    for (auto* child : children_)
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
    materialMode_ = mode;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetTexture(IDirect3DRMTexture3* texture)
{
    if (texture)
        texture->AddRef();
    if (texture_)
        texture_->Release();
    texture_ = texture;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::GetTexture(IDirect3DRMTexture3** texture) const
{
    if (!texture)
        return D3DRMERR_BADVALUE;
    *texture = texture_;
    if (texture_)
        texture_->AddRef();
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetMaterial(IDirect3DRMMaterial2* material)
{
    if (material)
        material->AddRef();
    if (material_)
        material_->Release();
    material_ = material;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetZbufferMode(D3DRMZBUFFERMODE mode)
{
    if (mode > D3DRMZBUFFER_DISABLE)
        return D3DRMERR_BADVALUE;
    zbufferMode_ = mode;
    return D3DRM_OK;
}

HRESULT IDirect3DRMFrame3::SetSortMode(D3DRMSORTMODE mode)
{
    if (mode > D3DRMSORT_BACKTOFRONT)
        return D3DRMERR_BADVALUE;
    sortMode_ = mode;
    return D3DRM_OK;
}
