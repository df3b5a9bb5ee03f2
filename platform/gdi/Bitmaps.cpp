// Bitmaps: device-dependent ones (stored top-down in the device's format), DIB sections (stored
// as the header says, the caller gets the bits) and the conversions between them and DIBs.

#include "platform/gdi/Dib.h"
#include "platform/gdi/Internal.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// Upper bound on either side in pixels; CreateBitmapOfFormat rejects anything wider or taller.
constexpr int kMaxSide = 32768;
// Upper bound on one bitmap's pixel storage (256 MiB), checked as stride times height before
// anything is allocated.
constexpr std::size_t kMaxBitmapBytes = 256u * 1024 * 1024;

// Builds the colour table for indexed bitmaps created without one: black then white for 1 bit,
// otherwise an even grey ramp of 1 << bitCount entries.
std::vector<RGBQUAD> DefaultPalette(int bitCount)
{
    if (bitCount == 1)
        return { { 0, 0, 0, 0 }, { 255, 255, 255, 0 } };
    // A grey ramp for other indexed depths made without a table.
    const int entries = 1 << bitCount;
    std::vector<RGBQUAD> palette(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        // Spreads 0..255 over the entries: at 4 bits there are 16, so i = 1 gives 255 / 15 = 17
        // and the last entry reaches exactly 255.
        const BYTE v = static_cast<BYTE>(i * 255 / (entries - 1));
        palette[static_cast<std::size_t>(i)] = { v, v, v, 0 };
    }
    return palette;
}

// Picks the storage format of a device-dependent bitmap from its depth: fixed 5-6-5, 8-8-8 and
// x-8-8-8 layouts for the direct depths, an indexed format for every other depth.
PixelFormat DeviceFormatOfDepth(int bitCount)
{
    switch (bitCount) {
    case 16:
        return PixelFormat::Rgb565();
    case 24:
        return PixelFormat::Rgb888();
    case 32:
        return PixelFormat::Xrgb8888();
    default:
        return PixelFormat::Indexed(bitCount);
    }
}

// Copies decoded DIB rows (top-down, layout format) into a bitmap, converting the format.
void PutRows(const DibPixels& dib, Bitmap& bitmap, int firstRow, int rowCount)
{
    PixelView from;
    // The view is only read, as the copy's source; the cast just fits the view's non-const
    // pointer.
    from.bits = const_cast<std::uint8_t*>(dib.rows.data());
    from.width = dib.layout.width;
    from.height = dib.layout.height;
    from.pitch = static_cast<std::ptrdiff_t>(dib.layout.stride);
    from.format = dib.layout.format;
    from.palette = dib.layout.palette;
    const PixelView to = bitmap.View();
    const int w = std::min(from.width, to.width);
    // Clips to the rows the source has, the rows left below firstRow in the bitmap and the count
    // asked for: a 100-row bitmap with firstRow 90, rowCount 20 and a 20-row source copies 10
    // rows.
    const int h = std::min({ from.height, to.height - firstRow, rowCount });
    if (w > 0 && h > 0)
        CopyPixels(to, 0, firstRow, from, 0, 0, w, h);
}

} // namespace

// Allocates and registers a zero-filled bitmap; each bitmap constructor in this file goes through
// it, so the size limits hold for all of them. The returned handle points at the Bitmap itself.
HBITMAP CreateBitmapOfFormat(int width, int height, const PixelFormat& format, bool dibSection, bool topDown)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    if (StrideFor(width, format.bitCount) * static_cast<std::size_t>(height) > kMaxBitmapBytes)
        return nullptr;
    auto* bitmap = new Bitmap();
    bitmap->format = format;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = StrideFor(width, format.bitCount);
    bitmap->dibSection = dibSection;
    bitmap->topDown = topDown;
    bitmap->storage.assign(bitmap->stride * static_cast<std::size_t>(height), 0);
    // Indexed formats need a palette to convert through; callers with their own table overwrite
    // this default afterwards.
    if (format.IsIndexed())
        bitmap->palette = DefaultPalette(format.bitCount);
    RegisterObject(bitmap);
    return bitmap;
}

} // namespace gdi

using namespace gdi;

