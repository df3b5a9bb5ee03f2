// The span fillers of the rasteriser, compiled once for the baseline instruction set and once more,
// where the compiler can, for wider vector instructions (RasterFill.cpp picks one at run time).
// Included on purpose by two files (no include guard), each defining D3DRM_RASTER_ISA as the
// namespace of its copy and D3DRM_RASTER_LANES as whether 16-bit targets are filled in lanes (worth
// it only where the vector instructions multiply 32-bit lanes and gather texels cheaply; the
// baseline copy fills pixel by pixel). Both copies compute the same pixels: the build never lets
// the compiler contract floating point in either.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "platform/d3drm/RasterFill.h"

#ifndef D3DRM_ROLLED_LOOP
#if defined(__clang__)
#define D3DRM_ROLLED_LOOP _Pragma("nounroll")
#elif defined(__GNUC__)
#define D3DRM_ROLLED_LOOP _Pragma("GCC unroll 1")
#else
#define D3DRM_ROLLED_LOOP
#endif
#endif

namespace d3drm::raster::D3DRM_RASTER_ISA {
namespace {

// Texture coordinates are divided by w exactly at the first and last pixel of every run of
// kSubSpan pixels (runs start at the span's first pixel, which bands never move, as they split
// rows only) and stepped linearly in between.
constexpr int kSubSpan = 16;

// 65536 / n, to step across a run without dividing.
constexpr auto kReciprocal = [] {
    std::array<std::int32_t, kSubSpan + 1> r {};
    for (int n = 1; n <= kSubSpan; ++n)
        r[n] = 65536 / n;
    return r;
}();

// Texel coordinates in 16.16 fixed point; coordinates beyond +-32768 texels are clamped there.
inline int Fixed(float texels)
{
    return static_cast<int>(std::clamp(texels, -32767.0f, 32767.0f) * 65536.0f);
}

// What ordered dithering adds to the 8-bit channels of a pixel before they are cut to 5 (or 6)
// bits: a 4 by 4 pattern, each row written out 4 + kSubSpan long so that a run reads its values in
// a row from any start.
struct DitherRow {
    // 32 bits wide like the lanes they are added to, so that they do not narrow the vectors
    std::uint32_t five[4 + kSubSpan], six[4 + kSubSpan];
};
constexpr auto kDither = [] {
    constexpr std::uint8_t bayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
    std::array<DitherRow, 4> rows {};
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 4 + kSubSpan; ++i) {
            rows[y].five[i] = bayer[y][i & 3] >> 1u;
            rows[y].six[i] = bayer[y][i & 3] >> 2u;
        }
    return rows;
}();
constexpr DitherRow kNoDither {};

// Rows of the colour and depth buffers, read and written in place.
using Row16 = std::uint16_t __attribute__((may_alias));
using Row32 = std::uint32_t __attribute__((may_alias));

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

// Tex: 0 untextured, 1 nearest, 2 bilinear. Sixteen-bit targets read 5:6:5 texels unless the
// texture is keyed (the key needs the alpha of the 32-bit texels).
template<PixelLayout L, int Tex, bool Keyed, int ZBits>
void DrawOne(const RenderTarget& t, const Rect& clip, const Triangle& tri, const TexView& texIn, bool zTest,
    bool zWrite, bool dither)
{
    // a copy the compiler knows the buffer writes cannot change, so it stays in registers
    const TexView tex = texIn;
    constexpr bool kTexels16 = L != PixelLayout::XRGB8888 && !Keyed;
    constexpr bool kBilinear = Tex == 2;
    const Vertex& a = tri.v[0];
    const Vertex& b = tri.v[1];
    const Vertex& c = tri.v[2];
    float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-12f))
        return;

    // vertices sorted by y
    const Vertex* v[3] = { &a, &b, &c };
    if (v[1]->y < v[0]->y)
        std::swap(v[0], v[1]);
    if (v[2]->y < v[1]->y)
        std::swap(v[1], v[2]);
    if (v[1]->y < v[0]->y)
        std::swap(v[0], v[1]);
    const Vertex& top = *v[0];
    const Vertex& mid = *v[1];
    const Vertex& bot = *v[2];
    int y0 = std::max(clip.y0, static_cast<int>(std::ceil(top.y - 0.5f)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(bot.y - 0.5f)));
    if (y0 >= y1)
        return;

    const float inv = 1.0f / area;
    const Gradient gz = Plane(a, b, c, a.z, b.z, c.z, inv);
    const Gradient gw = Plane(a, b, c, a.w, b.w, c.w, inv);
    const Gradient gu = Plane(a, b, c, a.uw, b.uw, c.uw, inv);
    const Gradient gv = Plane(a, b, c, a.vw, b.vw, c.vw, inv);
    const Gradient gr = Plane(a, b, c, a.r, b.r, c.r, inv);
    const Gradient gg = Plane(a, b, c, a.g, b.g, c.g, inv);
    const Gradient gb = Plane(a, b, c, a.b, b.b, c.b, inv);
    const float longSlope = (bot.x - top.x) / (bot.y - top.y);
    const float upperSlope = mid.y > top.y ? (mid.x - top.x) / (mid.y - top.y) : 0.0f;
    const float lowerSlope = bot.y > mid.y ? (bot.x - mid.x) / (bot.y - mid.y) : 0.0f;
    // texel units and the bilinear half-texel offset
    const float su = tex.fw, sv = tex.fh, half = kBilinear ? 0.5f : 0.0f;

    for (int y = y0; y < y1; ++y) {
        const float yc = y + 0.5f;
        float xl = top.x + (yc - top.y) * longSlope;
        float xr;
        if (yc < mid.y)
            xr = top.x + (yc - top.y) * upperSlope;
        else if (bot.y > mid.y)
            xr = mid.x + (yc - mid.y) * lowerSlope;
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
        const DitherRow& dith = dither ? kDither[y & 3] : kNoDither;

        // the texture planes along this row, from column 0
        const float rw = gw.a0 + (0.5f - a.x) * gw.dx + py * gw.dy;
        const float ru = gu.a0 + (0.5f - a.x) * gu.dx + py * gu.dy;
        const float rv = gv.a0 + (0.5f - a.x) * gv.dx + py * gv.dy;
        auto texelsAt = [&](int x, int& u, int& vv) {
            const float fx = static_cast<float>(x);
            const float iw = 1.0f / (rw + fx * gw.dx);
            u = Fixed((ru + fx * gu.dx) * iw * su - half);
            vv = Fixed((rv + fx * gv.dx) * iw * sv - half);
        };

        Row16* row16 = reinterpret_cast<Row16*>(t.color + static_cast<std::ptrdiff_t>(y) * t.colorPitch);
        Row32* row32 = reinterpret_cast<Row32*>(t.color + static_cast<std::ptrdiff_t>(y) * t.colorPitch);
        Row16* z16 = nullptr;
        Row32* z32 = nullptr;
        if constexpr (ZBits == 16)
            z16 = reinterpret_cast<Row16*>(t.depth + static_cast<std::ptrdiff_t>(y) * t.depthPitch);
        if constexpr (ZBits == 32)
            z32 = reinterpret_cast<Row32*>(t.depth + static_cast<std::ptrdiff_t>(y) * t.depthPitch);
        const std::uint32_t* ditherFive = dith.five;
        const std::uint32_t* ditherGreen = L == PixelLayout::RGB565 ? dith.six : dith.five;
        int u = 0, vv = 0;
        if constexpr (Tex != 0)
            texelsAt(x0, u, vv);
        for (int xs = x0; xs < x1;) {
            const int xe = std::min(x1, xs + kSubSpan);
            const int m = xe - xs;
            int du = 0, dv = 0, un = u, vn = vv;
            if constexpr (Tex != 0) {
                // the coordinates are exact at the run's first pixel and at the next run's (or this
                // run's last)
                if (xe < x1) {
                    texelsAt(xe, un, vn);
                    const std::int64_t k = kReciprocal[m];
                    du = static_cast<int>(((static_cast<std::int64_t>(un) - u) * k) >> 16);
                    dv = static_cast<int>(((static_cast<std::int64_t>(vn) - vv) * k) >> 16);
                } else if (m > 1) {
                    int ue, ve;
                    texelsAt(xe - 1, ue, ve);
                    const std::int64_t k = kReciprocal[m - 1];
                    du = static_cast<int>(((static_cast<std::int64_t>(ue) - u) * k) >> 16);
                    dv = static_cast<int>(((static_cast<std::int64_t>(ve) - vv) * k) >> 16);
                }
            }
            auto run = [&]<bool Pow2>() {
                std::uint32_t z = static_cast<std::uint32_t>(zf);
                const std::uint32_t zstep = static_cast<std::uint32_t>(dz);
                int uu = u, vt = vv, cr0 = r, cg0 = g, cb0 = bl;
                for (int x = xs; x < xe; ++x, z += zstep, uu += du, vt += dv, cr0 += dr, cg0 += dg, cb0 += db) {
                    // depth first: a hidden pixel costs no texel fetch
                    std::uint32_t q = 0;
                    if constexpr (ZBits == 16) {
                        q = z >> 16;
                        if (zTest && q > z16[x])
                            continue;
                    } else if constexpr (ZBits == 32) {
                        q = z;
                        if (zTest && q > z32[x])
                            continue;
                    }
                    std::uint32_t cr = static_cast<std::uint32_t>(cr0) >> 16;
                    std::uint32_t cg = static_cast<std::uint32_t>(cg0) >> 16;
                    std::uint32_t cb = static_cast<std::uint32_t>(cb0) >> 16;
                    if constexpr (Tex != 0) {
                        std::uint32_t tr, tg, tb;
                        if constexpr (kTexels16) {
                            const std::uint32_t sp = Sample16<kBilinear, Pow2>(tex, uu, vt);
                            tr = SpreadRed(sp), tg = SpreadGreen(sp), tb = SpreadBlue(sp);
                        } else {
                            const std::uint32_t c = Sample32<kBilinear, Pow2>(tex, uu, vt);
                            if constexpr (Keyed) {
                                if ((c >> 24) < 128)
                                    continue;
                            }
                            tr = (c >> 16) & 255, tg = (c >> 8) & 255, tb = c & 255;
                        }
                        cr = (tr * (cr + 1)) >> 8;
                        cg = (tg * (cg + 1)) >> 8;
                        cb = (tb * (cb + 1)) >> 8;
                    }
                    if constexpr (ZBits == 16) {
                        if (zWrite)
                            z16[x] = static_cast<std::uint16_t>(q);
                    } else if constexpr (ZBits == 32) {
                        if (zWrite)
                            z32[x] = q;
                    }
                    if constexpr (L == PixelLayout::XRGB8888) {
                        row32[x] = (cr << 16) | (cg << 8) | cb;
                    } else {
                        const int d = x & 3;
                        cr = std::min<std::uint32_t>(255, cr + ditherFive[d]);
                        cb = std::min<std::uint32_t>(255, cb + ditherFive[d]);
                        cg = std::min<std::uint32_t>(255, cg + ditherGreen[d]);
                        if constexpr (L == PixelLayout::RGB565)
                            row16[x] = static_cast<std::uint16_t>(((cr >> 3) << 11) | ((cg >> 2) << 5) | (cb >> 3));
                        else
                            row16[x] = static_cast<std::uint16_t>(((cr >> 3) << 10) | ((cg >> 3) << 5) | (cb >> 3));
                    }
                }
            };
            // The same pixels over N lanes at once (lanes past the run's end are worked and dropped),
            // so that the loop has a fixed count the compiler turns into vector instructions, texel
            // fetches included: for 16-bit targets and repeating textures. N is the narrowest of 8
            // and kSubSpan that holds the run, as short runs are the common case far away.
            auto runLanes = [&]<int N>() {
                // With all N lanes inside the clip, the rows are read and written whole in place (the
                // dropped lanes write back what they read); at the clip's right edge lane by lane,
                // through copies. Values go from one loop to the next through memory only where the
                // shapes of the writes and reads match, as a read that straddles two writes waits for
                // them to reach the cache.
                const bool whole = xs + N <= clip.x1;
                alignas(32) std::uint32_t zold[N] = {}, znew[N], out[N], live[N];
                if constexpr (ZBits == 16) {
                    if (!whole)
                        for (int i = 0; i < m; ++i)
                            zold[i] = z16[xs + i];
                }
                // The depth test first, over all lanes: a run hidden behind what is drawn costs no
                // texel fetch. A lane's mask is all ones where its pixel is drawn (masks of the
                // lanes' own width vectorise where bools do not); the loops are kept rolled, so that
                // they are vectorised instead of unrolled into scalar steps.
                const std::uint32_t z0 = static_cast<std::uint32_t>(zf), zstep = static_cast<std::uint32_t>(dz);
                const std::uint32_t testMask = zTest ? ~0u : 0u, writeMask = zWrite ? ~0u : 0u;
                std::uint32_t any = 0, every = ~0u;
                auto depthPass = [&](const auto* from, auto* to) {
                    D3DRM_ROLLED_LOOP
                    for (int i = 0; i < N; ++i) {
                        std::uint32_t pass = 0u - static_cast<std::uint32_t>(i < m);
                        if constexpr (ZBits == 16) {
                            const std::uint32_t old = from[i];
                            const std::uint32_t q = (z0 + static_cast<std::uint32_t>(i) * zstep) >> 16;
                            pass &= ~testMask | (0u - static_cast<std::uint32_t>(q <= old));
                            const std::uint32_t written = pass & writeMask;
                            to[i] = static_cast<std::remove_reference_t<decltype(to[i])>>((q & written) | (old & ~written));
                        }
                        live[i] = pass;
                        any |= pass;
                        every &= pass;
                    }
                };
                if constexpr (ZBits == 16) {
                    if (whole)
                        depthPass(z16 + xs, z16 + xs);
                    else
                        depthPass(zold, znew);
                } else {
                    depthPass(zold, znew);
                }
                if (!any)
                    return;
                const std::uint32_t u0 = static_cast<std::uint32_t>(u), v0 = static_cast<std::uint32_t>(vv);
                const std::uint32_t ustep = static_cast<std::uint32_t>(du), vstep = static_cast<std::uint32_t>(dv);
                const std::uint32_t r0 = static_cast<std::uint32_t>(r), g0 = static_cast<std::uint32_t>(g),
                                    b0 = static_cast<std::uint32_t>(bl);
                const std::uint32_t rstep = static_cast<std::uint32_t>(dr), gstep = static_cast<std::uint32_t>(dg),
                                    bstep = static_cast<std::uint32_t>(db);
                const std::uint32_t* d5 = ditherFive + (xs & 3);
                const std::uint32_t* d6 = ditherGreen + (xs & 3);
                D3DRM_ROLLED_LOOP
                for (int i = 0; i < N; ++i) {
                    const std::uint32_t k = static_cast<std::uint32_t>(i);
                    std::uint32_t cr = (r0 + k * rstep) >> 16;
                    std::uint32_t cg = (g0 + k * gstep) >> 16;
                    std::uint32_t cb = (b0 + k * bstep) >> 16;
                    if constexpr (Tex != 0) {
                        const std::uint32_t sp = Sample16<kBilinear, true, true>(
                            tex, static_cast<int>(u0 + k * ustep), static_cast<int>(v0 + k * vstep));
                        cr = (SpreadRed(sp) * (cr + 1)) >> 8;
                        cg = (SpreadGreen(sp) * (cg + 1)) >> 8;
                        cb = (SpreadBlue(sp) * (cb + 1)) >> 8;
                    }
                    cr = std::min<std::uint32_t>(255, cr + d5[i]);
                    cb = std::min<std::uint32_t>(255, cb + d5[i]);
                    cg = std::min<std::uint32_t>(255, cg + d6[i]);
                    std::uint32_t c;
                    if constexpr (L == PixelLayout::RGB565)
                        c = ((cr >> 3) << 11) | ((cg >> 2) << 5) | (cb >> 3);
                    else
                        c = ((cr >> 3) << 10) | ((cg >> 3) << 5) | (cb >> 3);
                    out[i] = c;
                }
                if (whole) {
                    // a run that draws all its lanes reads no colours
                    if (every) {
                        D3DRM_ROLLED_LOOP
                        for (int i = 0; i < N; ++i)
                            row16[xs + i] = static_cast<std::uint16_t>(out[i]);
                    } else {
                        D3DRM_ROLLED_LOOP
                        for (int i = 0; i < N; ++i)
                            row16[xs + i] = static_cast<std::uint16_t>((out[i] & live[i]) | (row16[xs + i] & ~live[i]));
                    }
                    return;
                }
                for (int i = 0; i < m; ++i)
                    if (live[i])
                        row16[xs + i] = static_cast<std::uint16_t>(out[i]);
                if constexpr (ZBits == 16)
                    if (zWrite)
                        for (int i = 0; i < m; ++i)
                            z16[xs + i] = static_cast<std::uint16_t>(znew[i]);
            };
            constexpr bool kLanes = D3DRM_RASTER_LANES && L != PixelLayout::XRGB8888 && !Keyed && ZBits != 32;
            if constexpr (kLanes) {
                if (Tex == 0 || tex.pow2) {
                    if (m <= 8)
                        runLanes.template operator()<8>();
                    else
                        runLanes.template operator()<kSubSpan>();
                } else
                    run.template operator()<false>();
            } else {
                if (Tex == 0 || tex.pow2)
                    run.template operator()<true>();
                else
                    run.template operator()<false>();
            }
            zf += m * dz;
            u = un, vv = vn;
            r += m * dr, g += m * dg, bl += m * db;
            xs = xe;
        }
    }
}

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

} // namespace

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

} // namespace d3drm::raster::D3DRM_RASTER_ISA
