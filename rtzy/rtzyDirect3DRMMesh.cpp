/*
 * Wraps a retained-mode mesh and a mesh builder. Each method checks the interface it holds,
 * forwards the call, and passes the HRESULT through Record, so the caller gets a bool and the
 * result stays in m_lastResult. Both wrappers take the interface's reference in their constructor
 * and bind themselves to it. On destruction they clear the interface's app data if it still names
 * them, then release. SetGroupTexture hands the mesh the base texture interface, and
 * GetGroupTexture maps a mesh's texture back to its wrapper.
 */
#include "rtzy/rtzyDirect3DRMMesh.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyTexture.h"

namespace {

// The wrapper's address is the app-data value the destructors compare against.
std::uintptr_t MeshAppDataOf(const rtzyDirect3DRMObject* wrapper)
{
    return reinterpret_cast<std::uintptr_t>(wrapper);
}

}

rtzyDirect3DRMMesh::rtzyDirect3DRMMesh(IDirect3DRMMesh* mesh)
    : m_pMesh(mesh)
{
    Bind(mesh);
}

rtzyDirect3DRMMesh::~rtzyDirect3DRMMesh()
{
    if (m_pMesh) {
        if (m_pMesh->GetAppData() == MeshAppDataOf(this))
            m_pMesh->SetAppData(0);
        m_pMesh->Release();
    }
    m_pObject = nullptr;
}

// Returns from the enclosing method with the recorded BADOBJECT result, so it fits only methods
// that return bool.
#define RTZY_NEED(pointer)                     \
    do {                                       \
        if ((pointer) == nullptr)              \
            return Record(D3DRMERR_BADOBJECT); \
    } while (0)

bool rtzyDirect3DRMMesh::AddGroup(unsigned vertexCount, unsigned faceCount, unsigned verticesPerFace,
    const unsigned* faceData, D3DRMGROUPINDEX* group)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->AddGroup(vertexCount, faceCount, verticesPerFace, faceData, group));
}

bool rtzyDirect3DRMMesh::GetBox(D3DRMBOX* box)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->GetBox(box));
}

bool rtzyDirect3DRMMesh::GetGroup(D3DRMGROUPINDEX group, unsigned* vertexCount, unsigned* faceCount,
    unsigned* verticesPerFace, std::uint32_t* faceDataSize, unsigned* faceData)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->GetGroup(group, vertexCount, faceCount, verticesPerFace, faceDataSize, faceData));
}

bool rtzyDirect3DRMMesh::GetVertices(D3DRMGROUPINDEX group, unsigned first, unsigned count, D3DRMVERTEX* vertices)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->GetVertices(group, first, count, vertices));
}

bool rtzyDirect3DRMMesh::SetVertices(D3DRMGROUPINDEX group, unsigned first, unsigned count,
    const D3DRMVERTEX* vertices)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->SetVertices(group, first, count, vertices));
}

bool rtzyDirect3DRMMesh::Scale(float sx, float sy, float sz)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->Scale(sx, sy, sz));
}

bool rtzyDirect3DRMMesh::SetGroupColor(D3DRMGROUPINDEX group, D3DCOLOR color)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->SetGroupColor(group, color));
}

bool rtzyDirect3DRMMesh::SetGroupMapping(D3DRMGROUPINDEX group, D3DRMMAPPING mapping)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->SetGroupMapping(group, mapping));
}

bool rtzyDirect3DRMMesh::SetGroupQuality(D3DRMGROUPINDEX group, D3DRMRENDERQUALITY quality)
{
    RTZY_NEED(m_pMesh);
    return Record(m_pMesh->SetGroupQuality(group, quality));
}

bool rtzyDirect3DRMMesh::SetGroupTexture(D3DRMGROUPINDEX group, rtzyDirect3DRMTexture3* texture)
{
    RTZY_NEED(m_pMesh);
    // A null wrapper, or a wrapper with no texture, clears the group's texture instead of failing.
    if (texture == nullptr || texture->GetTexture() == nullptr)
        return Record(m_pMesh->SetGroupTexture(group, nullptr));
    void* queried = nullptr;
    // The mesh takes the older IDirect3DRMTexture interface, so it is queried from the wrapper's
    // texture; if the query fails, the failure is logged and nothing is set.
    if (!Record(texture->GetTexture()->QueryInterface(IID_IDirect3DRMTexture, &queried)) || queried == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirect3DRMMesh::SetGroupTexture couldn't query for IDirect3DRMTexture (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return false;
    }
    auto* base = static_cast<IDirect3DRMTexture*>(queried);
    const bool set = Record(m_pMesh->SetGroupTexture(group, base));
    // The reference that QueryInterface added is released whether or not the set succeeded.
    base->Release();
    return set;
}

