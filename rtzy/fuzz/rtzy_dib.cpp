// Fuzz entry for bitmap records: the bytes are taken as a packed DIB and loaded into a surface of
// a headless DirectDraw object, and into a texture image read by a texture.
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyTexture.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"

int RtzyFuzzDib(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = [] {
        display::Install(std::make_unique<display::HeadlessBackend>());
        return true;
    }();
    (void)installed;
    rtzyD3DRMIMAGE image;
    if (image.CreateFromBITMAPINFO({ data, size })) {
        IDirect3DRMTexture3* texture = nullptr;
        if (IDirect3DRMTexture3::Create(&image, &texture) == D3DRM_OK)
            texture->Release();
    }
    IDirectDraw4* object = nullptr;
    if (DirectDrawCreate(nullptr, &object, nullptr) != DD_OK)
        return 0;
    rtzyDirectDraw4 directDraw(object);
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    auto surface = directDraw.CreateSurfaceFromDIB({ data, size }, desc);
    if (surface)
        surface->MatchColor(0x0000FF);
    return 0;
}

#ifndef RTZY_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RtzyFuzzDib(data, size);
}
#endif
