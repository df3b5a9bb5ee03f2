/*
 * Walks a frame tree depth first, building each frame's world matrix from its parent's and handing
 * every mesh visual to a callback, along with the frame path, the inherited appearance and the
 * depth-buffer setting. Walker keeps one path vector, pushing a frame on entry and popping it on
 * exit. A VisualSite therefore points at a list that keeps changing, and it is current only while
 * onMesh runs. Lights are gathered in a separate, simpler walk that carries only the world matrix.
 */
#include "platform/d3drm/SceneWalk.h"

#include "platform/d3drm/Light.h"
#include "platform/d3drm/Mesh.h"
#include "platform/d3drm/MeshBuilder.h"

namespace d3drm {
namespace {

constexpr int kMaxDepth = 64; // frames used as visuals of one another cannot recurse without end

struct Walker {
    const std::function<void(const VisualSite&, IDirect3DRMMesh*, IDirect3DRMVisual*)>& onMesh;
    std::vector<IDirect3DRMFrame3*> path;

    void Frame(IDirect3DRMFrame3* f, const Matrix& parentWorld, const Appearance& parentLook, bool parentZ,
        int depth)
    {
        // Without this bound, a frame that contains itself as a visual or child would recurse
        // until the stack overflows.
        if (depth > kMaxDepth)
            return;
        path.push_back(f);
        Matrix world = f->Local() * parentWorld;
        Appearance look = parentLook;
        // FROMMESH drops what the frame inherited so that the mesh's own groups decide, FROMPARENT
        // keeps the inherited look, and FROMFRAME replaces it with this frame's colour, texture
        // and material.
        switch (f->GetMaterialMode()) {
        case D3DRMMATERIAL_FROMMESH:
            look = Appearance {};
            break;
        case D3DRMMATERIAL_FROMPARENT:
            break;
        case D3DRMMATERIAL_FROMFRAME:
            look = { true, f->GetColor(), f->Texture(), f->Material() };
            break;
        }
        // Any z-buffer mode other than ENABLE or DISABLE inherits the parent's setting.
        bool z = parentZ;
        if (f->GetZbufferMode() == D3DRMZBUFFER_ENABLE)
            z = true;
        if (f->GetZbufferMode() == D3DRMZBUFFER_DISABLE)
            z = false;
        VisualSite site { &path, world, look, z };
        for (IUnknown* u : f->Visuals()) {
            auto* visual = static_cast<IDirect3DRMVisual*>(u);
            if (auto* mesh = dynamic_cast<IDirect3DRMMesh*>(visual)) {
                onMesh(site, mesh, visual);
            } else if (auto* builder = dynamic_cast<IDirect3DRMMeshBuilder3*>(visual)) {
                // The mesh made here is released right after the callback, so onMesh must add its
                // own reference to keep it. A builder whose CreateMesh fails is skipped without
                // notice.
                IDirect3DRMMesh* made = nullptr;
                if (SUCCEEDED(builder->CreateMesh(&made))) {
                    onMesh(site, made, visual);
                    made->Release();
                }
            } else if (auto* frame = dynamic_cast<IDirect3DRMFrame3*>(visual)) {
                // A frame used as a visual is walked like a child, with this frame's world matrix,
                // look and z setting.
                Frame(frame, world, look, z, depth + 1);
            }
        }
        for (IDirect3DRMFrame3* child : f->Children())
            Frame(child, world, look, z, depth + 1);
        path.pop_back();
    }
};

void GatherLights(IDirect3DRMFrame3* f, const Matrix& parentWorld, std::vector<LightSite>& out, int depth)
{
    if (depth > kMaxDepth)
        return;
    Matrix world = f->Local() * parentWorld;
    for (const IDirect3DRMLight* l : f->Lights())
        out.push_back({ l, world.Translation(), Normalize(world.Row(2)) });
    for (IDirect3DRMFrame3* child : f->Children())
        GatherLights(child, world, out, depth + 1);
}

Matrix ParentWorld(IDirect3DRMFrame3* f)
{
    // Starting from the root's parent's world lets a walk that begins partway down a tree still
    // place everything in world space.
    return f->Parent() ? f->Parent()->World() : Matrix::Identity();
}

} // namespace

void WalkMeshes(IDirect3DRMFrame3* root,
    const std::function<void(const VisualSite&, IDirect3DRMMesh*, IDirect3DRMVisual*)>& onMesh)
{
    if (!root)
        return;
    Walker w { onMesh, {} };
    // The root starts with the default appearance and depth buffering on.
    w.Frame(root, ParentWorld(root), Appearance {}, true, 0);
}

std::vector<LightSite> CollectLights(IDirect3DRMFrame3* root)
{
    std::vector<LightSite> out;
    if (root)
        GatherLights(root, ParentWorld(root), out, 0);
    return out;
}

} // namespace d3drm
