/*
 * Sets up a headless graphics world on top of `WorldFixture` for rendering tests. `SetUp` installs
 * a clock read from `m_now`, silent sound, a headless display and a log folder in the temp
 * directory, then creates the DirectX library and a DirectDraw object. `TearDown` undoes these
 * steps in reverse. The helpers build XRGB offscreen surfaces, sprite sheets whose frames are
 * stacked vertically with a key-coloured corner, and read a pixel back as 0xRRGGBB.
 */
#include "GraphicsFixture.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"
#include "rtzy/testing/OffscreenSurface.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/dsound/DSound.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/win32/Time.h"

namespace zolt::test {

void GraphicsFixture::SetUp()
{
    WorldFixture::SetUp();
    // Tests move time by storing into `m_now`; the clock reads it atomically on every call.
    SetTimeSource([this] { return m_now.load(); });
    dsound::SetOutput(dsound::Output::Null);
    display::Install(std::make_unique<display::HeadlessBackend>());
    // Resetting before the library is created keeps platform state from an earlier test out of
    // this one.
    RtzyResetPlatform();
    rtzyLog::Library().SetFolder(m_temp.Path().string());
    m_library = std::make_unique<rtzyDirectX>();
    ASSERT_TRUE(m_library->Initialise());
    m_directDraw = m_library->CreateDirectDraw(0);
    ASSERT_TRUE(m_directDraw);
}

void GraphicsFixture::TearDown()
{
    // The DirectDraw object came from the library, so it is released first.
    m_directDraw.reset();
    m_library.reset();
    RtzyResetPlatform();
    rtzyLog::Library().SetFolder({});
    dsound::SetOutput(dsound::Output::Automatic);
    SetTimeSource(nullptr);
    WorldFixture::TearDown();
}

std::unique_ptr<rtzyDirectDrawSurface4> GraphicsFixture::MakeSurface(int width, int height, std::uint32_t fill)
{
    auto surface = rtzy::test::MakeOffscreenSurface(*m_directDraw, width, height, gdi::PixelFormat::Xrgb8888());
    // This uses `EXPECT` rather than `ASSERT`, so a failure still returns, possibly null, and the
    // fill is skipped.
    EXPECT_TRUE(surface);
    if (surface)
        surface->Fill(fill, nullptr);
    return surface;
}

std::unique_ptr<rtzySprite> GraphicsFixture::MakeSheet(std::string_view name, int frames, int width, int frameHeight)
{
    auto sheet = std::make_unique<rtzySprite>();
    sheet->m_surface = MakeSurface(width, frameHeight * frames);
    for (int k = 0; k < frames; ++k) {
        // Frame k covers rows k·frameHeight to (k+1)·frameHeight; with a frame height of 10, frame
        // 2 spans rows 20 to 30.
        sheet->m_surface->FillRect(FrameColour(k), 0, k * frameHeight, width, (k + 1) * frameHeight);
        // A 2×2 block of the key colour in each frame's top-left corner lets tests see whether
        // colour keying dropped it.
        sheet->m_surface->FillRect(kKey, 0, k * frameHeight, 2, k * frameHeight + 2);
    }
    // `kKey` is converted to this surface's pixel value, and that value is used as both the low
    // and high end of the key.
    const DWORD pixel = sheet->m_surface->MatchColor(kKey);
    DDCOLORKEY key { pixel, pixel };
    EXPECT_TRUE(sheet->m_surface->SetColorKey(DDCKEY_SRCBLT, &key));
    sheet->m_frameCount = frames;
    sheet->m_width = width;
    sheet->m_frameHeight = frameHeight;
    sheet->m_name.assign(name);
    return sheet;
}

std::uint32_t GraphicsFixture::ColourAt(rtzyDirectDrawSurface4& surface, int x, int y)
{
    const gdi::PixelView view = surface.GetInterface()->View();
    const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
    // `COLORREF` keeps red in the low byte, so red and blue are swapped; 0x000000FF (red) becomes
    // 0xFF0000.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace zolt::test
