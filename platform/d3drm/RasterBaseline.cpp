// The span fillers for the baseline instruction set.
#define D3DRM_RASTER_ISA baseline
#define D3DRM_RASTER_LANES 0
#include "platform/d3drm/RasterSpans.h"
