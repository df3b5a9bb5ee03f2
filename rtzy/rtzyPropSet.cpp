/*
 * Builds prop sets from model mesh records. Each record goes through a mesh builder into a
 * temporary mesh, and that mesh's group 0 is copied into a new group of the set's shared mesh,
 * right after a placeholder group. An element is then made that records the group with its name,
 * texture, box and position. Elements reach the mesh only through their set pointer, so texture
 * and box calls act on whatever mesh the set holds at that moment. CreateMesh must come before
 * adding elements, and Clone and MakeMeshOwn swap the mesh while elements keep their group
 * indices.
 */
#include "rtzy/rtzyPropSet.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyModel.h"
#include "rtzy/rtzyTexture.h"

#include <vector>

rtzyPropElement::rtzyPropElement(rtzyPropSet* set, D3DRMGROUPINDEX group)
    : m_set(set)
    , m_group(group)
{
}

// Returns false when the element has no set or the set has no mesh. Otherwise the colour is
// written first, and the result is that of the texture call alone.
bool rtzyPropElement::SetTexture(rtzyTexture* texture)
{
    rtzyDirect3DRMMesh* mesh = m_set ? m_set->GetMesh() : nullptr;
    if (mesh == nullptr)
        return false;
    mesh->SetGroupColor(m_group, 0xFFFFFFFF);
    return mesh->SetGroupTexture(m_group, texture);
}

rtzyTexture* rtzyPropElement::GetTexture() const
{
    rtzyDirect3DRMMesh* mesh = m_set ? m_set->GetMesh() : nullptr;
    return mesh ? mesh->GetGroupTexture(m_group) : nullptr;
}

bool rtzyPropElement::SetCollisionBox(const rtzyBox& box)
{
    m_collisionBox = box;
    return true;
}

bool rtzyPropElement::GetCollisionBox(rtzyBox& box) const
{
    box = m_collisionBox;
    return true;
}

// Reads only the vertex count first, then fetches that many vertices and maps each through the
// set's frame to world coordinates. A group with no vertices leaves the builder's starting box
// (minimum at the largest float, maximum at its negative) as the collision box.
bool rtzyPropElement::SetDefaultCollisionBox()
{
    rtzyDirect3DRMMesh* mesh = m_set ? m_set->GetMesh() : nullptr;
    unsigned count = 0;
    if (mesh == nullptr || !mesh->GetGroup(m_group, &count, nullptr, nullptr, nullptr, nullptr))
        return false;
    std::vector<D3DRMVERTEX> vertices(count);
    if (count != 0 && !mesh->GetVertices(m_group, 0, count, vertices.data()))
        return false;
    rtzyBoxBuilder box;
    for (const auto& vertex : vertices) {
        D3DVECTOR world {};
        m_set->Transform(&world, &vertex.position);
        box.Add(world);
    }
    m_collisionBox = box.box;
    return true;
}

// Keeps the other's group index, so the result only makes sense on a set whose mesh has the same
// group layout, as one made by rtzyPropSet::Clone has. Every path returns true.
bool rtzyPropElement::Clone(const rtzyPropElement& other, rtzyPropSet* set, rtzyTextureList* textures)
{
    m_set = set;
    m_group = other.m_group;
    m_collisionBox = other.m_collisionBox;
    m_position = other.m_position;
    m_name = other.m_name;
    // A texture missing from the list is logged, but the name is still copied, so the element
    // reports a texture name while its group shows no texture.
    if (!other.m_textureName.empty()) {
        rtzyTexture* texture = textures ? textures->Find(other.m_textureName, true) : nullptr;
        if (texture)
            SetTexture(texture);
        else
            rtzyLog::Library().Log("\r\nrtzyPropElement::Clone couldn't locate texture '%s' in given list.",
                other.m_textureName.c_str());
        m_textureName = other.m_textureName;
    } else if (rtzyDirect3DRMMesh* mesh = m_set ? m_set->GetMesh() : nullptr) {
        mesh->SetGroupColor(m_group, 0xFF000000);
    }
    return true;
}

bool rtzyPropElement::GetPosition(D3DVECTOR& position) const
{
    position = m_position;
    return true;
}

