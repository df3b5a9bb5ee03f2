#include "GraphicsFixture.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/gdi/PixelFormat.h"

#include <cstdlib>
#include <cstring>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

}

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
    const auto bytes = ReadFileBytes(m_folder / "rtZy.log");
    return { bytes.begin(), bytes.end() };
}

GraphicsTest::GraphicsTest()
{
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
}

GraphicsTest::~GraphicsTest()
{
    m_directDraw.reset();
    m_library.reset();
    RtzyResetPlatform();
}

rtzyDirectX& GraphicsTest::Library()
{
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
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (bitCount != 0) {
        const gdi::PixelFormat format = bitCount == 16 ? gdi::PixelFormat::Rgb565()
            : bitCount == 15                           ? gdi::PixelFormat::Rgb555()
            : bitCount == 24                           ? gdi::PixelFormat::Rgb888()
                                                       : gdi::PixelFormat::Xrgb8888();
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat = ddraw::FromPixelFormat(format);
    }
    return DirectDraw().CreateSurface(desc);
}

std::vector<std::uint8_t> PackedDib(const DibSpec& spec)
{
    std::vector<std::uint8_t> out;
    const std::size_t stride = ((std::size_t(spec.width) * std::size_t(spec.bitCount) + 31) / 32) * 4;
    Put32(out, 40);
    Put32(out, std::uint32_t(spec.width));
    Put32(out, std::uint32_t(spec.height));
    Put16(out, 1);
    Put16(out, std::uint32_t(spec.bitCount));
    Put32(out, spec.compression);
    Put32(out, std::uint32_t(stride * std::size_t(spec.height)));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, std::uint32_t(spec.colors.size()));
    Put32(out, 0);
    for (std::uint32_t mask : spec.masks)
        Put32(out, mask);
    for (std::uint32_t rgb : spec.colors)
        Put32(out, rgb & 0xFFFFFF); // B, G, R, 0 in memory
    for (int row = spec.height - 1; row >= 0; --row) {
        std::vector<std::uint8_t> line(stride, 0);
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t v = spec.pixel(x, row);
            const std::size_t bit = std::size_t(x) * std::size_t(spec.bitCount);
            if (spec.bitCount < 8) {
                const int shift = 8 - spec.bitCount - int(bit % 8);
                line[bit / 8] = std::uint8_t(line[bit / 8] | (v << shift));
            } else {
                for (int k = 0; k < spec.bitCount / 8; ++k)
                    line[bit / 8 + std::size_t(k)] = std::uint8_t(v >> (8 * k));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::vector<std::uint8_t> BmpFileOf(const std::vector<std::uint8_t>& packedDib)
{
    std::uint32_t bitCount = packedDib[14] | packedDib[15] << 8;
    std::uint32_t compression = packedDib[16];
    std::uint32_t colorsUsed;
    std::memcpy(&colorsUsed, packedDib.data() + 32, 4);
    std::size_t table = std::size_t(bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : colorsUsed) * 4;
    if (compression == 3)
        table += 12;
    std::vector<std::uint8_t> out { 'B', 'M' };
    Put32(out, std::uint32_t(14 + packedDib.size()));
    Put32(out, 0);
    Put32(out, std::uint32_t(14 + 40 + table));
    out.insert(out.end(), packedDib.begin(), packedDib.end());
    return out;
}

std::vector<std::uint8_t> Bmp24File(int width, int height, const std::function<std::uint32_t(int, int)>& rgb)
{
    DibSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = 24;
    spec.pixel = rgb;
    return BmpFileOf(PackedDib(spec));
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
    return folder ? folder : "";
}
