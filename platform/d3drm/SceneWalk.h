#pragma once
// One walk over a frame tree, shared by rendering and picking: each visual is met with the path of
// frames down to it, its world matrix, what its frame decides about its appearance, and whether it
// is depth-buffered.

#include <functional>
#include <vector>

#include "platform/d3drm/Frame.h"
#include "platform/d3drm/Math3D.h"

#include "platform/d3drm/Forward.h"

namespace d3drm {

struct Appearance {
    bool fromFrame = false; // frame colour, texture and material replace the mesh group's
    D3DCOLOR color = 0xFFFFFFFF;
    IDirect3DRMTexture3* texture = nullptr;
    IDirect3DRMMaterial2* material = nullptr;
};

struct VisualSite {
    const std::vector<IDirect3DRMFrame3*>* path; // from the walked root down to the visual's frame
    Matrix world;
    Appearance look;
    bool zbuffered = true;
};

// Calls onMesh for every mesh visual (mesh builders are met as a mesh made for the call).
void WalkMeshes(IDirect3DRMFrame3* root, const std::function<void(const VisualSite&, IDirect3DRMMesh*, IDirect3DRMVisual*)>& onMesh);

struct LightSite {
    const IDirect3DRMLight* light;
    Vec3 position; // world
    Vec3 direction; // world, unit
};
std::vector<LightSite> CollectLights(IDirect3DRMFrame3* root);

} // namespace d3drm
