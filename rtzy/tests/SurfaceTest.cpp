// Surfaces: colour matching and fills on the pixel formats, the full-screen flipping chain with
// its z-buffer, surfaces loaded from store records and bitmap files, and the log lines of
// failing platform calls.
#include "ArtworkStoreFixture.h"
#include "GraphicsFixture.h"
#include "StoreFixture.h"

#include "rtzy/store/ZyNameIndex.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Png.h"

#include <filesystem>

namespace {

using Surfaces = GraphicsTest;

// One MatchColor expectation: a 0xRRGGBB colour and the pixel value it must encode to at that
// depth.
struct MatchCase {
    int bitCount; // 15 means 5:5:5
    DWORD color;
    DWORD pixel;
};

TEST_F(Surfaces, MatchColorGivesThePixelValueOfEachFormatAndKeepsThePixelThere)
{
    // At 5:6:5, red's top 5 bits sit in bits 11 to 15, giving 0xF800, and green's top 6 bits sit
    // in bits 5 to 10, giving 0x07E0. At 5:5:5, red sits in bits 10 to 14, giving 0x7C00. At 24
    // and 32 bits the pixel is the colour itself.
    const MatchCase cases[] = {
        { 16, 0xFF0000, 0xF800 },
        { 16, 0x00FF00, 0x07E0 },
        { 16, 0x0000FF, 0x001F },
        { 16, 0xFFFFFF, 0xFFFF },
        { 15, 0xFF0000, 0x7C00 },
        { 15, 0x0000FF, 0x001F },
        { 24, 0x123456, 0x123456 },
        { 32, 0xFF0000, 0xFF0000 },
        { 32, 0x0000FF, 0x0000FF },
        { 32, 0x000000, 0x000000 },
    };
    for (const MatchCase& c : cases) {
        auto surface = MakeSurface(1, 1, c.bitCount);
        ASSERT_TRUE(surface);
        // A grey fill first, so any probe value left at (0, 0) would show in the pixel read
        // afterwards.
        ASSERT_TRUE(surface->FillRect(0x808080, 0, 0, 1, 1));
        const std::uint32_t before = SurfaceColorAt(*surface, 0, 0);
        EXPECT_EQ(surface->MatchColor(c.color), c.pixel) << c.bitCount << " bits, colour " << std::hex << c.color;
        // MatchColor learns the encoding through pixel (0, 0), so the test requires the old value
        // to be back afterwards.
        EXPECT_EQ(SurfaceColorAt(*surface, 0, 0), before) << "pixel (0, 0) restored";
    }
}

TEST_F(Surfaces, MatchColorWithoutADeviceContextEncodesFromThePixelFormat)
{
    // While someone holds the surface's DC, the pixel at (0, 0) cannot be set through one; the
    // value then comes from the pixel format instead of whatever (0, 0) holds.
    auto surface = MakeSurface(2, 2, 16);
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->Fill(0x00FF00, nullptr));
    HDC held = nullptr;
    // While this DC is held, MatchColor cannot set (0, 0) through its own DC and must encode from
    // the pixel format.
    ASSERT_TRUE(surface->GetDC(&held));
    EXPECT_EQ(surface->MatchColor(0xFF0000), 0xF800u);
    EXPECT_EQ(surface->MatchColor(0x0000FF), 0x001Fu);
    ASSERT_TRUE(surface->ReleaseDC(held));
    // The green fill is untouched, because no pixel was set while the DC was held.
    EXPECT_EQ(SurfaceColorAt(*surface, 0, 0), 0x00FF00u);
}

