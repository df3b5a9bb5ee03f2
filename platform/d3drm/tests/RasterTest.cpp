// The rasteriser fed directly with random triangles (large and small, across the clip's edges,
// slivers, every texture mode and depth setting): frames split into bands on several threads against
// one thread drawing them whole, depth-tested layers drawn in either order, and the span fillers'
// two copies against each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/d3drm/RasterFill.h"
#include "platform/d3drm/Rasterizer.h"
#include "platform/d3drm/RenderThreads.h"
#include "platform/d3drm/Texture.h"
#include "platform/d3drm/tests/SceneFixture.h"

namespace d3drm::test {
namespace {

using raster::Rect;
using raster::State;
using raster::Triangle;

TEST(BandTest, BandsCoverTheClipInOrderWithoutOverlap)
{
    struct Case {
        int y0, rows, threads;
    };
    const Case cases[] = {
        { 0, 480, 1 },
        { 0, 480, 4 },
        { 3, 223, 8 },
        { 0, 1, 8 }, // more threads than rows
        { 5, 3, 64 },
        { 0, 17, 3 },
        { 2, 1081, 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows from " << c.y0 << " on " << c.threads << " threads");
        const Rect clip { 4, c.y0, 37, c.y0 + c.rows };
        const std::vector<Rect> bands = raster::Bands(clip, c.threads);
        ASSERT_FALSE(bands.empty());
        int next = clip.y0;
        for (const Rect& b : bands) {
            EXPECT_EQ(b.x0, clip.x0);
            EXPECT_EQ(b.x1, clip.x1);
            EXPECT_EQ(b.y0, next);
            EXPECT_LT(b.y0, b.y1);
            next = b.y1;
        }
        EXPECT_EQ(next, clip.y1);
        if (c.threads == 1) {
            EXPECT_EQ(bands.size(), 1u);
        }
    }
    EXPECT_TRUE(raster::Bands({ 0, 5, 10, 5 }, 4).empty());
    EXPECT_TRUE(raster::Bands({ 7, 0, 7, 10 }, 4).empty());
}

// Bands cut again by the times the last ones took: they still cover the rows in order, as many as
// before and none thinner than asked, and the rows of a slow band are shared among more bands, so
// that each new band would take about the same time; what was learnt before counts half.
TEST(BandTest, PlansLearnBandsOfEqualTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    enum class Then { Even,
        Kept,
        Covered };
    struct Case {
        const char* name;
        std::vector<float> before, seconds; // the times of the even bands a frame ago (if any) and now
        Then then; // even shares; the old bands kept (the times say nothing); the rows covered only
    };
    const Case cases[] = {
        { "equal times", {}, { 1, 1, 1, 1, 1, 1, 1, 1 }, Then::Even },
        { "one slow band", {}, { 1, 1, 1, 3, 1, 1, 1, 1 }, Then::Even },
        { "a slow middle", {}, { 1, 1, 2, 3, 3, 2, 1, 1 }, Then::Even },
        { "slow, then not", { 1, 1, 1, 3, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1, 1, 1, 1 }, Then::Even },
        // a band held up far beyond the others counts as three shares, and thin bands stay 4 rows
        { "one band held up", {}, { 1, 1, 1, 40, 1, 1, 1, 1 }, Then::Covered },
        { "all in the last", {}, { 0, 0, 0, 0, 0, 0, 0, 9 }, Then::Covered },
        { "no times", {}, { 0, 0, 0, 0, 0, 0, 0, 0 }, Then::Kept },
        { "not numbers", {}, { nan, nan, nan, nan, nan, nan, nan, nan }, Then::Kept },
        { "wrong count", {}, { 1, 2 }, Then::Kept },
    };
    const Rect clip { 0, 10, 64, 250 };
    constexpr int kMin = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raster::BandPlan plan;
        const std::vector<Rect> old = raster::PlanBands(plan, clip, 2); // 8 bands of 30 rows
        ASSERT_EQ(old.size(), 8u);
        if (!c.before.empty())
            raster::Learn(plan, old, c.before, kMin);
        raster::Learn(plan, old, c.seconds, kMin);
        const std::vector<Rect>& even = plan.bands;
        ASSERT_EQ(even.size(), old.size());
        int next = clip.y0;
        for (const Rect& b : even) {
            EXPECT_EQ(b.x0, clip.x0);
            EXPECT_EQ(b.x1, clip.x1);
            EXPECT_EQ(b.y0, next);
            EXPECT_GE(b.y1 - b.y0, kMin);
            next = b.y1;
        }
        EXPECT_EQ(next, clip.y1);
        if (c.then == Then::Kept) {
            for (std::size_t i = 0; i < old.size(); ++i)
                EXPECT_EQ(even[i].y0, old[i].y0);
        }
        if (c.then != Then::Even)
            continue;
        // each old band's time, averaged with the frame before, spread over its rows
        std::vector<float> seconds = c.seconds;
        for (std::size_t i = 0; i < c.before.size(); ++i)
            seconds[i] = (c.before[i] + c.seconds[i]) / 2;
        float total = 0;
        for (float t : seconds)
            total += t;
        for (const Rect& b : even) {
            float t = 0;
            for (std::size_t i = 0; i < old.size(); ++i) {
                const int overlap = std::min(b.y1, old[i].y1) - std::max(b.y0, old[i].y0);
                if (overlap > 0)
                    t += seconds[i] * static_cast<float>(overlap) / static_cast<float>(old[i].y1 - old[i].y0);
            }
            const float rowOfSlowest = 3.0f / 30; // what one row of the slowest band takes
            EXPECT_NEAR(t, total / 8, rowOfSlowest) << "rows " << b.y0 << " to " << b.y1;
        }
    }
}

// 24-bit image of noise, so that any misplaced texel or weight changes the picture.
struct NoiseImage {
    NoiseImage(int w, int h, std::uint32_t seed, bool holes)
        : pixels(static_cast<std::size_t>(w) * h * 3)
    {
        std::mt19937 random(seed);
        for (std::size_t i = 0; i < pixels.size(); i += 3) {
            const std::uint32_t c = holes && random() % 4 == 0 ? 0 : random() & 0xFFFFFF;
            pixels[i] = c & 255, pixels[i + 1] = (c >> 8) & 255, pixels[i + 2] = (c >> 16) & 255;
        }
        image.width = w;
        image.height = h;
        image.depth = 24;
        image.rgb = 1;
        image.bytes_per_line = w * 3;
        image.buffer1 = pixels.data();
        image.red_mask = 0xFF0000, image.green_mask = 0xFF00, image.blue_mask = 0xFF;
    }
    std::vector<std::uint8_t> pixels;
    D3DRMIMAGE image;
};

class RandomScene {
public:
    RandomScene()
        : m_square(64, 64, 1, false)
        , m_odd(37, 23, 2, false)
        , m_holes(32, 32, 3, true)
    {
        IDirect3DRM* base = nullptr;
        Direct3DRMCreate(&base);
        void* p = nullptr;
        base->QueryInterface(IID_IDirect3DRM3, &p);
        base->Release();
        m_rm = com::Ptr<IDirect3DRM3>(static_cast<IDirect3DRM3*>(p));
        for (NoiseImage* image : { &m_square, &m_odd, &m_holes }) {
            IDirect3DRMTexture3* t = nullptr;
            EXPECT_EQ(m_rm->CreateTexture(&image->image, &t), D3DRM_OK);
            m_textures.emplace_back(t);
        }
        m_textures.back()->SetDecalTransparency(1);
        // every texture (none, a power of two, odd sides, keyed) under both filters and each depth
        // setting
        const IDirect3DRMTexture* textures[] = { nullptr, m_textures[0].get(), m_textures[1].get(),
            m_textures[2].get() };
        for (const IDirect3DRMTexture* t : textures)
            for (bool bilinear : { false, true })
                for (int depth = 0; depth < 3; ++depth) {
                    State s;
                    s.texture = t;
                    s.bilinear = bilinear;
                    s.keyed = t && t->Transparent();
                    s.zTest = depth != 1;
                    s.zWrite = depth != 2;
                    m_states.push_back(s);
                }
    }

