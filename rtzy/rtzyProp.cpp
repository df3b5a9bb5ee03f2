/*
 * Builds props, which are frames carrying one mesh, from a box size, a model file's mesh record or
 * another prop, and keeps each prop's texture, name and collision box. Each build asks the current
 * library object for a mesh builder, feeds it vertices and face data, turns it into a mesh, and
 * swaps that mesh in with DropMesh then TakeMesh, so the old visual leaves the frame before the
 * new one is added. Builder and mesh results are stored with Record. The prop list makes one prop
 * per mesh record and finds props by name.
 */
#include "rtzy/rtzyProp.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyModel.h"
#include "rtzy/rtzyTexture.h"

#include <vector>

namespace {

// NaN compares false with everything, so the extra value != value test stores a NaN as the minimum
// while the maximum stays as it was.
void Widen(float value, float& minimum, float& maximum)
{
    if (value < minimum || value != value)
        minimum = value;
    if (value > maximum)
        maximum = value;
}

// Face data of a record's triangles without normals: 3 and three vertex indices each, then 0.
std::vector<std::uint32_t> TriangleFaceData(const rtzyMesh& record)
{
    std::vector<std::uint32_t> data;
    // Each triangle takes four words, and the closing 0 adds one more; e.g. 2 triangles give 9
    // words: 3 a b c 3 d e f 0.
    data.reserve(record.m_triangles.size() * 4 + 1);
    for (const auto& t : record.m_triangles) {
        data.push_back(3);
        data.push_back(t.v0);
        data.push_back(t.v1);
        data.push_back(t.v2);
    }
    data.push_back(0);
    return data;
}

std::vector<D3DVECTOR> VerticesOf(const rtzyMesh& record)
{
    std::vector<D3DVECTOR> vertices;
    vertices.reserve(record.m_vertices.size());
    for (const auto& v : record.m_vertices)
        vertices.push_back({ v.x, v.y, v.z });
    return vertices;
}

}

void rtzyBoxBuilder::Add(const D3DVECTOR& p)
{
    Widen(p.x, box.min.x, box.max.x);
    Widen(p.y, box.min.y, box.max.y);
    Widen(p.z, box.min.z, box.max.z);
}

rtzyProp::rtzyProp(IDirect3DRMFrame3* frame, bool owns)
    : rtzyDirect3DRMFrame3(frame, owns)
{
    // Both constructors set this mode, so meshes added later take their material from this frame.
    SetMaterialMode(D3DRMMATERIAL_FROMFRAME);
}

rtzyProp::rtzyProp()
{
    rtzyDirectX* library = rtzyDirectX::Current();
    // TakeFrame is skipped when there is no current library object or frame creation returns null.
    if (IDirect3DRMFrame3* frame = library ? library->CreateFrameInterface(nullptr) : nullptr)
        TakeFrame(frame, true);
    SetMaterialMode(D3DRMMATERIAL_FROMFRAME);
}

rtzyProp::~rtzyProp()
{
    // Only the prop's share of the mesh is released here; no visual is deleted from the frame.
    m_mesh.reset();
}

void rtzyProp::DropMesh()
{
    // The visual is removed from the frame before the pointer is released, so the frame no longer
    // refers to the old mesh.
    if (m_mesh)
        DeleteVisual(m_mesh.get());
    m_mesh.reset();
    m_ownsMesh = false;
}

bool rtzyProp::TakeMesh(std::shared_ptr<rtzyDirect3DRMMesh> mesh, bool made)
{
    m_mesh = std::move(mesh);
    // made is false for a mesh shared from another prop, as Clone passes.
    m_ownsMesh = made;
    return AddVisual(m_mesh.get());
}

