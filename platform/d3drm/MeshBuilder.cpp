/*
 * Builds geometry face by face and turns it into a mesh. Positions, normals and per-position
 * texture coordinates live in shared arrays, with m_uvs kept the same length as m_vertices. Each
 * face holds a colour, a texture reference and a list of corners, each corner naming a position
 * index and either a normal index or kNoNormal. AddFaces and AddMesh append with index offsets,
 * GenerateNormals rebuilds the normal array and every corner's normal index, and CreateMesh splits
 * the faces into mesh groups by texture and colour.
 */
#include "platform/d3drm/MeshBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/d3drm/Math3D.h"
#include "platform/d3drm/Mesh.h"
#include "platform/d3drm/Texture.h"

using d3drm::Vec3;

namespace {
// Marks a corner with no normal. GetGeometry reports such a corner as normal 0, and CreateMesh
// gives it a face normal.
constexpr unsigned kNoNormal = 0xFFFFFFFFu;
constexpr unsigned kMaxCorners = 1024;
} // namespace

IDirect3DRMMeshBuilder3::~IDirect3DRMMeshBuilder3()
{
    for (auto& f : m_faces)
        if (f.texture)
            f.texture->Release();
}

void* IDirect3DRMMeshBuilder3::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMMeshBuilder3)
        return this;
    return IDirect3DRMVisual::FindInterface(iid);
}

HRESULT IDirect3DRMMeshBuilder3::AddFaces(std::uint32_t vertexCount, const D3DVECTOR* vertices,
    std::uint32_t normalCount, const D3DVECTOR* normals,
    const std::uint32_t* faceData, IDirect3DRMFaceArray** faces)
{
    if (faces)
        *faces = nullptr;
    if ((vertexCount && !vertices) || (normalCount && !normals) || !faceData)
        return D3DRMERR_BADVALUE;
    // Indices in faceData are local to this call; adding these bases makes them point into the
    // builder's arrays. For example, vertex 2 added after 10 existing vertices is stored as 12.
    const unsigned vbase = static_cast<unsigned>(m_vertices.size());
    const unsigned nbase = static_cast<unsigned>(m_normals.size());
    std::vector<Face> added;
    std::size_t p = 0;
    for (;;) {
        // faceData is a run of faces, ended by a count of 0. Each face is a corner count followed
        // by one entry per corner: a vertex index, plus a normal index when normalCount > 0. A
        // triangle with normals is 3, v0, n0, v1, n1, v2, n2, then the closing 0.
        std::uint32_t n = faceData[p++];
        if (n == 0)
            break;
        if (n < 3 || n > kMaxCorners)
            return D3DRMERR_BADVALUE;
        Face f;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t v = faceData[p++];
            std::uint32_t nn = kNoNormal;
            if (normalCount) {
                nn = faceData[p++];
                if (nn >= normalCount)
                    return D3DRMERR_BADVALUE;
                nn += nbase;
            }
            if (v >= vertexCount)
                return D3DRMERR_BADVALUE;
            f.corners.push_back({ v + vbase, nn });
        }
        added.push_back(std::move(f));
    }
    // Nothing is appended until every face has passed, so a refused call leaves the builder
    // unchanged. New texture coordinates are value-initialised.
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    m_uvs.resize(m_vertices.size());
    m_normals.insert(m_normals.end(), normals, normals + normalCount);
    for (auto& f : added)
        m_faces.push_back(std::move(f));
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::AddMesh(IDirect3DRMMesh* mesh)
{
    if (!mesh)
        return D3DRMERR_BADOBJECT;
    // Each mesh vertex becomes one position, one normal and one texture coordinate. A corner's
    // vertex and normal indices are therefore the group index plus the vertex base and the normal
    // base respectively.
    for (const auto& g : mesh->Groups()) {
        const unsigned vbase = static_cast<unsigned>(m_vertices.size());
        const unsigned nbase = static_cast<unsigned>(m_normals.size());
        for (const auto& v : g.vertices) {
            m_vertices.push_back(v.position);
            m_normals.push_back(v.normal);
            m_uvs.push_back({ v.tu, v.tv });
        }
        std::size_t p = 0;
        for (unsigned f = 0; f < g.faceCount; ++f) {
            unsigned n = g.verticesPerFace ? g.verticesPerFace : g.faceData[p++];
            Face face;
            face.color = g.color;
            face.texture = g.texture;
            if (face.texture)
                face.texture->AddRef();
            for (unsigned i = 0; i < n; ++i) {
                unsigned idx = g.faceData[p++];
                face.corners.push_back({ idx + vbase, idx + nbase });
            }
            m_faces.push_back(std::move(face));
        }
    }
    return D3DRM_OK;
}

