/*
 * Splits a frame's rows into bands, draws each band on a render thread by walking every batch's
 * triangles in order, and times each band so that a kept BandPlan can cut the rows again for the
 * next frame. Draw clamps the clip to the target and takes the plan's bands (PlanBands) or equal
 * ones (Bands). It runs DrawBand once per band through ParallelFor, then hands the measured
 * seconds to Learn. A band skips whole runs of kChunk triangles whose rows miss it, then single
 * triangles, and picks a fill function only when the state index changes.
 */
#include "platform/d3drm/Rasterizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3drm/RasterFill.h"
#include "platform/d3drm/RenderThreads.h"
#include "platform/d3drm/Texture.h"

namespace d3drm::raster {
namespace {

void DrawBand(const RenderTarget& target, const Rect& clip, std::span<const Batch> batches,
    std::span<const State> states, bool dither)
{
    // Starts at ~0u so that the first triangle whose state index differs from it sets up fn, tex
    // and the depth flags before any fill is called.
    std::uint32_t current = ~0u;
    DrawFn fn = nullptr;
    TexView tex;
    bool zTest = false, zWrite = false;
    for (const Batch& batch : batches)
        for (std::size_t i = 0; i < batch.triangles.size(); ++i) {
            // The chunk test runs only on the first triangle of each run; on a miss i jumps to the
            // run's last index and the loop's ++i moves on to the next run (kChunk 32: i 0 becomes
            // 31, then 32).
            if (i % kChunk == 0 && !batch.chunks.empty()) {
                const RowRange& chunk = batch.chunks[i / kChunk];
                if (chunk.bottom <= clip.y0 || chunk.top >= clip.y1) {
                    i += kChunk - 1;
                    continue;
                }
            }
            // Rows are [top, bottom), so a triangle with bottom <= y0 lies wholly above the band
            // and one with top >= y1 lies wholly below it.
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
                // The view is reset so that an untextured state, or one whose texture has zero
                // width, keeps no texels from the state before it.
                tex = {};
                if (s.texture && s.texture->Width() > 0) {
                    mode = s.bilinear ? 2 : 1;
                    tex = ViewOf(*s.texture, s.keyed);
                }
                // With no depth buffer, or a state that neither tests nor writes depth, zbits 0
                // asks PickFill for a fill without depth.
                int zbits = target.depth ? target.depthBits : 0;
                if (!s.zTest && !s.zWrite)
                    zbits = 0;
                zTest = s.zTest;
                zWrite = s.zWrite;
                // Keying counts only when there is a texture, since mode 0 means untextured.
                fn = PickFill(target.layout, mode, mode != 0 && s.keyed, zbits);
            }
            fn(target, clip, tri, tex, zTest, zWrite, dither);
        }
}

// Thinner bands would cost more in the setup of the triangles that cross them than they save.
constexpr int kMinBandHeight = 4;

} // namespace

// Row k's centre is at k + 0.5, so ceil(y - 0.5) is the first row whose centre is at or below y:
// with y from 2.5 to 5.5 the range is [2, 5), rows 2 to 4. The clamp keeps huge coordinates inside
// int.
RowRange Rows(const Vertex& a, const Vertex& b, const Vertex& c)
{
    const float lo = std::min({ a.y, b.y, c.y });
    const float hi = std::max({ a.y, b.y, c.y });
    auto row = [](float y) {
        return static_cast<int>(std::clamp(std::ceil(y - 0.5f), -1.0e9f, 1.0e9f));
    };
    return { row(lo), row(hi) };
}

// The last run can be shorter than kChunk; chunk k covers triangles k*kChunk onward, matching i /
// kChunk in DrawBand. Empty rows give no chunks.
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

// With 600 rows and 4 threads, wanted is 16 and height 38, giving 16 bands, the last 30 rows tall;
// height is never under 8 rows.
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

// The bands are rebuilt, and the learnt row times dropped, whenever the clip or thread count
// changes or there are no bands yet, so times learnt for one layout never shape another.
const std::vector<Rect>& PlanBands(BandPlan& plan, const Rect& clip, int threads)
{
    const bool same = plan.threads == threads && plan.clip.x0 == clip.x0 && plan.clip.y0 == clip.y0
        && plan.clip.x1 == clip.x1 && plan.clip.y1 == clip.y1 && !plan.bands.empty();
    if (!same) {
        plan.clip = clip;
        plan.threads = threads;
        plan.bands = Bands(clip, threads);
        plan.rowSeconds.clear();
    }
    return plan.bands;
}

