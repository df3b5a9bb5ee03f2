/*
 * Reads and writes model files through the platform archive. The model writes its header and name,
 * then the mesh list writes its header, count and each mesh record. Reading uses the same helpers
 * but fills local vectors and commits them only when the archive has not failed, so a bad record
 * leaves the target object unchanged. ReadCount checks each count against the bytes left before
 * any vector is sized from it. Save, LoadFromBytes and Load run Serialize over a memory or disk
 * file and report failure from the archive's state.
 */
#include "rtzy/rtzyModel.h"

#include "platform/core/CFile.h"
#include "rtzy/rtzyLog.h"

#include <algorithm>

IMPLEMENT_SERIAL(rtzyMesh, CObject, 1)
IMPLEMENT_DYNAMIC(rtzyMeshList, CObject)
IMPLEMENT_DYNAMIC(rtzyModel, rtzyMeshList)

namespace {

// The smallest mesh record: empty header text (it is not compared), empty name, three zero
// counts, matrix, empty texture name, trailing value.
constexpr ULONGLONG kMinMeshSize = 1 + 1 + 4 + 4 + 4 + 64 + 1 + 4;

// Reads a count of items of itemSize bytes, failing the archive when the rest of the input
// cannot hold them.
DWORD ReadCount(CArchive& ar, ULONGLONG itemSize)
{
    DWORD count = 0;
    ar >> count;
    // The product is computed in 64 bits because itemSize is ULONGLONG, so a huge count cannot
    // wrap; e.g. 1,000 vertices need 12,000 bytes left. On failure 0 is returned, so the caller
    // sizes an empty vector.
    if (!ar.EnsureAvailable(count * itemSize))
        return 0;
    return count;
}

void ReadMesh(CArchive& ar, rtzyMesh& mesh)
{
    CString header;
    CString name;
    ar >> header >> name; // the header is not compared

    // Each vertex takes 12 bytes: three floats.
    std::vector<rtzyModelVertex> vertices(ReadCount(ar, 12));
    for (auto& vertex : vertices)
        ar >> vertex.x >> vertex.y >> vertex.z;

    std::vector<rtzyModelTriangle> triangles(ReadCount(ar, 12));
    for (auto& triangle : triangles) {
        ar >> triangle.v0 >> triangle.v1 >> triangle.v2;
        // Every index must be below the vertex count; e.g. with 4 vertices, index 4 fails with
        // badIndex. Reading goes on, and the failure is acted on once the whole record has been
        // read.
        if (std::max({ triangle.v0, triangle.v1, triangle.v2 }) >= vertices.size())
            ar.Fail(CArchive::badIndex);
    }

    std::vector<rtzyModelTexCoord> texCoords(ReadCount(ar, 8));
    // Since pair i belongs to vertex i, more pairs than vertices fail the archive.
    if (texCoords.size() > vertices.size())
        ar.Fail(CArchive::tooLarge);
    for (auto& texCoord : texCoords)
        ar >> texCoord.u >> texCoord.v;

    rtzyMatrix matrix {};
    for (auto& element : matrix)
        ar >> element;
    CString textureName;
    DWORD trailingValue = 0;
    ar >> textureName >> trailingValue;

    // Any earlier failure leaves mesh untouched; only a fully read record is moved in.
    if (ar.Failed())
        return;
    mesh.m_name = std::move(name);
    mesh.m_vertices = std::move(vertices);
    mesh.m_triangles = std::move(triangles);
    mesh.m_texCoords = std::move(texCoords);
    mesh.m_matrix = matrix;
    mesh.m_textureName = std::move(textureName);
    mesh.m_trailingValue = trailingValue;
}

void WriteMesh(CArchive& ar, const rtzyMesh& mesh)
{
    // The header constant is written even though reading does not compare it.
    ar << CString(rtzyMesh::kHeader) << mesh.m_name;
    ar << DWORD(mesh.m_vertices.size());
    for (const auto& vertex : mesh.m_vertices)
        ar << vertex.x << vertex.y << vertex.z;
    ar << DWORD(mesh.m_triangles.size());
    for (const auto& triangle : mesh.m_triangles)
        ar << triangle.v0 << triangle.v1 << triangle.v2;
    ar << DWORD(mesh.m_texCoords.size());
    for (const auto& texCoord : mesh.m_texCoords)
        ar << texCoord.u << texCoord.v;
    for (float element : mesh.m_matrix)
        ar << element;
    ar << mesh.m_textureName << mesh.m_trailingValue;
}

// Reads a mesh list's header, count and records into meshes; false when the archive failed.
bool ReadMeshList(CArchive& ar, std::vector<std::unique_ptr<rtzyMesh>>& meshes)
{
    CString header;
    ar >> header; // not compared
    // Each mesh takes at least kMinMeshSize (83) bytes, so a count the remaining input cannot hold
    // fails before any mesh is made.
    const DWORD count = ReadCount(ar, kMinMeshSize);
    // Stops at the first failed record. That record is still pushed, but false is returned and the
    // caller discards the whole vector.
    for (DWORD i = 0; i < count && !ar.Failed(); ++i) {
        auto mesh = std::make_unique<rtzyMesh>();
        ReadMesh(ar, *mesh);
        meshes.push_back(std::move(mesh));
    }
    return !ar.Failed();
}

void WriteMeshList(CArchive& ar, const std::vector<std::unique_ptr<rtzyMesh>>& meshes)
{
    ar << CString(rtzyMeshList::kHeader) << DWORD(meshes.size());
    for (const auto& mesh : meshes)
        WriteMesh(ar, *mesh);
}

}

void rtzyMesh::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ReadMesh(ar, *this);
    else
        WriteMesh(ar, *this);
}

void rtzyMesh::GetMatrix(float matrix[16]) const
{
    std::copy(m_matrix.begin(), m_matrix.end(), matrix);
}

void rtzyMeshList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteMeshList(ar, m_meshes);
        return;
    }
    std::vector<std::unique_ptr<rtzyMesh>> meshes;
    // The new meshes are appended after any meshes already held, not swapped in for them.
    if (ReadMeshList(ar, meshes))
        std::move(meshes.begin(), meshes.end(), std::back_inserter(m_meshes));
}

void rtzyModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << CString(kHeader) << m_name;
        WriteMeshList(ar, m_meshes);
        return;
    }
    CString header;
    CString name;
    ar >> header >> name; // the header is not compared
    std::vector<std::unique_ptr<rtzyMesh>> meshes;
    // A failed header or name read stops before the list is read, so m_name and m_meshes stay as
    // they were.
    if (ar.Failed() || !ReadMeshList(ar, meshes))
        return;
    m_name = std::move(name);
    std::move(meshes.begin(), meshes.end(), std::back_inserter(m_meshes));
}

std::vector<BYTE> rtzyModel::Save()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // The archive is closed and destroyed in this inner scope before Detach hands over the
        // memory file's bytes.
        ar.Close();
    }
    return file.Detach();
}

bool rtzyModel::LoadFromBytes(std::span<const BYTE> bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    const bool ok = !ar.Failed();
    ar.Close();
    return ok;
}

int rtzyModel::Load(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    bool ok = false;
    {
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        ok = !ar.Failed();
        ar.Close();
    }
    file.Close();
    if (!ok)
        return 0;
    // Reached only after a complete read, so failed loads log nothing.
    rtzyLog::Library().Log("\r\n --- loaded new model '%s'.", path);
    return 1;
}
