// The device chain as a 3D program builds it: DirectDraw, a flipping primary surface with its back
// buffer, a depth buffer attached to the back buffer, the Direct3D object and device, the
// retained-mode device on them, a viewport, a render into the back buffer.

#include <gtest/gtest.h>

#include "platform/d3drm/D3DRM.h"
#include "platform/d3drm/tests/SceneFixture.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"

namespace d3drm::test {
namespace {

HWND FakeWindow()
{
    // An arbitrary handle value, passed only to SetCooperativeLevel.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));
}

// The constructor builds everything up to the Direct3D object. Each test then adds the depth
// buffer, device and scene it needs.
struct Chain {
    explicit Chain(DWORD bits)
    {
        // The headless backend is installed before any DirectDraw call, so that the display calls
        // below have a backend to act on.
        display::Install(std::make_unique<display::HeadlessBackend>());
        IDirect3DRM* base = nullptr;
        Direct3DRMCreate(&base); // also makes DirectDraw answer for Direct3D
        void* p = nullptr;
        base->QueryInterface(IID_IDirect3DRM3, &p);
        // The base interface is released once the IDirect3DRM3 interface has been obtained, so rm
        // holds the only reference taken here.
        base->Release();
        rm = com::Ptr<IDirect3DRM3>(static_cast<IDirect3DRM3*>(p));
        EXPECT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
        EXPECT_EQ(dd->SetCooperativeLevel(FakeWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        // bits sets the back buffer's format; the 8-bit chain built in
        // RefusesSurfacesItCannotDrawInto is the one CreateDevice refuses.
        EXPECT_EQ(dd->SetDisplayMode(640, 480, bits, 0, 0), DD_OK);
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        // A complex flipping primary with one back buffer. The 3DDEVICE cap lets Direct3D later
        // draw into that back buffer.
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        desc.dwBackBufferCount = 1;
        EXPECT_EQ(dd->CreateSurface(&desc, primary.out(), nullptr), DD_OK);
        DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
        EXPECT_EQ(primary->GetAttachedSurface(&caps, back.out()), DD_OK);
        // This query depends on Direct3DRMCreate having run earlier in the constructor.
        EXPECT_EQ(dd->QueryInterface(IID_IDirect3D3, &p), DD_OK);
        d3d = com::Ptr<IDirect3D3>(static_cast<IDirect3D3*>(p));
    }
    void AttachDepth(const DDPIXELFORMAT& format)
    {
        DDSURFACEDESC2 z {};
        z.dwSize = sizeof z;
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        z.dwWidth = 640, z.dwHeight = 480;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
        z.ddpfPixelFormat = format;
        // Sized 640x480 to match the back buffer it is attached to.
        ASSERT_EQ(dd->CreateSurface(&z, zbuffer.out(), nullptr), DD_OK);
        ASSERT_EQ(back->AddAttachedSurface(zbuffer.get()), DD_OK);
    }
    std::uint32_t BackPixel(int x, int y)
    {
        DDSURFACEDESC2 d {};
        d.dwSize = sizeof d;
        EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        // The row starts at lPitch bytes per line. Within it, each pixel takes dwRGBBitCount / 8
        // bytes, so at 16 bits the pixel at x lies 2 * x bytes in.
        const auto* row = static_cast<const std::uint8_t*>(d.lpSurface) + y * d.lPitch;
        std::uint32_t v = 0;
        // Only that many bytes are copied into the zeroed v, so a 16-bit pixel fills the low half
        // on a little-endian host.
        std::memcpy(&v, row + x * (d.ddpfPixelFormat.dwRGBBitCount / 8), d.ddpfPixelFormat.dwRGBBitCount / 8);
        back->Unlock(nullptr);
        return v;
    }

    com::Ptr<IDirect3DRM3> rm;
    com::Ptr<IDirectDraw4> dd;
    com::Ptr<IDirectDrawSurface4> primary, back, zbuffer;
    com::Ptr<IDirect3D3> d3d;
};

// Filled in by the enumeration callbacks through their context pointer.
struct Found {
    int devices = 0;
    bool hardware = false; // of the last device listed
    GUID guid {};
    std::vector<DDPIXELFORMAT> plainDepth; // formats whose flags are exactly DDPF_ZBUFFER
};

TEST(DeviceChainTest, EnumeratesTheSoftwareAndTheAcceleratedDeviceAndTheirDepthFormats)
{
    Chain c(16);
    Found found;
    ASSERT_EQ(c.d3d->EnumDevices(
                  [](GUID* guid, char*, char* name, D3DDEVICEDESC* hw, D3DDEVICEDESC* sw, void* ctx) -> HRESULT {
                      auto* f = static_cast<Found*>(ctx);
                      ++f->devices;
                      // A nonzero hardware colour model marks the device as accelerated.
                      f->hardware = hw->dcmColorModel != 0;
                      // The software device first, as it always was; then the accelerated one, the
                      // same rasteriser reported as hardware with filtering and dithering.
                      const D3DDEVICEDESC* described = f->devices == 1 ? sw : hw;
                      EXPECT_STREQ(name, f->devices == 1 ? "RGB Emulation" : "Direct3D HAL");
                      EXPECT_EQ(f->hardware, f->devices == 2);
                      EXPECT_EQ(described->dcmColorModel, D3DCOLOR_RGB);
                      EXPECT_TRUE(described->dpcLineCaps.dwTextureFilterCaps & D3DPTFILTERCAPS_LINEAR);
                      EXPECT_TRUE(described->dpcLineCaps.dwRasterCaps & D3DPRASTERCAPS_DITHER);
                      // The software device's GUID is kept for the depth-format enumeration below.
                      if (f->devices == 1)
                          f->guid = *guid;
                      return D3DENUMRET_OK;
                  },
                  &found),
        D3D_OK);
    EXPECT_EQ(found.devices, 2);
    ASSERT_EQ(c.d3d->EnumZBufferFormats(
                  found.guid,
                  [](DDPIXELFORMAT* f, void* ctx) -> HRESULT {
                      // Only exact flag equality counts, so formats that carry extra flags such as
                      // stencil are left out.
                      if (f->dwFlags == DDPF_ZBUFFER)
                          static_cast<Found*>(ctx)->plainDepth.push_back(*f);
                      return D3DENUMRET_OK;
                  },
                  &found),
        D3D_OK);
    ASSERT_EQ(found.plainDepth.size(), 2u); // the format with stencil is passed over
    EXPECT_EQ(found.plainDepth[0].dwZBufferBitDepth, 16u);
}

TEST(DeviceChainTest, TestsMayLeaveTheAcceleratedDeviceOutOrKeepOnlyStencilFormats)
{
    Chain c(16);
    // The simulated driver settings persist across tests, which is why the test resets them at its
    // end.
    SetSimulatedDrivers({ .hardwareDevice = false });
    Found software;
    c.d3d->EnumDevices(
        [](GUID*, char*, char*, D3DDEVICEDESC*, D3DDEVICEDESC*, void* ctx) -> HRESULT {
            ++static_cast<Found*>(ctx)->devices;
            return D3DENUMRET_OK;
        },
        &software);
    EXPECT_EQ(software.devices, 1);
    SetSimulatedDrivers({ .hardwareDevice = true, .stencilOnlyDepthFormats = true });
    Found found;
    c.d3d->EnumDevices(
        [](GUID* guid, char*, char*, D3DDEVICEDESC* hw, D3DDEVICEDESC*, void* ctx) -> HRESULT {
            auto* f = static_cast<Found*>(ctx);
            ++f->devices;
            f->hardware = hw->dcmColorModel != 0;
            // The accelerated device is listed last, so the GUID kept is its own.
            f->guid = *guid;
            return D3DENUMRET_OK;
        },
        &found);
    EXPECT_EQ(found.devices, 2);
    EXPECT_TRUE(found.hardware);
    c.d3d->EnumZBufferFormats(
        found.guid,
        [](DDPIXELFORMAT* f, void* ctx) -> HRESULT {
            if (f->dwFlags == DDPF_ZBUFFER)
                static_cast<Found*>(ctx)->plainDepth.push_back(*f);
            return D3DENUMRET_OK;
        },
        &found);
    EXPECT_TRUE(found.plainDepth.empty());
    IDirect3DDevice3* dev = nullptr;
    // The device is still created even though no plain depth format was offered.
    EXPECT_EQ(c.d3d->CreateDevice(found.guid, c.back.get(), &dev, nullptr), D3D_OK);
    dev->Release();
    SetSimulatedDrivers({});
}

TEST(DeviceChainTest, RendersIntoTheBackBufferWithItsDepthBuffer)
{
    // The same scene is drawn into 16-bit and 32-bit back buffers.
    for (DWORD bits : { 16u, 32u }) {
        SCOPED_TRACE(bits);
        Chain c(bits);
        DDPIXELFORMAT depth {};
        depth.dwSize = sizeof depth;
        depth.dwFlags = DDPF_ZBUFFER;
        depth.dwZBufferBitDepth = 16;
        depth.dwZBitMask = 0xFFFF;
        c.AttachDepth(depth);
        IDirect3DDevice3* dev = nullptr;
        ASSERT_EQ(c.d3d->CreateDevice(IID_IDirect3DRGBDevice, c.back.get(), &dev, nullptr), D3D_OK);
        com::Ptr<IDirect3DDevice3> device(dev);
        IDirect3DRMDevice3* rmd = nullptr;
        ASSERT_EQ(c.rm->CreateDeviceFromD3D(c.d3d.get(), device.get(), &rmd), D3DRM_OK);
        com::Ptr<IDirect3DRMDevice3> rmDevice(rmd);
        EXPECT_EQ(rmDevice->GetWidth(), 640u);
        EXPECT_EQ(rmDevice->GetHeight(), 480u);
        IDirect3DRMFrame3 *scene = nullptr, *camera = nullptr, *near = nullptr, *far = nullptr;
        c.rm->CreateFrame(nullptr, &scene);
        c.rm->CreateFrame(scene, &camera);
        c.rm->CreateFrame(scene, &near);
        c.rm->CreateFrame(scene, &far);
        scene->SetZbufferMode(D3DRMZBUFFER_ENABLE);
        near->SetPosition(nullptr, 0, 0, 5);
        far->SetPosition(nullptr, 0, 0, 10);
        // The near square (size 1, red) sits at z 5, and the far square (size 3, blue) at z 10, so
        // the centre shows red. A point 100 pixels left lies outside the near square but still
        // inside the far one.
        near->AddVisual(MakeSquare(c.rm.get(), 1, 0xFFFF0000).get());
        far->AddVisual(MakeSquare(c.rm.get(), 3, 0xFF0000FF).get());
        IDirect3DRMViewport2* vp = nullptr;
        ASSERT_EQ(c.rm->CreateViewport(rmDevice.get(), camera, 0, 0, 640, 480, &vp), D3DRM_OK);
        // With dithering off, pixels hold exact colour values that can be compared.
        rmDevice->SetDither(0);
        // the far square is drawn after the near one and must stay hidden behind it
        ASSERT_EQ(vp->Clear(D3DRMCLEAR_ALL), D3DRM_OK);
        ASSERT_EQ(vp->Render(scene), D3DRM_OK);
        EXPECT_EQ(rmDevice->Update(), D3DRM_OK);
        // In 16-bit 565 format, pure red is 0xF800 and pure blue 0x001F.
        const std::uint32_t red = bits == 16 ? 0xF800 : 0xFF0000, blue = bits == 16 ? 0x001F : 0x0000FF;
        EXPECT_EQ(c.BackPixel(320, 240), red);
        EXPECT_EQ(c.BackPixel(320 - 100, 240), blue);
        // A corner outside both squares keeps the cleared background.
        EXPECT_EQ(c.BackPixel(5, 5), 0u);
        vp->Release();
        near->Release();
        far->Release();
        camera->Release();
        scene->Release();
    }
}

TEST(DeviceChainTest, RefusesSurfacesItCannotDrawInto)
{
    Chain c(16);
    IDirect3DDevice3* dev = nullptr;
    // A GUID that names no device is refused, and the out pointer stays null.
    GUID other { 1, 2, 3, { 4 } };
    EXPECT_EQ(c.d3d->CreateDevice(other, c.back.get(), &dev, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev, nullptr);
    // An 8-bit display mode gives a palettised back buffer, which the RGB device cannot draw into.
    Chain palette(8);
    EXPECT_EQ(palette.d3d->CreateDevice(IID_IDirect3DRGBDevice, palette.back.get(), &dev, nullptr),
        DDERR_INVALIDPIXELFORMAT);
}

TEST(DeviceChainTest, TheDirectX5RetainedModeInterfaceIsTheSameObjectAndMakesTheSameDevice)
{
    Chain c(16);
    IDirect3DRM* base = nullptr;
    ASSERT_EQ(Direct3DRMCreate(&base), D3DRM_OK);
    void* queried = nullptr;
    ASSERT_EQ(base->QueryInterface(IID_IDirect3DRM2, &queried), D3DRM_OK);
    base->Release();
    com::Ptr<IDirect3DRM2> rm2(static_cast<IDirect3DRM2*>(queried));
    void* again = nullptr;
    ASSERT_EQ(rm2->QueryInterface(IID_IDirect3DRM3, &again), D3DRM_OK);
    // Both interfaces return the same pointer, so the two are one object.
    EXPECT_EQ(again, queried);
    static_cast<IDirect3DRM3*>(again)->Release();

    IDirect3DDevice2* dev = nullptr;
    // The older device interface is taken from the same Direct3D object and back buffer.
    ASSERT_EQ(c.d3d->CreateDevice(IID_IDirect3DRGBDevice, c.back.get(), &dev, nullptr), D3D_OK);
    com::Ptr<IDirect3DDevice2> device(dev);
    IDirect3DRMDevice2* rmd = nullptr;
    ASSERT_EQ(rm2->CreateDeviceFromD3D(c.d3d.get(), device.get(), &rmd), D3DRM_OK);
    com::Ptr<IDirect3DRMDevice2> rmDevice(rmd);
    EXPECT_EQ(rmDevice->GetWidth(), 640u);
    EXPECT_EQ(rmDevice->SetBufferCount(2), D3DRM_OK);
}

} // namespace
} // namespace d3drm::test
