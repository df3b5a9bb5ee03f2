/*
 * Points the process-wide library log at a temporary folder and reads rtZy.log back for the tests.
 * Each GraphicsTest starts on a headless display with the default platform calls. On first use it
 * builds an initialised library object and the DirectDraw object of device 0. Surfaces are made at
 * the display's format or at a chosen bit depth. The read-back helpers turn each pixel into
 * 0xRRGGBB, which is what SaveSurfacePng writes out.
 */
#include "GraphicsFixture.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"
#include "rtzy/testing/OffscreenSurface.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/gdi/PixelFormat.h"

#include <cstdlib>
#include <cstring>

LogCapture::LogCapture()
{
    rtzyLog& log = rtzyLog::Library();
    log.SetFolder(m_folder.Path());
    log.SetLogOn(true);
    log.SetVerboseOn(false);
}

LogCapture::~LogCapture()
{
    rtzyLog& log = rtzyLog::Library();
    log.SetLogOn(false);
    log.SetVerboseOn(false);
    log.SetFolder(m_folder.Path()); // closes the file before the folder goes
}

std::string LogCapture::Text() const
{
    // Reads the whole file on every call, so the text is whatever has been written so far in this
    // test.
    const auto bytes = ReadFileBytes(m_folder / "rtZy.log");
    return { bytes.begin(), bytes.end() };
}

GraphicsTest::GraphicsTest()
{
    // Each test gets a fresh headless display and the default platform calls, so a call table that
    // an earlier test changed does not carry over.
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
}

GraphicsTest::~GraphicsTest()
{
    // The DirectDraw object goes before the library that made it. The platform is reset only after
    // both are gone, so their teardown still runs with this test's calls.
    m_directDraw.reset();
    m_library.reset();
    RtzyResetPlatform();
}

rtzyDirectX& GraphicsTest::Library()
{
    // Only the first call creates and initialises the library. EXPECT rather than ASSERT means a
    // failed Initialise is reported but still returns the object.
    if (!m_library) {
        m_library = std::make_unique<rtzyDirectX>();
        EXPECT_TRUE(m_library->Initialise());
    }
    return *m_library;
}

rtzyDirectDraw4& GraphicsTest::DirectDraw()
{
    if (!m_directDraw) {
        m_directDraw = Library().CreateDirectDraw(0);
        EXPECT_TRUE(m_directDraw);
    }
    return *m_directDraw;
}

std::unique_ptr<rtzyDirectDrawSurface4> GraphicsTest::MakeSurface(int width, int height, int bitCount)
{
    // A bit count of 0 means the display's own format.
    if (bitCount == 0)
        return rtzy::test::MakeOffscreenSurface(DirectDraw(), width, height);
    // 16 gives 565, 15 gives 555, 24 gives 888, and any other value, 32 included, falls through to
    // Xrgb8888.
    return rtzy::test::MakeOffscreenSurface(DirectDraw(), width, height,
        bitCount == 16       ? gdi::PixelFormat::Rgb565()
            : bitCount == 15 ? gdi::PixelFormat::Rgb555()
            : bitCount == 24 ? gdi::PixelFormat::Rgb888()
                             : gdi::PixelFormat::Xrgb8888());
}

std::vector<std::uint32_t> SurfaceColors(rtzyDirectDrawSurface4& surface, int& width, int& height)
{
    const gdi::PixelView view = surface.GetInterface()->View();
    width = view.width;
    height = view.height;
    std::vector<std::uint32_t> colors;
    colors.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
            // COLORREF keeps red in the low byte and blue in the third, so the two are swapped.
            // For example, pure red 0x0000FF becomes 0xFF0000.
            colors.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    }
    return colors;
}

std::uint32_t SurfaceColorAt(rtzyDirectDrawSurface4& surface, int x, int y)
{
    const gdi::PixelView view = surface.GetInterface()->View();
    const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool SaveSurfacePng(rtzyDirectDrawSurface4& surface, const std::string& path)
{
    int width = 0;
    int height = 0;
    const auto colors = SurfaceColors(surface, width, height);
    return display::WritePng(path, colors.data(), width, height);
}

std::string PictureFolder()
{
    const char* folder = std::getenv("RTZY_PICTURES");
    // Gives an empty string when the variable is unset, which callers take as "don't save
    // pictures".
    return folder ? folder : "";
}
