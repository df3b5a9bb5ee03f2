#pragma once
// The memory a device draws into: a colour buffer in one of the display's pixel layouts and an
// optional depth buffer. A RenderSurface lends that memory for the length of one render.

#include <cstdint>
#include <memory>
#include <vector>

namespace d3drm {

enum class PixelLayout { RGB565,
    RGB555,
    XRGB8888 };

struct RenderTarget {
    std::uint8_t* color = nullptr;
    std::int32_t colorPitch = 0; // bytes per row
    PixelLayout layout = PixelLayout::RGB565;
    std::uint8_t* depth = nullptr;
    std::int32_t depthPitch = 0;
    int depthBits = 0; // 0 (none), 16 or 32
    int width = 0, height = 0;
};

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Fills target with the memory to draw into; false when the memory is not available now.
    virtual bool Lock(RenderTarget& target) = 0;
    virtual void Unlock() = 0;
};

// Colour and depth buffers in plain memory, for tests and off-screen work.
class MemoryRenderSurface : public RenderSurface {
public:
    MemoryRenderSurface(int width, int height, PixelLayout layout, int depthBits);
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool Lock(RenderTarget& target) override;
    void Unlock() override { }

    PixelLayout Layout() const { return m_layout; }
    // The pixel at (x, y) as 0xRRGGBB, widened from the layout's precision.
    std::uint32_t ColorAt(int x, int y) const;
    std::uint32_t RawAt(int x, int y) const;
    std::uint32_t DepthAt(int x, int y) const;
    const std::uint8_t* Pixels() const { return m_color.data(); }
    int Pitch() const { return m_pitch; }

private:
    int m_width, m_height;
    PixelLayout m_layout;
    int m_depthBits;
    int m_pitch;
    std::vector<std::uint8_t> m_color;
    std::vector<std::uint8_t> m_depth;
};

// 0xRRGGBB to the layout's pixel value, and back (widening low-precision channels).
std::uint32_t PackColor(PixelLayout layout, std::uint32_t rgb);
std::uint32_t UnpackColor(PixelLayout layout, std::uint32_t pixel);
inline int BytesPerPixel(PixelLayout layout)
{
    return layout == PixelLayout::XRGB8888 ? 4 : 2;
}

} // namespace d3drm
