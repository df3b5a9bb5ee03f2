#pragma once

// Textures: retained-mode images made from packed DIBs (store records), bitmap files and DIB
// sections, the textures over them, and named texture lists that load a missing texture on
// demand from the list's artwork store (or from a bitmap file when the list names no store).
//
// Every bitmap goes through the drawing layer's bounds-checked DIB reader, so colour tables
// shorter than the depth allows, bit-field masks and top-down rows decode as the sprite and
// surface loaders decode them. Images are top-down with one pixel buffer and aspect 1:1.

#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyObList.h"

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtzy/Forward.h"

class rtzyD3DRMIMAGE : public D3DRMIMAGE {
public:
    rtzyD3DRMIMAGE() = default;
    rtzyD3DRMIMAGE(const rtzyD3DRMIMAGE&) = delete;
    rtzyD3DRMIMAGE& operator=(const rtzyD3DRMIMAGE&) = delete;

    // A bitmap file (a Windows path through the drive table, or a host path starting with "/").
    bool CreateFromFile(std::string_view path);
    // The record named by the text before the name's first "." in lower case.
    bool CreateFromDataStore(ZyDataStore& store, std::string_view name);
    // A DIB section; false for any other bitmap.
    bool CreateFromHBITMAP(HBITMAP bitmap);
    // A packed DIB: header, colour table and pixels in one block, all checked against its size.
    bool CreateFromBITMAPINFO(std::span<const std::uint8_t> packedDib);
    // A header followed in memory by its colour table, and bottom-up (or top-down) pixel rows.
    bool CreateFromDIB(const BITMAPINFO* info, const void* bits);

    std::span<const D3DRMPALETTEENTRY> Palette() const { return m_palette; }

private:
    bool TakeDecoded(const struct DecodedDib& decoded);

    std::vector<std::uint8_t> m_pixels;
    std::vector<D3DRMPALETTEENTRY> m_palette;
};

class rtzyDirect3DRMTexture3 : public rtzyDirect3DRMVisual {
public:
    rtzyDirect3DRMTexture3() = default;
    // Takes the texture's reference and the image it reads (null for a platform-loaded one).
    rtzyDirect3DRMTexture3(IDirect3DRMTexture3* texture, std::unique_ptr<rtzyD3DRMIMAGE> image);
    ~rtzyDirect3DRMTexture3() override;

    IUnknown* GetVisual() const override { return m_pTexture; }
    IDirect3DRMTexture3* GetTexture() const { return m_pTexture; }
    const rtzyD3DRMIMAGE* GetImage() const { return m_image.get(); }

    // Takes the texture (and the image it reads) and binds the wrapper as its application data.
    void SetInterface(IDirect3DRMTexture3* texture, std::unique_ptr<rtzyD3DRMIMAGE> image = nullptr);
    bool SetCacheOptions(std::int32_t importance, std::uint32_t flags);
    bool SetDecalTransparency(bool on);
    // The colour (0xRRGGBB) that a decal leaves transparent.
    bool SetDecalTransparentColor(D3DCOLOR color);

private:
    void Drop();

    IDirect3DRMTexture3* m_pTexture { nullptr };
    // Declared after the texture so that it goes after it: the texture reads its pixels.
    std::unique_ptr<rtzyD3DRMIMAGE> m_image;
};

class rtzyTexture : public rtzyDirect3DRMTexture3 {
public:
    rtzyTexture() = default;
    rtzyTexture(IDirect3DRMTexture3* texture, std::unique_ptr<rtzyD3DRMIMAGE> image, std::string name)
        : rtzyDirect3DRMTexture3(texture, std::move(image))
        , m_name(std::move(name))
    {
    }

    bool CreateFromDIB(HBITMAP bitmap);
    bool CreateFromDIB(std::span<const std::uint8_t> packedDib);
    bool CreateFromDataStore(ZyDataStore& store, std::string_view name, bool imageBased);

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool IsMarked() const { return m_used; }
    void SetMarked(bool used) { m_used = used; }

private:
    bool TakeImage(std::unique_ptr<rtzyD3DRMIMAGE> image);

    std::string m_name;
    bool m_used { false };
};

class rtzyTextureList : public rtzyObList {
public:
    rtzyTextureList() = default;
    // Textures still held are deleted with the list's own log lines (the base's destructor no
    // longer sees this list's DeleteAll).
    ~rtzyTextureList() override;

    // The first texture of exactly that name; with load on, a missing one is loaded from the
    // store (opened for this lookup only) or, without a store name, from the file of that name,
    // and appended. Null (logged) when there is none.
    rtzyTexture* Find(std::string_view name, bool load);
    void DeleteAll() override;
    void ClearMarks();
    // The textures of the props, each marked once; the number newly marked.
    int MarkUsed(const rtzyPropList& props);
    // The next marked texture from the position on (which moves past it), or null at the end.
    rtzyTexture* GetNextMarked(POSITION& position) const;

    void SetStoreName(std::string name) { m_storeName = std::move(name); }
    const std::string& GetStoreName() const { return m_storeName; }

private:
    std::string m_storeName;
};
