/*
 * Implements mesh groups. Each group holds its vertices, its face list in the caller's layout, a
 * fan triangulation of those faces, and the colour, texture, material, quality and mapping it is
 * drawn with. AddGroup checks and builds a whole group before appending it. Every per-group call
 * goes through Find: for a bad index, setters return D3DRMERR_NOTFOUND and the colour, mapping and
 * quality getters return 0. Texture and material references held by groups are dropped in the
 * destructor.
 */
#include "platform/d3drm/Mesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/d3drm/Light.h"
#include "platform/d3drm/Texture.h"

IDirect3DRMMesh::~IDirect3DRMMesh()
{
    // Each group holds one reference to its texture and one to its material, taken when they were
    // set.
    for (auto& g : m_groups) {
        if (g.texture)
            g.texture->Release();
        if (g.material)
            g.material->Release();
    }
}

void* IDirect3DRMMesh::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMMesh)
        return this;
    return IDirect3DRMVisual::FindInterface(iid);
}

IDirect3DRMMesh::Group* IDirect3DRMMesh::Find(D3DRMGROUPINDEX group)
{
    if (group < 0 || static_cast<std::size_t>(group) >= m_groups.size())
        return nullptr;
    return &m_groups[group];
}

const IDirect3DRMMesh::Group* IDirect3DRMMesh::Find(D3DRMGROUPINDEX group) const
{
    if (group < 0 || static_cast<std::size_t>(group) >= m_groups.size())
        return nullptr;
    return &m_groups[group];
}

