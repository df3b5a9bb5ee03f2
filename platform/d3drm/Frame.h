#pragma once
// Frames: the nodes of the scene graph. A frame holds its transform relative to its parent, its
// children, visuals and lights, and the colour, material and texture its visuals may take.

#include <vector>

#include "platform/d3drm/Math3D.h"
#include "platform/d3drm/RMObject.h"

#include "platform/d3drm/Forward.h"

class IDirect3DRMFrame3 : public IDirect3DRMVisual {
public:
    IDirect3DRMFrame3() = default;
    ~IDirect3DRMFrame3() override;

    // Hierarchy. A child belongs to one parent; adding it elsewhere moves it and keeps its transform
    // relative to the parent. The parent holds a reference to each child.
    HRESULT AddChild(IDirect3DRMFrame3* child);
    HRESULT DeleteChild(IDirect3DRMFrame3* child);
    HRESULT GetParent(IDirect3DRMFrame3** parent) const;
    HRESULT GetScene(IDirect3DRMFrame3** scene);
    HRESULT GetChildren(IDirect3DRMFrameArray** children) const;

    HRESULT AddVisual(IUnknown* visual);
    HRESULT DeleteVisual(IUnknown* visual);
    HRESULT GetVisuals(std::uint32_t* count, IUnknown** visuals) const;
    HRESULT AddLight(IDirect3DRMLight* light);
    HRESULT DeleteLight(IDirect3DRMLight* light);

    // Transforms. A null reference frame means world coordinates.
    HRESULT AddTransform(D3DRMCOMBINETYPE type, const D3DRMMATRIX4D matrix);
    HRESULT AddTranslation(D3DRMCOMBINETYPE type, D3DVALUE x, D3DVALUE y, D3DVALUE z);
    HRESULT AddScale(D3DRMCOMBINETYPE type, D3DVALUE sx, D3DVALUE sy, D3DVALUE sz);
    HRESULT AddRotation(D3DRMCOMBINETYPE type, D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta);
    HRESULT GetTransform(IDirect3DRMFrame3* reference, D3DRMMATRIX4D matrix);
    HRESULT SetPosition(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z);
    HRESULT GetPosition(IDirect3DRMFrame3* reference, D3DVECTOR* position);
    HRESULT SetOrientation(IDirect3DRMFrame3* reference, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux,
        D3DVALUE uy, D3DVALUE uz);
    HRESULT GetOrientation(IDirect3DRMFrame3* reference, D3DVECTOR* dir, D3DVECTOR* up);
    HRESULT Transform(D3DVECTOR* world, const D3DVECTOR* local);
    HRESULT InverseTransform(D3DVECTOR* local, const D3DVECTOR* world);

    // Motion applied by Move: a velocity and a rotation (radians per unit of time), both given in the
    // reference frame's axes and taken over at the time they are set.
    HRESULT SetVelocity(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z, int withRotation);
    HRESULT GetVelocity(IDirect3DRMFrame3* reference, D3DVECTOR* velocity, int withRotation);
    HRESULT SetRotation(IDirect3DRMFrame3* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta);
    HRESULT GetRotation(IDirect3DRMFrame3* reference, D3DVECTOR* axis, D3DVALUE* theta);
    HRESULT Move(D3DVALUE delta);

    // Appearance.
    HRESULT SetColor(D3DCOLOR color)
    {
        m_color = color;
        return D3DRM_OK;
    }
    HRESULT SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) { return SetColor(D3DRMCreateColorRGB(r, g, b)); }
    D3DCOLOR GetColor() const { return m_color; }
    HRESULT SetMaterialMode(D3DRMMATERIALMODE mode);
    D3DRMMATERIALMODE GetMaterialMode() const { return m_materialMode; }
    HRESULT SetTexture(IDirect3DRMTexture3* texture);
    HRESULT GetTexture(IDirect3DRMTexture3** texture) const;
    HRESULT SetMaterial(IDirect3DRMMaterial2* material);
    HRESULT SetZbufferMode(D3DRMZBUFFERMODE mode);
    D3DRMZBUFFERMODE GetZbufferMode() const { return m_zbufferMode; }
    HRESULT SetSortMode(D3DRMSORTMODE mode);
    D3DRMSORTMODE GetSortMode() const { return m_sortMode; }
    HRESULT SetSceneBackground(D3DCOLOR color)
    {
        m_background = color;
        return D3DRM_OK;
    }
    HRESULT SetSceneBackgroundRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b)
    {
        return SetSceneBackground(D3DRMCreateColorRGB(r, g, b));
    }
    D3DCOLOR GetSceneBackground() const { return m_background; }

    // Library side.
    IDirect3DRMFrame3* Parent() const { return m_parent; }
    IDirect3DRMFrame3* Root();
    const d3drm::Matrix& Local() const { return m_local; }
    d3drm::Matrix World() const;
    const std::vector<IDirect3DRMFrame3*>& Children() const { return m_children; }
    const std::vector<IUnknown*>& Visuals() const { return m_visuals; }
    const std::vector<IDirect3DRMLight*>& Lights() const { return m_lights; }
    IDirect3DRMTexture3* Texture() const { return m_texture; }
    IDirect3DRMMaterial2* Material() const { return m_material; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    bool IsAncestorOf(const IDirect3DRMFrame3* frame) const;
    d3drm::Matrix ReferenceWorld(IDirect3DRMFrame3* reference) const;
    void Combine(D3DRMCOMBINETYPE type, const d3drm::Matrix& m);
    void MoveTree(float delta);

    IDirect3DRMFrame3* m_parent = nullptr; // not counted: the parent counts its children
    std::vector<IDirect3DRMFrame3*> m_children;
    std::vector<IUnknown*> m_visuals;
    std::vector<IDirect3DRMLight*> m_lights;
    d3drm::Matrix m_local;
    D3DCOLOR m_color = 0xFFFFFFFF;
    D3DCOLOR m_background = 0xFF000000;
    D3DRMMATERIALMODE m_materialMode = D3DRMMATERIAL_FROMMESH;
    D3DRMZBUFFERMODE m_zbufferMode = D3DRMZBUFFER_FROMPARENT;
    D3DRMSORTMODE m_sortMode = D3DRMSORT_FROMPARENT;
    IDirect3DRMTexture3* m_texture = nullptr;
    IDirect3DRMMaterial2* m_material = nullptr;
    d3drm::Vec3 m_velocity; // in the parent's axes
    d3drm::Vec3 m_rotationAxis { 0, 1, 0 }; // in the parent's axes
    float m_rotationSpeed = 0;
};
