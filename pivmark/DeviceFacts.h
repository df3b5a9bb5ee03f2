#pragma once

// What the benchmark learns of the display devices when it looks for candidate configurations,
// and the interface it asks through (the 3D library on the machine; fakes in tests).

#include "platform/win32/Types.h"

#include <vector>

struct Direct3DFacts {
    DWORD zBufferDepths { 0 }; // DDBD_* flags of the device's depth buffers
    DWORD lineFilterCaps { 0 }; // texture filtering of line primitives
    DWORD lineRasterCaps { 0 }; // raster capabilities of line primitives
    bool hardware { false };
};

struct DisplayModeFacts {
    int width { 0 };
    int height { 0 };
    int bpp { 0 };
};

struct DirectDrawFacts {
    bool primary { false }; // the primary display driver
    DWORD textureMemory { 0 }; // total video memory for textures
    std::vector<Direct3DFacts> devices;
    std::vector<DisplayModeFacts> modes;
};

// The desktop the budget of a primary hardware device is estimated from.
struct ScreenFacts {
    int bpp { 0 };
    int width { 0 };
    int height { 0 };
};

enum class DeviceOpening { Opened,
    NoDirectDraw,
    NoDirect3D };

class BenchmarkDevices {
public:
    virtual ~BenchmarkDevices() = default;
    virtual int DirectDrawCount() = 0;
    // Makes the DirectDraw and Direct3D objects of the device, reads them and lets them go.
    virtual DeviceOpening Open(int dd, DirectDrawFacts& facts) = 0;
    virtual ScreenFacts Screen() = 0;
};
