#pragma once

// Prop sets: a whole model under one frame with one mesh. Each mesh record becomes one group of
// the shared mesh and one element that knows its group, name, texture, collision box and
// position. Every element's group is preceded by a placeholder group (a small triangle far
// outside every scene), so on a mesh that starts empty element k has group 2k + 1.
//
// As with props, the mesh is shared by reference count between a set and its clones.

#include "rtzy/rtzyDirect3DRMMesh.h"
#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyObList.h"
#include "rtzy/rtzyProp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rtzy/Forward.h"

class rtzyPropElement : public CObject {
public:
    rtzyPropElement() = default;
    rtzyPropElement(rtzyPropSet* set, D3DRMGROUPINDEX group);

    // The group turns white, then takes the texture.
    bool SetTexture(rtzyTexture* texture);
    rtzyTexture* GetTexture() const;
    bool SetCollisionBox(const rtzyBox& box);
    bool GetCollisionBox(rtzyBox& box) const;
    // The group's vertices in world coordinates, boxed.
    bool SetDefaultCollisionBox();
    // Takes the other's group, box, position and name, bound to the given set; the texture again
    // from the list (or the group black without a texture name).
    bool Clone(const rtzyPropElement& other, rtzyPropSet* set, rtzyTextureList* textures);
    bool GetPosition(D3DVECTOR& position) const;
    void SetPosition(float x, float y, float z) { m_position = { x, y, z }; }
    void SetPosition(const D3DVECTOR& position) { m_position = position; }

    rtzyPropSet* GetSet() const { return m_set; }
    D3DRMGROUPINDEX GetGroup() const { return m_group; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTextureName() const { return m_textureName; }
    void SetTextureName(std::string name) { m_textureName = std::move(name); }

private:
    rtzyPropSet* m_set { nullptr };
    D3DRMGROUPINDEX m_group { 0 };
    rtzyBox m_collisionBox {};
    std::string m_name;
    std::string m_textureName;
    D3DVECTOR m_position {};
};

class rtzyPropElementList : public rtzyObList {
public:
    rtzyPropElement* Find(std::string_view name) const;
    rtzyPropElement* Find(D3DRMGROUPINDEX group) const;
};

class rtzyPropSet : public rtzyDirect3DRMFrame3 {
public:
    // Its own parentless frame, no mesh yet.
    rtzyPropSet();
    ~rtzyPropSet() override;

    // An empty mesh, made the frame's visual.
    bool CreateMesh();
    bool AddElementFromMesh(const rtzyMesh& record, rtzyTextureList* textures, bool load);
    // A builder holding the record's faces, texture coordinates and normals, moved by its
    // translation; null (logged) when the faces cannot be added.
    std::unique_ptr<rtzyDirect3DRMMeshBuilder3> AddMesh(const rtzyMesh& record);
    // Copies group 0 of the mesh into a new group of the set's mesh.
    bool AddGroupFromMesh(rtzyDirect3DRMMesh& mesh, D3DRMGROUPINDEX& group);
    bool CreateFromMeshList(const rtzyMeshList& meshes, rtzyTextureList* textures, bool load);
    // The list owns the element from then on.
    void AddElement(std::unique_ptr<rtzyPropElement> element);
    // Shares the other set's mesh and takes its world transform and name (not its elements).
    bool Clone(const rtzyPropSet& other);
    // Gives the set a copy of its mesh (groups, vertices, colours, qualities, mappings, textures)
    // in place of the shared one, so that a texture put on one of its elements shows on this set
    // alone. The elements keep their groups. False (the mesh still shared) when a step fails.
    bool MakeMeshOwn();
    // The frame's position relative to its parent, then every element's box again.
    bool SetPosition(float x, float y, float z);
    bool SetPosition(const D3DVECTOR& position) { return SetPosition(position.x, position.y, position.z); }
    bool Scale(float sx, float sy, float sz);

    rtzyPropElementList& GetElements() { return m_elements; }
    const rtzyPropElementList& GetElements() const { return m_elements; }
    rtzyDirect3DRMMesh* GetMesh() const { return m_mesh.get(); }
    bool OwnsMesh() const { return m_ownsMesh; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    void DropMesh();

    rtzyPropElementList m_elements;
    std::shared_ptr<rtzyDirect3DRMMesh> m_mesh;
    bool m_ownsMesh { false };
    std::string m_name;
};

class rtzyPropSetList : public rtzyObList {
public:
    rtzyPropSet* Find(std::string_view name) const;
};
