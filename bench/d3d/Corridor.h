#pragma once
// The corridor both renderers draw: 40 units long, 4 wide, 3 high, each of its four surfaces a grid
// of 80 by 8 quads (5,120 triangles), two board textures of 128 by 128, an ambient light and three
// lamps along the ceiling. The camera stands at one end looking down the corridor.

#include <cstdint>
#include <cstring>
#include <vector>

namespace corridor {

// 32-bit boards with a darker seam, so that filtering has edges to work on.
inline std::vector<std::uint32_t> Boards(int size, std::uint32_t a, std::uint32_t b)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t c = ((x / 16 + y / 16) & 1) ? a : b;
            if (x % 16 == 0 || y % 16 == 0)
                c = (c >> 1) & 0x7F7F7F;
            pixels[static_cast<std::size_t>(y) * size + x] = c;
        }
    return pixels;
}

constexpr int kTextureSize = 128;
constexpr std::uint32_t kWall[2] = { 0xB09070, 0x987858 };
constexpr std::uint32_t kFloor[2] = { 0x8A3030, 0x702828 };

// One surface: a frame at (x, y, 0) whose z axis is (dx, dy, 0) and y axis (ux, uy, uz), holding a
// w by h grid of nx by ny quads in its xy plane, one texture repeat every 2 units.
struct Side {
    float x, y, dx, dy, ux, uy, uz, w, h;
    int nx, ny;
    bool floor;
};
constexpr Side kSides[] = {
    { 0, -1.5f, 0, -1, 0, 0, 1, 4, 40, 8, 80, true },
    { 0, 1.5f, 0, 1, 0, 0, 1, 4, 40, 8, 80, false },
    { -2, 0, -1, 0, 0, 1, 0, 40, 3, 80, 8, false },
    { 2, 0, 1, 0, 0, 1, 0, 40, 3, 80, 8, false },
};
constexpr float kTile = 2;

struct GridVertex {
    float x, y, u, v;
};

// The grid's vertices in the frame's plane (normal -z) and its quads as triangles (a fan from each
// quad's first corner), in the order the retained-mode mesh takes them.
inline std::vector<GridVertex> GridVertices(const Side& s)
{
    std::vector<GridVertex> v;
    for (int j = 0; j <= s.ny; ++j)
        for (int i = 0; i <= s.nx; ++i)
            v.push_back({ -s.w / 2 + s.w * i / s.nx, -s.h / 2 + s.h * j / s.ny, s.w * i / s.nx / kTile,
                s.h * (s.ny - j) / s.ny / kTile });
    return v;
}
inline std::vector<unsigned> GridQuads(const Side& s)
{
    std::vector<unsigned> q;
    for (int j = 0; j < s.ny; ++j)
        for (int i = 0; i < s.nx; ++i) {
            unsigned a = j * (s.nx + 1) + i;
            q.insert(q.end(), { a, a + s.nx + 1, a + s.nx + 2, a + 1 });
        }
    return q;
}

constexpr float kCamera[3] = { 0, 0.2f, -19 };
constexpr float kFront = 0.2f, kBack = 60, kField = 0.2f * 0.84f; // about 80 degrees
constexpr float kAmbient = 0.3f;
constexpr float kLampZ[3] = { -12, 0, 12 };
constexpr float kLampY = 1.2f;
constexpr float kLamp[3] = { 0.9f, 0.85f, 0.7f };
constexpr float kLampLinear = 0.2f;

} // namespace corridor