TEST_F(Surfaces, TheDrawingObjectDCDrawsOnTheSurfaceAndItsReleaseIsLoggedStepByStep)
{
    auto surface = MakeSurface(8, 8, 32);
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->Fill(0xFFFFFF, nullptr));
    // Verbose logging is on so that the step-by-step ReleaseDC lines below are written.
    rtzyLog::Library().SetVerboseOn(true);

    std::unique_ptr<CDC> dc = surface->GetDC();
    ASSERT_TRUE(dc);
    // A second GetDC while the first is still out fails, and its log line names
    // DDERR_DCALREADYCREATED.
    EXPECT_FALSE(surface->GetDC()) << "the surface hands out one DC at a time";
    EXPECT_TRUE(m_log.Text().ends_with(
        "\r\nrtzyDirectDrawSurface4::GetDC (CDC*) Couldn't get HDC (DDERR_DCALREADYCREATED)"));

    // A 3 x 3 red square at (2, 2) covers x and y from 2 to 4. (3, 3) falls inside it and (6, 6)
    // outside.
    dc->FillSolidRect(2, 2, 3, 3, RGB(255, 0, 0));
    // The log length before the release, so only the release's own lines are searched.
    const std::size_t before = m_log.Text().size();
    EXPECT_TRUE(surface->ReleaseDC(std::move(dc)));
    EXPECT_EQ(SurfaceColorAt(*surface, 3, 3), 0xFF0000u);
    EXPECT_EQ(SurfaceColorAt(*surface, 6, 6), 0xFFFFFFu);

    const std::string steps = m_log.Text().substr(before);
    const char* const lines[] = {
        "\r\nrtzyDirectDrawSurface4::ReleaseDC m_pIDDS4=",
        "\r\nrtzyDirectDrawSurface4::ReleaseDC pDC=",
        "\r\nrtzyDirectDrawSurface4::ReleaseDC pDC->m_hDC=",
        "\r\nrtzyDirectDrawSurface4::ReleaseDC Detached OK",
        "\r\nrtzyDirectDrawSurface4::ReleaseDC hDC=",
        "\r\nrtzyDirectDrawSurface4::ReleaseDC Deleted OK",
        "\r\nrtzyDirectDrawSurface4::ReleaseDC Released 0",
    };
    // Each search starts where the previous line was found, so the lines must appear in this
    // order, not merely somewhere.
    std::size_t at = 0;
    for (const char* line : lines) {
        at = steps.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in: " << steps;
    }
    // The release count, 0, is the last text logged.
    EXPECT_TRUE(steps.ends_with("Released 0"));

    // The DC went back: the surface hands it out again, and a null object releases nothing.
    dc = surface->GetDC();
    EXPECT_TRUE(dc);
    EXPECT_TRUE(surface->ReleaseDC(std::move(dc)));
    EXPECT_FALSE(surface->ReleaseDC(nullptr));
}

TEST_F(Surfaces, FillCoversTheWholeSurfaceOrTheRectangleAndRefusesABadOne)
{
    auto surface = MakeSurface(8, 6, 16);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetWidth(), 8);
    EXPECT_EQ(surface->GetHeight(), 6);
    RECT whole;
    // GetRect gives the whole surface, so right and bottom equal the width and height.
    surface->GetRect(&whole);
    EXPECT_EQ(whole.right, 8);
    EXPECT_EQ(whole.bottom, 6);

    ASSERT_TRUE(surface->Fill(0x0000FF, nullptr));
    // The right and bottom edges are exclusive, so (2, 1)-(4, 3) fills x 2 to 3 and y 1 to 2,
    // matching the inside test below.
    ASSERT_TRUE(surface->FillRect(0xFF0000, 2, 1, 4, 3));
    int width = 0;
    int height = 0;
    // SurfaceColors returns the colours row by row and writes the surface size into width and
    // height.
    const auto colors = SurfaceColors(*surface, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(colors[std::size_t(y * width + x)], inside ? 0xFF0000u : 0x0000FFu) << x << "," << y;
        }

    // A right edge of 9 is past the 8-pixel width. The call fails with DDERR_INVALIDRECT and
    // leaves (5, 0) blue.
    EXPECT_FALSE(surface->FillRect(0xFFFFFF, 4, 0, 9, 2));
    EXPECT_EQ(surface->GetLastResult(), DDERR_INVALIDRECT);
    EXPECT_EQ(SurfaceColorAt(*surface, 5, 0), 0x0000FFu);
}