// Accepts only one plane and the six depths listed, returning nullptr before allocating otherwise;
// the result is device-dependent and stored top-down.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (planes != 1 || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32))
        return nullptr;
    HBITMAP bitmap = CreateBitmapOfFormat(width, height, DeviceFormatOfDepth(static_cast<int>(bitCount)), false, true);
    if (bitmap != nullptr && bits != nullptr) {
        // Rows handed to CreateBitmap are padded to whole 16-bit words.
        const std::size_t sourceStride = ((static_cast<std::size_t>(width) * bitCount + 15) / 16) * 2;
        // Copies only the bytes both row layouts have, so neither row is overrun; any leftover
        // bytes of a bitmap row stay zero.
        const std::size_t copy = std::min(sourceStride, bitmap->stride);
        for (int y = 0; y < height; ++y)
            std::memcpy(bitmap->storage.data() + static_cast<std::size_t>(y) * bitmap->stride,
                static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(y) * sourceStride, copy);
    }
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return nullptr;
    // A memory context is as deep as the bitmap selected into it (monochrome at first).
    if (dc->memory && dc->state.bitmap != nullptr) {
        // Takes the selected bitmap's format and, for indexed ones, its palette, so blits between
        // the two need no conversion.
        HBITMAP made = CreateBitmapOfFormat(width, height, dc->state.bitmap->format, false, true);
        if (made && dc->state.bitmap->format.IsIndexed())
            made->palette = dc->state.bitmap->palette;
        return made;
    }
    // Otherwise the device's own format; an indexed device passes on its target's palette when it
    // has one, else the grey default stays.
    HBITMAP made = CreateBitmapOfFormat(width, height, dc->deviceFormat, false, true);
    if (made && dc->deviceFormat.IsIndexed() && !dc->target.palette.empty())
        made->palette.assign(dc->target.palette.begin(), dc->target.palette.end());
    return made;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
    // Cleared first so that each failure path leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    auto layout = LayoutOfInfo(info);
    // Run-length layouts are refused because a DIB section hands out its storage as directly
    // addressable pixels.
    if (!layout || layout->compression == BI_RLE8 || layout->compression == BI_RLE4)
        return nullptr;
    // Unlike device-dependent bitmaps, a DIB section keeps the row order its header asks for,
    // which is the order the caller's pointer sees.
    HBITMAP bitmap = CreateBitmapOfFormat(layout->width, layout->height, layout->format, true, layout->topDown);
    if (bitmap == nullptr)
        return nullptr;
    if (layout->format.IsIndexed())
        bitmap->palette = layout->palette;
    if (bits)
        *bits = bitmap->storage.data();
    return bitmap;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
    UINT)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || header == nullptr)
        return nullptr;
    const int width = header->biWidth;
    // Only the height's magnitude matters, as the device bitmap is always top-down; a non-positive
    // width is rejected by CreateBitmapOfFormat.
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bitmap = CreateBitmapOfFormat(width, height, dc->deviceFormat, false, true);
    if (bitmap == nullptr || !(init & CBM_INIT) || bits == nullptr)
        return bitmap;
    auto layout = LayoutOfInfo(info);
    // The pixel layout comes from info, not header; if it cannot be read, the new bitmap is freed
    // before failing.
    if (!layout) {
        DeleteObject(bitmap);
        return nullptr;
    }
    // The caller vouches that the bits hold the whole image.
    const auto size = CallerImageBytes(*layout);
    auto pixels = size ? DecodeDib(*layout, { static_cast<const std::uint8_t*>(bits), *size }) : std::nullopt;
    if (!pixels) {
        DeleteObject(bitmap);
        return nullptr;
    }
    PutRows(*pixels, *bitmap, 0, pixels->layout.height);
    return bitmap;
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    Bitmap* bitmap = AsBitmap(handle);
    auto layout = LayoutOfInfo(info);
    // start counts scan lines from the bottom and must fall inside the image, else nothing is
    // written.
    if (bitmap == nullptr || !layout || bits == nullptr || start >= static_cast<UINT>(layout->height))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(layout->height) - start);
    const auto size = CallerImageBytes(*layout);
    auto pixels = size ? DecodeDib(*layout, { static_cast<const std::uint8_t*>(bits), *size }) : std::nullopt;
    if (!pixels)
        return 0;
    // Scan lines count from the bottom of the picture.
    const int top = layout->height - static_cast<int>(start + lines);
    DibPixels band;
    band.layout = pixels->layout;
    band.layout.height = static_cast<int>(lines);
    // Cuts rows top to top + lines - 1 out of the decoded image, taking the layout's stride as the
    // row size.
    band.rows.assign(pixels->rows.begin() + static_cast<std::ptrdiff_t>(top) * static_cast<std::ptrdiff_t>(layout->stride),
        pixels->rows.begin() + static_cast<std::ptrdiff_t>(top + static_cast<int>(lines)) * static_cast<std::ptrdiff_t>(layout->stride));
    PutRows(band, *bitmap, top, static_cast<int>(lines));
    return static_cast<int>(lines);
}

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    Bitmap* bitmap = AsBitmap(handle);
    if (bitmap == nullptr || info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A null buffer is a query: the header is filled in from the bitmap, reported bottom-up, and
    // no pixels are copied.
    if (bits == nullptr) {
        // Describe the bitmap.
        h.biWidth = bitmap->width;
        h.biHeight = bitmap->height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap->format.bitCount);
        // 16-bit bitmaps and 32-bit ones with an alpha mask are described with explicit masks,
        // written as the three DWORDs after the header.
        h.biCompression = bitmap->format.bitCount == 16 || (bitmap->format.bitCount == 32 && bitmap->format.alphaMask)
            ? BI_BITFIELDS
            : BI_RGB;
        h.biSizeImage = static_cast<DWORD>(bitmap->stride * static_cast<std::size_t>(bitmap->height));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        if (h.biCompression == BI_BITFIELDS) {
            auto* masks = reinterpret_cast<DWORD*>(info->bmiColors);
            masks[0] = bitmap->format.redMask;
            masks[1] = bitmap->format.greenMask;
            masks[2] = bitmap->format.blueMask;
        }
        return bitmap->height;
    }
    PixelFormat format;
    switch (h.biBitCount) {
    case 16:
        // 16 bits default to 5-5-5; masks given with BI_BITFIELDS override that.
        format = PixelFormat::Rgb555();
        if (h.biCompression == BI_BITFIELDS) {
            const auto* masks = reinterpret_cast<const DWORD*>(info->bmiColors);
            format.redMask = masks[0];
            format.greenMask = masks[1];
            format.blueMask = masks[2];
        }
        break;
    case 24:
        format = PixelFormat::Rgb888();
        break;
    case 32:
        format = PixelFormat::Xrgb8888();
        break;
    case 1:
    case 4:
    case 8:
        format = PixelFormat::Indexed(h.biBitCount);
        break;
    default:
        return 0;
    }
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The header must describe the bitmap's exact width and height; only the row order may differ.
    if (h.biWidth != bitmap->width || height != bitmap->height || start >= static_cast<UINT>(height))
        return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(height) - start);
    std::vector<RGBQUAD> palette;
    if (format.IsIndexed()) {
        // Hands out the bitmap's own palette when the indexed depths agree, otherwise the default
        // table for the requested depth.
        palette = bitmap->format.IsIndexed() && bitmap->format.bitCount == format.bitCount ? bitmap->palette
                                                                                           : DefaultPalette(format.bitCount);
        // Always writes a full table of 1 << bitCount entries, padding a shorter palette with
        // zeroed entries, so info must have room for all of them.
        palette.resize(static_cast<std::size_t>(1) << format.bitCount);
        std::memcpy(info->bmiColors, palette.data(), palette.size() * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    }
    const std::size_t stride = StrideFor(bitmap->width, format.bitCount);
    const bool topDown = h.biHeight < 0;
    // The buffer holds `lines` rows. Bottom-up, its first row is scan line `start`, counted from
    // the bottom of the picture; top-down, it is row `start` from the top.
    PixelView band;
    band.width = bitmap->width;
    band.height = static_cast<int>(lines);
    band.format = format;
    band.palette = palette;
    // Bottom-up, the view starts at the buffer's last row and steps backwards with a negative
    // pitch, so view row 0, the band's top row, lands in the last buffer row.
    band.bits = static_cast<std::uint8_t*>(bits) + (topDown ? 0 : static_cast<std::ptrdiff_t>(lines - 1) * static_cast<std::ptrdiff_t>(stride));
    band.pitch = topDown ? static_cast<std::ptrdiff_t>(stride) : -static_cast<std::ptrdiff_t>(stride);
    const int top = topDown ? static_cast<int>(start) : height - static_cast<int>(start + lines);
    CopyPixels(band, 0, 0, bitmap->View(), 0, top, bitmap->width, static_cast<int>(lines));
    // Reports the size of the whole picture in the requested format, not just the copied band.
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    return static_cast<int>(lines);
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    DeviceContext* dc = Context(hdc);
    // Only an indexed DIB section selected into the context has a table that can be changed;
    // anything else returns 0.
    if (dc == nullptr || colors == nullptr || dc->state.bitmap == nullptr || !dc->state.bitmap->dibSection
        || !dc->state.bitmap->format.IsIndexed())
        return 0;
    auto& palette = dc->state.bitmap->palette;
    if (start >= palette.size())
        return 0;
    // Clips the count to the table: 16 entries with start 10 and count 10 change 6.
    count = std::min<UINT>(count, static_cast<UINT>(palette.size()) - start);
    std::copy(colors, colors + count, palette.begin() + start);
    // Rebuilds the context's drawing target from the bitmap after the change.
    dc->target = dc->state.bitmap->View();
    return count;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || colors == nullptr || dc->state.bitmap == nullptr || !dc->state.bitmap->format.IsIndexed())
        return 0;
    const auto& palette = dc->state.bitmap->palette;
    if (start >= palette.size())
        return 0;
    count = std::min<UINT>(count, static_cast<UINT>(palette.size()) - start);
    std::copy(palette.begin() + start, palette.begin() + start + count, colors);
    return count;
}

