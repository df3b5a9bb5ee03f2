// Bitmap files and packed DIBs, through the drawing layer's checked DIB reader.

#include "platform/gdi/Dib.h"
#include "platform/imaging/Decoders.h"

namespace imaging {

namespace {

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
    for (int y = 0; y < layout.height; ++y) {
        std::uint8_t* o = out.Row(y);
        for (int x = 0; x < layout.width; ++x, o += 3) {
            const COLORREF c = gdi::ColorFromPixel(layout.format, layout.palette, gdi::ReadPixel(view, x, y));
            o[0] = GetBValue(c);
            o[1] = GetGValue(c);
            o[2] = GetRValue(c);
        }
    }
    return IMG_SUCCESS;
}

} // namespace

int DecodeBmp(Bytes file, Picture& out)
{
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
