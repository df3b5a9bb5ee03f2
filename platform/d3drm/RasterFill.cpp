/*
 * Chooses the span filler copy at run time, and gathers what the fillers read of a texture.
 */
#include "platform/d3drm/RasterFill.h"

#include <bit>

#include "platform/d3drm/Texture.h"

namespace d3drm::raster {

DrawFn PickFill(PixelLayout layout, int tex, bool keyed, int zbits)
{
#if D3DRM_RASTER_WIDE
    // Static, so the processor is checked once on the first call; the wide copy needs AVX2, BMI
    // and BMI2 together.
    static const bool useWide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")
        && __builtin_cpu_supports("bmi2");
    if (useWide)
        return wide::Pick(layout, tex, keyed, zbits);
#endif
    return baseline::Pick(layout, tex, keyed, zbits);
}

TexView ViewOf(const IDirect3DRMTexture& texture, bool keyed)
{
    TexView tex;
    tex.texels = keyed ? texture.KeyedTexels() : texture.Texels();
    tex.spread = texture.Spread565();
    tex.w = texture.Width();
    tex.h = texture.Height();
    // For example 64 by 32 gives true and a shift of 6; a width of 48 fails, since 48 & 47 is 32.
    tex.pow2 = (tex.w & (tex.w - 1)) == 0 && (tex.h & (tex.h - 1)) == 0;
    tex.shift = std::countr_zero(static_cast<unsigned>(tex.w));
    tex.fw = static_cast<float>(tex.w);
    tex.fh = static_cast<float>(tex.h);
    return tex;
}

} // namespace d3drm::raster