// A linear search where the first exact match wins, so a later element with a duplicate name is
// never found. A miss is logged.
rtzyPropElement* rtzyPropElementList::Find(std::string_view name) const
{
    for (POSITION position = GetHeadPosition(); position;) {
        auto* element = static_cast<rtzyPropElement*>(GetNext(position));
        if (element->GetName() == name)
            return element;
    }
    rtzyLog::Library().Log("\r\nrtzyPropElementList::Find error -- couldn't find prop element '%.*s'",
        int(name.size()), name.data());
    return nullptr;
}

// Placeholder groups are bound to no element, so looking up one of their indices always logs a
// miss.
rtzyPropElement* rtzyPropElementList::Find(D3DRMGROUPINDEX group) const
{
    for (POSITION position = GetHeadPosition(); position;) {
        auto* element = static_cast<rtzyPropElement*>(GetNext(position));
        if (element->GetGroup() == group)
            return element;
    }
    rtzyLog::Library().Log("\r\nrtzyPropElementList::Find error -- couldn't find prop element with id %u",
        unsigned(group));
    return nullptr;
}

// The frame comes from the current library; without a library or a frame the set has no frame but
// is still flagged as a prop set.
rtzyPropSet::rtzyPropSet()
{
    rtzyDirectX* library = rtzyDirectX::Current();
    if (IDirect3DRMFrame3* frame = library ? library->CreateFrameInterface(nullptr) : nullptr)
        TakeFrame(frame, true);
    m_isPropSet = true;
}

// The list owns the elements and deletes them first. Releasing the mesh reference destroys the
// mesh only when no clone still holds it.
rtzyPropSet::~rtzyPropSet()
{
    m_elements.DeleteAll();
    m_mesh.reset();
}

// The mesh is removed from the frame's visuals before the reference goes, so the frame no longer
// draws a mesh another holder may keep alive.
void rtzyPropSet::DropMesh()
{
    if (m_mesh)
        DeleteVisual(m_mesh.get());
    m_mesh.reset();
    m_ownsMesh = false;
}

// The new mesh is made before the old one is dropped, so a failed creation leaves the previous
// mesh in place.
bool rtzyPropSet::CreateMesh()
{
    rtzyDirectX* library = rtzyDirectX::Current();
    std::shared_ptr<rtzyDirect3DRMMesh> mesh = library ? library->CreateMesh() : nullptr;
    if (!mesh)
        return false;
    DropMesh();
    m_mesh = std::move(mesh);
    m_ownsMesh = true;
    return AddVisual(m_mesh.get());
}

// Each triangle is written as a count of 3 followed by its three vertex indices, and a final 0
// ends the list. For example, two triangles give 4 + 4 + 1 = 9 values, matching the reserve.
std::unique_ptr<rtzyDirect3DRMMeshBuilder3> rtzyPropSet::AddMesh(const rtzyMesh& record)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    auto builder = library ? library->CreateMeshBuilder() : nullptr;
    if (!builder)
        return nullptr;
    std::vector<D3DVECTOR> vertices;
    vertices.reserve(record.m_vertices.size());
    for (const auto& v : record.m_vertices)
        vertices.push_back({ v.x, v.y, v.z });
    std::vector<std::uint32_t> faces;
    faces.reserve(record.m_triangles.size() * 4 + 1);
    for (const auto& t : record.m_triangles)
        faces.insert(faces.end(), { 3u, t.v0, t.v1, t.v2 });
    faces.push_back(0);
    // No normals are passed here; they are generated after the texture coordinates. Texture
    // coordinate i goes to vertex i.
    if (!builder->AddFaces(std::uint32_t(vertices.size()), vertices.data(), 0, nullptr, faces.data())) {
        Record(builder->GetLastResult());
        rtzyLog::Library().Log("\r\nrtzyPropSet::AddMesh couldn't add faces.");
        return nullptr;
    }
    for (std::size_t i = 0; i < record.m_texCoords.size(); ++i)
        builder->SetTextureCoordinates(std::uint32_t(i), record.m_texCoords[i].u, record.m_texCoords[i].v);
    builder->GenerateNormals(0, D3DRMGENERATENORMALS_PRECOMPACT);
    // All elements share one frame, so the geometry itself moves.
    builder->Translate(record.m_matrix[12], record.m_matrix[13], record.m_matrix[14]);
    return builder;
}

