#pragma once
// The retained-mode device: the surface the scene is drawn into and the device-wide settings that
// cap every group's own (quality, texture filtering, dithering).

#include <memory>

#include "platform/d3drm/RMObject.h"
#include "platform/d3drm/RenderTarget.h"

class IDirect3DRMDevice3 : public IDirect3DRMObject {
public:
    explicit IDirect3DRMDevice3(std::shared_ptr<d3drm::RenderSurface> surface)
        : m_surface(std::move(surface))
    {
    }

    std::uint32_t GetWidth() const { return static_cast<std::uint32_t>(m_surface->Width()); }
    std::uint32_t GetHeight() const { return static_cast<std::uint32_t>(m_surface->Height()); }
    HRESULT SetBufferCount(std::uint32_t count);
    std::uint32_t GetBufferCount() const { return m_bufferCount; }
    HRESULT SetQuality(D3DRMRENDERQUALITY quality);
    D3DRMRENDERQUALITY GetQuality() const { return m_quality; }
    HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality);
    D3DRMTEXTUREQUALITY GetTextureQuality() const { return m_textureQuality; }
    HRESULT SetDither(int on)
    {
        m_dither = on != 0;
        return D3DRM_OK;
    }
    int GetDither() const { return m_dither ? 1 : 0; }
    HRESULT SetShades(std::uint32_t shades);
    std::uint32_t GetShades() const { return m_shades; }
    // Ends a frame. The program presents the back buffer itself (by flipping), so this only counts.
    HRESULT Update()
    {
        ++m_updates;
        return D3DRM_OK;
    }

    // Library side.
    d3drm::RenderSurface& Surface() const { return *m_surface; }
    std::uint32_t UpdateCount() const { return m_updates; }
    bool Bilinear() const { return m_textureQuality != D3DRMTEXTURE_NEAREST && m_textureQuality != D3DRMTEXTURE_MIPNEAREST; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    std::shared_ptr<d3drm::RenderSurface> m_surface;
    std::uint32_t m_bufferCount = 1;
    D3DRMRENDERQUALITY m_quality = D3DRMRENDER_FLAT;
    D3DRMTEXTUREQUALITY m_textureQuality = D3DRMTEXTURE_NEAREST;
    bool m_dither = true;
    std::uint32_t m_shades = 32;
    std::uint32_t m_updates = 0;
};
