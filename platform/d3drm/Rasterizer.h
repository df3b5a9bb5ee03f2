#pragma once
// The triangle rasteriser: screen-space triangles with depth, perspective-correct texture
// coordinates and Gouraud colours, drawn into a RenderTarget inside a clip rectangle. A frame can be
// split into horizontal bands (one clip rectangle each) and the bands drawn on separate cores: the
// triangles are read only and every band writes its own rows.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3drm/RenderTarget.h"

#include "platform/d3drm/Forward.h"

namespace d3drm::raster {

struct Vertex {
    float x = 0, y = 0; // pixel coordinates; pixel centres at +0.5
    float z = 0; // depth in [0, 1], linear in screen space
    float w = 1; // 1 / camera depth (1 for orthographic views)
    float uw = 0, vw = 0; // texture coordinates times w
    float r = 0, g = 0, b = 0; // lit colour, 0 to 255
};

struct State {
    const IDirect3DRMTexture* texture = nullptr;
    bool bilinear = false;
    bool keyed = false; // skip texels of the transparent colour
    bool zTest = true;
    bool zWrite = true;
};

struct Triangle {
    Vertex v[3];
    std::uint32_t state = 0; // index into the state table
};

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // right and bottom exclusive
};

// The rows a triangle can touch: [top, bottom).
struct RowRange {
    int top = 0, bottom = 0;
};
RowRange Rows(const Vertex& a, const Vertex& b, const Vertex& c);
inline RowRange Rows(const Triangle& t)
{
    return Rows(t.v[0], t.v[1], t.v[2]);
}

// A triangle as three corners in its batch's vertices.
struct IndexedTriangle {
    std::uint32_t v[3] = { 0, 0, 0 };
    std::uint32_t state = 0; // index into the state table
};

// Triangles in drawing order, their corners shared in a list of vertices, with the rows each can
// touch (rows[i] = Rows of triangles[i]), as the render threads make them: a vertex is written once
// for all the faces that share it, and nothing is copied or measured again before the bands.
struct Batch {
    std::span<const Vertex> vertices;
    std::span<const IndexedTriangle> triangles;
    std::span<const RowRange> rows;
    std::span<const RowRange> chunks; // ChunkRows of rows, or empty
};

// The rows each run of kChunk triangles can touch, so that a band passes over a run that misses
// it at once instead of triangle by triangle.
constexpr std::size_t kChunk = 32;
void ChunkRows(std::span<const RowRange> rows, std::vector<RowRange>& chunks);

// How a viewport's rows are split into bands, kept by the caller from frame to frame. The first
// frame's bands are of equal height; after each frame the time each row took is learnt (half from
// this frame, half from those before) and the rows are cut again into bands that would take as long
// as each other (the far end of a corridor, full of small triangles, gets thinner bands), so that
// no thread is left drawing a slow band when the others are done. Bands decide only which thread
// draws which rows, never a pixel. The clear takes the same bands, so that each thread clears the
// rows it then draws.
struct BandPlan {
    Rect clip;
    int threads = 0;
    std::vector<Rect> bands;
    std::vector<float> rowSeconds; // per row of clip, learnt
};

// Draws the batches' triangles in order; pixels outside clip are never touched. The rows are split
// into bands (the plan's, when given) drawn on the render threads (RenderThreads.h); each band
// draws every triangle that reaches it, in order, and every pixel's value depends only on the
// triangle and the pixel, so the picture is the same whatever the split. Drawn on `threads` threads
// (0: RenderThreads()); returns the seconds the bands took, added up.
double Draw(const RenderTarget& target, const Rect& clip, std::span<const Batch> batches,
    std::span<const State> states, bool dither, BandPlan* plan = nullptr, int threads = 0);
// The same for one run of triangles.
void Draw(const RenderTarget& target, const Rect& clip, std::span<const Triangle> triangles,
    std::span<const State> states, bool dither, BandPlan* plan = nullptr);

// The horizontal bands clip is split into for a number of threads, top to bottom, of equal height.
std::vector<Rect> Bands(const Rect& clip, int threads);
// The plan's bands when it was made for this clip and number of threads; else equal ones, with
// which the plan starts again.
const std::vector<Rect>& PlanBands(BandPlan& plan, const Rect& clip, int threads);
// Learns the time each row took from the bands' times (a band's time spread evenly over its rows),
// and cuts the plan's rows again into as many bands, each taking about the same time and none
// thinner than minHeight rows.
void Learn(BandPlan& plan, std::span<const Rect> bands, std::span<const float> seconds, int minHeight);

} // namespace d3drm::raster