// Asks for counts and the face-data size first, then fetches into buffers of those sizes. Vertices
// are copied with a separate call because AddGroup takes only face data.
bool rtzyPropSet::AddGroupFromMesh(rtzyDirect3DRMMesh& mesh, D3DRMGROUPINDEX& group)
{
    if (!m_mesh)
        return false;
    unsigned vertexCount = 0, faceCount = 0, perFace = 0;
    std::uint32_t dataSize = 0;
    if (!mesh.GetGroup(0, &vertexCount, &faceCount, &perFace, &dataSize, nullptr)) {
        // A record without triangles makes a mesh without groups. It still takes its group, an
        // empty one, so that element k stays on group 2k + 1 and later records are not lost.
        if (!m_mesh->AddGroup(0, 0, 3, nullptr, &group))
            return Record(m_mesh->GetLastResult());
        return true;
    }
    std::vector<unsigned> faceData(dataSize);
    std::vector<D3DRMVERTEX> vertices(vertexCount);
    if (!mesh.GetGroup(0, nullptr, nullptr, nullptr, &dataSize, faceData.data())
        || (vertexCount && !mesh.GetVertices(0, 0, vertexCount, vertices.data())))
        return false;
    if (!m_mesh->AddGroup(vertexCount, faceCount, perFace, faceData.data(), &group))
        return Record(m_mesh->GetLastResult());
    // With vertices present, the result is that of writing them into the new group.
    return vertexCount == 0 || m_mesh->SetVertices(group, 0, vertexCount, vertices.data());
}

// Adds two groups per record, the placeholder and then the record's group. On an empty mesh the
// first record takes groups 0 and 1, and the second takes 2 and 3.
bool rtzyPropSet::AddElementFromMesh(const rtzyMesh& record, rtzyTextureList* textures, bool load)
{
    if (!m_mesh)
        return false;
    // The placeholder group: no element is bound to it.
    const unsigned triangle[3] = { 0, 1, 2 };
    D3DRMGROUPINDEX placeholder = 0;
    if (!m_mesh->AddGroup(3, 1, 3, triangle, &placeholder))
        return false;
    D3DRMVERTEX far[3] {};
    far[0].position = { 100000, 100000, 100000 };
    far[1].position = { 100001, 100000, 100000 };
    far[2].position = { 100000, 100001, 100000 };
    m_mesh->SetVertices(placeholder, 0, 3, far);

    auto builder = AddMesh(record);
    if (!builder)
        return false;
    // The builder is freed as soon as its mesh exists. The temporary mesh serves only as the
    // source of group 0 and is freed right after the copy.
    auto temporary = builder->CreateMesh();
    builder.reset();
    if (!temporary)
        return false;
    D3DRMGROUPINDEX group = 0;
    const bool added = AddGroupFromMesh(*temporary, group);
    temporary.reset();
    if (!added)
        return false;

    auto element = std::make_unique<rtzyPropElement>(this, group);
    element->SetName(std::string(record.m_name));
    // A texture name that cannot be found (or loaded, when load is set) stays stored on the
    // element while its group stays untextured.
    if (!record.m_textureName.IsEmpty()) {
        element->SetTextureName(std::string(record.m_textureName));
        if (textures)
            if (rtzyTexture* texture = textures->Find(element->GetTextureName(), load))
                m_mesh->SetGroupTexture(group, texture);
    }
    m_mesh->SetGroupQuality(group, D3DRMRENDER_GOURAUD);
    m_mesh->SetGroupMapping(group, D3DRMMAP_PERSPCORRECT);
    // The box comes from vertices already moved by AddMesh's translation, and the position is set
    // to that same translation.
    element->SetDefaultCollisionBox();
    element->SetPosition(record.m_matrix[12], record.m_matrix[13], record.m_matrix[14]);
    m_elements.AddTail(element.release());
    return true;
}

// A null record ends the walk with false just as a failing one does. Elements added before it stay
// in the set.
bool rtzyPropSet::CreateFromMeshList(const rtzyMeshList& meshes, rtzyTextureList* textures, bool load)
{
    for (const auto& record : meshes.m_meshes)
        if (!record || !AddElementFromMesh(*record, textures, load))
            return false;
    return true;
}

void rtzyPropSet::AddElement(std::unique_ptr<rtzyPropElement> element)
{
    if (element)
        m_elements.AddTail(element.release());
}

// The current mesh is dropped before checking that the other set has one, so a failed clone leaves
// this set with no mesh. Elements are not copied.
bool rtzyPropSet::Clone(const rtzyPropSet& other)
{
    DropMesh();
    if (!other.m_mesh)
        return false;
    m_mesh = other.m_mesh;
    m_ownsMesh = false;
    AddVisual(m_mesh.get());
    D3DRMMATRIX4D world {};
    // The other frame's transform is read against the scene root and replaces this frame's own
    // transform.
    if (other.m_pFrame && other.m_pFrame->GetTransform(nullptr, world) >= 0)
        AddTransform(D3DRMCOMBINE_REPLACE, world);
    m_name = other.m_name;
    return true;
}