TEST_F(Surfaces, ALostSurfaceMatchesNoColourUntilRestored)
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    auto surface = DirectDraw().CreateSurface(desc);
    ASSERT_TRUE(surface);
    EXPECT_FALSE(surface->IsLost());

    // Marks every surface of the device as lost.
    DirectDraw().GetInterface()->LoseSurfaces();
    EXPECT_TRUE(surface->IsLost());
    // A lost surface returns 0xFFFFFFFF instead of a pixel value and keeps DDERR_SURFACELOST as
    // its last result. A Fill on it fails too.
    EXPECT_EQ(surface->MatchColor(0xFF0000), 0xFFFFFFFFu);
    EXPECT_EQ(surface->GetLastResult(), DDERR_SURFACELOST);
    EXPECT_FALSE(surface->Fill(0xFF0000, nullptr));

    // After Restore, matching gives a real pixel value again.
    EXPECT_TRUE(surface->Restore());
    EXPECT_FALSE(surface->IsLost());
    EXPECT_EQ(surface->MatchColor(0xFF0000), 0xFF0000u); // the desktop is 32 bits deep
}

TEST_F(Surfaces, FullScreenChainFlipsTheBackBufferToTheDisplay)
{
    rtzyDirectDraw4& directDraw = DirectDraw();
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    // Full-screen exclusive mode must be set before the display mode can change and before a
    // flipping primary can be created.
    ASSERT_TRUE(directDraw.SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    ASSERT_TRUE(directDraw.SetDisplayMode(640, 480, 16, 0, 0));

    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // A complex flipping primary with one back buffer. It has no size fields, so its 640 x 480
    // size comes from the display mode.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    desc.dwBackBufferCount = 1;
    auto primary = directDraw.CreateSurface(desc);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->GetWidth(), 640);
    EXPECT_EQ(primary->GetHeight(), 480);

    DDSCAPS2 backCaps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    auto back = primary->GetAttachedSurface(backCaps);
    ASSERT_TRUE(back);
    // The attached back-buffer wrapper borrows the chain's surface rather than owning it.
    EXPECT_FALSE(back->OwnsSurface());

    DDSURFACEDESC2 zdesc {};
    zdesc.dwSize = sizeof zdesc;
    zdesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    zdesc.dwWidth = 640;
    zdesc.dwHeight = 480;
    zdesc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    zdesc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    zdesc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    zdesc.ddpfPixelFormat.dwZBufferBitDepth = 16;
    auto zbuffer = directDraw.CreateSurface(zdesc);
    ASSERT_TRUE(zbuffer);
    EXPECT_TRUE(back->AddAttachedSurface(*zbuffer));
    // Attaching the same z-buffer a second time fails with DDERR_SURFACEALREADYATTACHED.
    EXPECT_FALSE(back->AddAttachedSurface(*zbuffer));
    EXPECT_EQ(back->GetLastResult(), DDERR_SURFACEALREADYATTACHED);

    ASSERT_TRUE(back->Fill(0xFF0000, nullptr));
    const int presents = display::Get().PresentCount();
    ASSERT_TRUE(primary->Flip(nullptr, DDFLIP_WAIT));
    // Flip presents the back buffer: the present count rises, and the frame's first pixel is the
    // red fill.
    EXPECT_GT(display::Get().PresentCount(), presents);
    ASSERT_EQ(display::Get().LastFrameWidth(), 640);
    EXPECT_EQ(display::Get().LastFrame()[0], 0xFF0000u);

    // Deleting the borrowed back-buffer wrapper leaves the chain whole.
    back.reset();
    // A fresh wrapper over the same back buffer. Filling it green and flipping shows that the
    // chain survived the reset.
    auto again = primary->GetAttachedSurface(backCaps);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->Fill(0x00FF00, nullptr));
    ASSERT_TRUE(primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(display::Get().LastFrame()[0], 0x00FF00u);
    // Returns the display to the mode it had before the test changed it.
    EXPECT_TRUE(directDraw.RestoreDisplayMode());
}

