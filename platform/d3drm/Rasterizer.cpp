#include "platform/d3drm/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3drm/Texture.h"

namespace d3drm::raster {
namespace {

struct TexView {
    const std::uint32_t* texels = nullptr;
    int w = 1, h = 1;
    bool pow2 = false;
    float fw = 1, fh = 1;
};

inline int Wrap(int i, int n, bool pow2)
{
    if (pow2)
        return i & (n - 1);
    if (static_cast<unsigned>(i) < static_cast<unsigned>(n))
        return i;
    i %= n;
    return i < 0 ? i + n : i;
}

// Blend of two 0xAARRGGBB values, weight w of b in 0..256.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    std::uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    std::uint32_t ag = ((((a >> 8) & 0xFF00FF) * (256 - w) + ((b >> 8) & 0xFF00FF) * w)) & 0xFF00FF00;
    return rb | ag;
}

// Texel coordinates in 16.16 fixed point; coordinates beyond +-32768 texels are clamped there.
inline int Fixed(float texels)
{
    return static_cast<int>(std::clamp(texels, -32767.0f, 32767.0f) * 65536.0f);
}

template<int Tex>
inline std::uint32_t Sample(const TexView& t, float u, float v)
{
    if constexpr (Tex == 1) {
        int x = Wrap(Fixed(u * t.fw) >> 16, t.w, t.pow2);
        int y = Wrap(Fixed(v * t.fh) >> 16, t.h, t.pow2);
        return t.texels[y * t.w + x];
    } else {
        const int fx = Fixed(u * t.fw - 0.5f), fy = Fixed(v * t.fh - 0.5f);
        const int ix = fx >> 16, iy = fy >> 16;
        const std::uint32_t wx = (static_cast<std::uint32_t>(fx) >> 8) & 255;
        const std::uint32_t wy = (static_cast<std::uint32_t>(fy) >> 8) & 255;
        int x0 = Wrap(ix, t.w, t.pow2), x1 = Wrap(ix + 1, t.w, t.pow2);
        int y0 = Wrap(iy, t.h, t.pow2) * t.w, y1 = Wrap(iy + 1, t.h, t.pow2) * t.w;
        std::uint32_t top = Lerp(t.texels[y0 + x0], t.texels[y0 + x1], wx);
        std::uint32_t bottom = Lerp(t.texels[y1 + x0], t.texels[y1 + x1], wx);
        return Lerp(top, bottom, wy);
    }
}

constexpr std::uint8_t kBayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };

template<PixelLayout L>
inline void Put(std::uint8_t* row, int x, std::uint32_t r, std::uint32_t g, std::uint32_t b, bool dither, int y)
{
    if constexpr (L == PixelLayout::XRGB8888) {
        std::uint32_t p = (r << 16) | (g << 8) | b;
        std::memcpy(row + 4 * x, &p, 4);
    } else {
        if (dither) {
            std::uint32_t d = kBayer[y & 3][x & 3];
            r = std::min<std::uint32_t>(255, r + (d >> 1));
            b = std::min<std::uint32_t>(255, b + (d >> 1));
            g = std::min<std::uint32_t>(255, g + (L == PixelLayout::RGB565 ? (d >> 2) : (d >> 1)));
        }
        std::uint16_t p;
        if constexpr (L == PixelLayout::RGB565)
            p = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        else
            p = static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        std::memcpy(row + 2 * x, &p, 2);
    }
}

struct Gradient {
    float a0, dx, dy; // value at the first vertex and its change per pixel in x and y
};

inline Gradient Plane(const Vertex& v0, const Vertex& v1, const Vertex& v2, float a0, float a1, float a2,
    float inv)
{
    float dx = ((a1 - a0) * (v2.y - v0.y) - (a2 - a0) * (v1.y - v0.y)) * inv;
    float dy = ((a2 - a0) * (v1.x - v0.x) - (a1 - a0) * (v2.x - v0.x)) * inv;
    return { a0, dx, dy };
}

