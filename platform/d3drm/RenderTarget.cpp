/*
 * Converts 0xRRGGBB colours to and from the three pixel layouts and backs a render target with
 * plain memory. PackColor drops each channel's low bits; UnpackColor widens them again by
 * repeating the high bits in the low ones, so 31 becomes 255 and 0 stays 0. MemoryRenderSurface
 * owns colour rows padded to four bytes and unpadded depth rows. Lock points a RenderTarget at
 * them, and RawAt, ColorAt and DepthAt read single pixels back.
 */
#include "platform/d3drm/RenderTarget.h"

#include <cstring>

namespace d3drm {

// For 0xFF8040 in RGB565: r 31, g 32, b 8 gives 0xF800 | 0x400 | 8 = 0xFC08. A layout not in the
// switch gives 0.
std::uint32_t PackColor(PixelLayout layout, std::uint32_t rgb)
{
    std::uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    switch (layout) {
    case PixelLayout::RGB565:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelLayout::RGB555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelLayout::XRGB8888:
        return rgb & 0xFFFFFF;
    }
    return 0;
}

std::uint32_t UnpackColor(PixelLayout layout, std::uint32_t p)
{
    std::uint32_t r, g, b;
    switch (layout) {
    case PixelLayout::RGB565:
        r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        r = (r << 3) | (r >> 2), g = (g << 2) | (g >> 4), b = (b << 3) | (b >> 2);
        return (r << 16) | (g << 8) | b;
    case PixelLayout::RGB555:
        r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        r = (r << 3) | (r >> 2), g = (g << 3) | (g >> 2), b = (b << 3) | (b >> 2);
        return (r << 16) | (g << 8) | b;
    case PixelLayout::XRGB8888:
        return p & 0xFFFFFF;
    }
    return 0;
}

// The pitch rounds each row up to a multiple of four bytes: 3 pixels of 16 bits take 6 bytes,
// padded to 8.
MemoryRenderSurface::MemoryRenderSurface(int width, int height, PixelLayout layout, int depthBits)
    : m_width(width)
    , m_height(height)
    , m_layout(layout)
    , m_depthBits(depthBits)
    , m_pitch(((width * BytesPerPixel(layout)) + 3) & ~3)
{
    m_color.assign(static_cast<std::size_t>(m_pitch) * height, 0);
    // Depth rows have no padding, and filling every byte with 0xFF starts each depth at the
    // largest value its width holds.
    if (depthBits)
        m_depth.assign(static_cast<std::size_t>(width) * height * (depthBits / 8), 0xFF);
}

bool MemoryRenderSurface::Lock(RenderTarget& t)
{
    t.color = m_color.data();
    t.colorPitch = m_pitch;
    t.layout = m_layout;
    t.depth = m_depthBits ? m_depth.data() : nullptr;
    t.depthPitch = m_width * (m_depthBits / 8);
    t.depthBits = m_depthBits;
    t.width = m_width;
    t.height = m_height;
    return true;
}

std::uint32_t MemoryRenderSurface::RawAt(int x, int y) const
{
    // The copy reads the pixel's bytes whatever their alignment; 4 bytes for XRGB8888, 2 for the
    // 16-bit layouts.
    const std::uint8_t* p = m_color.data() + static_cast<std::size_t>(y) * m_pitch + x * BytesPerPixel(m_layout);
    if (m_layout == PixelLayout::XRGB8888) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

std::uint32_t MemoryRenderSurface::ColorAt(int x, int y) const
{
    return UnpackColor(m_layout, RawAt(x, y));
}

std::uint32_t MemoryRenderSurface::DepthAt(int x, int y) const
{
    // Without a depth buffer every depth reads as 0; a width other than 16 bits is read as 4
    // bytes.
    if (!m_depthBits)
        return 0;
    const std::uint8_t* p = m_depth.data() + (static_cast<std::size_t>(y) * m_width + x) * (m_depthBits / 8);
    if (m_depthBits == 16) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace d3drm
