// Packed DIBs in global memory and back, and device-dependent bitmaps through the drawing layer.

#include "platform/gdi/Dib.h"
#include "platform/imaging/Picture.h"

#include <cstring>
#include <new>
#include <optional>

namespace imaging {

int DecodeDibInfo(const BITMAPINFO* info, const std::uint8_t* bits, Picture& out);

// The handle's pixels as a bottom-up packed DIB at its own depth (16 bits as 5-5-5 BI_RGB).
std::vector<std::uint8_t> PackedDib(const BITMAPHANDLE& bitmap)
{
    // The store is dereferenced without a check; both callers here return early when it is null.
    const auto& store = *bitmap.store;
    // A colour table is written only at 8 bits or fewer, one RGBQUAD per palette entry.
    const std::size_t table = bitmap.bitsPerPixel <= 8 ? store.palette.size() * sizeof(RGBQUAD) : 0;
    const std::size_t image = static_cast<std::size_t>(bitmap.bytesPerLine) * bitmap.height;
    std::vector<std::uint8_t> out(sizeof(BITMAPINFOHEADER) + table + image);
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = bitmap.width;
    // A positive height makes the DIB bottom-up, which is why rows are written in reverse below.
    header.biHeight = bitmap.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitmap.bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(image);
    header.biClrUsed = bitmap.bitsPerPixel <= 8 ? static_cast<DWORD>(store.palette.size()) : 0;
    std::memcpy(out.data(), &header, sizeof header);
    if (table)
        std::memcpy(out.data() + sizeof header, store.palette.data(), table);
    std::uint8_t* pixels = out.data() + sizeof header + table;
    // Only RGB-ordered handles at 24 or 32 bits are reordered, by exchanging bytes 0 and 2 of each
    // pixel; lower depths are copied as they are.
    const bool swap = bitmap.order == ORDER_RGB && bitmap.bitsPerPixel >= 24;
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* in = store.bits.data() + static_cast<std::size_t>(y) * bitmap.bytesPerLine;
        // Handle row y goes to DIB row height − 1 − y: with height 3, row 0 is written last. Each
        // whole line is copied, padding included.
        std::uint8_t* o = pixels + static_cast<std::size_t>(bitmap.height - 1 - y) * bitmap.bytesPerLine;
        std::memcpy(o, in, bitmap.bytesPerLine);
        if (swap)
            for (int x = 0, step = bitmap.bitsPerPixel / 8; x < bitmap.width; ++x)
                std::swap(o[x * step], o[x * step + 2]);
    }
    return out;
}

// An uncompressed DIB at 24 bits, or at 16 bits as 5-5-5, already holds the handle's pixels in the
// handle's own layout, rows reversed: its rows are copied as they are (the unused top bit of each
// 16-bit pixel cleared, row padding zero), which is what the way through a picture gives.
// Answers nothing for every other DIB, which takes that way.
std::optional<int> CopyPlainDib(BITMAPHANDLE& bitmap, const gdi::DibLayout& layout, const std::uint8_t* start)
{
    const int depth = layout.format.bitCount;
    const bool plain = layout.compression == BI_RGB
        && (depth == 24 || (depth == 16 && layout.format == gdi::PixelFormat::Rgb555()));
    if (!plain)
        return std::nullopt;
    if (const int size = CheckSize(layout.width, layout.height); size != IMG_SUCCESS)
        return size;
    const std::size_t rows = static_cast<std::size_t>(layout.height);
    // Rows are copied without repacking, so the stride must equal the handle's line width, and the
    // image bytes must cover every row.
    if (layout.stride != BytesPerLine(layout.width, depth) || layout.imageBytes < layout.stride * rows)
        return IMG_ERROR_CORRUPT;
    // The pixel bytes in a row: 5 pixels at 24 bits use 15 bytes of a 16-byte stride, and the 1
    // byte left is zero-filled.
    const std::size_t used = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(depth / 8);
    std::vector<std::uint8_t> bits;
    try {
        // The reserve is the exact total, so the inserts below never need to grow the buffer.
        bits.reserve(layout.stride * rows);
    } catch (const std::bad_alloc&) {
        return IMG_ERROR_NO_MEMORY;
    }
    for (std::size_t y = 0; y < rows; ++y) {
        // Bottom-up sources are read from their last row, so the buffer holds the top row first.
        const std::size_t from = layout.topDown ? y : rows - 1 - y;
        const std::uint8_t* row = start + from * layout.stride;
        const std::size_t at = bits.size();
        bits.insert(bits.end(), row, row + used);
        bits.insert(bits.end(), layout.stride - used, 0);
        if (depth == 16) {
            // Odd offsets are the high bytes of little-endian 16-bit pixels; masking with 0x7F
            // clears bit 15.
            for (std::size_t x = 1; x < used; x += 2)
                bits[at + x] &= 0x7F;
        }
    }
    return AllocateHandle(bitmap, layout.width, layout.height, depth, ORDER_BGR, &bits);
}

} // namespace imaging

