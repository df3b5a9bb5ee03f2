#include "rtzy/rtzyModel.h"

#include "rtzy/ZyFiles.h"
#include "rtzy/ZyHostPath.h"
#include "rtzy/rtzyLog.h"

#include <algorithm>

namespace {

// The smallest mesh record: header string, empty name, three zero counts, matrix, empty texture
// name, trailing value.
constexpr std::size_t kMinMeshSize = (1 + rtzyMesh::kHeader.size()) + 1 + 4 + 4 + 4 + 64 + 1 + 4;

}

bool rtzyMesh::Serialize(ZyArchiveReader& archive)
{
    rtzyMesh mesh;
    archive.ReadString(); // header, not compared
    mesh.m_name = archive.ReadString();

    std::uint32_t const vertexCount = archive.ReadDword();
    if (!archive.CanRead(vertexCount, 12))
        return false;
    mesh.m_vertices.resize(vertexCount);
    for (auto& vertex : mesh.m_vertices)
        vertex = { archive.ReadFloat(), archive.ReadFloat(), archive.ReadFloat() };

    std::uint32_t const triangleCount = archive.ReadDword();
    if (!archive.CanRead(triangleCount, 12))
        return false;
    mesh.m_triangles.resize(triangleCount);
    for (auto& triangle : mesh.m_triangles) {
        triangle = { archive.ReadDword(), archive.ReadDword(), archive.ReadDword() };
        if (triangle.v0 >= vertexCount || triangle.v1 >= vertexCount || triangle.v2 >= vertexCount)
            archive.Fail();
    }

    std::uint32_t const texCoordCount = archive.ReadDword();
    if (texCoordCount > vertexCount || !archive.CanRead(texCoordCount, 8))
        return false;
    mesh.m_texCoords.resize(texCoordCount);
    for (auto& texCoord : mesh.m_texCoords)
        texCoord = { archive.ReadFloat(), archive.ReadFloat() };

    for (auto& element : mesh.m_matrix)
        element = archive.ReadFloat();
    mesh.m_textureName = archive.ReadString();
    mesh.m_trailingValue = archive.ReadDword();

    if (!archive.Ok())
        return false;
    *this = std::move(mesh);
    return true;
}

void rtzyMesh::Serialize(ZyArchiveWriter& archive) const
{
    archive.WriteString(kHeader);
    archive.WriteString(m_name);
    archive.WriteDword(std::uint32_t(m_vertices.size()));
    for (auto const& vertex : m_vertices) {
        archive.WriteFloat(vertex.x);
        archive.WriteFloat(vertex.y);
        archive.WriteFloat(vertex.z);
    }
    archive.WriteDword(std::uint32_t(m_triangles.size()));
    for (auto const& triangle : m_triangles) {
        archive.WriteDword(triangle.v0);
        archive.WriteDword(triangle.v1);
        archive.WriteDword(triangle.v2);
    }
    archive.WriteDword(std::uint32_t(m_texCoords.size()));
    for (auto const& texCoord : m_texCoords) {
        archive.WriteFloat(texCoord.u);
        archive.WriteFloat(texCoord.v);
    }
    for (float element : m_matrix)
        archive.WriteFloat(element);
    archive.WriteString(m_textureName);
    archive.WriteDword(m_trailingValue);
}

void rtzyMesh::GetMatrix(float matrix[16]) const
{
    std::copy(m_matrix.begin(), m_matrix.end(), matrix);
}

bool rtzyMeshList::Serialize(ZyArchiveReader& archive)
{
    archive.ReadString(); // header, not compared
    std::uint32_t const count = archive.ReadDword();
    if (!archive.CanRead(count, kMinMeshSize))
        return false;

    std::vector<std::unique_ptr<rtzyMesh>> meshes;
    meshes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto mesh = std::make_unique<rtzyMesh>();
        if (!mesh->Serialize(archive))
            return false;
        meshes.push_back(std::move(mesh));
    }
    for (auto& mesh : meshes)
        m_meshes.push_back(std::move(mesh));
    return true;
}

void rtzyMeshList::Serialize(ZyArchiveWriter& archive) const
{
    archive.WriteString(kHeader);
    archive.WriteDword(std::uint32_t(m_meshes.size()));
    for (auto const& mesh : m_meshes)
        mesh->Serialize(archive);
}

bool rtzyModel::Serialize(ZyArchiveReader& archive)
{
    archive.ReadString(); // header, not compared
    std::string name = archive.ReadString();
    rtzyMeshList list;
    if (!archive.Ok() || !list.rtzyMeshList::Serialize(archive))
        return false;
    m_name = std::move(name);
    for (auto& mesh : list.m_meshes)
        m_meshes.push_back(std::move(mesh));
    return true;
}

void rtzyModel::Serialize(ZyArchiveWriter& archive) const
{
    archive.WriteString(kHeader);
    archive.WriteString(m_name);
    rtzyMeshList::Serialize(archive);
}

std::vector<std::uint8_t> rtzyModel::Save() const
{
    ZyArchiveWriter archive;
    Serialize(archive);
    return archive.Take();
}

bool rtzyModel::LoadFromBytes(std::span<std::uint8_t const> bytes)
{
    ZyArchiveReader archive(bytes);
    return Serialize(archive);
}

int rtzyModel::Load(std::string_view path)
{
    auto const hostPath = ZyHostPath(path, "");
    auto bytes = ZyReadWholeFile(hostPath);
    if (!bytes || !LoadFromBytes(*bytes))
        return 0;
    std::string const shownPath(path);
    rtzyLog::Library().Log("\r\n --- loaded new model '%s'.", shownPath.c_str());
    return 1;
}
