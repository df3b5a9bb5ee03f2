/*
 * Exercises the DirectDraw surface layer against a headless display backend: device enumeration
 * and the optional second device, full-screen chains with back and z buffers, flipping and
 * locking, Blt/BltFast rectangle and key checks across pixel formats, and lost surfaces after a
 * mode change or deactivation. It also covers video-memory accounting and surface DCs. Each test
 * installs a fresh backend and creates a DirectDraw object in the fixture constructor. Tests that
 * use primary or back must call FullScreen first. Pixels are read straight from surface memory
 * through View, not through Lock.
 */
#include "platform/ddraw/DDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstring>

namespace {

// A non-null window handle passed only as an opaque value to SetCooperativeLevel.
HWND FakeWindow()
{
    return reinterpret_cast<HWND>(std::intptr_t { 0x1234 });
}

// Builds an RGB pixel format with dwSize filled in; for example, Rgb(16, 0xF800, 0x07E0, 0x001F)
// is 565.
DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b)
{
    DDPIXELFORMAT f {};
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    return f;
}

class DirectDrawTest : public testing::Test {
protected:
    // The backend pointer is taken before ownership moves into display::Install, so headless stays
    // usable only while that backend is the installed one.
    DirectDrawTest()
    {
        auto backend = std::make_unique<display::HeadlessBackend>();
        headless = backend.get();
        display::Install(std::move(backend));
        EXPECT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
    }

    // The order matters: the exclusive full-screen level comes first, because creating a primary
    // without it fails with DDERR_NOEXCLUSIVEMODE. Then the mode is set, then the flipping chain
    // is created with one back buffer, which is fetched by its caps.
    void FullScreen(DWORD bits = 16)
    {
        ASSERT_EQ(dd->SetCooperativeLevel(FakeWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, bits, 0, 0), DD_OK);
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        desc.dwBackBufferCount = 1;
        ASSERT_EQ(dd->CreateSurface(&desc, primary.out(), nullptr), DD_OK);
        DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
        ASSERT_EQ(primary->GetAttachedSurface(&caps, back.out()), DD_OK);
    }

    // Without a format, the surface takes whatever format the device chooses. The memory argument
    // selects system or video memory and decides whether a mode change can lose the surface.
    com::Ptr<IDirectDrawSurface4> Offscreen(int w, int h, const DDPIXELFORMAT* format = nullptr,
        DWORD memory = DDSCAPS_SYSTEMMEMORY)
    {
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | (format ? DDSD_PIXELFORMAT : 0);
        desc.dwWidth = static_cast<DWORD>(w);
        desc.dwHeight = static_cast<DWORD>(h);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
        if (format)
            desc.ddpfPixelFormat = *format;
        com::Ptr<IDirectDrawSurface4> s;
        EXPECT_EQ(dd->CreateSurface(&desc, s.out(), nullptr), DD_OK);
        return s;
    }

    // Reads one pixel straight from the surface's memory view, so checks never need a Lock/Unlock
    // pair.
    static std::uint32_t Pixel(IDirectDrawSurface4* s, int x, int y)
    {
        const gdi::PixelView v = s->View();
        return gdi::ReadPixel(v, x, y);
    }

