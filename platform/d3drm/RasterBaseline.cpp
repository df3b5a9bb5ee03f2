// The span fillers for the baseline instruction set.
#define D3DRM_RASTER_ISA baseline
#include "platform/d3drm/RasterSpans.h"