HRESULT IDirect3DRMMesh::AddGroup(unsigned vertexCount, unsigned faceCount, unsigned verticesPerFace,
    const unsigned* faceData, D3DRMGROUPINDEX* group)
{
    if (!faceData && faceCount > 0)
        return D3DRMERR_BADVALUE;
    // Counts are capped at 1 << 24 (16777216) and corners per face at 1024 before any vector is
    // sized.
    if (vertexCount > (1u << 24) || faceCount > (1u << 24) || verticesPerFace > 1024)
        return D3DRMERR_BADVALUE;
    Group g;
    g.vertices.resize(vertexCount);
    g.verticesPerFace = verticesPerFace;
    g.faceCount = faceCount;
    std::size_t pos = 0;
    for (unsigned f = 0; f < faceCount; ++f) {
        unsigned n = verticesPerFace;
        // With verticesPerFace 0, each face's count is read from faceData and kept in the copy, so
        // faceData stays in the caller's layout for GetGroup.
        if (n == 0) {
            n = faceData[pos];
            g.faceData.push_back(n);
            ++pos;
            if (n > 1024)
                return D3DRMERR_BADVALUE;
        }
        // A face needs at least three corners, which also refuses a fixed verticesPerFace of 1 or
        // 2.
        if (n < 3)
            return D3DRMERR_BADVALUE;
        const unsigned* idx = faceData + pos;
        for (unsigned i = 0; i < n; ++i)
            if (idx[i] >= vertexCount)
                return D3DRMERR_BADVALUE;
        g.faceData.insert(g.faceData.end(), idx, idx + n);
        // Fan triangulation around the first corner: a face a, b, c, d, e gives (a, b, c), (a, c,
        // d) and (a, d, e). That is n - 2 triangles, each tagged with face index f in
        // triangleFace.
        for (unsigned i = 1; i + 1 < n; ++i) {
            g.triangles.insert(g.triangles.end(), { idx[0], idx[i], idx[i + 1] });
            g.triangleFace.push_back(f);
        }
        pos += n;
    }
    // The group is appended only after every face has passed, so an early return leaves m_groups
    // unchanged. Its index is the last position.
    m_groups.push_back(std::move(g));
    if (group)
        *group = static_cast<D3DRMGROUPINDEX>(m_groups.size() - 1);
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::GetGroup(D3DRMGROUPINDEX group, unsigned* vertexCount, unsigned* faceCount,
    unsigned* verticesPerFace, std::uint32_t* faceDataSize, unsigned* faceData) const
{
    const Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    // The counts are written before the buffer check, so they are already filled when
    // D3DRMERR_BADVALUE comes back. A null faceData with a non-null faceDataSize only reports the
    // size needed.
    if (vertexCount)
        *vertexCount = static_cast<unsigned>(g->vertices.size());
    if (faceCount)
        *faceCount = g->faceCount;
    if (verticesPerFace)
        *verticesPerFace = g->verticesPerFace;
    if (faceData) {
        if (!faceDataSize || *faceDataSize < g->faceData.size())
            return D3DRMERR_BADVALUE;
        std::copy(g->faceData.begin(), g->faceData.end(), faceData);
    }
    if (faceDataSize)
        *faceDataSize = static_cast<std::uint32_t>(g->faceData.size());
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::SetVertices(D3DRMGROUPINDEX group, unsigned index, unsigned count,
    const D3DRMVERTEX* values)
{
    Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    // index is widened to std::size_t before count is added. values is required even when count is
    // 0.
    if (!values || static_cast<std::size_t>(index) + count > g->vertices.size())
        return D3DRMERR_BADVALUE;
    std::copy(values, values + count, g->vertices.begin() + index);
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::GetVertices(D3DRMGROUPINDEX group, unsigned index, unsigned count,
    D3DRMVERTEX* values) const
{
    const Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    if (!values || static_cast<std::size_t>(index) + count > g->vertices.size())
        return D3DRMERR_BADVALUE;
    std::copy(g->vertices.begin() + index, g->vertices.begin() + index + count, values);
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::GetBox(D3DRMBOX* box) const
{
    if (!box)
        return D3DRMERR_BADVALUE;
    // The box starts inverted so that the first vertex sets both corners. A mesh with no vertices
    // gets an all-zero box instead.
    D3DRMBOX b { { FLT_MAX, FLT_MAX, FLT_MAX }, { -FLT_MAX, -FLT_MAX, -FLT_MAX } };
    bool any = false;
    for (const auto& g : m_groups)
        for (const auto& v : g.vertices) {
            any = true;
            b.min.x = std::min(b.min.x, v.position.x), b.max.x = std::max(b.max.x, v.position.x);
            b.min.y = std::min(b.min.y, v.position.y), b.max.y = std::max(b.max.y, v.position.y);
            b.min.z = std::min(b.min.z, v.position.z), b.max.z = std::max(b.max.z, v.position.z);
        }
    *box = any ? b : D3DRMBOX {};
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::Scale(D3DVALUE sx, D3DVALUE sy, D3DVALUE sz)
{
    for (auto& g : m_groups)
        for (auto& v : g.vertices) {
            v.position.x *= sx, v.position.y *= sy, v.position.z *= sz;
            // normals of a scaled surface follow the inverse scale
            D3DVECTOR n { sx != 0 ? v.normal.x / sx : 0, sy != 0 ? v.normal.y / sy : 0, sz != 0 ? v.normal.z / sz : 0 };
            // Example: sx = 2 and sy = sz = 1 turn normal (0.707, 0.707, 0) into (0.354, 0.707,
            // 0), renormalised to about (0.447, 0.894, 0). A zero scale factor zeroes that
            // component. A normal that ends at length 0 keeps its old value.
            float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (len > 0)
                v.normal = { n.x / len, n.y / len, n.z / len };
        }
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::Translate(D3DVALUE tx, D3DVALUE ty, D3DVALUE tz)
{
    for (auto& g : m_groups)
        for (auto& v : g.vertices)
            v.position.x += tx, v.position.y += ty, v.position.z += tz;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::SetGroupColor(D3DRMGROUPINDEX group, D3DCOLOR color)
{
    Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    g->color = color;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::SetGroupColorRGB(D3DRMGROUPINDEX group, D3DVALUE r, D3DVALUE g, D3DVALUE b)
{
    return SetGroupColor(group, D3DRMCreateColorRGB(r, g, b));
}

D3DCOLOR IDirect3DRMMesh::GetGroupColor(D3DRMGROUPINDEX group) const
{
    const Group* g = Find(group);
    // A bad index gives 0, which cannot be told apart from a stored colour of 0.
    return g ? g->color : 0;
}

HRESULT IDirect3DRMMesh::SetGroupMapping(D3DRMGROUPINDEX group, D3DRMMAPPING mapping)
{
    Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    g->mapping = mapping;
    return D3DRM_OK;
}

D3DRMMAPPING IDirect3DRMMesh::GetGroupMapping(D3DRMGROUPINDEX group) const
{
    const Group* g = Find(group);
    return g ? g->mapping : 0;
}

HRESULT IDirect3DRMMesh::SetGroupQuality(D3DRMGROUPINDEX group, D3DRMRENDERQUALITY quality)
{
    Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    g->quality = quality;
    return D3DRM_OK;
}

D3DRMRENDERQUALITY IDirect3DRMMesh::GetGroupQuality(D3DRMGROUPINDEX group) const
{
    const Group* g = Find(group);
    return g ? g->quality : 0;
}

HRESULT IDirect3DRMMesh::SetGroupTexture(D3DRMGROUPINDEX group, IDirect3DRMTexture* texture)
{
    Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    IDirect3DRMTexture3* t = nullptr;
    // The texture must answer IID_IDirect3DRMTexture3; otherwise D3DRMERR_BADOBJECT is returned
    // and the group keeps its old texture. The pointer QueryInterface hands back is the one the
    // group stores and later releases.
    if (texture) {
        void* probe = nullptr;
        if (FAILED(texture->QueryInterface(IID_IDirect3DRMTexture3, &probe)))
            return D3DRMERR_BADOBJECT;
        t = static_cast<IDirect3DRMTexture3*>(probe);
    }
    if (g->texture)
        g->texture->Release();
    g->texture = t;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::GetGroupTexture(D3DRMGROUPINDEX group, IDirect3DRMTexture** texture) const
{
    if (!texture)
        return D3DRMERR_BADVALUE;
    *texture = nullptr;
    const Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    // The caller gets its own reference and must release it. With no texture set, the out pointer
    // stays null and the call still succeeds.
    if (g->texture) {
        g->texture->AddRef();
        *texture = g->texture;
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMMesh::SetGroupMaterial(D3DRMGROUPINDEX group, IDirect3DRMMaterial2* material)
{
    Group* g = Find(group);
    if (!g)
        return D3DRMERR_NOTFOUND;
    // AddRef comes before Release, so passing the material the group already holds cannot drop its
    // last reference in between. Null clears the material.
    if (material)
        material->AddRef();
    if (g->material)
        g->material->Release();
    g->material = material;
    return D3DRM_OK;
}
