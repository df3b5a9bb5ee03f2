#pragma once
// Mesh builders: faces over shared vertex and normal lists, edited freely and then turned into a
// mesh (CreateMesh), where every distinct (vertex, normal) pair of a face becomes a mesh vertex.

#include <vector>

#include "platform/d3drm/RMObject.h"

#include "platform/d3drm/Forward.h"

class IDirect3DRMFaceArray;

class IDirect3DRMMeshBuilder3 : public IDirect3DRMVisual {
public:
    struct Corner {
        unsigned vertex;
        unsigned normal; // index into the normal list
    };
    struct Face {
        std::vector<Corner> corners;
        D3DCOLOR color = 0xFFFFFFFF;
        IDirect3DRMTexture3* texture = nullptr; // counted by the builder
    };

    IDirect3DRMMeshBuilder3() = default;
    ~IDirect3DRMMeshBuilder3() override;

    // faceData: for each face its corner count, then that many vertex indices (no normals given) or
    // (vertex, normal) index pairs; a count of 0 ends the list. Indices count from the first vertex
    // and normal added by this call. faces must be null (face objects are not handed out).
    HRESULT AddFaces(std::uint32_t vertexCount, const D3DVECTOR* vertices, std::uint32_t normalCount,
        const D3DVECTOR* normals, const std::uint32_t* faceData, IDirect3DRMFaceArray** faces);
    HRESULT AddMesh(IDirect3DRMMesh* mesh);
    HRESULT CreateMesh(IDirect3DRMMesh** mesh);
    // Vertex normals from the faces around each vertex; with D3DRMGENERATENORMALS_USECREASEANGLE,
    // faces meeting at more than the crease angle keep separate normals.
    HRESULT GenerateNormals(D3DVALUE crease, std::uint32_t flags);
    // Counts always; the arrays when given (their counts in: room; face data in the AddFaces form
    // with (vertex, normal) pairs).
    HRESULT GetGeometry(std::uint32_t* vertexCount, D3DVECTOR* vertices, std::uint32_t* normalCount,
        D3DVECTOR* normals, std::uint32_t* faceDataSize, std::uint32_t* faceData) const;
    HRESULT SetTextureCoordinates(std::uint32_t index, D3DVALUE u, D3DVALUE v);
    HRESULT GetTextureCoordinates(std::uint32_t index, D3DVALUE* u, D3DVALUE* v) const;
    HRESULT SetPerspective(int on)
    {
        m_perspective = on != 0;
        return D3DRM_OK;
    }
    int GetPerspective() const { return m_perspective ? 1 : 0; }
    HRESULT SetQuality(D3DRMRENDERQUALITY quality)
    {
        m_quality = quality;
        return D3DRM_OK;
    }
    D3DRMRENDERQUALITY GetQuality() const { return m_quality; }
    HRESULT SetColor(D3DCOLOR color);
    HRESULT SetColorRGB(D3DVALUE r, D3DVALUE g, D3DVALUE b) { return SetColor(D3DRMCreateColorRGB(r, g, b)); }
    HRESULT SetTexture(IDirect3DRMTexture3* texture);
    HRESULT Translate(D3DVALUE tx, D3DVALUE ty, D3DVALUE tz);
    HRESULT Scale(D3DVALUE sx, D3DVALUE sy, D3DVALUE sz);
    HRESULT GetBox(D3DRMBOX* box) const;
    std::uint32_t GetVertexCount() const { return static_cast<std::uint32_t>(m_vertices.size()); }
    std::uint32_t GetFaceCount() const { return static_cast<std::uint32_t>(m_faces.size()); }

    // Library side.
    std::vector<D3DVECTOR>& Vertices() { return m_vertices; }
    const std::vector<Face>& Faces() const { return m_faces; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    struct UV {
        float u = 0, v = 0;
    };
    std::vector<D3DVECTOR> m_vertices;
    std::vector<UV> m_uvs; // one per vertex
    std::vector<D3DVECTOR> m_normals;
    std::vector<Face> m_faces;
    bool m_perspective = false;
    D3DRMRENDERQUALITY m_quality = D3DRMRENDER_GOURAUD;
};
