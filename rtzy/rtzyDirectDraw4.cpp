/*
 * Wraps the DirectDraw object and builds surfaces from bitmap data. A bitmap from a store record
 * or a file is first reduced to a packed DIB. CheckDib confirms the DIB lies wholly inside the
 * bytes and copies it with slack. The DIB becomes a device-dependent bitmap through the new
 * surface's device context, and CopyBitmapToSurface blits it into the surface. Small holders give
 * back the surface DC, memory DC and bitmap on every exit, and the surface wrapper is dropped
 * whenever a step fails.
 */
#include "rtzy/rtzyDirectDraw4.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Images.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Room after a packed DIB so that the drawing layer's header reading never runs past the copy.
constexpr std::size_t kDibSlack = 1024;

// A packed DIB whose header, colour table and pixels were all found inside the given bytes,
// copied so that it can be handed to the drawing layer.
struct CheckedDib {
    std::vector<std::uint8_t> bytes;
    gdi::DibLayout layout;

    const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data()); }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    // The pixels are taken to follow the header and colour table directly, which is the packed
    // form CheckDib accepts.
    const void* Pixels() const { return bytes.data() + layout.headerBytes; }
};

std::optional<CheckedDib> CheckDib(std::span<const std::uint8_t> dib)
{
    // The payload starts with a BITMAPINFOHEADER (or one of its longer successors).
    if (dib.size() < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    DWORD headerSize;
    std::memcpy(&headerSize, dib.data(), sizeof headerSize);
    // A declared header size smaller than the basic header is rejected before ReadDibLayout looks
    // further.
    if (headerSize < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    auto layout = gdi::ReadDibLayout(dib);
    if (!layout || layout->headerBytes > dib.size())
        return std::nullopt;
    const std::size_t available = dib.size() - layout->headerBytes;
    // Example: stride 4 and height 2 need 8 bytes of pixels; with 1070 bytes and a 1064-byte
    // header only 6 remain, so the DIB is rejected.
    const std::size_t rowBytes = layout->stride * std::size_t(layout->height);
    // Run-length pixels are compressed, so their stated image size is checked instead of stride
    // times height.
    const bool runLength = layout->compression == BI_RLE8 || layout->compression == BI_RLE4;
    if (runLength ? layout->imageBytes > available : rowBytes > available)
        return std::nullopt;
    CheckedDib checked;
    checked.layout = *layout;
    checked.bytes.assign(dib.begin(), dib.end());
    // The copy is zero-padded to at least the header plus full rows (run-length data may be
    // shorter), then the slack is added, so reads at the computed sizes stay inside the copy.
    checked.bytes.resize(std::max(dib.size(), layout->headerBytes + rowBytes) + kDibSlack, 0);
    return checked;
}

// Holds a surface's device context and gives it back on scope exit; the surface must still exist
// at that point.
struct DcOfSurface {
    IDirectDrawSurface4* surface;
    HDC dc { nullptr };
    ~DcOfSurface()
    {
        if (dc)
            surface->ReleaseDC(dc);
    }
};

struct MemoryDc {
    HDC dc { nullptr };
    ~MemoryDc()
    {
        if (dc)
            DeleteDC(dc);
    }
};

struct OwnedBitmap {
    HBITMAP bitmap { nullptr };
    ~OwnedBitmap()
    {
        if (bitmap)
            DeleteObject(bitmap);
    }
};

}

std::string RtzyBitmapRecordName(std::string_view name)
{
    // Example: "Tiles.Big.bmp" gives "tiles", while ".bmp" gives an empty key, which the store
    // loader treats as a missing record.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return {};
    std::string key(name.substr(0, dot));
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

rtzyDirectDraw4::rtzyDirectDraw4(IDirectDraw4* directDraw)
    : m_pIDD4(directDraw)
{
}

rtzyDirectDraw4::~rtzyDirectDraw4()
{
    if (m_pIDD4)
        m_pIDD4->Release();
}

bool rtzyDirectDraw4::SetCooperativeLevel(HWND window, DWORD flags)
{
    return Record(m_pIDD4->SetCooperativeLevel(window, flags));
}

bool rtzyDirectDraw4::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags)
{
    return Record(m_pIDD4->SetDisplayMode(width, height, bitsPerPixel, refreshRate, flags));
}

bool rtzyDirectDraw4::RestoreDisplayMode()
{
    return Record(m_pIDD4->RestoreDisplayMode());
}

bool rtzyDirectDraw4::GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free)
{
    return Record(m_pIDD4->GetAvailableVidMem(caps, total, free));
}

