#pragma once
// The retained-mode device: the surface the scene is drawn into and the device-wide settings that
// cap every group's own (quality, texture filtering, dithering).

#include <memory>

#include "platform/d3drm/RMObject.h"
#include "platform/d3drm/RenderTarget.h"

class IDirect3DRMDevice3 : public IDirect3DRMObject {
public:
    explicit IDirect3DRMDevice3(std::shared_ptr<d3drm::RenderSurface> surface)
        : surface_(std::move(surface))
    {
    }

    std::uint32_t GetWidth() const { return static_cast<std::uint32_t>(surface_->Width()); }
    std::uint32_t GetHeight() const { return static_cast<std::uint32_t>(surface_->Height()); }
    HRESULT SetBufferCount(std::uint32_t count);
    std::uint32_t GetBufferCount() const { return bufferCount_; }
    HRESULT SetQuality(D3DRMRENDERQUALITY quality);
    D3DRMRENDERQUALITY GetQuality() const { return quality_; }
    HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality);
    D3DRMTEXTUREQUALITY GetTextureQuality() const { return textureQuality_; }
    HRESULT SetDither(int on)
    {
        dither_ = on != 0;
        return D3DRM_OK;
    }
    int GetDither() const { return dither_ ? 1 : 0; }
    HRESULT SetShades(std::uint32_t shades);
    std::uint32_t GetShades() const { return shades_; }
    // Ends a frame. The program presents the back buffer itself (by flipping), so this only counts.
    HRESULT Update()
    {
        ++updates_;
        return D3DRM_OK;
    }

    // Library side.
    d3drm::RenderSurface& Surface() const { return *surface_; }
    std::uint32_t UpdateCount() const { return updates_; }
    bool Bilinear() const { return textureQuality_ != D3DRMTEXTURE_NEAREST && textureQuality_ != D3DRMTEXTURE_MIPNEAREST; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    std::shared_ptr<d3drm::RenderSurface> surface_;
    std::uint32_t bufferCount_ = 1;
    D3DRMRENDERQUALITY quality_ = D3DRMRENDER_FLAT;
    D3DRMTEXTUREQUALITY textureQuality_ = D3DRMTEXTURE_NEAREST;
    bool dither_ = true;
    std::uint32_t shades_ = 32;
    std::uint32_t updates_ = 0;
};
