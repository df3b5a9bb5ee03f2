/*
 * Builds textured triangle meshes out of quads and turns them into model records. Panel, Flat, Box
 * and the wall functions all end in Quad. Quad fixes the winding so both triangles face the
 * requested way, then appends four vertices, four texture coordinates and two triangles to the
 * maker's parallel arrays. WallRun splits a wall at its openings into WallPart pieces, and
 * WallPart cuts each piece into the bands from WallBands, so the skirting and cornice texture rows
 * land at the bottom and top. ModelMaker owns the MeshMakers handed out by Add, and Take finishes
 * the non-empty ones into one model in the order they were added.
 */
#include "tools/artgen/MeshKit.h"

#include "tools/artgen/TextureNames.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr float kSkirting = 15.0f;
constexpr float kCornice = 15.0f;
constexpr float kWallRepeat = 125.0f;

Vec3 Cross(Vec3 a, Vec3 b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The direction to a viewer's right when looking at a face with this outward facing.
Vec3 RightOf(Vec3 facing)
{
    // Example: facing kNorth gives Cross((0, 1, 0), (0, 0, -1)) = (-1, 0, 0), so the right-hand
    // side of a north-facing panel is towards -x.
    return Cross(kUp, facing * -1.0f);
}

// A band of a wall's height and the texture rows it shows, bottom to top.
struct Band {
    float y0, y1; // above the wall's base
    float v0, v1; // texture v at y0 and at y1
};

// Returns the skirting band, then the pattern tiles, then the cornice. The texture's bottom rows
// (v near 1) sit on the skirting, its top rows (v 0) on the cornice, and each tile runs v from pv1
// up to pv0. The tile count is the middle height over 122.5, rounded and at least 1, then
// stretched to fit exactly: height 300 leaves 270, 270 / 122.5 ≈ 2.2 rounds to 2 tiles of 135.
std::vector<Band> WallBands(float height)
{
    // Half a texel inside the pattern band, so filtering never blends in the bands beside it.
    const float pv0 = (float(kWallCorniceRows) + 0.5f) / float(kWallTextureSize);
    const float pv1 = (float(kWallTextureSize - kWallSkirtingRows) - 0.5f) / float(kWallTextureSize);
    std::vector<Band> bands;
    // A wall no taller than skirting plus cornice (30) gets one band that shows only the skirting
    // rows, stretched over its whole height.
    if (height <= kSkirting + kCornice) {
        bands.push_back({ 0, height, 1.0f, pv1 });
        return bands;
    }
    bands.push_back({ 0, kSkirting, 1.0f, pv1 });
    const float middle = height - kSkirting - kCornice;
    const int tiles = std::max(1, int(std::lround(middle / 122.5f)));
    const float tile = middle / float(tiles);
    for (int i = 0; i < tiles; ++i)
        bands.push_back({ kSkirting + tile * float(i), kSkirting + tile * float(i + 1), pv1, pv0 });
    bands.push_back({ height - kCornice, height, pv0, 0.0f });
    return bands;
}

}

MeshMaker::MeshMaker(std::string name, std::string texture)
    : m_name(std::move(name))
    , m_texture(std::move(texture))
{
}

void MeshMaker::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, UV ta, UV tb, UV tc, UV td, Vec3 facing)
{
    // If the corners' normal points away from facing, swapping b and d (with their texture
    // coordinates) reverses the order round the quad and flips both triangles. A degenerate quad
    // with a zero normal keeps its order.
    if (Dot(Cross(b - a, c - a), facing) < 0) {
        std::swap(b, d);
        std::swap(tb, td);
    }
    // Indices are offsets into this maker's own vertex array, so base is the vertex count before
    // these four are added.
    const auto base = std::uint32_t(m_vertices.size());
    for (auto [p, t] : { std::pair { a, ta }, { b, tb }, { c, tc }, { d, td } }) {
        m_vertices.push_back({ p.x, p.y, p.z });
        m_texCoords.push_back({ t.u, t.v });
    }
    // The quad is split along the a–c diagonal into a, b, c and a, c, d, and both triangles keep
    // the corners' winding.
    m_triangles.push_back({ base, base + 1, base + 2 });
    m_triangles.push_back({ base, base + 2, base + 3 });
}

