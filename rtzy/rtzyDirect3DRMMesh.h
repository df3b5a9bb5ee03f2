#pragma once

// The two mesh wrappers props and prop sets are built over: the mesh (groups of faces with their
// own colour, texture, quality and mapping) and the mesh builder (faces over vertex and normal
// lists, turned into a mesh with CreateMesh).

#include "rtzy/rtzyDirect3DRMObject.h"

#include <memory>

#include "rtzy/Forward.h"

class rtzyDirect3DRMMesh : public rtzyDirect3DRMVisual {
public:
    // Takes the reference.
    explicit rtzyDirect3DRMMesh(IDirect3DRMMesh* mesh);
    ~rtzyDirect3DRMMesh() override;

    IUnknown* GetVisual() const override { return m_pMesh; }
    IDirect3DRMMesh* GetMesh() const { return m_pMesh; }

    bool AddGroup(unsigned vertexCount, unsigned faceCount, unsigned verticesPerFace, const unsigned* faceData,
        D3DRMGROUPINDEX* group);
    bool GetBox(D3DRMBOX* box);
    bool GetGroup(D3DRMGROUPINDEX group, unsigned* vertexCount, unsigned* faceCount, unsigned* verticesPerFace,
        std::uint32_t* faceDataSize, unsigned* faceData);
    bool GetVertices(D3DRMGROUPINDEX group, unsigned first, unsigned count, D3DRMVERTEX* vertices);
    bool SetVertices(D3DRMGROUPINDEX group, unsigned first, unsigned count, const D3DRMVERTEX* vertices);
    bool Scale(float sx, float sy, float sz);
    bool SetGroupColor(D3DRMGROUPINDEX group, D3DCOLOR color);
    bool SetGroupMapping(D3DRMGROUPINDEX group, D3DRMMAPPING mapping);
    bool SetGroupQuality(D3DRMGROUPINDEX group, D3DRMRENDERQUALITY quality);
    // Null removes the group's texture.
    bool SetGroupTexture(D3DRMGROUPINDEX group, rtzyDirect3DRMTexture3* texture);
    // The wrapper of the group's texture, or null when it has none (or none the library made).
    rtzyTexture* GetGroupTexture(D3DRMGROUPINDEX group);

private:
    IDirect3DRMMesh* m_pMesh;
};

class rtzyDirect3DRMMeshBuilder3 : public rtzyDirect3DRMVisual {
public:
    // Takes the reference.
    explicit rtzyDirect3DRMMeshBuilder3(IDirect3DRMMeshBuilder3* builder);
    ~rtzyDirect3DRMMeshBuilder3() override;

    IDirect3DRMMeshBuilder3* GetBuilder() const { return m_pBuilder; }

    bool AddFaces(std::uint32_t vertexCount, const D3DVECTOR* vertices, std::uint32_t normalCount,
        const D3DVECTOR* normals, const std::uint32_t* faceData);
    bool AddMesh(rtzyDirect3DRMMesh* mesh);
    // A new mesh of the builder's faces, or null (logged).
    std::unique_ptr<rtzyDirect3DRMMesh> CreateMesh();
    bool GenerateNormals(float crease, std::uint32_t flags);
    bool GetGeometry(std::uint32_t* vertexCount, D3DVECTOR* vertices, std::uint32_t* normalCount, D3DVECTOR* normals,
        std::uint32_t* faceDataSize, std::uint32_t* faceData);
    bool SetPerspective(bool on);
    bool SetTextureCoordinates(std::uint32_t index, float u, float v);
    bool Translate(float x, float y, float z);

private:
    IDirect3DRMMeshBuilder3* m_pBuilder;
};