    // What Triangles makes: how many, their depths, only states that test and write depth, none
    // larger than the target.
    struct Layer {
        int count = 300;
        float zlo = 0, zhi = 1;
        bool depthTested = false, small = false;
    };

    // Triangles of every size scattered over and beyond a width by height target, both windings.
    std::vector<Triangle> Triangles(int width, int height, std::uint32_t seed, const Layer& layer) const
    {
        std::mt19937 random(seed);
        auto real = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random() % 100001) / 100000.0f; };
        std::vector<Triangle> triangles;
        for (int i = 0; i < layer.count; ++i) {
            Triangle t;
            const float size = i % 10 == 0 && !layer.small ? 2.0f * width : i % 3 == 0 ? 40.0f
                                                                                       : 8.0f;
            const float cx = real(-0.2f * width, 1.2f * width), cy = real(-0.2f * height, 1.2f * height);
            for (raster::Vertex& v : t.v) {
                v.x = cx + real(-size, size);
                v.y = cy + real(-size, size);
                v.z = real(layer.zlo, layer.zhi);
                v.w = real(0.05f, 1);
                v.uw = real(-3, 3) * v.w;
                v.vw = real(-3, 3) * v.w;
                v.r = real(0, 255), v.g = real(0, 255), v.b = real(0, 255);
            }
            if (i % 17 == 0) // a sliver
                t.v[2].y = t.v[1].y + 0.01f;
            do
                t.state = static_cast<std::uint32_t>(random() % m_states.size());
            while (layer.depthTested && !(m_states[t.state].zTest && m_states[t.state].zWrite));
            triangles.push_back(t);
        }
        return triangles;
    }

