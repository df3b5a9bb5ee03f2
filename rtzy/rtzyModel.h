#pragma once

// Model files: a named list of triangle meshes, each with texture coordinates, a placement
// matrix and the name of its texture. The system reads them; the model writer tool writes them
// with the same code.
//
// Layout (little-endian, no padding): string "TVK MODEL 1.0", string model name, string
// "TVK MESHLIST", uint32 mesh count, then each mesh: string "TVK MESH 1.0", string name,
// uint32 V + V x (x, y, z) floats, uint32 T + T x three uint32 vertex indices, uint32 C (<= V)
// + C x (u, v) floats, 16 matrix floats, string texture name, uint32 trailing value.
// The header texts are written as shown and not compared when read.

#include "rtzy/ZyArchive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct rtzyModelVertex {
    float x { 0 }, y { 0 }, z { 0 };
    bool operator==(rtzyModelVertex const&) const = default;
};

struct rtzyModelTriangle {
    std::uint32_t v0 { 0 }, v1 { 0 }, v2 { 0 };
    bool operator==(rtzyModelTriangle const&) const = default;
};

struct rtzyModelTexCoord {
    float u { 0 }, v { 0 };
    bool operator==(rtzyModelTexCoord const&) const = default;
};

using rtzyMatrix = std::array<float, 16>;

inline constexpr rtzyMatrix kRtzyIdentityMatrix { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

class rtzyMesh {
public:
    static constexpr std::string_view kHeader = "TVK MESH 1.0";

    // Reads one mesh record; false (and the mesh unchanged) when the input ends early, a count
    // needs more bytes than remain, an index is not below the vertex count or there are more
    // texture coordinates than vertices.
    bool Serialize(ZyArchiveReader& archive);
    void Serialize(ZyArchiveWriter& archive) const;

    void GetMatrix(float matrix[16]) const;

    std::string m_name;
    std::vector<rtzyModelVertex> m_vertices;
    std::vector<rtzyModelTriangle> m_triangles;
    std::vector<rtzyModelTexCoord> m_texCoords; // pair i belongs to vertex i
    rtzyMatrix m_matrix { kRtzyIdentityMatrix }; // elements 12, 13, 14: translation
    std::string m_textureName;                  // empty: no texture
    std::uint32_t m_trailingValue { 0 };        // carried with the record, used by nothing
};

// The meshes of a model in file order; owns them.
class rtzyMeshList {
public:
    static constexpr std::string_view kHeader = "TVK MESHLIST";

    bool Serialize(ZyArchiveReader& archive);
    void Serialize(ZyArchiveWriter& archive) const;

    std::vector<std::unique_ptr<rtzyMesh>> m_meshes;
};

class rtzyModel : public rtzyMeshList {
public:
    static constexpr std::string_view kHeader = "TVK MODEL 1.0";

    // 1 when the file was read; 0 when it cannot be opened or does not hold a whole model (the
    // model is then left empty). Logs "\r\n --- loaded new model '%s'." on success.
    int Load(std::string_view path);

    bool Serialize(ZyArchiveReader& archive);
    void Serialize(ZyArchiveWriter& archive) const;

    // The file's bytes, and their reading (all or nothing).
    std::vector<std::uint8_t> Save() const;
    bool LoadFromBytes(std::span<std::uint8_t const> bytes);

    std::string m_name;
};