bool rtzyProp::CreateBox(float width, float height, float depth, D3DCOLOR color)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    auto builder = library ? library->CreateMeshBuilder() : nullptr;
    if (!builder)
        return false;
    // Halving the sizes centres the box on the origin; e.g. width 2 gives x from -1 to +1.
    const float w = width / 2, h = height / 2, d = depth / 2;
    const D3DVECTOR vertices[8] = { { -w, -h, -d }, { -w, -h, +d }, { +w, -h, +d }, { +w, -h, -d },
        { -w, +h, -d }, { -w, +h, +d }, { +w, +h, +d }, { +w, +h, -d } };
    const D3DVECTOR normals[6] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } };
    // Bottom, right, top, left, front, back: four (vertex, normal) pairs each.
    const std::uint32_t faces[] = {
        4,
        0,
        4,
        3,
        4,
        2,
        4,
        1,
        4,
        4,
        3,
        0,
        7,
        0,
        6,
        0,
        2,
        0,
        4,
        4,
        1,
        5,
        1,
        6,
        1,
        7,
        1,
        4,
        0,
        3,
        1,
        3,
        5,
        3,
        4,
        3,
        4,
        0,
        5,
        4,
        5,
        7,
        5,
        3,
        5,
        4,
        2,
        2,
        6,
        2,
        5,
        2,
        1,
        2,
        0,
    };
    const bool added = builder->AddFaces(8, vertices, 6, normals, faces);
    // The builder's result is recorded whether or not the faces were added.
    Record(builder->GetLastResult());
    if (added) {
        builder->SetPerspective(true);
        SetColor(color);
        // The old mesh is dropped only after the faces were added, so a failed box keeps the
        // previous mesh.
        DropMesh();
        std::shared_ptr<rtzyDirect3DRMMesh> mesh = builder->CreateMesh();
        // The return value still reports only whether the faces were added, whatever CreateMesh
        // returned.
        if (mesh)
            TakeMesh(std::move(mesh), true);
        Record(builder->GetLastResult());
    }
    return added;
}

bool rtzyProp::CreateFromMesh(const rtzyMesh& record, rtzyTextureList* textures, bool load)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    auto builder = library ? library->CreateMeshBuilder() : nullptr;
    if (!builder)
        return false;
    // The name is set before any check, so it changes even when the build fails.
    m_name = std::string(record.m_name);
    const auto vertices = VerticesOf(record);
    const auto faces = TriangleFaceData(record);
    // No normals are passed: the count is 0, the array is null and the face data holds only vertex
    // indices. Normals are generated afterwards.
    if (!builder->AddFaces(std::uint32_t(vertices.size()), vertices.data(), 0, nullptr, faces.data())) {
        Record(builder->GetLastResult());
        rtzyLog::Library().Log("\r\nrtzyProp::CreateFromMesh couldn't add faces.");
        return false;
    }
    // Pair i goes to vertex i; the model reader rejects records with more pairs than vertices.
    for (std::size_t i = 0; i < record.m_texCoords.size(); ++i)
        builder->SetTextureCoordinates(std::uint32_t(i), record.m_texCoords[i].u, record.m_texCoords[i].v);
    builder->GenerateNormals(0, D3DRMGENERATENORMALS_PRECOMPACT);
    // Only the translation elements 12, 13 and 14 of the record's matrix are read here.
    SetPosition(record.m_matrix[12], record.m_matrix[13], record.m_matrix[14]);
    if (!record.m_textureName.IsEmpty()) {
        m_textureName = std::string(record.m_textureName);
        // A missing list or a failed lookup leaves the prop untextured but keeps m_textureName.
        if (textures)
            if (rtzyTexture* texture = textures->Find(m_textureName, load))
                SetTexture(texture);
    }
    builder->SetPerspective(true);
    DropMesh();
    std::shared_ptr<rtzyDirect3DRMMesh> mesh = builder->CreateMesh();
    if (!mesh)
        return Record(builder->GetLastResult());
    return TakeMesh(std::move(mesh), true);
}

bool rtzyProp::Clone(const rtzyProp& other, rtzyTextureList* textures)
{
    // Dropping first means that cloning a prop without a mesh leaves this prop with none and
    // returns false.
    DropMesh();
    if (!other.m_mesh)
        return false;
    // The mesh is shared, not rebuilt: both props hold the same mesh object.
    TakeMesh(other.m_mesh, false);
    if (!other.m_textureName.empty()) {
        rtzyTexture* texture = textures ? textures->Find(other.m_textureName, true) : nullptr;
        if (texture)
            SetTexture(texture);
        else
            rtzyLog::Library().Log("\r\nrtzyProp::Clone couldn't locate texture '%s' in given list.",
                other.m_textureName.c_str());
    } else {
        // With no texture name the colour becomes opaque black, alpha 0xFF.
        SetColor(0xFF000000);
    }
    D3DRMMATRIX4D world {};
    // With a null reference frame the other frame's transform is fetched and then replaces this
    // frame's own transform.
    if (other.m_pFrame && other.m_pFrame->GetTransform(nullptr, world) >= 0)
        AddTransform(D3DRMCOMBINE_REPLACE, world);
    m_collisionBox = other.m_collisionBox;
    m_name = other.m_name;
    return true;
}