    const std::vector<State>& States() const { return m_states; }

private:
    NoiseImage m_square, m_odd, m_holes;
    com::Ptr<IDirect3DRM3> m_rm;
    std::vector<com::Ptr<IDirect3DRMTexture3>> m_textures;
    std::vector<State> m_states;
};

// A target to draw the random scene into, and the part of it to draw.
struct TargetCase {
    const char* name;
    PixelLayout layout;
    int depthBits;
    Rect clip;
    bool dither;
};

TEST(BandTest, BandsDrawTheSameBytesAsOneThread)
{
    const TargetCase cases[] = {
        { "565 whole", PixelLayout::RGB565, 16, { 0, 0, 161, 119 }, true },
        { "555 set off", PixelLayout::RGB555, 16, { 9, 7, 150, 102 }, true },
        { "8888 32-bit depth", PixelLayout::XRGB8888, 32, { 3, 1, 158, 118 }, false },
        { "565 no depth buffer", PixelLayout::RGB565, 0, { 0, 0, 161, 119 }, false },
        { "565 one row", PixelLayout::RGB565, 16, { 0, 50, 161, 51 }, true },
        { "8888 five rows", PixelLayout::XRGB8888, 32, { 20, 13, 100, 18 }, false },
    };
    const RandomScene scene;
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Triangle> triangles = scene.Triangles(161, 119, 7, {});
        auto draw = [&](int threads, raster::BandPlan* plan = nullptr) {
            SetRenderThreads(threads);
            MemoryRenderSurface surface(161, 119, c.layout, c.depthBits);
            RenderTarget target;
            surface.Lock(target);
            raster::Draw(target, c.clip, triangles, scene.States(), c.dither, plan);
            std::vector<std::uint8_t> bytes(target.color, target.color + static_cast<std::size_t>(target.colorPitch) * target.height);
            if (target.depth)
                bytes.insert(bytes.end(), target.depth, target.depth + static_cast<std::size_t>(target.depthPitch) * target.height);
            surface.Unlock();
            return bytes;
        };
        const std::vector<std::uint8_t> one = draw(1);
        // something was drawn, or the comparison would prove nothing
        EXPECT_NE(std::count(one.begin(), one.end(), 0), static_cast<std::ptrdiff_t>(161 * 119 * BytesPerPixel(c.layout)));
        for (int threads : { 2, 3, 8, 64 })
            EXPECT_TRUE(draw(threads) == one) << threads << " threads";
        // bands cut anew after every frame by its times
        raster::BandPlan plan;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(draw(4, &plan) == one) << "planned frame " << frame;
    }
    SetRenderThreads(0);
}

