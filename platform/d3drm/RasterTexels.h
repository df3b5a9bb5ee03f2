#pragma once
// Texel fetches for the rasteriser: nearest and bilinear, from 32-bit texels (0xAARRGGBB) or from
// 5:6:5 texels (kept spread out, see Texture.h) for 16-bit targets. Texture coordinates come in 16.16 fixed point, in texels; a
// bilinear fetch takes them half a texel back, so that texel centres fall on whole numbers.

#include <cstdint>

namespace d3drm::raster {

struct TexView {
    const std::uint32_t* texels = nullptr;
    const std::uint32_t* spread = nullptr; // 5:6:5, spread, then in pairs (Texture.h)
    int w = 1, h = 1;
    int shift = 0; // log2(w) when both sides are powers of two
    bool pow2 = false;
    float fw = 1, fh = 1;
};

// Textures repeat: Pow2 for sides that are powers of two, a mask then does.
template<bool Pow2>
inline int WrapTexel(int i, int n)
{
    if constexpr (Pow2) {
        return i & (n - 1);
    } else {
        if (static_cast<unsigned>(i) < static_cast<unsigned>(n))
            return i;
        i %= n;
        return i < 0 ? i + n : i;
    }
}

// Blend of two 0xAARRGGBB values, weight w of b in 0..256.
inline std::uint32_t Lerp32(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    std::uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    std::uint32_t ag = ((((a >> 8) & 0xFF00FF) * (256 - w) + ((b >> 8) & 0xFF00FF) * w)) & 0xFF00FF00;
    return rb | ag;
}

template<bool Bilinear, bool Pow2>
inline std::uint32_t Sample32(const TexView& t, int u, int v)
{
    if constexpr (!Bilinear) {
        return t.texels[WrapTexel<Pow2>(v >> 16, t.h) * t.w + WrapTexel<Pow2>(u >> 16, t.w)];
    } else {
        const std::uint32_t wx = (static_cast<std::uint32_t>(u) >> 8) & 255;
        const std::uint32_t wy = (static_cast<std::uint32_t>(v) >> 8) & 255;
        const int ix = u >> 16, iy = v >> 16;
        const int x0 = WrapTexel<Pow2>(ix, t.w), x1 = WrapTexel<Pow2>(ix + 1, t.w);
        const int y0 = WrapTexel<Pow2>(iy, t.h) * t.w, y1 = WrapTexel<Pow2>(iy + 1, t.h) * t.w;
        const std::uint32_t top = Lerp32(t.texels[y0 + x0], t.texels[y0 + x1], wx);
        const std::uint32_t bottom = Lerp32(t.texels[y1 + x0], t.texels[y1 + x1], wx);
        return Lerp32(top, bottom, wy);
    }
}

// A 5:6:5 texel spread out as 0b00000gggggg00000rrrrr000000bbbbb: one multiplication scales all
// three channels by a weight of up to 32 without one spilling into the next.
constexpr std::uint32_t kSpread = 0x07E0F81F;

// The spread form of the filtered texel: four weights in 32nds of a texel that add up to 32. Paired
// reads the texels two at a time from the pairs (fewer reads where they are vector gathers, more
// work where they are plain loads); both read the same texels.
template<bool Bilinear, bool Pow2, bool Paired = false>
inline std::uint32_t Sample16(const TexView& t, int u, int v)
{
    const int ix = u >> 16, iy = v >> 16;
    // the first texel of a row (a plain int, which lets the compiler gather four lanes at once)
    auto row = [&](int y) {
        if constexpr (Pow2)
            return (y & (t.h - 1)) << t.shift;
        else
            return WrapTexel<false>(y, t.h) * t.w;
    };
    if constexpr (!Bilinear) {
        return t.spread[row(iy) + WrapTexel<Pow2>(ix, t.w)];
    } else {
        const std::uint32_t wx = (static_cast<std::uint32_t>(u) >> 11) & 31;
        const std::uint32_t wy = (static_cast<std::uint32_t>(v) >> 11) & 31;
        const std::uint32_t w11 = (wx * wy) >> 5, w10 = wx - w11, w01 = wy - w11, w00 = 32 - wx - wy + w11;
        const int x0 = WrapTexel<Pow2>(ix, t.w);
        const int r0 = row(iy), r1 = row(iy + 1);
        std::uint32_t s00, s10, s01, s11;
        if constexpr (Paired) {
            // each word holds a texel and its right-hand neighbour
            const std::uint32_t* pairs = t.spread + t.w * t.h;
            const std::uint32_t top = pairs[r0 + x0], bottom = pairs[r1 + x0];
            s00 = ((top & 0xFFFF) | (top << 16)) & kSpread;
            s10 = ((top >> 16) | (top & 0xFFFF0000)) & kSpread;
            s01 = ((bottom & 0xFFFF) | (bottom << 16)) & kSpread;
            s11 = ((bottom >> 16) | (bottom & 0xFFFF0000)) & kSpread;
        } else {
            const int x1 = WrapTexel<Pow2>(ix + 1, t.w);
            s00 = t.spread[r0 + x0], s10 = t.spread[r0 + x1], s01 = t.spread[r1 + x0], s11 = t.spread[r1 + x1];
        }
        return ((s00 * w00 + s10 * w10 + s01 * w01 + s11 * w11) >> 5) & kSpread;
    }
}

// The 8-bit channels of a spread texel, low bits filled from the high ones.
inline std::uint32_t SpreadRed(std::uint32_t s)
{
    std::uint32_t r = (s >> 11) & 31;
    return (r << 3) | (r >> 2);
}
inline std::uint32_t SpreadGreen(std::uint32_t s)
{
    std::uint32_t g = s >> 21;
    return (g << 2) | (g >> 4);
}
inline std::uint32_t SpreadBlue(std::uint32_t s)
{
    std::uint32_t b = s & 31;
    return (b << 3) | (b >> 2);
}

} // namespace d3drm::raster
