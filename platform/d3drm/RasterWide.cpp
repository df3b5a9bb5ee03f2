// The span fillers for AVX2 (built with it only where the compiler targets x86-64).
#if D3DRM_RASTER_WIDE
#define D3DRM_RASTER_ISA wide
#define D3DRM_RASTER_LANES 1
#include "platform/d3drm/RasterSpans.h"
#endif
