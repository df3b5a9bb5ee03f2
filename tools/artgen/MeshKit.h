#pragma once

// The small kit the building's models are made of: quads that face the way they are asked to,
// boxes, floors and ceilings, and wall runs with openings whose texture coordinates put the wall
// texture's skirting and cornice bands at the bottom and top. Everything is in file units
// (centimetres; the programs scale by 0.01 when they load).

#include "rtzy/rtzyModel.h"

#include <memory>
#include <string>
#include <vector>

namespace artgen {

struct Vec3 {
    float x { 0 }, y { 0 }, z { 0 };
};
inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
inline Vec3 operator*(Vec3 a, float s)
{
    return { a.x * s, a.y * s, a.z * s };
}

struct UV {
    float u { 0 }, v { 0 };
};

// A rectangle of the texture: (u0, v0) top left, (u1, v1) bottom right.
struct UVRect {
    float u0 { 0 }, v0 { 0 }, u1 { 1 }, v1 { 1 };
};

inline constexpr Vec3 kUp { 0, 1, 0 };
inline constexpr Vec3 kDown { 0, -1, 0 };
inline constexpr Vec3 kEast { 1, 0, 0 }; // +x
inline constexpr Vec3 kWest { -1, 0, 0 };
inline constexpr Vec3 kNorth { 0, 0, 1 }; // +z
inline constexpr Vec3 kSouth { 0, 0, -1 };

// A door or passage in a wall run: from and to along the run (file units from its start) and
// the height of its top above the run's floor.
struct Opening {
    float from { 0 }, to { 0 }, top { 0 };
};

class MeshMaker {
public:
    MeshMaker(std::string name, std::string texture);

    // Two triangles over the corners in order round the quad, turned to face along facing.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, UV ta, UV tb, UV tc, UV td, Vec3 facing);
    // An upright rectangle in the plane through p with the given outward facing (one of the four
    // horizontal directions), from left to right as seen by someone looking at it, with the
    // texture rectangle upright on it.
    void Panel(Vec3 centre, float width, float height, Vec3 facing, UVRect uv = {});
    // A horizontal rectangle at height y facing up or down; texture repeats every scale units,
    // rows running towards -z (upright for someone walking along +z).
    void Flat(float x0, float z0, float x1, float z1, float y, Vec3 facing, float scale);
    // An axis-aligned box; each face shows the texture rectangle, or repeats it every scale units
    // when scale is above 0. skipBottom and skipTop leave those faces out.
    void Box(Vec3 min, Vec3 max, UVRect uv, float scale = 0, bool skipBottom = true, bool skipTop = false);
    // A wall along the floor line from start to end (parallel to x or z), height high, its base at
    // start.y, facing the room; the wall texture's cornice and skirting bands land at the top and
    // bottom 15 units; the pattern repeats every 125 units along and about as much up.
    void WallRun(Vec3 start, Vec3 end, float height, Vec3 facing, const std::vector<Opening>& openings = {});
    // Only the part of a wall run between two heights above its base (a lintel or a plug).
    void WallPart(Vec3 start, Vec3 end, float height, Vec3 facing, float bottom, float top);

    bool Empty() const { return m_vertices.empty(); }
    // The record: vertices relative to the centre of their box, which becomes the translation.
    std::unique_ptr<rtzyMesh> Finish() const;

private:
    std::string m_name;
    std::string m_texture;
    std::vector<rtzyModelVertex> m_vertices;
    std::vector<rtzyModelTexCoord> m_texCoords;
    std::vector<rtzyModelTriangle> m_triangles;
};

// A model file's contents being assembled: meshes in order.
class ModelMaker {
public:
    explicit ModelMaker(std::string name);
    // Starts a mesh; the reference stays valid until the next Add or Take.
    MeshMaker& Add(std::string meshName, std::string texture);
    const std::string& Name() const { return m_name; }
    std::unique_ptr<rtzyModel> Take();

private:
    std::string m_name;
    std::vector<std::unique_ptr<MeshMaker>> m_meshes;
};

}
