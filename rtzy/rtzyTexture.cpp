/*
 * Turns bitmaps into textures. A packed DIB, a header with bits, a GDI DIB section, a file or a
 * data store record is decoded into pixel rows and copied into a D3DRM image that points into its
 * own buffers. The library then makes a texture interface from that image, and the wrapper keeps
 * the interface and the image together. The texture list finds textures by name and, when asked,
 * loads a missing one from its store, or from disk without a store name, and keeps it. Marks let
 * callers pick out the textures that props use.
 */
#include "rtzy/rtzyTexture.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyProp.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"

#include <cstring>
#include <optional>

struct DecodedDib {
    gdi::DibPixels pixels;
};

namespace {

constexpr int kPaletteEntries = 256;
constexpr std::uint32_t kIndexedMask = 0xFC;

}

// Copies exactly stride times height bytes, dropping any extra and rejecting shorter input. The
// image's buffer and palette pointers refer to this object's own vectors, so they stay valid only
// while those vectors are not reassigned.
bool rtzyD3DRMIMAGE::TakeDecoded(const DecodedDib& decoded)
{
    const gdi::DibLayout& layout = decoded.pixels.layout;
    const gdi::PixelFormat& format = layout.format;
    const int depth = format.bitCount;
    if (layout.width <= 0 || layout.height <= 0)
        return false;
    const std::size_t bytesPerLine = gdi::StrideFor(layout.width, depth);
    if (decoded.pixels.rows.size() < bytesPerLine * std::size_t(layout.height))
        return false;

    m_pixels.assign(decoded.pixels.rows.begin(), decoded.pixels.rows.begin() + std::ptrdiff_t(bytesPerLine * std::size_t(layout.height)));
    m_palette.clear();
    width = layout.width;
    height = layout.height;
    aspectx = 1;
    aspecty = 1;
    this->depth = depth;
    rgb = depth > 8 ? 1 : 0;
    bytes_per_line = int(bytesPerLine);
    buffer1 = m_pixels.data();
    buffer2 = nullptr;
    alpha_mask = 0;
    if (depth > 8) {
        // The masks the bitmap really uses (5:5:5 unless it gives bit fields).
        red_mask = format.redMask;
        green_mask = format.greenMask;
        blue_mask = format.blueMask;
        palette_size = 0;
        palette = nullptr;
        return true;
    }
    // Indexed images always get a 256-entry palette: entries the bitmap does not supply stay
    // black, and any beyond 256 are ignored.
    red_mask = green_mask = blue_mask = alpha_mask = kIndexedMask;
    m_palette.assign(kPaletteEntries, D3DRMPALETTEENTRY { 0, 0, 0, 0 });
    for (std::size_t i = 0; i < layout.palette.size() && i < m_palette.size(); ++i)
        m_palette[i] = { layout.palette[i].rgbRed, layout.palette[i].rgbGreen, layout.palette[i].rgbBlue, 0 };
    palette_size = kPaletteEntries;
    palette = m_palette.data();
    return true;
}

bool rtzyD3DRMIMAGE::CreateFromBITMAPINFO(std::span<const std::uint8_t> packedDib)
{
    auto decoded = gdi::DecodePackedDib(packedDib);
    if (!decoded)
        return false;
    return TakeDecoded(DecodedDib { std::move(*decoded) });
}

bool rtzyD3DRMIMAGE::CreateFromDIB(const BITMAPINFO* info, const void* bits)
{
    if (info == nullptr || bits == nullptr)
        return false;
    auto layout = gdi::LayoutOfInfo(info);
    if (!layout)
        return false;
    // The bits are taken to span stride times height bytes from the given pointer.
    auto decoded = gdi::DecodeDib(*layout,
        { static_cast<const std::uint8_t*>(bits), layout->stride * std::size_t(layout->height) });
    if (!decoded)
        return false;
    return TakeDecoded(DecodedDib { std::move(*decoded) });
}

// GetObject returns the full DIBSECTION size only for a DIB section; any other bitmap gives a
// different size and is rejected.
bool rtzyD3DRMIMAGE::CreateFromHBITMAP(HBITMAP bitmap)
{
    DIBSECTION section {};
    if (bitmap == nullptr || GetObject(bitmap, sizeof section, &section) != int(sizeof section)
        || section.dsBm.bmBits == nullptr)
        return false;
    // A DIB section keeps its colour table apart from its header: join them for the reader.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD) + 256 * sizeof(RGBQUAD), 0);
    BITMAPINFOHEADER header = section.dsBmih;
    header.biSize = sizeof(BITMAPINFOHEADER);
    std::size_t offset = sizeof header;
    if (header.biCompression == BI_BITFIELDS) {
        std::memcpy(info.data() + offset, section.dsBitfields, sizeof section.dsBitfields);
        offset += sizeof section.dsBitfields;
    } else if (header.biBitCount <= 8) {
        RGBQUAD table[256] {};
        UINT count = 0;
        // The colour table can only be read through a device context with the bitmap selected. If
        // the context cannot be made, the count stays 0 and no entries are copied.
        if (HDC dc = CreateCompatibleDC(nullptr)) {
            const HGDIOBJ previous = SelectObject(dc, bitmap);
            count = GetDIBColorTable(dc, 0, 256, table);
            if (previous && previous != HGDI_ERROR)
                SelectObject(dc, previous);
            DeleteDC(dc);
        }
        header.biClrUsed = count;
        std::memcpy(info.data() + offset, table, count * sizeof(RGBQUAD));
    }
    // The header goes in last because biClrUsed may have changed above.
    std::memcpy(info.data(), &header, sizeof header);
    return CreateFromDIB(reinterpret_cast<const BITMAPINFO*>(info.data()), section.dsBm.bmBits);
}