IDirectDrawSurface4* rtzyDirectDraw4::CreateSurfaceInterface(DDSURFACEDESC2& desc)
{
    IDirectDrawSurface4* surface = nullptr;
    // A success code that comes with a null surface is still treated as a failure.
    if (!Record(m_pIDD4->CreateSurface(&desc, &surface, nullptr)) || surface == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirectDraw4::CreateSurfaceInterface couldn't create IDirectDrawSurface4 (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    return surface;
}

std::unique_ptr<rtzyDirectDrawSurface4> rtzyDirectDraw4::CreateSurface(DDSURFACEDESC2& desc)
{
    IDirectDrawSurface4* surface = nullptr;
    if (!Record(m_pIDD4->CreateSurface(&desc, &surface, nullptr)) || surface == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirectDraw4::CreateSurface couldn't create IDirectDrawSurface4 (%s)",
            RtzyErrorName(m_lastResult).c_str());
        return nullptr;
    }
    // Passing true makes the wrapper release the reference when it goes.
    return std::make_unique<rtzyDirectDrawSurface4>(surface, true);
}

std::unique_ptr<rtzyDirectDrawSurface4> rtzyDirectDraw4::CreateSurfaceFromBMP(ZyDataStore& store,
    std::string_view name, DDSURFACEDESC2& desc)
{
    const std::string key = RtzyBitmapRecordName(name);
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // An empty key or a non-zero Get result takes the fallback; Free is called only on the path
    // where Get succeeded.
    if (key.empty() || store.Get(key, data, size) != 0) {
        // No such record: a 1 by 1 surface holding a black 16-bit pixel.
        OwnedBitmap bitmap { CreateBitmap(1, 1, 1, 16, nullptr) };
        // If CreateBitmap fails, the null bitmap makes CopyBitmapToSurface log a SelectObject
        // failure and return null.
        return CopyBitmapToSurface(bitmap.bitmap, 1, 1, desc);
    }
    auto surface = CreateSurfaceFromDIB({ data, size }, desc);
    // The record can be freed here because CheckDib copied the bytes before any later use.
    store.Free(data);
    return surface;
}