bool rtzyProp::SetTexture(rtzyTexture* texture)
{
    // m_texture changes only when the frame accepted the texture.
    if (!rtzyDirect3DRMFrame3::SetTexture(texture))
        return false;
    m_texture = texture;
    return true;
}

bool rtzyProp::ApplyWrap(rtzyDirect3DRMWrap& wrap)
{
    const bool applied = wrap.Apply(this);
    Record(wrap.GetLastResult());
    return applied;
}

bool rtzyProp::Scale(float sx, float sy, float sz)
{
    // The position is scaled as well as the mesh; e.g. position (2, 0, 4) scaled by (2, 1, 0.5)
    // moves to (4, 0, 2).
    D3DVECTOR position {};
    if (!GetPosition(&position))
        return false;
    if (!SetPosition(position.x * sx, position.y * sy, position.z * sz))
        return false;
    // Without a mesh only the position is scaled, and that counts as success.
    if (!m_mesh)
        return true;
    const bool scaled = m_mesh->Scale(sx, sy, sz);
    Record(m_mesh->GetLastResult());
    return scaled;
}

bool rtzyProp::SetCollisionBox(const rtzyBox& box)
{
    m_collisionBox = box;
    return true;
}

bool rtzyProp::GetCollisionBox(rtzyBox& box) const
{
    box = m_collisionBox;
    return true;
}

bool rtzyProp::SetDefaultCollisionBox()
{
    // A prop without a mesh keeps its current box and reports success.
    if (!m_mesh)
        return true;
    rtzyLog& log = rtzyLog::Library();
    rtzyDirectX* library = rtzyDirectX::Current();
    auto builder = library ? library->CreateMeshBuilder() : nullptr;
    std::uint32_t count = 0;
    // The first GetGeometry call, with null arrays, asks only for the vertex count; the second
    // call fills the vector sized from it.
    if (!builder || !builder->AddMesh(m_mesh.get())
        || !builder->GetGeometry(&count, nullptr, nullptr, nullptr, nullptr, nullptr)) {
        log.Log("\r\nrtzyProp::SetDefaultCollisionBox GetVertices failed.");
        return false;
    }
    std::vector<D3DVECTOR> vertices(count);
    if (!builder->GetGeometry(&count, vertices.data(), nullptr, nullptr, nullptr, nullptr)) {
        log.Log("\r\nrtzyProp::SetDefaultCollisionBox GetVertices (and alloc) failed.");
        return false;
    }
    rtzyBoxBuilder box;
    // i is bounded by the vector size too, because the second call may change count.
    for (std::uint32_t i = 0; i < count && i < vertices.size(); ++i) {
        D3DVECTOR world {};
        // Each vertex is transformed from the frame's space into world coordinates before
        // widening, so the box includes the frame's placement.
        Transform(&world, &vertices[i]);
        box.Add(world);
    }
    m_collisionBox = box.box;
    return true;
}

float rtzyProp::GetWidth()
{
    D3DRMBOX box {};
    // Width and depth come from the mesh's own box, and are 0 without a mesh or when GetBox fails.
    if (!m_mesh || !m_mesh->GetBox(&box))
        return 0;
    return box.max.x - box.min.x;
}

float rtzyProp::GetDepth()
{
    D3DRMBOX box {};
    if (!m_mesh || !m_mesh->GetBox(&box))
        return 0;
    return box.max.z - box.min.z;
}

rtzyProp* rtzyPropList::Find(std::string_view name) const
{
    for (POSITION position = GetHeadPosition(); position;) {
        // Objects are cast to rtzyProp without a type check, so only props may be added to this
        // list.
        auto* prop = static_cast<rtzyProp*>(GetNext(position));
        if (prop->GetName() == name)
            return prop;
    }
    // %.*s prints exactly name.size() bytes, since a string_view need not end in a terminator.
    rtzyLog::Library().Log("\r\nrtzyPropList::Find error -- couldn't find prop '%.*s'", int(name.size()), name.data());
    return nullptr;
}

bool rtzyPropList::CreateFromMeshList(const rtzyMeshList& meshes, rtzyTextureList* textures, bool load)
{
    for (const auto& record : meshes.m_meshes) {
        auto prop = std::make_unique<rtzyProp>();
        // Stops at the first null record or failed build. Props already added stay in the list,
        // and the failed prop is deleted by its unique_ptr.
        if (!record || !prop->CreateFromMesh(*record, textures, load))
            return false;
        // release hands ownership to the list, which deletes the prop later.
        AddTail(prop.release());
    }
    return true;
}