// Copies groups in index order and fails unless each new group gets the same index as its source;
// that equality is what lets elements keep their groups.
bool rtzyPropSet::MakeMeshOwn()
{
    IDirect3DRMMesh* from = m_mesh ? m_mesh->GetMesh() : nullptr;
    rtzyDirectX* library = rtzyDirectX::Current();
    std::shared_ptr<rtzyDirect3DRMMesh> copy = library && from ? library->CreateMesh() : nullptr;
    IDirect3DRMMesh* to = copy ? copy->GetMesh() : nullptr;
    if (to == nullptr)
        return false;
    for (D3DRMGROUPINDEX group = 0; group < D3DRMGROUPINDEX(from->GetGroupCount()); ++group) {
        unsigned vertexCount = 0, faceCount = 0, perFace = 0;
        std::uint32_t dataSize = 0;
        if (from->GetGroup(group, &vertexCount, &faceCount, &perFace, &dataSize, nullptr) < 0)
            return false;
        std::vector<unsigned> faceData(dataSize);
        std::vector<D3DRMVERTEX> vertices(vertexCount);
        if (from->GetGroup(group, nullptr, nullptr, nullptr, &dataSize, faceData.data()) < 0
            || (vertexCount && from->GetVertices(group, 0, vertexCount, vertices.data()) < 0))
            return false;
        D3DRMGROUPINDEX made = 0;
        if (to->AddGroup(vertexCount, faceCount, perFace, faceData.data(), &made) < 0 || made != group
            || (vertexCount && to->SetVertices(made, 0, vertexCount, vertices.data()) < 0))
            return false;
        to->SetGroupColor(made, from->GetGroupColor(group));
        to->SetGroupQuality(made, from->GetGroupQuality(group));
        to->SetGroupMapping(made, from->GetGroupMapping(group));
        IDirect3DRMTexture* texture = nullptr;
        // GetGroupTexture hands back a reference, which is released once the copy has taken the
        // texture.
        if (from->GetGroupTexture(group, &texture) >= 0 && texture) {
            to->SetGroupTexture(made, texture);
            texture->Release();
        }
    }
    // The shared mesh is dropped only after every group has been copied. Other holders keep the
    // original.
    DropMesh();
    m_mesh = std::move(copy);
    m_ownsMesh = true;
    return AddVisual(m_mesh.get());
}

// Boxes are in world coordinates, so moving the frame needs each one rebuilt. The result is that
// of the last element's box, or the frame's own result when there are no elements.
bool rtzyPropSet::SetPosition(float x, float y, float z)
{
    bool result = rtzyDirect3DRMFrame3::SetPosition(x, y, z);
    for (POSITION position = m_elements.GetHeadPosition(); position;)
        result = static_cast<rtzyPropElement*>(m_elements.GetNext(position))->SetDefaultCollisionBox();
    return result;
}

// Element positions are multiplied by the factors, so (2, 0, 4) scaled by 0.5 becomes (1, 0, 2);
// collision boxes are not rebuilt. Scaling the mesh changes every set that shares it.
bool rtzyPropSet::Scale(float sx, float sy, float sz)
{
    for (POSITION position = m_elements.GetHeadPosition(); position;) {
        auto* element = static_cast<rtzyPropElement*>(m_elements.GetNext(position));
        D3DVECTOR p {};
        element->GetPosition(p);
        element->SetPosition(p.x * sx, p.y * sy, p.z * sz);
    }
    if (!m_mesh)
        return true;
    const bool scaled = m_mesh->Scale(sx, sy, sz);
    Record(m_mesh->GetLastResult());
    return scaled;
}

// The first set with exactly that name wins; a miss is logged.
rtzyPropSet* rtzyPropSetList::Find(std::string_view name) const
{
    for (POSITION position = GetHeadPosition(); position;) {
        auto* set = static_cast<rtzyPropSet*>(GetNext(position));
        if (set->GetName() == name)
            return set;
    }
    rtzyLog::Library().Log("\r\nrtzyPropSetList::Find error -- couldn't find prop set '%.*s'", int(name.size()),
        name.data());
    return nullptr;
}
