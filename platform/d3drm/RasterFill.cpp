#include "platform/d3drm/RasterFill.h"

namespace d3drm::raster {

DrawFn PickFill(PixelLayout layout, int tex, bool keyed, int zbits)
{
#if D3DRM_RASTER_WIDE
    static const bool useWide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")
        && __builtin_cpu_supports("bmi2");
    if (useWide)
        return wide::Pick(layout, tex, keyed, zbits);
#endif
    return baseline::Pick(layout, tex, keyed, zbits);
}

} // namespace d3drm::raster