// A far layer and a near layer of depth-tested triangles make the same picture and depth whichever
// is drawn first: runs hidden wholly or in part behind the near layer leave no trace.
TEST(RasterTest, DepthTestedLayersDrawTheSameInEitherOrder)
{
    const RandomScene scene;
    const std::vector<Triangle> nearLayer = scene.Triangles(161, 119, 11, { .count = 60, .zlo = 0.05f, .zhi = 0.45f, .depthTested = true, .small = true });
    const std::vector<Triangle> farLayer = scene.Triangles(161, 119, 12, { .count = 300, .zlo = 0.55f, .zhi = 0.95f, .depthTested = true });
    for (PixelLayout layout : { PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::XRGB8888 }) {
        SCOPED_TRACE(static_cast<int>(layout));
        const int depthBits = layout == PixelLayout::XRGB8888 ? 32 : 16;
        auto draw = [&](const std::vector<Triangle>& first, const std::vector<Triangle>& second) {
            MemoryRenderSurface surface(161, 119, layout, depthBits);
            RenderTarget target;
            surface.Lock(target);
            raster::Draw(target, { 0, 0, 161, 119 }, first, scene.States(), true);
            raster::Draw(target, { 0, 0, 161, 119 }, second, scene.States(), true);
            std::vector<std::uint8_t> bytes(target.color, target.color + static_cast<std::size_t>(target.colorPitch) * 119);
            bytes.insert(bytes.end(), target.depth, target.depth + static_cast<std::size_t>(target.depthPitch) * 119);
            surface.Unlock();
            return bytes;
        };
        EXPECT_TRUE(draw(nearLayer, farLayer) == draw(farLayer, nearLayer));
    }
}

// The filler copy for the widest instruction set the processor runs (lanes on 16-bit targets,
// whole rows read and written where the clip allows) draws the same bytes as the baseline copy
// (pixel by pixel), for every texture mode, depth setting and layout, up to the clip's edges.
TEST(RasterTest, WideFillersDrawTheSameBytesAsBaseline)
{
    const TargetCase cases[] = {
        { "565", PixelLayout::RGB565, 16, { 0, 0, 161, 119 }, true },
        { "565 clipped", PixelLayout::RGB565, 16, { 5, 3, 150, 110 }, true },
        { "555 clipped", PixelLayout::RGB555, 16, { 1, 0, 157, 119 }, true },
        { "565 no dither", PixelLayout::RGB565, 16, { 0, 0, 161, 119 }, false },
        { "565 no depth buffer", PixelLayout::RGB565, 0, { 2, 2, 159, 117 }, true },
        { "8888", PixelLayout::XRGB8888, 32, { 3, 1, 158, 118 }, false },
    };
    const RandomScene scene;
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Triangle> triangles = scene.Triangles(161, 119, 21, { .count = 400 });
        const std::vector<Triangle> small = scene.Triangles(161, 119, 22, { .count = 400, .small = true });
        triangles.insert(triangles.end(), small.begin(), small.end());
        auto draw = [&](bool baseline) {
            MemoryRenderSurface surface(161, 119, c.layout, c.depthBits);
            RenderTarget target;
            surface.Lock(target);
            for (const Triangle& tri : triangles) {
                const State& s = scene.States()[tri.state];
                raster::TexView tex;
                int mode = 0;
                if (s.texture) {
                    mode = s.bilinear ? 2 : 1;
                    tex = raster::ViewOf(*s.texture, s.keyed);
                }
                const int zbits = s.zTest || s.zWrite ? c.depthBits : 0;
                const bool keyed = mode != 0 && s.keyed;
                const raster::DrawFn fn = baseline ? raster::baseline::Pick(c.layout, mode, keyed, zbits)
                                                   : raster::PickFill(c.layout, mode, keyed, zbits);
                fn(target, c.clip, tri, tex, s.zTest, s.zWrite, c.dither);
            }
            std::vector<std::uint8_t> bytes(target.color, target.color + static_cast<std::size_t>(target.colorPitch) * 119);
            if (target.depth)
                bytes.insert(bytes.end(), target.depth, target.depth + static_cast<std::size_t>(target.depthPitch) * 119);
            return bytes;
        };
        const std::vector<std::uint8_t> baseline = draw(true);
        EXPECT_NE(std::count(baseline.begin(), baseline.end(), 0), static_cast<std::ptrdiff_t>(baseline.size()));
        EXPECT_TRUE(draw(false) == baseline);
    }
}