template<PixelLayout L, int Tex, bool Keyed, int ZBits>
void DrawOne(const RenderTarget& t, const Rect& clip, const Triangle& tri, const TexView& tex, bool zTest,
    bool zWrite, bool dither)
{
    const Vertex& a = tri.v[0];
    const Vertex& b = tri.v[1];
    const Vertex& c = tri.v[2];
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-12f))
        return;
    const float inv = 1.0f / area;
    const Gradient gz = Plane(a, b, c, a.z, b.z, c.z, inv);
    const Gradient gw = Plane(a, b, c, a.w, b.w, c.w, inv);
    const Gradient gu = Plane(a, b, c, a.uw, b.uw, c.uw, inv);
    const Gradient gv = Plane(a, b, c, a.vw, b.vw, c.vw, inv);
    const Gradient gr = Plane(a, b, c, a.r, b.r, c.r, inv);
    const Gradient gg = Plane(a, b, c, a.g, b.g, c.g, inv);
    const Gradient gb = Plane(a, b, c, a.b, b.b, c.b, inv);

    // vertices sorted by y
    const Vertex* v[3] = { &a, &b, &c };
    std::sort(v, v + 3, [](const Vertex* p, const Vertex* q) { return p->y < q->y; });
    const Vertex& top = *v[0];
    const Vertex& mid = *v[1];
    const Vertex& bot = *v[2];
    int y0 = std::max(clip.y0, static_cast<int>(std::ceil(top.y - 0.5f)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(bot.y - 0.5f)));
    if (y0 >= y1)
        return;
    const float longSlope = (bot.x - top.x) / (bot.y - top.y);

    for (int y = y0; y < y1; ++y) {
        const float yc = y + 0.5f;
        float xl = top.x + (yc - top.y) * longSlope;
        float xr;
        if (yc < mid.y)
            xr = top.x + (yc - top.y) * ((mid.x - top.x) / (mid.y - top.y));
        else if (bot.y > mid.y)
            xr = mid.x + (yc - mid.y) * ((bot.x - mid.x) / (bot.y - mid.y));
        else
            xr = mid.x;
        if (xl > xr)
            std::swap(xl, xr);
        int x0 = std::max(clip.x0, static_cast<int>(std::ceil(xl - 0.5f)));
        int x1 = std::min(clip.x1, static_cast<int>(std::ceil(xr - 0.5f)));
        if (x0 >= x1)
            continue;

        const float px = x0 + 0.5f - a.x, py = yc - a.y;
        const int n = x1 - x0;
        const float last = static_cast<float>(n - 1);
        float w = gw.a0 + px * gw.dx + py * gw.dy;
        float uw = gu.a0 + px * gu.dx + py * gu.dy;
        float vw = gv.a0 + px * gv.dx + py * gv.dy;
        // depth and colours step in fixed point; both ends of the span are clamped, so every pixel
        // between them is in range too
        const float zs = gz.a0 + px * gz.dx + py * gz.dy;
        const std::int64_t z0 = static_cast<std::int64_t>(std::clamp(zs, 0.0f, 1.0f) * 4294967295.0);
        const std::int64_t z1 = static_cast<std::int64_t>(std::clamp(zs + gz.dx * last, 0.0f, 1.0f) * 4294967295.0);
        const std::int64_t dz = n > 1 ? (z1 - z0) / (n - 1) : 0;
        auto channel = [&](const Gradient& gc, int& start, int& step) {
            const float c0 = std::clamp(gc.a0 + px * gc.dx + py * gc.dy, 0.0f, 255.0f);
            const float c1 = std::clamp(gc.a0 + px * gc.dx + py * gc.dy + gc.dx * last, 0.0f, 255.0f);
            start = static_cast<int>(c0 * 65536.0f);
            step = n > 1 ? static_cast<int>((c1 - c0) * 65536.0f / last) : 0;
        };
        int r, g, bl, dr, dg, db;
        channel(gr, r, dr);
        channel(gg, g, dg);
        channel(gb, bl, db);
        std::int64_t zf = z0;

        std::uint8_t* row = t.color + static_cast<std::ptrdiff_t>(y) * t.colorPitch;
        std::uint8_t* zrow = ZBits ? t.depth + static_cast<std::ptrdiff_t>(y) * t.depthPitch : nullptr;
        for (int x = x0; x < x1; ++x, zf += dz, w += gw.dx, uw += gu.dx, vw += gv.dx, r += dr, g += dg, bl += db) {
            std::uint32_t zq = 0;
            if constexpr (ZBits == 16) {
                zq = static_cast<std::uint32_t>(zf >> 16);
                std::uint16_t old;
                std::memcpy(&old, zrow + 2 * x, 2);
                if (zTest && zq > old)
                    continue;
            } else if constexpr (ZBits == 32) {
                zq = static_cast<std::uint32_t>(zf);
                std::uint32_t old;
                std::memcpy(&old, zrow + 4 * x, 4);
                if (zTest && zq > old)
                    continue;
            }
            std::uint32_t cr = static_cast<std::uint32_t>(r) >> 16;
            std::uint32_t cg = static_cast<std::uint32_t>(g) >> 16;
            std::uint32_t cb = static_cast<std::uint32_t>(bl) >> 16;
            if constexpr (Tex != 0) {
                const float iw = 1.0f / w;
                std::uint32_t texel = Sample<Tex>(tex, uw * iw, vw * iw);
                if constexpr (Keyed) {
                    if ((texel >> 24) < 128)
                        continue;
                }
                cr = (((texel >> 16) & 255) * (cr + 1)) >> 8;
                cg = (((texel >> 8) & 255) * (cg + 1)) >> 8;
                cb = ((texel & 255) * (cb + 1)) >> 8;
            }
            if constexpr (ZBits == 16) {
                if (zWrite) {
                    std::uint16_t nz = static_cast<std::uint16_t>(zq);
                    std::memcpy(zrow + 2 * x, &nz, 2);
                }
            } else if constexpr (ZBits == 32) {
                if (zWrite)
                    std::memcpy(zrow + 4 * x, &zq, 4);
            }
            Put<L>(row, x, cr, cg, cb, dither, y);
        }
    }
}