bool rtzyD3DRMIMAGE::CreateFromFile(std::string_view path)
{
    const auto file = gdi::ReadImageFile(path);
    if (!file)
        return false;
    auto decoded = gdi::DecodeBmpFile(*file);
    if (!decoded)
        return false;
    return TakeDecoded(DecodedDib { std::move(*decoded) });
}

// A name without a dot gets one appended before it is turned into a record name. The store's
// buffer is freed even when the record is empty or cannot be decoded.
bool rtzyD3DRMIMAGE::CreateFromDataStore(ZyDataStore& store, std::string_view name)
{
    const std::string record = RtzyBitmapRecordName(name.find('.') == std::string_view::npos
            ? std::string(name) + "."
            : std::string(name));
    if (record.empty())
        return false;
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (store.Get(record, data, size) != 0)
        return false;
    const bool made = size != 0 && CreateFromBITMAPINFO({ data, size });
    store.Free(data);
    return made;
}

rtzyDirect3DRMTexture3::rtzyDirect3DRMTexture3(IDirect3DRMTexture3* texture, std::unique_ptr<rtzyD3DRMIMAGE> image)
{
    SetInterface(texture, std::move(image));
}

rtzyDirect3DRMTexture3::~rtzyDirect3DRMTexture3()
{
    Drop();
}

// App data is cleared only while it still holds this wrapper's address, so a value set by any
// other owner is left alone.
void rtzyDirect3DRMTexture3::Drop()
{
    if (m_pTexture) {
        if (m_pTexture->GetAppData() == reinterpret_cast<std::uintptr_t>(static_cast<rtzyDirect3DRMObject*>(this)))
            m_pTexture->SetAppData(0);
        m_pTexture->Release();
    }
    m_pTexture = nullptr;
    m_pObject = nullptr;
    m_image.reset();
}

// Drops any previous interface and image, then keeps the reference passed in; Drop releases it
// later.
void rtzyDirect3DRMTexture3::SetInterface(IDirect3DRMTexture3* texture, std::unique_ptr<rtzyD3DRMIMAGE> image)
{
    Drop();
    m_pTexture = texture;
    m_image = std::move(image);
    Bind(texture);
}

// Without an interface, this call and the two setters below record D3DRMERR_BADOBJECT and return
// its result.
bool rtzyDirect3DRMTexture3::SetCacheOptions(std::int32_t importance, std::uint32_t flags)
{
    if (m_pTexture == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pTexture->SetCacheOptions(importance, flags));
}

bool rtzyDirect3DRMTexture3::SetDecalTransparency(bool on)
{
    if (m_pTexture == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pTexture->SetDecalTransparency(on ? 1 : 0));
}

bool rtzyDirect3DRMTexture3::SetDecalTransparentColor(D3DCOLOR color)
{
    if (m_pTexture == nullptr)
        return Record(D3DRMERR_BADOBJECT);
    return Record(m_pTexture->SetDecalTransparentColor(color));
}

// The image stays with the interface made from it, for as long as the wrapper holds both. The name
// is not set here.
bool rtzyTexture::TakeImage(std::unique_ptr<rtzyD3DRMIMAGE> image)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    IDirect3DRMTexture3* texture = library ? library->CreateTextureInterface(*image) : nullptr;
    if (texture == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyTexture::CreateFromDIB couldn't create IDirect3DRMTexture3 from rtzyD3DRMIMAGE.");
        return false;
    }
    SetInterface(texture, std::move(image));
    return true;
}

bool rtzyTexture::CreateFromDIB(HBITMAP bitmap)
{
    auto image = std::make_unique<rtzyD3DRMIMAGE>();
    if (!image->CreateFromHBITMAP(bitmap)) {
        rtzyLog::Library().Log("\r\nrtzyTexture::CreateFromDIB couldn't create rtzyD3DRMIMAGE from bitmap.");
        return false;
    }
    return TakeImage(std::move(image));
}

