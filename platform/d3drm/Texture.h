#pragma once
// Textures made from in-memory images. The pixels are converted once into 32-bit texels when the
// texture is made (and again on Changed); the image must stay alive as long as the texture.

#include <cstdint>
#include <vector>

#include "platform/d3drm/RMObject.h"

class IDirect3DRMTexture : public IDirect3DRMVisual {
public:
    // With decal transparency on, texels of the transparent colour (black unless set) are not drawn.
    HRESULT SetDecalTransparency(int on);
    int GetDecalTransparency() const { return transparency_ ? 1 : 0; }
    HRESULT SetDecalTransparentColor(D3DCOLOR color);
    D3DCOLOR GetDecalTransparentColor() const { return keyColor_; }
    HRESULT SetCacheOptions(std::int32_t importance, std::uint32_t flags)
    {
        importance_ = importance;
        cacheFlags_ = flags;
        return D3DRM_OK;
    }
    HRESULT SetShades(std::uint32_t shades);
    HRESULT SetColors(std::uint32_t colors);
    std::uint32_t GetShades() const { return shades_; }
    std::uint32_t GetColors() const { return colors_; }
    // Re-reads the image's pixels (and palette) after the program changed them.
    HRESULT Changed(std::uint32_t flags, std::uint32_t rectCount, const void* rects);
    D3DRMIMAGE* GetImage() const { return image_; }

    // Library side: texels as 0xAARRGGBB, alpha 0 where the pixel has the transparent colour.
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Texels() const { return texels_.data(); }
    // The same texels as 5:6:5 for drawing into 16-bit targets, each spread out over 32 bits as
    // 0b00000gggggg00000rrrrr000000bbbbb so that filtering scales all three channels with one
    // multiplication.
    const std::uint32_t* Spread565() const { return spread565_.data(); }
    bool Transparent() const { return transparency_; }
    // The texels for keyed drawing: transparent texels take the colour of their opaque neighbours, so
    // that filtering does not darken the edges of a cut-out.
    const std::uint32_t* KeyedTexels() const { return keyed_.empty() ? texels_.data() : keyed_.data(); }
    std::uint32_t Texel(int x, int y) const { return texels_[static_cast<std::size_t>(y) * width_ + x]; }

protected:
    explicit IDirect3DRMTexture(D3DRMIMAGE* image)
        : image_(image)
    {
    }
    void* FindInterface(REFIID iid) override;
    bool Convert();
    void BuildKeyed();

private:
    D3DRMIMAGE* image_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> texels_;
    std::vector<std::uint32_t> keyed_;
    std::vector<std::uint32_t> spread565_;
    bool transparency_ = false;
    D3DCOLOR keyColor_ = 0;
    std::int32_t importance_ = 0;
    std::uint32_t cacheFlags_ = 0;
    std::uint32_t shades_ = 16;
    std::uint32_t colors_ = 8;
};

class IDirect3DRMTexture3 : public IDirect3DRMTexture {
public:
    // Makes a texture from an image; D3DRMERR_BADVALUE for an image that cannot be read.
    static HRESULT Create(D3DRMIMAGE* image, IDirect3DRMTexture3** out);

protected:
    explicit IDirect3DRMTexture3(D3DRMIMAGE* image)
        : IDirect3DRMTexture(image)
    {
    }
    void* FindInterface(REFIID iid) override;
};