void MeshMaker::Panel(Vec3 centre, float width, float height, Vec3 facing, UVRect uv)
{
    // Corners run top left, top right, bottom right, bottom left as seen from the front, so (u0,
    // v0) lands top left and the texture stands upright.
    const Vec3 right = RightOf(facing) * (width / 2);
    const Vec3 up { 0, height / 2, 0 };
    Quad(centre - right + up, centre + right + up, centre + right - up, centre - right - up, { uv.u0, uv.v0 },
        { uv.u1, uv.v0 }, { uv.u1, uv.v1 }, { uv.u0, uv.v1 }, facing);
}

void MeshMaker::Flat(float x0, float z0, float x1, float z1, float y, Vec3 facing, float scale)
{
    // Texture coordinates come from world x and z rather than from the rectangle's own corners, so
    // neighbouring flats share one continuous pattern.
    auto uv = [scale](float x, float z) { return UV { x / scale, -z / scale }; };
    Quad({ x0, y, z0 }, { x1, y, z0 }, { x1, y, z1 }, { x0, y, z1 }, uv(x0, z0), uv(x1, z0), uv(x1, z1), uv(x0, z1),
        facing);
}

void MeshMaker::Box(Vec3 lo, Vec3 hi, UVRect r, float scale, bool skipBottom, bool skipTop)
{
    struct Face {
        Vec3 facing;
        bool skip;
    };
    for (const Face face : { Face { kUp, skipTop }, Face { kDown, skipBottom }, Face { kEast, false },
             Face { kWest, false }, Face { kNorth, false }, Face { kSouth, false } }) {
        if (face.skip)
            continue;
        const Vec3 f = face.facing;
        // Each face's centre lies on the side of the box that the facing points to and midway
        // along the other two axes; for example, kEast gives (hi.x, mid y, mid z).
        const Vec3 centre { f.x > 0 ? hi.x : f.x < 0 ? lo.x
                                                     : (lo.x + hi.x) / 2,
            f.y > 0 ? hi.y : f.y < 0 ? lo.y
                                     : (lo.y + hi.y) / 2,
            f.z > 0 ? hi.z : f.z < 0 ? lo.z
                                     : (lo.z + hi.z) / 2 };
        // Horizontal faces are one quad over the whole x–z extent. With scale above 0 their
        // coordinates are anchored to the world the same way Flat's are, so a box top lines up
        // with the floors beside it.
        if (f.y != 0) {
            UVRect uv = r;
            if (scale > 0)
                uv = { lo.x / scale, -hi.z / scale, hi.x / scale, -lo.z / scale };
            Quad({ lo.x, centre.y, hi.z }, { hi.x, centre.y, hi.z }, { hi.x, centre.y, lo.z }, { lo.x, centre.y, lo.z },
                { uv.u0, uv.v0 }, { uv.u1, uv.v0 }, { uv.u1, uv.v1 }, { uv.u0, uv.v1 }, f);
            continue;
        }
        // Side faces take their width across the face: the z extent for east and west, the x
        // extent for north and south. With scale above 0 the texture starts at (0, 0) on each side
        // and does not follow world position.
        const float width = f.x != 0 ? hi.z - lo.z : hi.x - lo.x;
        const float height = hi.y - lo.y;
        UVRect uv = r;
        if (scale > 0)
            uv = { 0, 0, width / scale, height / scale };
        Panel(centre, width, height, f, uv);
    }
}