rtzyTexture* rtzyDirect3DRMMesh::GetGroupTexture(D3DRMGROUPINDEX group)
{
    // Unlike the RTZY_NEED methods, this returns a pointer, so it records BADOBJECT by hand and
    // returns null.
    if (m_pMesh == nullptr) {
        Record(D3DRMERR_BADOBJECT);
        return nullptr;
    }
    IDirect3DRMTexture* texture = nullptr;
    if (!Record(m_pMesh->GetGroupTexture(group, &texture)) || texture == nullptr)
        return nullptr;
    auto* wrapper = WrapperOf<rtzyTexture>(texture);
    // The reference the getter added is dropped at once. The returned pointer comes from the
    // wrapper lookup, so it is usable only while that wrapper lives.
    texture->Release();
    return wrapper;
}

rtzyDirect3DRMMeshBuilder3::rtzyDirect3DRMMeshBuilder3(IDirect3DRMMeshBuilder3* builder)
    : m_pBuilder(builder)
{
    Bind(builder);
}

rtzyDirect3DRMMeshBuilder3::~rtzyDirect3DRMMeshBuilder3()
{
    if (m_pBuilder) {
        // The builder's app data is cleared only if it still holds this wrapper's address; the
        // builder is then released.
        if (m_pBuilder->GetAppData() == MeshAppDataOf(this))
            m_pBuilder->SetAppData(0);
        m_pBuilder->Release();
    }
    m_pObject = nullptr;
}

bool rtzyDirect3DRMMeshBuilder3::AddFaces(std::uint32_t vertexCount, const D3DVECTOR* vertices,
    std::uint32_t normalCount, const D3DVECTOR* normals, const std::uint32_t* faceData)
{
    RTZY_NEED(m_pBuilder);
    // The final null argument asks for no array of the new faces.
    return Record(m_pBuilder->AddFaces(vertexCount, vertices, normalCount, normals, faceData, nullptr));
}

bool rtzyDirect3DRMMeshBuilder3::AddMesh(rtzyDirect3DRMMesh* mesh)
{
    RTZY_NEED(m_pBuilder);
    // A null mesh wrapper is passed on to the builder as a null interface.
    return Record(m_pBuilder->AddMesh(mesh ? mesh->GetMesh() : nullptr));
}

std::unique_ptr<rtzyDirect3DRMMesh> rtzyDirect3DRMMeshBuilder3::CreateMesh()
{
    IDirect3DRMMesh* mesh = nullptr;
    // With no builder, BADOBJECT is recorded so that the check below fails and logs the reason.
    if (m_pBuilder == nullptr)
        Record(D3DRMERR_BADOBJECT);
    else
        Record(m_pBuilder->CreateMesh(&mesh));
    if (!LastSucceeded() || mesh == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirect3DRMMeshBuilder3::CreateMesh couldn't create IDirect3DRMMesh (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    // The new wrapper owns the mesh reference that CreateMesh returned.
    return std::make_unique<rtzyDirect3DRMMesh>(mesh);
}

bool rtzyDirect3DRMMeshBuilder3::GenerateNormals(float crease, std::uint32_t flags)
{
    RTZY_NEED(m_pBuilder);
    return Record(m_pBuilder->GenerateNormals(crease, flags));
}

bool rtzyDirect3DRMMeshBuilder3::GetGeometry(std::uint32_t* vertexCount, D3DVECTOR* vertices,
    std::uint32_t* normalCount, D3DVECTOR* normals, std::uint32_t* faceDataSize, std::uint32_t* faceData)
{
    RTZY_NEED(m_pBuilder);
    return Record(m_pBuilder->GetGeometry(vertexCount, vertices, normalCount, normals, faceDataSize, faceData));
}

bool rtzyDirect3DRMMeshBuilder3::SetPerspective(bool on)
{
    RTZY_NEED(m_pBuilder);
    // The bool is passed to the platform as 1 or 0.
    return Record(m_pBuilder->SetPerspective(on ? 1 : 0));
}

bool rtzyDirect3DRMMeshBuilder3::SetTextureCoordinates(std::uint32_t index, float u, float v)
{
    RTZY_NEED(m_pBuilder);
    return Record(m_pBuilder->SetTextureCoordinates(index, u, v));
}

bool rtzyDirect3DRMMeshBuilder3::Translate(float x, float y, float z)
{
    RTZY_NEED(m_pBuilder);
    return Record(m_pBuilder->Translate(x, y, z));
}
