// The span fillers for AVX2 (built with it only where the compiler targets x86-64).
#if D3DRM_RASTER_WIDE
#define D3DRM_RASTER_ISA wide
#include "platform/d3drm/RasterSpans.h"
#endif