// Returns without change for fewer than two bands, a seconds count that differs from the bands, or
// bands that do not span the plan's clip from top to bottom.
void Learn(BandPlan& plan, std::span<const Rect> bands, std::span<const float> seconds, int minHeight)
{
    const std::size_t n = bands.size();
    const int rows = plan.clip.y1 - plan.clip.y0;
    if (n <= 1 || seconds.size() != n || rows <= 0 || bands.front().y0 != plan.clip.y0
        || bands.back().y1 != plan.clip.y1)
        return;
    float total = 0;
    for (float s : seconds)
        total += std::isfinite(s) && s > 0 ? s : 0;
    if (!(total > 0))
        return;
    // a band held up by something else (its thread taken off its core) counts no more than three
    // shares, so that one such frame does not squeeze the others
    const float most = 3 * total / static_cast<float>(n);
    std::vector<float> now(static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < n; ++i) {
        const float s = std::isfinite(seconds[i]) && seconds[i] > 0 ? std::min(seconds[i], most) : 0;
        const float perRow = s / static_cast<float>(bands[i].y1 - bands[i].y0);
        for (int y = bands[i].y0; y < bands[i].y1; ++y)
            now[static_cast<std::size_t>(y - plan.clip.y0)] = perRow;
    }
    // The first frame after a new plan takes this frame's times as they are; after that each row's
    // time is halved towards the new one.
    if (plan.rowSeconds.size() != now.size())
        plan.rowSeconds = now;
    else
        for (std::size_t y = 0; y < now.size(); ++y)
            plan.rowSeconds[y] = (plan.rowSeconds[y] + now[y]) * 0.5f;

    float all = 0;
    for (float s : plan.rowSeconds)
        all += s;
    // Capped at rows / n so that n bands always fit: 10 rows in 4 bands gives height 2 even when
    // minHeight is 4.
    const int height = std::max(1, std::min(minHeight, rows / static_cast<int>(n)));
    const float share = all / static_cast<float>(n);
    std::vector<Rect> cut(n, plan.clip);
    int top = plan.clip.y0;
    float sum = 0;
    int y = plan.clip.y0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // the band ends at the row whose time takes the running sum to its share, within the
        // heights the bands left below it need
        const int least = top + height;
        const int latest = plan.clip.y1 - static_cast<int>(n - 1 - k) * height;
        const float wanted = share * static_cast<float>(k + 1);
        // A row joins the band while half its time keeps the sum under the share, so the cut falls
        // on the nearer side: share 0.25, sum 0.2 and a row of 0.08 gives 0.24, and the row is
        // taken.
        while (y < latest && (y < least || sum + plan.rowSeconds[static_cast<std::size_t>(y - plan.clip.y0)] * 0.5f < wanted))
            sum += plan.rowSeconds[static_cast<std::size_t>(y++ - plan.clip.y0)];
        cut[k].y0 = top;
        cut[k].y1 = y;
        top = y;
    }
    // The last band takes every row left; its y1 is already clip.y1, since cut was filled with
    // plan.clip.
    cut[n - 1].y0 = top;
    plan.bands = std::move(cut);
}

double Draw(const RenderTarget& target, const Rect& clipIn, std::span<const Batch> batches,
    std::span<const State> states, bool dither, BandPlan* plan, int threads)
{
    Rect clip { std::max(0, clipIn.x0), std::max(0, clipIn.y0), std::min(target.width, clipIn.x1),
        std::min(target.height, clipIn.y1) };
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1 || !target.color)
        return 0;
    if (threads <= 0)
        threads = RenderThreads();
    // Held as a copy, since Learn replaces plan.bands while it is reading these bands and their
    // times.
    const std::vector<Rect> bands = plan ? PlanBands(*plan, clip, threads) : Bands(clip, threads);
    std::vector<float> seconds(bands.size());
    // Each band writes only its own slot of seconds, so no two threads write the same element.
    const double all = ParallelFor(
        static_cast<int>(bands.size()),
        [&](int i) {
            const auto band = static_cast<std::size_t>(i);
            const auto start = std::chrono::steady_clock::now();
            DrawBand(target, bands[band], batches, states, dither);
            seconds[band] = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        },
        threads);
    if (plan)
        Learn(*plan, bands, seconds, kMinBandHeight);
    return all;
}

// Each triangle gets three vertices of its own, so nothing is shared; its rows and chunks are
// measured here before the one batch is drawn.
void Draw(const RenderTarget& target, const Rect& clip, std::span<const Triangle> triangles,
    std::span<const State> states, bool dither, BandPlan* plan)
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
    Draw(target, clip, std::span(&batch, 1), states, dither, plan);
}

} // namespace d3drm::raster
