#pragma once

// Props: one 3D object of the scene, a frame with one mesh, an optional texture and a collision
// box (minimum x, y, z, maximum x, y, z in world coordinates at the time it was computed). Built
// as a box, from a mesh record of a model file, or as a clone sharing another prop's mesh.
//
// Meshes are shared by reference count: a clone holds the same mesh as its original, and the
// mesh goes with the last prop that holds it, whichever prop goes first. The owns-mesh flag
// tells whether this prop made its mesh (a clone's is clear).

#include "rtzy/rtzyDirect3DRMMesh.h"
#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyObList.h"

#include <memory>
#include <string>
#include <string_view>

#include "rtzy/Forward.h"

// Minimum x, y, z, then maximum x, y, z.
using rtzyBox = D3DRMBOX;

class rtzyProp : public rtzyDirect3DRMFrame3 {
public:
    // Wraps a frame made elsewhere (rtzyDirectX::CreateProp); owns releases it with the prop.
    rtzyProp(IDirect3DRMFrame3* frame, bool owns);
    // Makes its own parentless frame.
    rtzyProp();
    ~rtzyProp() override;

    // A box centred on the frame's origin, in the frame's colour.
    bool CreateBox(float width, float height, float depth, D3DCOLOR color);
    // The record's geometry and texture coordinates; the frame placed at the record's translation
    // relative to its parent; the record's texture looked up in the list when one is given.
    bool CreateFromMesh(const rtzyMesh& record, rtzyTextureList* textures, bool load);
    // Shares the other prop's mesh, takes its world transform, collision box and name.
    bool Clone(const rtzyProp& other, rtzyTextureList* textures);
    bool SetTexture(rtzyTexture* texture);
    bool ApplyWrap(rtzyDirect3DRMWrap& wrap);
    // Moves the frame's position relative to its parent and scales the mesh by the factors.
    bool Scale(float sx, float sy, float sz);
    bool SetCollisionBox(const rtzyBox& box);
    bool GetCollisionBox(rtzyBox& box) const;
    // The mesh's vertices in world coordinates, boxed; true without a mesh (box unchanged).
    bool SetDefaultCollisionBox();
    float GetWidth();
    float GetDepth();

    rtzyDirect3DRMMesh* GetMesh() const { return m_mesh.get(); }
    bool OwnsMesh() const { return m_ownsMesh; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTextureName() const { return m_textureName; }
    rtzyTexture* GetTexture() const { return m_texture; }

private:
    void DropMesh();
    bool TakeMesh(std::shared_ptr<rtzyDirect3DRMMesh> mesh, bool made);

    std::shared_ptr<rtzyDirect3DRMMesh> m_mesh;
    bool m_ownsMesh { false };
    std::string m_name;
    std::string m_textureName;
    rtzyTexture* m_texture { nullptr }; // the texture list owns it
    rtzyBox m_collisionBox {};
};

class rtzyPropList : public rtzyObList {
public:
    // The first prop of exactly that name, else null (logged).
    rtzyProp* Find(std::string_view name) const;
    // A prop of its own frame for each record, in order; false at the first that fails (the
    // props made before it stay in the list).
    bool CreateFromMeshList(const rtzyMeshList& meshes, rtzyTextureList* textures, bool load);
};

// The box of a set of frame-coordinate points after the frame's transform to world coordinates.
// Starts from the largest float; a coordinate that is not comparable replaces the minimum.
struct rtzyBoxBuilder {
    rtzyBox box { { 3.4028235e38f, 3.4028235e38f, 3.4028235e38f }, { -3.4028235e38f, -3.4028235e38f, -3.4028235e38f } };
    void Add(const D3DVECTOR& p);
};