std::unique_ptr<rtzyDirectDrawSurface4> rtzyDirectDraw4::CreateSurfaceFromBMP(std::string_view path,
    DDSURFACEDESC2& desc)
{
    const auto file = gdi::ReadImageFile(path);
    constexpr std::size_t kFileHeader = sizeof(BITMAPFILEHEADER);
    // The 14-byte file header must be present before its "BM" mark and its pixel offset at byte 10
    // are read.
    if (!file || file->size() < kFileHeader || (*file)[0] != 'B' || (*file)[1] != 'M') {
        rtzyLog::Library().Log("\r\nrtzyDirectDraw4::CreateSurfaceFromBMP couldn't read bitmap file '%.*s'.",
            int(path.size()), path.data());
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes(*file);
    const auto dib = bytes.subspan(kFileHeader);
    // The file header says where the pixels are; join them to the header when they lie apart.
    const auto layout = gdi::ReadDibLayout(dib);
    DWORD offBits;
    std::memcpy(&offBits, bytes.data() + 10, sizeof offBits);
    // Example: with a 40-byte header and no colour table, offBits 54 means the pixels follow
    // directly, so the slice is used as is. With offBits 70, a 16-byte gap is skipped by copying
    // the header and appending the bytes from 70 on. An offset beyond the file falls back to the
    // plain slice.
    if (layout && offBits > kFileHeader + layout->headerBytes && offBits <= bytes.size()) {
        std::vector<std::uint8_t> packed(dib.begin(), dib.begin() + std::ptrdiff_t(layout->headerBytes));
        packed.insert(packed.end(), bytes.begin() + offBits, bytes.end());
        return CreateSurfaceFromDIB(packed, desc);
    }
    return CreateSurfaceFromDIB(dib, desc);
}

std::unique_ptr<rtzyDirectDrawSurface4> rtzyDirectDraw4::CreateSurfaceFromDIB(std::span<const std::uint8_t> dib,
    DDSURFACEDESC2& desc)
{
    const auto checked = CheckDib(dib);
    if (!checked) {
        rtzyLog::Library().Log("\r\nrtzyDirectDraw4::CreateSurfaceFromBMP bitmap is damaged or truncated.");
        return nullptr;
    }
    const int width = checked->layout.width;
    const int height = checked->layout.height;
    // The caller's description receives the bitmap's size, so afterwards it matches the surface
    // created.
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    auto surface = CreateSurface(desc);
    if (!surface)
        return nullptr;

    OwnedBitmap bitmap;
    {
        DcOfSurface target { surface->GetInterface() };
        if (surface->GetDC(&target.dc))
            bitmap.bitmap = CreateDIBitmap(target.dc, checked->Header(), CBM_INIT, checked->Pixels(), checked->Info(),
                DIB_RGB_COLORS);
    }
    return CopyBitmapToSurface(bitmap.bitmap, width, height, desc, std::move(surface));
}

std::unique_ptr<rtzyDirectDrawSurface4> rtzyDirectDraw4::CopyBitmapToSurface(HBITMAP bitmap, int width, int height,
    DDSURFACEDESC2& desc, std::unique_ptr<rtzyDirectDrawSurface4> surface)
{
    // Only the store fallback arrives without a surface; here it gets one sized to the bitmap.
    if (!surface) {
        desc.dwWidth = DWORD(width);
        desc.dwHeight = DWORD(height);
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        surface = CreateSurface(desc);
        if (!surface)
            return nullptr;
    }
    rtzyLog& log = rtzyLog::Library();
    DcOfSurface target { surface->GetInterface() };
    // The result is not checked here. A null DC makes CreateCompatibleDC build a screen-compatible
    // one, the blit below is then skipped, and the failure is reported as a failed blit.
    surface->GetDC(&target.dc);
    MemoryDc memory { CreateCompatibleDC(target.dc) };
    if (memory.dc == nullptr) {
        log.Log("\r\nrtzyDirectDraw4::CreateSurfaceFromBMP CreateCompatibleDC failed.");
        return nullptr;
    }
    const HGDIOBJ previous = bitmap ? SelectObject(memory.dc, bitmap) : nullptr;
    // A null bitmap and a failed selection both end here; the surface argument is dropped along
    // with the return.
    if (previous == nullptr || previous == HGDI_ERROR) {
        log.Log("\r\nrtzyDirectDraw4::CreateSurfaceFromBMP SelectObject failed.");
        return nullptr;
    }
    const bool copied = target.dc != nullptr && BitBlt(target.dc, 0, 0, width, height, memory.dc, 0, 0, SRCCOPY);
    // The old object is selected back before the holders delete the memory DC and the bitmap, so
    // the bitmap is no longer selected when it is deleted.
    SelectObject(memory.dc, previous);
    if (!copied) {
        log.Log("\r\nrtzyDirectDraw4::CreateSurfaceFromBMP couldn't blit DIB to surface.");
        return nullptr;
    }
    // The holders end in reverse order, memory DC first and then the surface DC, while the surface
    // itself lives on in the returned wrapper.
    return surface;
}

std::unique_ptr<rtzyDirect3D3> rtzyDirectDraw4::CreateDirect3D3()
{
    void* queried = nullptr;
    // The reference QueryInterface adds passes to the new wrapper.
    if (!Record(m_pIDD4->QueryInterface(IID_IDirect3D3, &queried)) || queried == nullptr) {
        rtzyLog::Library().Log("\r\nrtzyDirectDraw4::CreateDirect3D3 Couldn't create Direct3D3 Interface!");
        return nullptr;
    }
    return std::make_unique<rtzyDirect3D3>(static_cast<IDirect3D3*>(queried));
}