TEST_F(Surfaces, FailingPlatformCallsLogTheirLineWithTheErrorName)
{
    rtzyDirectDraw4& directDraw = DirectDraw();
    DDSURFACEDESC2 noSize {};
    noSize.dwSize = sizeof noSize;
    noSize.dwFlags = DDSD_CAPS;
    noSize.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    // An offscreen description without width and height gives DDERR_INVALIDPARAMS. Each failing
    // call ends the log with its own method name and the error's name.
    EXPECT_FALSE(directDraw.CreateSurface(noSize));
    EXPECT_TRUE(m_log.Text().ends_with(
        "\r\nrtzyDirectDraw4::CreateSurface couldn't create IDirectDrawSurface4 (DDERR_INVALIDPARAMS)"));
    EXPECT_EQ(directDraw.CreateSurfaceInterface(noSize), nullptr);
    EXPECT_TRUE(m_log.Text().ends_with(
        "\r\nrtzyDirectDraw4::CreateSurfaceInterface couldn't create IDirectDrawSurface4 (DDERR_INVALIDPARAMS)"));

    DDSURFACEDESC2 huge {};
    huge.dwSize = sizeof huge;
    huge.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    huge.dwWidth = 4096;
    huge.dwHeight = 4096;
    huge.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    // A 4096 x 4096 video-memory surface fails with DDERR_OUTOFVIDEOMEMORY, which is kept as the
    // last result and logged.
    EXPECT_FALSE(directDraw.CreateSurface(huge));
    EXPECT_EQ(directDraw.GetLastResult(), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_TRUE(m_log.Text().ends_with("(DDERR_OUTOFVIDEOMEMORY)"));

    auto plain = MakeSurface(4, 4);
    ASSERT_TRUE(plain);
    DDSCAPS2 backCaps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    // A plain offscreen surface has no back buffer attached, so the lookup fails with
    // DDERR_NOTFOUND.
    EXPECT_FALSE(plain->GetAttachedSurface(backCaps));
    EXPECT_TRUE(m_log.Text().ends_with(
        "\r\nrtzyDirectDrawSurface4::GetAttachedSurface couldn't get attached IDirectDrawSurface4 (DDERR_NOTFOUND)"));

    // This test set no cooperative level, so the mode change fails, and GetErrorString names the
    // result.
    EXPECT_FALSE(directDraw.SetDisplayMode(123, 45, 16, 0, 0));
    EXPECT_STREQ(Library().GetErrorString(directDraw.GetLastResult()), "DDERR_NOCOOPERATIVELEVELSET");
}

// ---- surfaces from bitmap records ----

DDSURFACEDESC2 SystemMemoryDesc()
{
    // Only the caps are set. CreateSurfaceFromBMP fills in the width and height, as the checks on
    // desc below show.
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return desc;
}

// Four quadrants: red, green / blue, white.
std::uint32_t Quadrants(int x, int y, int width, int height)
{
    // Halves by integer division. With width 16, x from 0 to 7 is left and 8 to 15 is right. With
    // width 5, the right half starts at x = 2, so it gets the extra column.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    return bottom ? (right ? 0xFFFFFF : 0x0000FF) : (right ? 0x00FF00 : 0xFF0000);
}

std::vector<std::uint8_t> PaletteDib(int bitCount)
{
    testkit::DibSpec spec;
    spec.width = 6;
    spec.height = 4;
    spec.bitCount = bitCount;
    spec.colors = { 0xFF0000, 0x00FF00, 0x0000FF }; // a table shorter than the depth allows
    // The palette index is x mod 3, so the columns cycle red, green, blue at either depth.
    spec.pixel = [](int x, int) { return std::uint32_t(x % 3); };
    return testkit::PackedDib(spec);
}

std::vector<std::uint8_t> BitFieldDib565()
{
    testkit::DibSpec spec;
    spec.width = 5;
    spec.height = 3;
    spec.bitCount = 16;
    // BI_BITFIELDS with 5:6:5 masks, so the loader must read the masks rather than assume 5:5:5.
    spec.compression = BI_BITFIELDS;
    spec.masks = { 0xF800, 0x07E0, 0x001F };
    spec.pixel = [](int x, int) { return x < 2 ? 0xF800u : 0x07E0u; }; // red, then green
    return testkit::PackedDib(spec);
}

class StoreSurfaces : public GraphicsTest {
protected:
    static std::map<std::string, std::vector<std::uint8_t>> Files()
    {
        return {
            { "Stack.bmp", testkit::Bmp24File(16, 12, [](int x, int y) { return Quadrants(x, y, 16, 12); }) },
            { "pal8.bmp", testkit::BmpFile(PaletteDib(8)) },
            { "pal4.bmp", testkit::BmpFile(PaletteDib(4)) },
            { "bits565.bmp", testkit::BmpFile(BitFieldDib565()) },
        };
    }

    // Built for each test from Files(). Built() and Error() report whether the build worked.
    ArtworkStore m_art { Files() };
};

TEST_F(StoreSurfaces, RecordsOfEveryDepthLoadWithTheirColours)
{
    ASSERT_TRUE(m_art.Built()) << m_art.Error();
    struct Expect {
        const char* name;
        int width, height;
        int x, y;
        std::uint32_t color;
    };
    // Lookups ignore case and use only the part before the first dot, so "STACK.BMP" and
    // "Stack.Bmp.old" both reach Stack.bmp. For pal8, x = 1 gives index 1 % 3 = 1, which is green.
    // For pal4 at x = 3, index 0 is red.
    const Expect cases[] = {
        { "STACK.BMP", 16, 12, 0, 0, 0xFF0000 },
        { "stack.bmp", 16, 12, 15, 0, 0x00FF00 },
        { "Stack.Bmp.old", 16, 12, 0, 11, 0x0000FF },
        { "stack.bmp", 16, 12, 15, 11, 0xFFFFFF },
        { "pal8.bmp", 6, 4, 1, 0, 0x00FF00 },
        { "pal8.bmp", 6, 4, 5, 3, 0x0000FF },
        { "pal4.bmp", 6, 4, 3, 2, 0xFF0000 },
        { "pal4.bmp", 6, 4, 4, 1, 0x00FF00 },
        { "bits565.bmp", 5, 3, 1, 2, 0xFF0000 },
        { "bits565.bmp", 5, 3, 4, 0, 0x00FF00 },
    };
    for (const Expect& c : cases) {
        DDSURFACEDESC2 desc = SystemMemoryDesc();
        auto surface = DirectDraw().CreateSurfaceFromBMP(m_art.Store(), c.name, desc);
        ASSERT_TRUE(surface) << c.name;
        EXPECT_EQ(desc.dwWidth, DWORD(c.width)) << c.name;
        // CreateSurfaceFromBMP writes the width and height back into desc and sets their flags.
        EXPECT_EQ(desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT), DDSD_WIDTH | DDSD_HEIGHT);
        EXPECT_EQ(surface->GetHeight(), c.height) << c.name;
        EXPECT_EQ(SurfaceColorAt(*surface, c.x, c.y), c.color) << c.name << " at " << c.x << "," << c.y;
    }
}