using namespace imaging;

// The caller owns the returned global memory; null means no bitmap, no store, or a failed
// allocation.
HGLOBAL L_ConvertToDIB(BITMAPHANDLE* bitmap)
{
    if (!bitmap || !bitmap->store)
        return nullptr;
    const std::vector<std::uint8_t> dib = PackedDib(*bitmap);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (!memory)
        return nullptr;
    // Movable memory gives no address until it is locked; it is unlocked once the copy is made.
    void* at = GlobalLock(memory);
    std::memcpy(at, dib.data(), dib.size());
    GlobalUnlock(memory);
    return memory;
}

int L_ConvertFromDIB(BITMAPHANDLE* bitmap, const BITMAPINFO* info, const std::uint8_t* bits)
{
    if (!bitmap || !info)
        return IMG_ERROR_INVALID_PARAMETER;
    // A recognised plain DIB is copied directly and its result returned, whether success or error;
    // every other DIB is decoded into a picture below.
    if (auto layout = gdi::LayoutOfInfo(info)) {
        // With no separate bits pointer, the pixels follow the header and table in the same block.
        const std::uint8_t* start = bits ? bits : reinterpret_cast<const std::uint8_t*>(info) + layout->headerBytes;
        if (const auto copied = CopyPlainDib(*bitmap, *layout, start))
            return *copied;
    }
    Picture picture;
    if (const int decoded = DecodeDibInfo(info, bits, picture); decoded != IMG_SUCCESS)
        return decoded;
    const int depth = info->bmiHeader.biBitCount;
    // Indexed pictures keep their own colour table; others come in at their depth.
    if (depth <= 8 && depth >= 1) {
        std::vector<RGBQUAD> table;
        // A biClrUsed of 0 means a full table, and the count is capped at 1 << depth: depth 4 with
        // biClrUsed 300 reads 16 entries.
        const DWORD used = info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed : (1u << depth);
        for (DWORD i = 0; i < std::min<DWORD>(used, 1u << depth); ++i)
            table.push_back(info->bmiColors[i]);
        // A 2-bit DIB becomes a 4-bit handle; 1, 4 and 8 bits keep their depth.
        const int bits_ = depth == 2 ? 4 : depth;
        return FromPicture(*bitmap, picture, bits_, ORDER_BGR, COLORRES_USER_PALETTE | COLORRES_NO_DITHERING, table);
    }
    // 16 and 32 bits keep their depth; every other depth comes in at 24.
    return FromPicture(*bitmap, picture, depth == 16 || depth == 32 ? depth : 24, ORDER_BGR, 0, {});
}

HBITMAP L_ConvertToDDB(HDC hdc, const BITMAPHANDLE* bitmap)
{
    if (!bitmap || !bitmap->store)
        return nullptr;
    const std::vector<std::uint8_t> dib = PackedDib(*bitmap);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    // Taking the pixel bytes from the total leaves the header and table, which is the pixels'
    // offset.
    const std::size_t header = dib.size() - static_cast<std::size_t>(bitmap->bytesPerLine) * bitmap->height;
    // Without a device context a temporary memory context is made and then deleted.
    HDC screen = hdc ? hdc : CreateCompatibleDC(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, bitmap->width, bitmap->height);
    // If the pixels cannot be set, the new bitmap is deleted and null is returned.
    if (ddb && !SetDIBits(screen, ddb, 0, static_cast<UINT>(bitmap->height), dib.data() + header, info, DIB_RGB_COLORS)) {
        DeleteObject(ddb);
        ddb = nullptr;
    }
    if (!hdc)
        DeleteDC(screen);
    return ddb;
}

int L_ConvertFromDDB(HDC hdc, BITMAPHANDLE* bitmap, HBITMAP ddb, HPALETTE palette)
{
    if (!bitmap || !ddb)
        return IMG_ERROR_INVALID_PARAMETER;
    BITMAP object {};
    if (!GetObject(ddb, sizeof object, &object) || object.bmWidth <= 0 || object.bmHeight <= 0)
        return IMG_ERROR_INVALID_PARAMETER;
    const int width = object.bmWidth, height = std::abs(object.bmHeight);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as the kit keeps rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The result is built in a local handle and copied into *bitmap only on success, so a failure
    // leaves the caller's handle untouched.
    BITMAPHANDLE made {};
    if (const int result = AllocateHandle(made, width, height, 24, ORDER_BGR); result != IMG_SUCCESS)
        return result;
    HDC dc = hdc ? hdc : CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, ddb, 0, static_cast<UINT>(height), made.store->bits.data(), &info, DIB_RGB_COLORS);
    if (!hdc)
        DeleteDC(dc);
    // Anything short of every line counts as a failure, and the local handle is freed.
    if (lines != height) {
        L_FreeBitmap(&made);
        return IMG_ERROR_INVALID_PARAMETER;
    }
    *bitmap = made;
    return IMG_SUCCESS;
}