    // The value is a raw pixel in the surface's own format, not a COLORREF. A null rectangle fills
    // the whole surface.
    static void Fill(IDirectDrawSurface4* s, DWORD value, const RECT* r = nullptr)
    {
        DDBLTFX fx {};
        fx.dwSize = 100;
        fx.dwFillColor = value;
        ASSERT_EQ(s->Blt(r, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
    }

    display::HeadlessBackend* headless;
    com::Ptr<IDirectDraw4> dd;
    com::Ptr<IDirectDrawSurface4> primary;
    com::Ptr<IDirectDrawSurface4> back;
};

// The primary driver is reported with a null GUID, and a zero GUID names no device.
TEST_F(DirectDrawTest, EnumeratesOnePrimaryDriver)
{
    int count = 0;
    bool primaryOnly = false;
    struct Seen {
        int* count;
        bool* primaryOnly;
    } seen { &count, &primaryOnly };
    DirectDrawEnumerateA(
        [](GUID* guid, char*, char*, void* context) -> BOOL {
            auto* s = static_cast<Seen*>(context);
            ++*s->count;
            *s->primaryOnly = guid == nullptr;
            return TRUE;
        },
        &seen);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(primaryOnly);
    GUID other {};
    IDirectDraw4* none = nullptr;
    EXPECT_EQ(DirectDrawCreate(&other, &none, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
}

// The second device is listed, after the primary, and can be created only between
// OfferSecondDevice(true) and OfferSecondDevice(false). The test turns the offer off at the end so
// that later tests see a single device again.
TEST_F(DirectDrawTest, TheSecondDeviceIsListedAndMadeOnlyWhileOffered)
{
    auto guids = [] {
        std::vector<GUID> seen;
        DirectDrawEnumerateA(
            [](GUID* guid, char*, char*, void* context) -> BOOL {
                // A null GUID is stored as a zeroed GUID so that the primary's entry still takes a
                // slot in the list.
                static_cast<std::vector<GUID>*>(context)->push_back(guid ? *guid : GUID {});
                return TRUE;
            },
            &seen);
        return seen;
    };
    GUID second = ddraw::kSecondDeviceGuid;
    IDirectDraw4* made = nullptr;
    EXPECT_EQ(guids().size(), 1u);
    EXPECT_EQ(DirectDrawCreate(&second, &made, nullptr), DDERR_INVALIDDIRECTDRAWGUID);

    ddraw::OfferSecondDevice(true);
    const std::vector<GUID> offered = guids();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[1] == ddraw::kSecondDeviceGuid);
    EXPECT_EQ(DirectDrawCreate(&second, &made, nullptr), DD_OK);
    ASSERT_NE(made, nullptr);
    made->Release();
    GUID other {};
    EXPECT_EQ(DirectDrawCreate(&other, &made, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
    ddraw::OfferSecondDevice(false);
    EXPECT_EQ(guids().size(), 1u);
}

// A 640x480x16 mode gives a 565 back buffer whose pitch is a multiple of 4. A z-buffer can be
// attached only once. A depth fill reaches the last pixel (639,479), and z-buffers never hand out
// a DC.
TEST_F(DirectDrawTest, FullScreenChainHasBackBufferAndZBuffer)
{
    FullScreen();
    EXPECT_TRUE(headless->fullScreen());
    EXPECT_EQ(headless->mode(), (display::Mode { 640, 480, 16 }));
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_EQ(desc.lPitch % 4, 0);

    DDSURFACEDESC2 z {};
    z.dwSize = sizeof(z);
    z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.dwWidth = 640;
    z.dwHeight = 480;
    z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    z.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    z.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    z.ddpfPixelFormat.dwZBufferBitDepth = 16;
    z.ddpfPixelFormat.dwZBitMask = 0xFFFF;
    com::Ptr<IDirectDrawSurface4> zbuffer;
    ASSERT_EQ(dd->CreateSurface(&z, zbuffer.out(), nullptr), DD_OK);
    ASSERT_EQ(back->AddAttachedSurface(zbuffer.get()), DD_OK);
    EXPECT_EQ(back->AddAttachedSurface(zbuffer.get()), DDERR_SURFACEALREADYATTACHED);
    DDSCAPS2 zcaps { DDSCAPS_ZBUFFER, 0, 0, 0 };
    com::Ptr<IDirectDrawSurface4> found;
    ASSERT_EQ(back->GetAttachedSurface(&zcaps, found.out()), DD_OK);
    EXPECT_EQ(found.get(), zbuffer.get());
    DDBLTFX fx {};
    fx.dwFillDepth = 0xFFFF;
    EXPECT_EQ(zbuffer->Blt(nullptr, nullptr, nullptr, DDBLT_DEPTHFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Pixel(zbuffer.get(), 639, 479), 0xFFFFu);
    HDC dc = nullptr;
    EXPECT_EQ(zbuffer->GetDC(&dc), DDERR_CANTCREATEDC);
}

// Dropping the test's reference does not destroy the back buffer: the chain still holds it, and
// GetAttachedSurface returns the same pointer.
TEST_F(DirectDrawTest, ReleasingTheBackBufferReferenceKeepsTheChain)
{
    FullScreen();
    IDirectDrawSurface4* raw = back.get();
    back.reset();
    DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    com::Ptr<IDirectDrawSurface4> again;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, again.out()), DD_OK);
    EXPECT_EQ(again.get(), raw);
    Fill(again.get(), 0x1234); // still usable memory
}

// The back buffer is filled red (0xF800 in 565) and the primary blue. After the flip, the first
// pixel of the shown frame reads 0xFF0000 as 24-bit RGB, and the back buffer now holds blue, which
// shows that the memory was swapped. Only the primary can flip, a locked back buffer blocks the
// flip, and a second Unlock is refused.
TEST_F(DirectDrawTest, FlipShowsTheBackBufferAndSwapsMemory)
{
    FullScreen();
    Fill(back.get(), 0xF800);
    Fill(primary.get(), 0x001F);
    const int before = display::Get().PresentCount();
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(display::Get().PresentCount(), before + 1);
    EXPECT_EQ(display::Get().LastFrame()[0], 0xFF0000u);
    EXPECT_EQ(Pixel(back.get(), 0, 0), 0x001Fu);
    EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    DDSURFACEDESC2 lock {};
    lock.dwSize = sizeof(lock);
    ASSERT_EQ(back->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACEBUSY);
    EXPECT_EQ(back->Unlock(nullptr), DD_OK);
    EXPECT_EQ(back->Unlock(nullptr), DDERR_NOTLOCKED);
}

// At 16 bits a 10-pixel row is 20 bytes, already a multiple of 4, so there is no padding.
// lpSurface points at pixel (2,1), so writing element 0 sets exactly that pixel. A rectangle
// reaching x = 11 on a 10-wide surface is refused.
TEST_F(DirectDrawTest, LockGivesRectangleAddressAndPitch)
{
    const DDPIXELFORMAT f565 = Rgb(16, 0xF800, 0x07E0, 0x001F);
    auto s = Offscreen(10, 5, &f565);
    RECT r { 2, 1, 4, 3 };
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(s->Lock(&r, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.lPitch, 20);
    static_cast<std::uint16_t*>(desc.lpSurface)[0] = 0xABCD;
    ASSERT_EQ(s->Unlock(&r), DD_OK);
    EXPECT_EQ(Pixel(s.get(), 2, 1), 0xABCDu);
    RECT outside { 8, 0, 11, 1 };
    EXPECT_EQ(s->Lock(&outside, &desc, 0, nullptr), DDERR_INVALIDRECT);
}

struct KeyCase {
    const char* name;
    DDPIXELFORMAT format;
    COLORREF key;
};

class ColorKeyTest : public DirectDrawTest, public testing::WithParamInterface<KeyCase> { };

TEST_P(ColorKeyTest, SourceKeyLeavesKeyedPixelsAndCopiesOthers)
{
    const KeyCase& c = GetParam();
    auto src = Offscreen(8, 4, &c.format);
    auto dst = Offscreen(8, 4, &c.format);
    const gdi::PixelFormat format = ddraw::ToPixelFormat(c.format);
    // Colours are converted with an empty palette, which the RGB formats tested here do not use.
    const std::uint32_t key = gdi::PixelFromColor(format, {}, c.key);
    const std::uint32_t ink = gdi::PixelFromColor(format, {}, RGB(10, 200, 30));
    const std::uint32_t paper = gdi::PixelFromColor(format, {}, RGB(90, 90, 90));
    // The source holds the key colour everywhere except a 4x2 block of ink covering x 2..5 and y
    // 1..2.
    Fill(src.get(), key);
    RECT inner { 2, 1, 6, 3 };
    Fill(src.get(), ink, &inner);
    Fill(dst.get(), paper);
    DDCOLORKEY ck { key, key };
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
    // Keyed source pixels leave the paper showing, while the ink block is copied.
    ASSERT_EQ(dst->BltFast(0, 0, src.get(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Pixel(dst.get(), 0, 0), paper);
    EXPECT_EQ(Pixel(dst.get(), 2, 1), ink);
    EXPECT_EQ(Pixel(dst.get(), 7, 3), paper);
    // Blt with the key, stretched to twice the size into a bigger surface.
    auto big = Offscreen(16, 8, &c.format);
    Fill(big.get(), paper);
    // Blt with no rectangles stretches 8x4 to 16x8, doubling each pixel. The ink block lands on x
    // 4..11 and y 2..5, so (3,2) and (12,2), just outside it, stay paper.
    ASSERT_EQ(big->Blt(nullptr, src.get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(Pixel(big.get(), 4, 2), ink);
    EXPECT_EQ(Pixel(big.get(), 11, 5), ink);
    EXPECT_EQ(Pixel(big.get(), 3, 2), paper);
    EXPECT_EQ(Pixel(big.get(), 12, 2), paper);
    // Without the key everything is copied.
    ASSERT_EQ(dst->BltFast(0, 0, src.get(), nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
    EXPECT_EQ(Pixel(dst.get(), 0, 0), key);
}

INSTANTIATE_TEST_SUITE_P(Formats, ColorKeyTest,
    testing::Values(KeyCase { "rgb565_blue", Rgb(16, 0xF800, 0x07E0, 0x001F), RGB(0, 0, 255) },
        KeyCase { "rgb555_white", Rgb(16, 0x7C00, 0x03E0, 0x001F), RGB(255, 255, 255) },
        KeyCase { "rgb888_black", Rgb(24, 0xFF0000, 0xFF00, 0xFF), RGB(0, 0, 0) },
        KeyCase { "xrgb8888_grey", Rgb(32, 0xFF0000, 0xFF00, 0xFF), RGB(0xB7, 0xBB, 0xB7) }),
    [](const auto& info) { return std::string(info.param.name); });

// Each call below must fail before writing. For BltFast, 21 + 12 = 33 exceeds 32, (DWORD)-10 is
// far past the width, and source rows 16..31 lie outside a 16-row source. The full scan afterwards
// confirms that every pixel is still 0x1111.
TEST_F(DirectDrawTest, BadRectanglesAreRefusedWithoutTouchingMemory)
{
    const DDPIXELFORMAT f565 = Rgb(16, 0xF800, 0x07E0, 0x001F);
    auto src = Offscreen(16, 16, &f565);
    auto dst = Offscreen(32, 32, &f565);
    Fill(dst.get(), 0x1111);
    struct Case {
        RECT dest;
        RECT source;
    } blts[] = {
        { { -1, 0, 15, 16 }, { 0, 0, 16, 16 } }, // left of the surface
        { { 20, 20, 36, 36 }, { 0, 0, 16, 16 } }, // past the right and bottom
        { { 5, 5, 3, 9 }, { 0, 0, 16, 16 } }, // inverted
        { { 0, 0, 0, 16 }, { 0, 0, 16, 16 } }, // empty
        { { 0, 0, 16, 16 }, { 0, 0, 17, 16 } }, // source past its surface
        { { 0, 0, 16, 16 }, { 8, 0, 4, 16 } }, // source inverted
    };
    for (const Case& c : blts)
        EXPECT_EQ(dst->Blt(&c.dest, src.get(), &c.source, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT)
            << c.dest.left << "," << c.dest.top << " " << c.source.right;
    const RECT part { 4, 0, 16, 16 };
    EXPECT_EQ(dst->BltFast(21, 0, src.get(), &part, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(static_cast<DWORD>(-10), 0, src.get(), nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    const RECT frameBeyond { 0, 16, 16, 32 };
    EXPECT_EQ(dst->BltFast(0, 0, src.get(), &frameBeyond, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Pixel(dst.get(), x, y), 0x1111u);
    EXPECT_EQ(dst->BltFast(20, 0, src.get(), &part, DDBLTFAST_WAIT), DD_OK); // 20 + 12 = 32 just fits
}

// Formats must match exactly even at the same bit count. Without DDCKEY_COLORSPACE only the low
// key value is kept, and it is reported as the high value too; with the flag the range 5..9 is
// kept. Passing a null key clears it.
TEST_F(DirectDrawTest, BltChecksKeysFormatsAndFillParameters)
{
    const DDPIXELFORMAT f565 = Rgb(16, 0xF800, 0x07E0, 0x001F);
    const DDPIXELFORMAT f555 = Rgb(16, 0x7C00, 0x03E0, 0x001F);
    auto a = Offscreen(8, 8, &f565);
    auto b = Offscreen(8, 8, &f555);
    EXPECT_EQ(a->Blt(nullptr, b.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(a->BltFast(0, 0, a.get(), nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    DDCOLORKEY key {};
    EXPECT_EQ(a->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    key = { 5, 9 };
    ASSERT_EQ(a->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(a->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceHighValue, 5u); // one value without the colour-space flag
    key = { 5, 9 };
    ASSERT_EQ(a->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &key), DD_OK);
    ASSERT_EQ(a->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceHighValue, 9u);
    ASSERT_EQ(a->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_EQ(a->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
}

// Changing the mode loses the video-memory surfaces and the flipping chain but not system-memory
// surfaces, and lost surfaces refuse Lock and Flip. An offscreen video surface restores in any
// mode, but the primary restores only in the 640x480 mode it was made for. Releasing the video
// surface raises the free video memory.
TEST_F(DirectDrawTest, ModeChangeLosesVideoSurfacesUntilRestored)
{
    FullScreen();
    auto video = Offscreen(4, 4, nullptr, DDSCAPS_VIDEOMEMORY);
    auto system = Offscreen(4, 4, nullptr, DDSCAPS_SYSTEMMEMORY);
    DWORD total = 0, freeBefore = 0, freeAfter = 0;
    DDSCAPS2 caps { DDSCAPS_TEXTURE, 0, 0, 0 };
    ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &freeBefore), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(system->IsLost(), DD_OK);
    DDSURFACEDESC2 lock {};
    lock.dwSize = sizeof(lock);
    EXPECT_EQ(video->Lock(nullptr, &lock, 0, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(video->Restore(), DD_OK);
    EXPECT_EQ(video->IsLost(), DD_OK);
    EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE); // made for 640 x 480
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK); // the back buffer comes back with its primary
    video.reset();
    ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &freeAfter), DD_OK);
    EXPECT_EQ(total, ddraw::kVideoMemoryBytes);
    EXPECT_GT(freeAfter, freeBefore);
    // A 641-pixel width is not an offered mode, so it is refused.
    EXPECT_EQ(dd->SetDisplayMode(641, 480, 16, 0, 0), DDERR_INVALIDMODE);
}

// Checks run in this order: a primary without exclusive mode, a missing size, a width of 70000,
// then running out of video memory. When video memory is not requested explicitly, the surface
// falls back to system memory.
TEST_F(DirectDrawTest, CreateSurfaceRefusesBadDescriptions)
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    com::Ptr<IDirectDrawSurface4> s;
    EXPECT_EQ(dd->CreateSurface(&desc, s.out(), nullptr), DDERR_NOEXCLUSIVEMODE);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    EXPECT_EQ(dd->CreateSurface(&desc, s.out(), nullptr), DDERR_INVALIDPARAMS); // no size
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 70000;
    desc.dwHeight = 1;
    EXPECT_EQ(dd->CreateSurface(&desc, s.out(), nullptr), DDERR_TOOBIGWIDTH);
    desc.dwWidth = 2048;
    desc.dwHeight = 2048;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    com::Ptr<IDirectDrawSurface4> big1, big2, big3;
    // 2048 x 2048 at the desktop's 32 bits is half the video memory: a third one does not fit.
    EXPECT_EQ(dd->CreateSurface(&desc, big1.out(), nullptr), DD_OK);
    EXPECT_EQ(dd->CreateSurface(&desc, big2.out(), nullptr), DD_OK);
    EXPECT_EQ(dd->CreateSurface(&desc, s.out(), nullptr), DDERR_OUTOFVIDEOMEMORY);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    ASSERT_EQ(dd->CreateSurface(&desc, big3.out(), nullptr), DD_OK);
    DDSCAPS2 caps {};
    big3->GetCaps(&caps);
    EXPECT_TRUE(caps.dwCaps & DDSCAPS_SYSTEMMEMORY); // placed in system memory when video memory is short
}

// A surface hands out one DC at a time. Releasing a handle it did not issue, or releasing the same
// DC twice, is refused. A red SetPixel lands in memory as 0xF800 in 565.
TEST_F(DirectDrawTest, SurfaceDcDrawsIntoTheSurface)
{
    const DDPIXELFORMAT f565 = Rgb(16, 0xF800, 0x07E0, 0x001F);
    auto s = Offscreen(4, 4, &f565);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    HDC second = nullptr;
    EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
    EXPECT_EQ(SetPixel(dc, 1, 2, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(255, 0, 0));
    EXPECT_EQ(s->ReleaseDC(second), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
    EXPECT_EQ(Pixel(s.get(), 1, 2), 0xF800u);
}

} // namespace

namespace {

// A Deactivate event during exclusive mode loses the chain. Restoring the primary also brings back
// its back buffer.
TEST_F(DirectDrawTest, LosingTheScreenInExclusiveModeLosesSurfaces)
{
    FullScreen();
    headless->Push({ display::EventType::Deactivate });
    // Draining every queued event makes sure the deactivation is handled before the checks below.
    while (display::Get().NextEvent()) {
    }
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC2 lock {};
    lock.dwSize = sizeof(lock);
    EXPECT_EQ(back->Lock(nullptr, &lock, 0, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK);
}

} // namespace