TEST_F(StoreSurfaces, AMissingRecordGivesAOneByOneSurface)
{
    ASSERT_TRUE(m_art.Built()) << m_art.Error();
    for (const char* name : { "nothing.bmp", "stack" /* no "." -> empty key */ }) {
        DDSURFACEDESC2 desc = SystemMemoryDesc();
        auto surface = DirectDraw().CreateSurfaceFromBMP(m_art.Store(), name, desc);
        ASSERT_TRUE(surface) << name;
        // A missing record still yields a surface, one pixel square, rather than null.
        EXPECT_EQ(surface->GetWidth(), 1) << name;
        EXPECT_EQ(surface->GetHeight(), 1) << name;
        EXPECT_EQ(surface->MatchColor(0xFF0000), 0xFF0000u); // a 32-bit desktop surface, read in bounds
    }
}

TEST_F(StoreSurfaces, ARecordSavedAsPngShowsItsPicture)
{
    ASSERT_TRUE(m_art.Built()) << m_art.Error();
    DDSURFACEDESC2 desc = SystemMemoryDesc();
    auto surface = DirectDraw().CreateSurfaceFromBMP(m_art.Store(), "stack.bmp", desc);
    ASSERT_TRUE(surface);
    TempFolder folder;
    const std::string path = folder / "stack.png";
    ASSERT_TRUE(SaveSurfacePng(*surface, path));
    // When a picture folder is configured, a copy is saved there for inspection. Its result is not
    // checked.
    if (!PictureFolder().empty())
        SaveSurfacePng(*surface, PictureFolder() + "/surface-stack.png");
    display::PngImage picture;
    ASSERT_TRUE(display::ReadPng(path, picture));
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 12);
    // Every PNG pixel must equal its quadrant colour, which shows the save kept both the row order
    // and the channel order.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(picture.pixels[std::size_t(y * 16 + x)], Quadrants(x, y, 16, 12)) << x << "," << y;
}