void MeshMaker::WallPart(Vec3 start, Vec3 end, float height, Vec3 facing, float bottom, float top)
{
    const Vec3 right = RightOf(facing);
    // u is the world position along the wall's right-hand direction over 125, so the pieces of one
    // run line up with each other.
    auto u = [&](Vec3 p) { return Dot(p, right) / kWallRepeat; };
    for (const Band& band : WallBands(height)) {
        // Each band is clipped to [bottom, top], and bands wholly outside are skipped.
        const float y0 = std::max(band.y0, bottom);
        const float y1 = std::min(band.y1, top);
        if (y1 <= y0)
            continue;
        // v is interpolated within the unclipped band, so a clipped piece shows exactly the rows
        // it would show in the full wall. Clipping the 15-unit skirting at y 7.5 gives v halfway
        // between 1.0 and pv1.
        auto v = [&](float y) { return band.v0 + (band.v1 - band.v0) * (y - band.y0) / (band.y1 - band.y0); };
        const Vec3 a { start.x, start.y + y0, start.z };
        const Vec3 b { end.x, end.y + y0, end.z };
        const Vec3 c { end.x, end.y + y1, end.z };
        const Vec3 d { start.x, start.y + y1, start.z };
        Quad(a, b, c, d, { u(a), v(y0) }, { u(b), v(y0) }, { u(c), v(y1) }, { u(d), v(y1) }, facing);
    }
}

void MeshMaker::WallRun(Vec3 start, Vec3 end, float height, Vec3 facing, const std::vector<Opening>& openings)
{
    const Vec3 along = end - start;
    const float length = std::sqrt(Dot(along, along));
    const Vec3 dir = along * (1.0f / length);
    auto at = [&](float s) { return start + dir * s; };
    std::vector<Opening> sorted = openings;
    // Openings are walked in order of from, and s marks where the wall built so far ends.
    std::sort(sorted.begin(), sorted.end(), [](const Opening& a, const Opening& b) { return a.from < b.from; });
    float s = 0;
    for (const Opening& o : sorted) {
        // Full-height wall fills the gap before each opening, and a lintel from o.top to height
        // fills the space above any opening lower than the wall. Example: length 500, height 300
        // and one opening from 100 to 200 with top 220 give walls over 0–100 and 200–500 and a
        // lintel over 100–200 from 220 to 300.
        if (o.from > s)
            WallPart(at(s), at(o.from), height, facing, 0, height);
        if (o.top < height)
            WallPart(at(o.from), at(o.to), height, facing, o.top, height);
        s = o.to;
    }
    if (s < length)
        WallPart(at(s), at(length), height, facing, 0, height);
}

std::unique_ptr<rtzyMesh> MeshMaker::Finish() const
{
    auto mesh = std::make_unique<rtzyMesh>();
    mesh->m_name = CString(m_name);
    mesh->m_textureName = CString(m_texture);
    // The ±1e9 sentinels start the bounding box. Vertices are shifted so the box centre becomes
    // the origin, and that centre is written into matrix elements 12 to 14. A maker with no
    // vertices gets the centre (0, 0, 0).
    Vec3 lo { 1e9f, 1e9f, 1e9f };
    Vec3 hi { -1e9f, -1e9f, -1e9f };
    for (const auto& v : m_vertices) {
        lo = { std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z) };
        hi = { std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z) };
    }
    const Vec3 centre = m_vertices.empty() ? Vec3 {} : (lo + hi) * 0.5f;
    for (auto v : m_vertices)
        mesh->m_vertices.push_back({ v.x - centre.x, v.y - centre.y, v.z - centre.z });
    mesh->m_texCoords = m_texCoords;
    mesh->m_triangles = m_triangles;
    mesh->m_matrix[12] = centre.x;
    mesh->m_matrix[13] = centre.y;
    mesh->m_matrix[14] = centre.z;
    return mesh;
}

ModelMaker::ModelMaker(std::string name)
    : m_name(std::move(name))
{
}

MeshMaker& ModelMaker::Add(std::string meshName, std::string texture)
{
    // Each MeshMaker lives on the heap behind a unique_ptr, so the object that the returned
    // reference names does not move when the vector grows; Take destroys it.
    m_meshes.push_back(std::make_unique<MeshMaker>(std::move(meshName), std::move(texture)));
    return *m_meshes.back();
}

std::unique_ptr<rtzyModel> ModelMaker::Take()
{
    auto model = std::make_unique<rtzyModel>();
    model->m_name = CString(m_name);
    // Meshes with no vertices are left out. The list is then cleared, so a second Take returns a
    // model with no meshes.
    for (const auto& mesh : m_meshes)
        if (!mesh->Empty())
            model->m_meshes.push_back(mesh->Finish());
    m_meshes.clear();
    return model;
}

}
