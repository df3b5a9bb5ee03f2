#pragma once

// Model files: a named list of triangle meshes, each with texture coordinates, a placement
// matrix and the name of its texture. The system reads them; the model writer tool writes them
// with the same code.
//
// Layout (little-endian, no padding, strings in the archive's text encoding): "TVK MODEL 1.0",
// model name, "TVK MESHLIST", uint32 mesh count, then each mesh: "TVK MESH 1.0", name,
// uint32 V + V x (x, y, z) floats, uint32 T + T x three uint32 vertex indices, uint32 C (<= V)
// + C x (u, v) floats, 16 matrix floats, texture name, uint32 trailing value. The header texts
// are written as shown and not compared when read.
//
// Reading checks every count against the bytes left before allocating, every triangle index
// against V and C against V; a record that fails any check fails the archive and changes
// nothing.

#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct rtzyModelVertex {
    float x { 0 }, y { 0 }, z { 0 };
    bool operator==(const rtzyModelVertex&) const = default;
};

struct rtzyModelTriangle {
    std::uint32_t v0 { 0 }, v1 { 0 }, v2 { 0 };
    bool operator==(const rtzyModelTriangle&) const = default;
};

struct rtzyModelTexCoord {
    float u { 0 }, v { 0 };
    bool operator==(const rtzyModelTexCoord&) const = default;
};

using rtzyMatrix = std::array<float, 16>;

inline constexpr rtzyMatrix kRtzyIdentityMatrix { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

class rtzyMesh : public CObject {
    DECLARE_SERIAL(rtzyMesh)

public:
    static constexpr const char* kHeader = "TVK MESH 1.0";

    rtzyMesh() = default;

    void Serialize(CArchive& ar) override;
    void GetMatrix(float matrix[16]) const;

    CString m_name;
    std::vector<rtzyModelVertex> m_vertices;
    std::vector<rtzyModelTriangle> m_triangles;
    std::vector<rtzyModelTexCoord> m_texCoords; // pair i belongs to vertex i
    rtzyMatrix m_matrix { kRtzyIdentityMatrix }; // elements 12, 13, 14: translation
    CString m_textureName; // empty: no texture
    DWORD m_trailingValue { 0 }; // carried with the record, used by nothing
};

// The meshes of a model in file order; owns them.
class rtzyMeshList : public CObject {
    DECLARE_DYNAMIC(rtzyMeshList)

public:
    static constexpr const char* kHeader = "TVK MESHLIST";

    rtzyMeshList() = default;

    // Reading appends the file's meshes only when all of them were read.
    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<rtzyMesh>> m_meshes;
};

class rtzyModel : public rtzyMeshList {
    DECLARE_DYNAMIC(rtzyModel)

public:
    static constexpr const char* kHeader = "TVK MODEL 1.0";

    rtzyModel() = default;

    // 1 when the file was read; 0 when it cannot be opened or does not hold a whole model (the
    // model is then left as it was). Logs "\r\n --- loaded new model '%s'." on success.
    int Load(const char* path);

    void Serialize(CArchive& ar) override;

    // The file's bytes, and their reading (all or nothing) for tools and tests.
    std::vector<BYTE> Save();
    bool LoadFromBytes(std::span<const BYTE> bytes);

    CString m_name;
};
