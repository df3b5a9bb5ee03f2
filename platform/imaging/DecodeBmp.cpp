// Bitmap files and packed DIBs, through the drawing layer's checked DIB reader. An alpha mask
// (bit fields in the later headers) is honoured: the picture is composed over white.

#include "platform/gdi/Dib.h"
#include "platform/imaging/Decoders.h"

#include <bit>
#include <cstdlib>

namespace imaging {

namespace {

// The size a DIB header claims, checked so a picture past the kit's limits answers as too large
// rather than as damaged.
int CheckClaimedSize(Bytes dib)
{
    if (dib.size() < 12)
        return IMG_SUCCESS; // the reader says what is wrong
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16)) | (std::uint32_t { dib[at + 3] } << 24);
    };
    std::int64_t width = 0, height = 0;
    if (u32(0) == 12) {
        width = dib[4] | (dib[5] << 8);
        height = dib[6] | (dib[7] << 8);
    } else {
        width = static_cast<std::int32_t>(u32(4));
        height = std::llabs(static_cast<std::int32_t>(u32(8)));
    }
    return CheckSize(width, height) == IMG_ERROR_TOO_LARGE ? IMG_ERROR_TOO_LARGE : IMG_SUCCESS;
}

// The alpha of each pixel from the format's mask, widened to 0..255.
std::uint8_t AlphaOf(std::uint32_t pixel, std::uint32_t mask)
{
    const std::uint32_t top = mask >> std::countr_zero(mask);
    return static_cast<std::uint8_t>(((pixel & mask) >> std::countr_zero(mask)) * 255u / top);
}

int FromDib(const gdi::DibPixels& dib, Picture& out)
{
    const auto& layout = dib.layout;
    if (const int size = CheckSize(layout.width, layout.height); size != IMG_SUCCESS)
        return size;
    if (!Allocate(out, layout.width, layout.height))
        return IMG_ERROR_NO_MEMORY;
    out.sourceBits = layout.format.bitCount;
    gdi::PixelView view;
    view.bits = const_cast<std::uint8_t*>(dib.rows.data());
    view.width = layout.width;
    view.height = layout.height;
    view.pitch = static_cast<std::ptrdiff_t>(layout.stride);
    view.format = layout.format;
    view.palette = layout.palette;
    // Writers that fill the alpha byte with zero everywhere mean an opaque picture.
    std::uint32_t alphaMask = layout.format.IsIndexed() ? 0 : layout.format.alphaMask;
    bool anyAlpha = false;
    for (int y = 0; alphaMask && y < layout.height && !anyAlpha; ++y)
        for (int x = 0; x < layout.width && !anyAlpha; ++x)
            anyAlpha = (gdi::ReadPixel(view, x, y) & alphaMask) != 0;
    if (!anyAlpha)
        alphaMask = 0;
    for (int y = 0; y < layout.height; ++y) {
        std::uint8_t* o = out.Row(y);
        for (int x = 0; x < layout.width; ++x, o += 3) {
            const std::uint32_t pixel = gdi::ReadPixel(view, x, y);
            const COLORREF c = gdi::ColorFromPixel(layout.format, layout.palette, pixel);
            const unsigned alpha = alphaMask ? AlphaOf(pixel, alphaMask) : 255u;
            o[0] = OverWhite(GetBValue(c), alpha);
            o[1] = OverWhite(GetGValue(c), alpha);
            o[2] = OverWhite(GetRValue(c), alpha);
        }
    }
    return IMG_SUCCESS;
}

} // namespace

int DecodeBmp(Bytes file, Picture& out)
{
    if (file.size() > 14 && CheckClaimedSize(file.subspan(14)) != IMG_SUCCESS)
        return IMG_ERROR_TOO_LARGE;
    auto dib = gdi::DecodeBmpFile(file);
    if (!dib)
        return IMG_ERROR_CORRUPT;
    const int result = FromDib(*dib, out);
    out.format = dib->layout.compression == BI_RLE8 || dib->layout.compression == BI_RLE4 ? FILE_FORMAT_BMP_RLE
        : dib->layout.headerBytes >= 12 && file.size() >= 18 && file[14] == 12            ? FILE_FORMAT_OS2_BMP
                                                                                          : FILE_FORMAT_BMP;
    return result;
}

int DecodePackedDibFile(Bytes file, Picture& out)
{
    if (CheckClaimedSize(file) != IMG_SUCCESS)
        return IMG_ERROR_TOO_LARGE;
    auto dib = gdi::DecodePackedDib(file);
    if (!dib)
        return IMG_ERROR_CORRUPT;
    const int result = FromDib(*dib, out);
    out.format = FILE_FORMAT_BMP;
    return result;
}

int DecodeDibInfo(const BITMAPINFO* info, const std::uint8_t* bits, Picture& out);

int DecodeDibInfo(const BITMAPINFO* info, const std::uint8_t* bits, Picture& out)
{
    auto layout = gdi::LayoutOfInfo(info);
    if (!layout)
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(layout->width, layout->height); size != IMG_SUCCESS)
        return size;
    const std::uint8_t* start = bits ? bits : reinterpret_cast<const std::uint8_t*>(info) + layout->headerBytes;
    auto dib = gdi::DecodeDib(*layout, Bytes(start, layout->imageBytes));
    if (!dib)
        return IMG_ERROR_CORRUPT;
    return FromDib(*dib, out);
}

} // namespace imaging