using DrawFn = void (*)(const RenderTarget&, const Rect&, const Triangle&, const TexView&, bool, bool, bool);

template<PixelLayout L, int Tex, bool Keyed>
DrawFn PickZ(int zbits)
{
    switch (zbits) {
    case 16:
        return &DrawOne<L, Tex, Keyed, 16>;
    case 32:
        return &DrawOne<L, Tex, Keyed, 32>;
    default:
        return &DrawOne<L, Tex, Keyed, 0>;
    }
}

template<PixelLayout L>
DrawFn PickTex(int tex, bool keyed, int zbits)
{
    if (tex == 0)
        return PickZ<L, 0, false>(zbits);
    if (tex == 1)
        return keyed ? PickZ<L, 1, true>(zbits) : PickZ<L, 1, false>(zbits);
    return keyed ? PickZ<L, 2, true>(zbits) : PickZ<L, 2, false>(zbits);
}

DrawFn Pick(PixelLayout layout, int tex, bool keyed, int zbits)
{
    switch (layout) {
    case PixelLayout::RGB565:
        return PickTex<PixelLayout::RGB565>(tex, keyed, zbits);
    case PixelLayout::RGB555:
        return PickTex<PixelLayout::RGB555>(tex, keyed, zbits);
    case PixelLayout::XRGB8888:
        return PickTex<PixelLayout::XRGB8888>(tex, keyed, zbits);
    }
    return nullptr;
}

} // namespace

void Draw(const RenderTarget& target, const Rect& clipIn, std::span<const Triangle> triangles,
    std::span<const State> states, bool dither)
{
    Rect clip { std::max(0, clipIn.x0), std::max(0, clipIn.y0), std::min(target.width, clipIn.x1),
        std::min(target.height, clipIn.y1) };
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1 || !target.color)
        return;
    std::uint32_t current = ~0u;
    DrawFn fn = nullptr;
    TexView tex;
    bool zTest = false, zWrite = false;
    for (const Triangle& tri : triangles) {
        if (tri.state != current) {
            current = tri.state;
            const State& s = states[current];
            int mode = 0;
            tex = {};
            if (s.texture && s.texture->Width() > 0) {
                mode = s.bilinear ? 2 : 1;
                tex.texels = s.keyed ? s.texture->KeyedTexels() : s.texture->Texels();
                tex.w = s.texture->Width();
                tex.h = s.texture->Height();
                tex.pow2 = (tex.w & (tex.w - 1)) == 0 && (tex.h & (tex.h - 1)) == 0;
                tex.fw = static_cast<float>(tex.w);
                tex.fh = static_cast<float>(tex.h);
            }
            int zbits = target.depth ? target.depthBits : 0;
            if (!s.zTest && !s.zWrite)
                zbits = 0;
            zTest = s.zTest;
            zWrite = s.zWrite;
            fn = Pick(target.layout, mode, mode != 0 && s.keyed, zbits);
        }
        fn(target, clip, tri, tex, zTest, zWrite, dither);
    }
}

} // namespace d3drm::raster
