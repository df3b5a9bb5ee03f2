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
    int GetDecalTransparency() const { return m_transparency ? 1 : 0; }
    HRESULT SetDecalTransparentColor(D3DCOLOR color);
    D3DCOLOR GetDecalTransparentColor() const { return m_keyColor; }
    HRESULT SetCacheOptions(std::int32_t importance, std::uint32_t flags)
    {
        m_importance = importance;
        m_cacheFlags = flags;
        return D3DRM_OK;
    }
    HRESULT SetShades(std::uint32_t shades);
    HRESULT SetColors(std::uint32_t colors);
    std::uint32_t GetShades() const { return m_shades; }
    std::uint32_t GetColors() const { return m_colors; }
    // Re-reads the image's pixels (and palette) after the program changed them.
    HRESULT Changed(std::uint32_t flags, std::uint32_t rectCount, const void* rects);
    D3DRMIMAGE* GetImage() const { return m_image; }

    // Library side: texels as 0xAARRGGBB, alpha 0 where the pixel has the transparent colour.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::uint32_t* Texels() const { return m_texels.data(); }
    // The same texels as 5:6:5 for drawing into 16-bit targets, each spread out over 32 bits as
    // 0b00000gggggg00000rrrrr000000bbbbb so that filtering scales all three channels with one
    // multiplication; followed by Width() x Height() words that hold each texel as plain 5:6:5 in
    // the low half and its right-hand neighbour (the row repeats) in the high half, so that
    // filtering reads two texels at a time.
    const std::uint32_t* Spread565() const { return m_spread565.data(); }
    bool Transparent() const { return m_transparency; }
    // The texels for keyed drawing: transparent texels take the colour of their opaque neighbours, so
    // that filtering does not darken the edges of a cut-out.
    const std::uint32_t* KeyedTexels() const { return m_keyed.empty() ? m_texels.data() : m_keyed.data(); }
    std::uint32_t Texel(int x, int y) const { return m_texels[static_cast<std::size_t>(y) * m_width + x]; }
    // Changes whenever the texels do, and is never the same for two textures: a drawing that used
    // the same contents can be told apart from one that would use others.
    std::uint64_t ContentsSerial() const { return m_contentsSerial; }

protected:
    explicit IDirect3DRMTexture(D3DRMIMAGE* image)
        : m_image(image)
    {
    }
    void* FindInterface(REFIID iid) override;
    bool Convert();
    void BuildKeyed();
    void NoteNewContents();

private:
    D3DRMIMAGE* m_image;
    int m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_texels;
    std::vector<std::uint32_t> m_keyed;
    std::vector<std::uint32_t> m_spread565;
    bool m_transparency = false;
    D3DCOLOR m_keyColor = 0;
    std::int32_t m_importance = 0;
    std::uint32_t m_cacheFlags = 0;
    std::uint32_t m_shades = 16;
    std::uint32_t m_colors = 8;
    std::uint64_t m_contentsSerial = 0;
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