int GetObject(HGDIOBJ object, int size, void* out)
{
    if (!IsLiveObject(object))
        return 0;
    if (object->kind != ObjectKind::Bitmap)
        return GetObjectOfDrawingTool(object, size, out);
    auto* bitmap = static_cast<Bitmap*>(object);
    // A null buffer asks for the size needed; DIB sections report the larger DIBSECTION.
    if (out == nullptr)
        return bitmap->dibSection ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP bm {};
    bm.bmType = 0;
    bm.bmWidth = bitmap->width;
    bm.bmHeight = bitmap->height;
    // DIB sections report their real stride; device-dependent bitmaps report the word-padded row
    // CreateBitmap takes, e.g. 10 bytes for 3 pixels at 24 bits.
    bm.bmWidthBytes = static_cast<LONG>(bitmap->dibSection ? bitmap->stride
                                                           : ((static_cast<std::size_t>(bitmap->width) * bitmap->format.bitCount + 15) / 16) * 2);
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bitmap->format.bitCount);
    bm.bmBits = bitmap->dibSection ? bitmap->storage.data() : nullptr;
    // A DIB section whose buffer is too small for DIBSECTION gets only its BITMAP part.
    if (bitmap->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds {};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = bitmap->width;
        ds.dsBmih.biHeight = bitmap->topDown ? -bitmap->height : bitmap->height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(bitmap->format.bitCount);
        // Marked BI_BITFIELDS only for a 16-bit format other than 5-5-5; the masks are filled in
        // either way.
        ds.dsBmih.biCompression = bitmap->format.bitCount == 16 && bitmap->format != PixelFormat::Rgb555() ? BI_BITFIELDS : BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap->storage.size());
        ds.dsBmih.biClrUsed = bitmap->format.IsIndexed() ? static_cast<DWORD>(bitmap->palette.size()) : 0;
        ds.dsBitfields[0] = bitmap->format.redMask;
        ds.dsBitfields[1] = bitmap->format.greenMask;
        ds.dsBitfields[2] = bitmap->format.blueMask;
        std::memcpy(out, &ds, sizeof(ds));
        return sizeof(DIBSECTION);
    }
    std::memcpy(out, &bm, sizeof(bm));
    return sizeof(BITMAP);
}
