#pragma once
// The span fillers: one function per pixel layout, texture mode, colour key and depth format, in
// a copy for the baseline instruction set and, on x86-64, one for AVX2 (RasterSpans.h).

#include "platform/d3drm/RasterTexels.h"
#include "platform/d3drm/Rasterizer.h"

namespace d3drm::raster {

using DrawFn = void (*)(const RenderTarget& target, const Rect& clip, const Triangle& triangle, const TexView& tex,
    bool zTest, bool zWrite, bool dither);

// tex: 0 untextured, 1 nearest, 2 bilinear; zbits: 0 (no depth buffer), 16 or 32. The filler for
// the widest instruction set the processor runs.
DrawFn PickFill(PixelLayout layout, int tex, bool keyed, int zbits);

// What the fillers read of a texture (its keyed texels when keyed).
TexView ViewOf(const IDirect3DRMTexture& texture, bool keyed);

namespace baseline {
DrawFn Pick(PixelLayout layout, int tex, bool keyed, int zbits);
}
namespace wide {
DrawFn Pick(PixelLayout layout, int tex, bool keyed, int zbits);
}

} // namespace d3drm::raster