// Damaged records, written straight into a store: each gives null and a log line, and nothing
// outside the record is read.
TEST_F(Surfaces, DamagedBitmapRecordsAreRefused)
{
    // Starts from a valid 8-bit DIB and damages one thing at a time.
    const auto good = PaletteDib(8);
    // Overwrites a little-endian 32-bit field at the given offset in a copy of the good DIB.
    auto with = [&](std::size_t offset, std::uint32_t value) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
        return bytes;
    };
    // The offsets are BITMAPINFOHEADER fields: 0 is biSize (12 is the older core header size), 4
    // is biWidth, 8 is biHeight and 32 is biClrUsed. Cutting the DIB to 48 bytes keeps the 40-byte
    // header but only two colour-table entries.
    const std::map<std::string, std::vector<std::uint8_t>> damaged {
        { "short", { good.begin(), good.begin() + 20 } },
        { "truncatedpixels", { good.begin(), good.end() - 1 } },
        { "coreheader", with(0, 12) },
        { "hugecolortable", with(32, 300) },
        { "tallerthanthebytes", with(8, 4000) },
        { "zerowidth", with(4, 0) },
        { "negativewidth", with(4, 0xFFFFFFF0u) },
        { "tablepastend", { good.begin(), good.begin() + 48 } },
    };
    TempFolder folder;
    const std::string base = folder / "Broken";
    std::map<std::uint32_t, std::vector<std::uint8_t>> records;
    ZyNameIndex index;
    std::uint32_t id = 1;
    for (const auto& [name, dib] : damaged) {
        // Written as plain records with raw gdbm, so the loader sees bytes the builder would
        // refuse to produce.
        records[id] = PlainRecord(dib);
        // Index names have no extension. The lookup below adds ".bmp", and the key drops it again.
        index.SetAt(name.c_str(), id);
        ++id;
    }
    WriteRawStore(base, records);
    const auto indexBytes = index.SaveToBytes();
    // The store needs both files: the gdbm data and the name index beside it.
    WriteFileBytes(base + ".idx", { indexBytes.begin(), indexBytes.end() });
    ZyDataStore store;
    ASSERT_EQ(store.Open(base, true), 1);
    for (const auto& [name, dib] : damaged) {
        DDSURFACEDESC2 desc = SystemMemoryDesc();
        EXPECT_FALSE(DirectDraw().CreateSurfaceFromBMP(store, name + ".bmp", desc)) << name;
        // Every kind of damage produces the same log line.
        EXPECT_TRUE(m_log.Text().ends_with("\r\nrtzyDirectDraw4::CreateSurfaceFromBMP bitmap is damaged or truncated."))
            << name;
    }
    store.Close();
}

TEST_F(Surfaces, BitmapFilesLoadByHostPath)
{
    TempFolder folder;
    const std::string path = folder / "slide.bmp";
    WriteFileBytes(path, testkit::Bmp24File(10, 8, [](int x, int y) { return Quadrants(x, y, 10, 8); }));
    DDSURFACEDESC2 desc = SystemMemoryDesc();
    auto surface = DirectDraw().CreateSurfaceFromBMP(std::string_view(path), desc);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetWidth(), 10);
    EXPECT_EQ(SurfaceColorAt(*surface, 9, 7), 0xFFFFFFu);
    EXPECT_EQ(SurfaceColorAt(*surface, 0, 7), 0x0000FFu);

    // Pixels placed apart from the header, where the file header points.
    auto spaced = testkit::Bmp24File(2, 2, [](int, int) { return 0x00FF00u; });
    // Six filler bytes go after the 54 bytes of headers. bfOffBits at byte 10 becomes 60, so the
    // pixels are found past the filler.
    spaced.insert(spaced.begin() + 54, 6, 0xEE);
    spaced[10] = 60;
    WriteFileBytes(path, spaced);
    desc = SystemMemoryDesc();
    surface = DirectDraw().CreateSurfaceFromBMP(std::string_view(path), desc);
    ASSERT_TRUE(surface);
    EXPECT_EQ(SurfaceColorAt(*surface, 1, 1), 0x00FF00u);

    desc = SystemMemoryDesc();
    // A missing file gives null and logs that the bitmap file couldn't be read.
    EXPECT_FALSE(DirectDraw().CreateSurfaceFromBMP(std::string_view(folder / "missing.bmp"), desc));
    EXPECT_NE(m_log.Text().find("couldn't read bitmap file"), std::string::npos);
}

}
