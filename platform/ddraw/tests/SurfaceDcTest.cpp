// What the 3D library does with surfaces through GDI: matching a colour to a surface's pixel value
// by setting a pixel and reading it back, and copying a DIB onto a surface.

#include "platform/ddraw/DDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SurfaceDcTest : public testing::Test {
protected:
    SurfaceDcTest()
    {
        display::Install(std::make_unique<display::HeadlessBackend>());
        EXPECT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
    }

    com::Ptr<IDirectDrawSurface4> Make(int w, int h, DWORD bits, DWORD r, DWORD g, DWORD b)
    {
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(w);
        desc.dwHeight = static_cast<DWORD>(h);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = bits;
        desc.ddpfPixelFormat.dwRBitMask = r;
        desc.ddpfPixelFormat.dwGBitMask = g;
        desc.ddpfPixelFormat.dwBBitMask = b;
        com::Ptr<IDirectDrawSurface4> s;
        EXPECT_EQ(dd->CreateSurface(&desc, s.out(), nullptr), DD_OK);
        return s;
    }

    // The 3D library's way: SetPixel at 0,0 through the DC, lock, read the first 32-bit word, mask
    // it to the bit count, put the old pixel back.
    static DWORD MatchColor(IDirectDrawSurface4* s, COLORREF rgb)
    {
        HDC dc = nullptr;
        COLORREF saved = 0;
        if (SUCCEEDED(s->GetDC(&dc))) {
            saved = GetPixel(dc, 0, 0);
            SetPixel(dc, 0, 0, rgb);
            s->ReleaseDC(dc);
        }
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        if (FAILED(s->Lock(nullptr, &desc, 0, nullptr)))
            return 0xFFFFFFFF;
        DWORD word = 0;
        std::memcpy(&word, desc.lpSurface, 4);
        s->Unlock(nullptr);
        const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
        if (bits < 32)
            word &= (1u << bits) - 1;
        if (SUCCEEDED(s->GetDC(&dc))) {
            SetPixel(dc, 0, 0, saved);
            s->ReleaseDC(dc);
        }
        return word;
    }

    com::Ptr<IDirectDraw4> dd;
};

TEST_F(SurfaceDcTest, MatchColorGivesThePixelValueOfEachFormat)
{
    struct Case {
        const char* name;
        DWORD bits, r, g, b;
        COLORREF color;
        DWORD pixel;
    } cases[] = {
        { "565 red", 16, 0xF800, 0x07E0, 0x001F, RGB(255, 0, 0), 0xF800 },
        { "565 white", 16, 0xF800, 0x07E0, 0x001F, RGB(255, 255, 255), 0xFFFF },
        { "565 grey key", 16, 0xF800, 0x07E0, 0x001F, RGB(0xB7, 0xBB, 0xB7), 0xB5D6 },
        { "555 blue", 16, 0x7C00, 0x03E0, 0x001F, RGB(0, 0, 255), 0x001F },
        { "555 dark grey", 16, 0x7C00, 0x03E0, 0x001F, RGB(0x63, 0x63, 0x63), 0x318C },
        { "8888 red", 32, 0xFF0000, 0xFF00, 0xFF, RGB(255, 0, 0), 0xFF0000 },
        { "8888 mixed", 32, 0xFF0000, 0xFF00, 0xFF, RGB(1, 2, 3), 0x010203 },
        { "888 green", 24, 0xFF0000, 0xFF00, 0xFF, RGB(0, 255, 0), 0x00FF00 },
    };
    for (const Case& c : cases) {
        // A 1 x 1 surface: the 32-bit read must stay inside its memory (rows are padded to 4 bytes).
        auto s = Make(1, 1, c.bits, c.r, c.g, c.b);
        EXPECT_EQ(MatchColor(s.get(), c.color), c.pixel) << c.name;
    }
}

TEST_F(SurfaceDcTest, DibCopiedOntoASurfaceThroughACompatibleBitmap)
{
    // As a surface is made from a bitmap record: a device-dependent bitmap of the DIB for the
    // surface's DC, selected into a compatible memory DC, copied with SRCCOPY.
    auto s = Make(2, 2, 16, 0xF800, 0x07E0, 0x001F);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info { { sizeof(BITMAPINFOHEADER), 2, 2, 1, 8, BI_RGB, 0, 0, 0, 2, 0 }, { { 255, 0, 0, 0 }, { 0, 0, 255, 0 } } };
    const BYTE rows[8] = { 0, 1, 0, 0, 1, 0, 0, 0 }; // bottom row: blue, red; top row: red, blue
    HDC surfaceDc = nullptr;
    ASSERT_EQ(s->GetDC(&surfaceDc), DD_OK);
    HBITMAP bitmap = CreateDIBitmap(surfaceDc, &info.header, CBM_INIT, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm {};
    GetObject(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 16); // made in the surface's format
    HDC memory = CreateCompatibleDC(surfaceDc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(BitBlt(surfaceDc, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    s->ReleaseDC(surfaceDc);
    const gdi::PixelView v = s->View();
    EXPECT_EQ(gdi::ReadPixel(v, 0, 0), 0xF800u);
    EXPECT_EQ(gdi::ReadPixel(v, 1, 0), 0x001Fu);
    EXPECT_EQ(gdi::ReadPixel(v, 0, 1), 0x001Fu);
    EXPECT_EQ(gdi::ReadPixel(v, 1, 1), 0xF800u);
}

} // namespace