bool rtzyTexture::CreateFromDIB(std::span<const std::uint8_t> packedDib)
{
    auto image = std::make_unique<rtzyD3DRMIMAGE>();
    if (!image->CreateFromBITMAPINFO(packedDib)) {
        rtzyLog::Library().Log("\r\nrtzyTexture::CreateFromDIB couldn't create rtzyD3DRMIMAGE from DIB.");
        return false;
    }
    return TakeImage(std::move(image));
}

// Only the image path is supported, and the name is stored only once the texture interface exists.
bool rtzyTexture::CreateFromDataStore(ZyDataStore& store, std::string_view name, bool imageBased)
{
    rtzyLog& log = rtzyLog::Library();
    const std::string text(name);
    if (!imageBased) {
        log.Log("\r\nrtzyTexture::CreateFromDataStore doesn't support non-D3DRMIMAGE (from file '%s').", text.c_str());
        return false;
    }
    auto image = std::make_unique<rtzyD3DRMIMAGE>();
    if (!image->CreateFromDataStore(store, name)) {
        log.Log("\r\nrtzyTexture::CreateFromDataStore couldn't create rtzyD3DRMIMAGE from file '%s'.", text.c_str());
        return false;
    }
    rtzyDirectX* library = rtzyDirectX::Current();
    IDirect3DRMTexture3* texture = library ? library->CreateTextureInterface(*image) : nullptr;
    if (texture == nullptr) {
        log.Log("\r\nrtzyTexture::CreateFromDataStore couldn't create IDirect3DRMTexture3 from rtzyD3DRMIMAGE.");
        return false;
    }
    SetInterface(texture, std::move(image));
    m_name = text;
    log.Log("\r\n --- loaded new (rtzyd3drmimage-based) texture '%s'.", text.c_str());
    return true;
}

// On a miss with load set, the store is opened for this one lookup and closed afterwards. Without
// a library nothing loads, and the miss is logged. A loaded texture is appended, and the list owns
// it from then on.
rtzyTexture* rtzyTextureList::Find(std::string_view name, bool load)
{
    for (POSITION position = GetHeadPosition(); position;) {
        auto* texture = static_cast<rtzyTexture*>(GetNext(position));
        if (texture->GetName() == name)
            return texture;
    }
    rtzyLog& log = rtzyLog::Library();
    const std::string text(name);
    if (!load) {
        log.Log("\r\nrtzyTextureList::Find error -- couldn't find texture '%s'", text.c_str());
        return nullptr;
    }
    rtzyDirectX* library = rtzyDirectX::Current();
    std::unique_ptr<rtzyTexture> loaded;
    if (!m_storeName.empty()) {
        ZyDataStore store;
        if (!store.Open(m_storeName, true)) {
            log.Log("\r\nrtzyTextureList::Find error -- couldn't open ZyDataStore for texture '%s'", text.c_str());
            return nullptr;
        }
        if (library)
            loaded = library->CreateTextureFromDataStore(store, name, true);
        store.Close();
    } else if (library) {
        loaded = library->CreateTextureFromFile(name, true);
    }
    if (!loaded) {
        log.Log("\r\nrtzyTextureList::Find error -- couldn't find texture '%s' (also looked on disk)", text.c_str());
        return nullptr;
    }
    AddTail(loaded.get());
    return loaded.release();
}

rtzyTextureList::~rtzyTextureList()
{
    if (!IsEmpty())
        DeleteAll();
}

// Removes and deletes textures from the head, one at a time, until the list is empty.
void rtzyTextureList::DeleteAll()
{
    rtzyLog& log = rtzyLog::Library();
    log.Log("\r\nrtzyTextureList::DeleteAll -- there are %u textures to delete", unsigned(GetCount()));
    while (!IsEmpty()) {
        auto* texture = static_cast<rtzyTexture*>(RemoveHead());
        log.Log("\r\nrtzyTextureList::DeleteAll -- deleting texture ('%s')", texture->GetName().c_str());
        delete texture;
    }
}

void rtzyTextureList::ClearMarks()
{
    for (POSITION position = GetHeadPosition(); position;)
        static_cast<rtzyTexture*>(GetNext(position))->SetMarked(false);
}

// A texture shared by several props is counted once. Marks from earlier calls stay set and are not
// counted again, so ClearMarks comes first for a fresh count.
int rtzyTextureList::MarkUsed(const rtzyPropList& props)
{
    int marked = 0;
    for (POSITION position = props.GetHeadPosition(); position;) {
        const auto* prop = static_cast<const rtzyProp*>(props.GetNext(position));
        rtzyTexture* texture = prop->GetTexture();
        if (texture && !texture->IsMarked()) {
            texture->SetMarked(true);
            ++marked;
        }
    }
    return marked;
}

// Advances position past the texture it returns, so repeated calls from the head visit each marked
// texture once. It returns null once position runs out.
rtzyTexture* rtzyTextureList::GetNextMarked(POSITION& position) const
{
    while (position) {
        auto* texture = static_cast<rtzyTexture*>(GetNext(position));
        if (texture->IsMarked())
            return texture;
    }
    return nullptr;
}
