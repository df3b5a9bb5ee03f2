#pragma once
// Meshes: groups of faces that share vertices, colour, texture, material, quality and mapping.

#include <vector>

#include "platform/d3drm/RMObject.h"

#include "platform/d3drm/Forward.h"

class IDirect3DRMMesh : public IDirect3DRMVisual {
public:
    struct Group {
        std::vector<D3DRMVERTEX> vertices;
        unsigned verticesPerFace = 3; // 0: each face starts with its own count
        std::vector<unsigned> faceData; // as given to AddGroup
        std::vector<unsigned> triangles; // the faces as fans of triangles (vertex indices)
        std::vector<unsigned> triangleFace; // face index of each triangle
        unsigned faceCount = 0;
        D3DCOLOR color = 0xFFFFFFFF;
        IDirect3DRMTexture3* texture = nullptr;
        IDirect3DRMMaterial2* material = nullptr;
        D3DRMRENDERQUALITY quality = D3DRMRENDER_GOURAUD;
        D3DRMMAPPING mapping = 0;
    };

    IDirect3DRMMesh() = default;
    ~IDirect3DRMMesh() override;

    // faceData: with verticesPerFace > 0, faceCount * verticesPerFace vertex indices; with 0, each
    // face is its vertex count followed by that many indices. Indices must be below vertexCount.
    HRESULT AddGroup(unsigned vertexCount, unsigned faceCount, unsigned verticesPerFace, const unsigned* faceData,
        D3DRMGROUPINDEX* group);
    // Any out pointer may be null; faceDataSize is in/out (unsigned entries).
    HRESULT GetGroup(D3DRMGROUPINDEX group, unsigned* vertexCount, unsigned* faceCount, unsigned* verticesPerFace,
        std::uint32_t* faceDataSize, unsigned* faceData) const;
    unsigned GetGroupCount() const { return static_cast<unsigned>(m_groups.size()); }
    HRESULT SetVertices(D3DRMGROUPINDEX group, unsigned index, unsigned count, const D3DRMVERTEX* values);
    HRESULT GetVertices(D3DRMGROUPINDEX group, unsigned index, unsigned count, D3DRMVERTEX* values) const;
    HRESULT GetBox(D3DRMBOX* box) const;
    HRESULT Scale(D3DVALUE sx, D3DVALUE sy, D3DVALUE sz);
    HRESULT Translate(D3DVALUE tx, D3DVALUE ty, D3DVALUE tz);
    HRESULT SetGroupColor(D3DRMGROUPINDEX group, D3DCOLOR color);
    HRESULT SetGroupColorRGB(D3DRMGROUPINDEX group, D3DVALUE r, D3DVALUE g, D3DVALUE b);
    D3DCOLOR GetGroupColor(D3DRMGROUPINDEX group) const;
    HRESULT SetGroupMapping(D3DRMGROUPINDEX group, D3DRMMAPPING mapping);
    D3DRMMAPPING GetGroupMapping(D3DRMGROUPINDEX group) const;
    HRESULT SetGroupQuality(D3DRMGROUPINDEX group, D3DRMRENDERQUALITY quality);
    D3DRMRENDERQUALITY GetGroupQuality(D3DRMGROUPINDEX group) const;
    HRESULT SetGroupTexture(D3DRMGROUPINDEX group, IDirect3DRMTexture* texture);
    HRESULT GetGroupTexture(D3DRMGROUPINDEX group, IDirect3DRMTexture** texture) const;
    HRESULT SetGroupMaterial(D3DRMGROUPINDEX group, IDirect3DRMMaterial2* material);

    // Library side.
    const std::vector<Group>& Groups() const { return m_groups; }
    std::vector<Group>& MutableGroups() { return m_groups; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    Group* Find(D3DRMGROUPINDEX group);
    const Group* Find(D3DRMGROUPINDEX group) const;

    std::vector<Group> m_groups;
};