namespace {
// Sums the cross products of the fan triangles around corner 0, which weights by area and also
// copes with non-planar faces. For (0,0,0), (1,0,0), (0,1,0) the sum is (0,0,1). A face whose sum
// is zero gets the zero vector.
Vec3 FaceNormal(const std::vector<D3DVECTOR>& vertices, const IDirect3DRMMeshBuilder3::Face& f)
{
    Vec3 n {};
    Vec3 v0 = vertices[f.corners[0].vertex];
    for (std::size_t i = 1; i + 1 < f.corners.size(); ++i)
        n = n + d3drm::Cross(vertices[f.corners[i].vertex] - v0, vertices[f.corners[i + 1].vertex] - v0);
    return d3drm::Normalize(n);
}
} // namespace

HRESULT IDirect3DRMMeshBuilder3::GenerateNormals(D3DVALUE crease, std::uint32_t flags)
{
    std::vector<Vec3> faceNormals;
    faceNormals.reserve(m_faces.size());
    for (const auto& f : m_faces)
        faceNormals.push_back(FaceNormal(m_vertices, f));
    // faces around each vertex
    std::vector<std::vector<unsigned>> around(m_vertices.size());
    // Lists, for each vertex, the faces that use it. The back() check keeps a face that uses a
    // vertex twice from being listed twice.
    for (unsigned fi = 0; fi < m_faces.size(); ++fi)
        for (const auto& c : m_faces[fi].corners)
            if (around[c.vertex].empty() || around[c.vertex].back() != fi)
                around[c.vertex].push_back(fi);

    // The old normals are discarded, so every corner receives a fresh index into the rebuilt
    // array.
    m_normals.clear();
    const bool useCrease = (flags & D3DRMGENERATENORMALS_USECREASEANGLE) != 0;
    const float cosCrease = std::cos(crease);
    std::map<std::tuple<float, float, float>, unsigned> known;
    // Reuses the index of a bit-identical normal already added, so corners that end up with the
    // same normal share one entry.
    auto addNormal = [&](Vec3 n) {
        auto key = std::make_tuple(n.x, n.y, n.z);
        auto it = known.find(key);
        if (it != known.end())
            return it->second;
        unsigned index = static_cast<unsigned>(m_normals.size());
        m_normals.push_back(n);
        known.emplace(key, index);
        return index;
    };
    std::vector<unsigned> smooth(m_vertices.size(), kNoNormal);
    for (unsigned fi = 0; fi < m_faces.size(); ++fi) {
        for (auto& c : m_faces[fi].corners) {
            if (!useCrease) {
                // Without the crease flag, each vertex gets one normal: the normalised sum of the
                // normals of all faces around it, computed once and cached in smooth.
                if (smooth[c.vertex] == kNoNormal) {
                    Vec3 sum {};
                    for (unsigned other : around[c.vertex])
                        sum = sum + faceNormals[other];
                    smooth[c.vertex] = addNormal(d3drm::Normalize(sum));
                }
                c.normal = smooth[c.vertex];
            } else {
                Vec3 sum {};
                for (unsigned other : around[c.vertex])
                    if (d3drm::Dot(faceNormals[other], faceNormals[fi]) >= cosCrease - 1e-6f)
                        sum = sum + faceNormals[other];
                c.normal = addNormal(d3drm::Normalize(sum));
            }
        }
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::CreateMesh(IDirect3DRMMesh** out)
{
    if (!out)
        return D3DRMERR_BADVALUE;
    *out = nullptr;
    auto* mesh = new IDirect3DRMMesh;
    // one group per distinct (texture, colour), in the order the faces first use them
    std::vector<std::pair<IDirect3DRMTexture3*, D3DCOLOR>> keys;
    for (const auto& f : m_faces) {
        auto key = std::make_pair(f.texture, f.color);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    for (const auto& key : keys) {
        // Mesh vertices are made per distinct (position index, normal index) pair. A position used
        // with two normals becomes two mesh vertices, and corners sharing a pair share one.
        std::map<std::pair<unsigned, unsigned>, unsigned> remap;
        std::vector<D3DRMVERTEX> verts;
        std::vector<unsigned> data;
        unsigned faceCount = 0;
        unsigned sameCount = 0;
        bool uniform = true;
        for (const auto& f : m_faces) {
            if (f.texture != key.first || f.color != key.second)
                continue;
            Vec3 fn = FaceNormal(m_vertices, f);
            if (faceCount == 0)
                sameCount = static_cast<unsigned>(f.corners.size());
            uniform = uniform && sameCount == f.corners.size();
            data.push_back(static_cast<unsigned>(f.corners.size()));
            for (const auto& c : f.corners) {
                auto k = std::make_pair(c.vertex, c.normal);
                auto it = remap.find(k);
                if (it == remap.end()) {
                    D3DRMVERTEX v;
                    v.position = m_vertices[c.vertex];
                    // A corner without a normal takes the normal of the face that first reaches
                    // its pair.
                    v.normal = c.normal == kNoNormal ? fn : m_normals[c.normal];
                    v.tu = m_uvs[c.vertex].u;
                    v.tv = m_uvs[c.vertex].v;
                    v.color = f.color;
                    it = remap.emplace(k, static_cast<unsigned>(verts.size())).first;
                    verts.push_back(v);
                }
                data.push_back(it->second);
            }
            ++faceCount;
        }
        std::vector<unsigned> faceData;
        // If every face in the group has the same corner count, the counts are stripped and
        // sameCount is passed as verticesPerFace; otherwise the count-prefixed data goes as is
        // with verticesPerFace 0. Example: two quads give data 4, a, b, c, d, 4, e, f, g, h, which
        // becomes a through h.
        if (uniform) {
            for (std::size_t p = 0; p < data.size(); p += 1 + data[p])
                faceData.insert(faceData.end(), data.begin() + p + 1, data.begin() + p + 1 + data[p]);
        }
        D3DRMGROUPINDEX g = 0;
        HRESULT hr = mesh->AddGroup(static_cast<unsigned>(verts.size()), faceCount, uniform ? sameCount : 0,
            uniform ? faceData.data() : data.data(), &g);
        // A refused group releases the half-built mesh, and *out stays null.
        if (FAILED(hr)) {
            mesh->Release();
            return hr;
        }
        mesh->SetVertices(g, 0, static_cast<unsigned>(verts.size()), verts.data());
        mesh->SetGroupColor(g, key.second);
        if (key.first)
            mesh->SetGroupTexture(g, key.first);
        // Quality and mapping come from the builder-wide settings, not from the faces.
        mesh->SetGroupQuality(g, m_quality);
        mesh->SetGroupMapping(g, m_perspective ? D3DRMMAP_PERSPCORRECT : 0);
    }
    *out = mesh;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::GetGeometry(std::uint32_t* vertexCount, D3DVECTOR* vertices,
    std::uint32_t* normalCount, D3DVECTOR* normals,
    std::uint32_t* faceDataSize, std::uint32_t* faceData) const
{
    // Size in entries: each face costs 1 plus 2 per corner, and the list ends with one 0, so a
    // single triangle needs 1 + 1 + 6 = 8.
    std::size_t dataSize = 1;
    for (const auto& f : m_faces)
        dataSize += 1 + 2 * f.corners.size();
    // Each array is copied only when its pointer is given and its count, read as a capacity, is
    // large enough. The counts are written back at the end, so passing null arrays just queries
    // the sizes.
    if (vertices) {
        if (!vertexCount || *vertexCount < m_vertices.size())
            return D3DRMERR_BADVALUE;
        std::copy(m_vertices.begin(), m_vertices.end(), vertices);
    }
    if (normals) {
        if (!normalCount || *normalCount < m_normals.size())
            return D3DRMERR_BADVALUE;
        std::copy(m_normals.begin(), m_normals.end(), normals);
    }
    if (faceData) {
        if (!faceDataSize || *faceDataSize < dataSize)
            return D3DRMERR_BADVALUE;
        std::size_t p = 0;
        for (const auto& f : m_faces) {
            faceData[p++] = static_cast<std::uint32_t>(f.corners.size());
            for (const auto& c : f.corners) {
                faceData[p++] = c.vertex;
                faceData[p++] = c.normal == kNoNormal ? 0 : c.normal;
            }
        }
        faceData[p] = 0;
    }
    if (vertexCount)
        *vertexCount = static_cast<std::uint32_t>(m_vertices.size());
    if (normalCount)
        *normalCount = static_cast<std::uint32_t>(m_normals.size());
    if (faceDataSize)
        *faceDataSize = static_cast<std::uint32_t>(dataSize);
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::SetTextureCoordinates(std::uint32_t index, D3DVALUE u, D3DVALUE v)
{
    if (index >= m_uvs.size())
        return D3DRMERR_BADVALUE;
    m_uvs[index] = { u, v };
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::GetTextureCoordinates(std::uint32_t index, D3DVALUE* u, D3DVALUE* v) const
{
    if (index >= m_uvs.size() || !u || !v)
        return D3DRMERR_BADVALUE;
    *u = m_uvs[index].u;
    *v = m_uvs[index].v;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::SetColor(D3DCOLOR color)
{
    for (auto& f : m_faces)
        f.color = color;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::SetTexture(IDirect3DRMTexture3* texture)
{
    for (auto& f : m_faces) {
        // Each face takes its own reference. It is taken before the old one is released, so
        // re-setting the same texture keeps it alive.
        if (texture)
            texture->AddRef();
        if (f.texture)
            f.texture->Release();
        f.texture = texture;
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::Translate(D3DVALUE tx, D3DVALUE ty, D3DVALUE tz)
{
    for (auto& v : m_vertices)
        v.x += tx, v.y += ty, v.z += tz;
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::Scale(D3DVALUE sx, D3DVALUE sy, D3DVALUE sz)
{
    for (auto& v : m_vertices)
        v.x *= sx, v.y *= sy, v.z *= sz;
    for (auto& n : m_normals) {
        // Normals follow the inverse scale and are renormalised, so a zero factor zeroes that
        // component. A normal left at length 0 becomes the zero vector.
        Vec3 m { sx != 0 ? n.x / sx : 0, sy != 0 ? n.y / sy : 0, sz != 0 ? n.z / sz : 0 };
        n = d3drm::Normalize(m);
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMMeshBuilder3::GetBox(D3DRMBOX* box) const
{
    if (!box)
        return D3DRMERR_BADVALUE;
    if (m_vertices.empty()) {
        *box = {};
        return D3DRM_OK;
    }
    D3DRMBOX b { { FLT_MAX, FLT_MAX, FLT_MAX }, { -FLT_MAX, -FLT_MAX, -FLT_MAX } };
    for (const auto& v : m_vertices) {
        b.min.x = std::min(b.min.x, v.x), b.max.x = std::max(b.max.x, v.x);
        b.min.y = std::min(b.min.y, v.y), b.max.y = std::max(b.max.y, v.y);
        b.min.z = std::min(b.min.z, v.z), b.max.z = std::max(b.max.z, v.z);
    }
    *box = b;
    return D3DRM_OK;
}