// A bilinear 16-bit sample is the blend of the four spread texels around it, the row and the
// column repeating, on textures with sides of powers of two and odd sides alike.
TEST(RasterTest, BilinearSixteenBitSampleBlendsItsFourTexels)
{
    std::vector<NoiseImage> images;
    images.emplace_back(64, 32, 5u, false);
    images.emplace_back(37, 23, 6u, false);
    IDirect3DRM* base = nullptr;
    Direct3DRMCreate(&base);
    void* p = nullptr;
    base->QueryInterface(IID_IDirect3DRM3, &p);
    base->Release();
    const com::Ptr<IDirect3DRM3> rm(static_cast<IDirect3DRM3*>(p));
    for (NoiseImage& image : images) {
        IDirect3DRMTexture3* made = nullptr;
        ASSERT_EQ(rm->CreateTexture(&image.image, &made), D3DRM_OK);
        const com::Ptr<IDirect3DRMTexture3> texture(made);
        const raster::TexView tex = raster::ViewOf(*texture, false);
        const int w = tex.w, h = tex.h;
        auto expected = [&](int u, int v) {
            const int x0 = ((u >> 16) % w + w) % w, y0 = ((v >> 16) % h + h) % h;
            const int x1 = (x0 + 1) % w, y1 = (y0 + 1) % h;
            const std::uint32_t wx = (static_cast<std::uint32_t>(u) >> 11) & 31, wy = (static_cast<std::uint32_t>(v) >> 11) & 31;
            const std::uint32_t w11 = (wx * wy) >> 5;
            const std::uint32_t* s = tex.spread;
            return ((s[y0 * w + x0] * (32 - wx - wy + w11) + s[y0 * w + x1] * (wx - w11) + s[y1 * w + x0] * (wy - w11)
                        + s[y1 * w + x1] * w11)
                       >> 5)
                & raster::kSpread;
        };
        std::mt19937 random(9);
        // the last column and row (their neighbours repeat from the first), negative coordinates,
        // and texels all over
        std::vector<std::pair<int, int>> points = { { (w - 1) << 16 | 0x8000, (h - 1) << 16 | 0x4000 },
            { -0x18000, -0x2C000 }, { (w - 1) << 16, 0 }, { 0, (h - 1) << 16 | 0xF800 } };
        for (int i = 0; i < 2000; ++i)
            points.emplace_back(static_cast<int>(random() % (8u * w << 16)) - (4 * w << 16),
                static_cast<int>(random() % (8u * h << 16)) - (4 * h << 16));
        for (const auto& [u, v] : points) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " at " << u << ", " << v);
            ASSERT_EQ((raster::Sample16<true, false>(tex, u, v)), expected(u, v));
            ASSERT_EQ((raster::Sample16<true, false, true>(tex, u, v)), expected(u, v));
            if (tex.pow2) {
                ASSERT_EQ((raster::Sample16<true, true>(tex, u, v)), expected(u, v));
                ASSERT_EQ((raster::Sample16<true, true, true>(tex, u, v)), expected(u, v));
            }
        }
    }
}

} // namespace
} // namespace d3drm::test
