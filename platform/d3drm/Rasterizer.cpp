#include "platform/d3drm/Rasterizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/d3drm/RasterFill.h"
#include "platform/d3drm/RenderThreads.h"
#include "platform/d3drm/Texture.h"

namespace d3drm::raster {
namespace {

void DrawBand(const RenderTarget& target, const Rect& clip, std::span<const Batch> batches,
    std::span<const State> states, bool dither)
{
    std::uint32_t current = ~0u;
    DrawFn fn = nullptr;
    TexView tex;
    bool zTest = false, zWrite = false;
    for (const Batch& batch : batches)
        for (std::size_t i = 0; i < batch.triangles.size(); ++i) {
            if (i % kChunk == 0 && !batch.chunks.empty()) {
                const RowRange& chunk = batch.chunks[i / kChunk];
                if (chunk.bottom <= clip.y0 || chunk.top >= clip.y1) {
                    i += kChunk - 1;
                    continue;
                }
            }
            if (batch.rows[i].bottom <= clip.y0 || batch.rows[i].top >= clip.y1)
                continue;
            const IndexedTriangle& corners = batch.triangles[i];
            Triangle tri;
            tri.v[0] = batch.vertices[corners.v[0]];
            tri.v[1] = batch.vertices[corners.v[1]];
            tri.v[2] = batch.vertices[corners.v[2]];
            tri.state = corners.state;
            if (tri.state != current) {
                current = tri.state;
                const State& s = states[current];
                int mode = 0;
                tex = {};
                if (s.texture && s.texture->Width() > 0) {
                    mode = s.bilinear ? 2 : 1;
                    tex = ViewOf(*s.texture, s.keyed);
                }
                int zbits = target.depth ? target.depthBits : 0;
                if (!s.zTest && !s.zWrite)
                    zbits = 0;
                zTest = s.zTest;
                zWrite = s.zWrite;
                fn = PickFill(target.layout, mode, mode != 0 && s.keyed, zbits);
            }
            fn(target, clip, tri, tex, zTest, zWrite, dither);
        }
}

} // namespace

RowRange Rows(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const float lo = std::min({ a.y, b.y, c.y });
    const float hi = std::max({ a.y, b.y, c.y });
    auto row = [](float y) {
        return static_cast<int>(std::clamp(std::ceil(y - 0.5f), -1.0e9f, 1.0e9f));
    };
    return { row(lo), row(hi) };
}

void ChunkRows(std::span<const RowRange> rows, std::vector<RowRange>& chunks)
{
    chunks.clear();
    for (std::size_t first = 0; first < rows.size(); first += kChunk) {
        RowRange chunk = rows[first];
        for (std::size_t i = first + 1; i < std::min(rows.size(), first + kChunk); ++i) {
            chunk.top = std::min(chunk.top, rows[i].top);
            chunk.bottom = std::max(chunk.bottom, rows[i].bottom);
        }
        chunks.push_back(chunk);
    }
}

std::vector<Rect> Bands(const Rect& clip, int threads)
{
    std::vector<Rect> bands;
    const int rows = clip.y1 - clip.y0;
    if (rows <= 0 || clip.x0 >= clip.x1)
        return bands;
    // a few bands per thread, so that a thread that drew an easy band takes another one
    const int wanted = threads <= 1 ? 1 : threads * 4;
    const int height = std::max(8, (rows + wanted - 1) / wanted);
    for (int y = clip.y0; y < clip.y1; y += height)
        bands.push_back({ clip.x0, y, clip.x1, std::min(clip.y1, y + height) });
    return bands;
}

void Draw(const RenderTarget& target, const Rect& clipIn, std::span<const Batch> batches, std::span<const State> states,
    bool dither, BandTimes* history)
{
    Rect clip { std::max(0, clipIn.x0), std::max(0, clipIn.y0), std::min(target.width, clipIn.x1),
        std::min(target.height, clipIn.y1) };
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1 || !target.color)
        return;
    const std::vector<Rect> bands = Bands(clip, RenderThreads());
    const int count = static_cast<int>(bands.size());
    std::vector<int> order(bands.size());
    std::iota(order.begin(), order.end(), 0);
    if (history && history->seconds.size() == bands.size()) {
        // each run keeps its bands (and so the rows its thread cleared), slowest first
        const int runs = ParallelRuns(count);
        for (int r = 0; r < runs; ++r) {
            const auto first = order.begin() + static_cast<std::ptrdiff_t>(static_cast<std::int64_t>(count) * r / runs);
            const auto last = order.begin() + static_cast<std::ptrdiff_t>(static_cast<std::int64_t>(count) * (r + 1) / runs);
            std::stable_sort(first, last, [&](int a, int b) {
                return history->seconds[static_cast<std::size_t>(a)] > history->seconds[static_cast<std::size_t>(b)];
            });
        }
    }
    std::vector<float> seconds(history ? bands.size() : 0);
    ParallelFor(count, [&](int i) {
        const auto band = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
        const auto start = std::chrono::steady_clock::now();
        DrawBand(target, bands[band], batches, states, dither);
        if (history)
            seconds[band] = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    });
    if (history)
        history->seconds = std::move(seconds);
}

void Draw(const RenderTarget& target, const Rect& clip, std::span<const Triangle> triangles,
    std::span<const State> states, bool dither)
{
    std::vector<Vertex> vertices;
    std::vector<IndexedTriangle> corners;
    std::vector<RowRange> rows;
    vertices.reserve(triangles.size() * 3);
    corners.reserve(triangles.size());
    rows.reserve(triangles.size());
    for (const Triangle& t : triangles) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), std::begin(t.v), std::end(t.v));
        corners.push_back({ { first, first + 1, first + 2 }, t.state });
        rows.push_back(Rows(t));
    }
    std::vector<RowRange> chunks;
    ChunkRows(rows, chunks);
    const Batch batch { vertices, corners, rows, chunks };
    Draw(target, clip, std::span(&batch, 1), states, dither);
}

} // namespace d3drm::raster
