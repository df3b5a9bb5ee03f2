#pragma once

// DirectDraw's types by name, for headers that only pass them around.

struct DDSURFACEDESC2;
struct IDirectDraw4;
struct IDirectDrawSurface4;
