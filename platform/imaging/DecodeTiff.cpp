// TIFF through libtiff over the bytes in memory; every photometric kind libtiff can turn into
// RGBA. Its messages are silenced; failures come back as results.

#include "platform/imaging/Decoders.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

struct Reader {
    Bytes data;
    toff_t at { 0 };
};

tsize_t Read(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* reader = static_cast<Reader*>(handle);
    if (size <= 0 || reader->at >= reader->data.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), reader->data.size() - reader->at);
    std::memcpy(buffer, reader->data.data() + reader->at, n);
    reader->at += n;
    return static_cast<tsize_t>(n);
}
tsize_t Write(thandle_t, tdata_t, tsize_t)
{
    return 0;
}
toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    auto* reader = static_cast<Reader*>(handle);
    toff_t base = whence == SEEK_CUR ? reader->at : whence == SEEK_END ? reader->data.size()
                                                                       : 0;
    reader->at = base + offset;
    return reader->at;
}
int Close(thandle_t)
{
    return 0;
}
toff_t Size(thandle_t handle)
{
    return static_cast<Reader*>(handle)->data.size();
}
int Map(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}
void Unmap(thandle_t, tdata_t, toff_t) { }

int FormatOf(TIFF* tiff)
{
    std::uint16_t compression = COMPRESSION_NONE, photometric = PHOTOMETRIC_RGB;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    switch (compression) {
    case COMPRESSION_LZW:
        return FILE_FORMAT_TIF_LZW;
    case COMPRESSION_PACKBITS:
        return FILE_FORMAT_TIF_PACKBITS;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return FILE_FORMAT_TIF_CCITT;
    default:
        break;
    }
    if (photometric == PHOTOMETRIC_SEPARATED)
        return FILE_FORMAT_TIF_CMYK;
    if (photometric == PHOTOMETRIC_YCBCR)
        return FILE_FORMAT_TIF_YCC;
    return FILE_FORMAT_TIF;
}

} // namespace

int DecodeTiff(Bytes file, Picture& out)
{
    // Once for the process: the handlers are global to libtiff.
    static const bool quiet = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    Reader reader { file };
    TIFF* tiff = TIFFClientOpen("memory", "rm", &reader, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!tiff)
        return IMG_ERROR_CORRUPT;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 8, samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    int result = CheckSize(width, height);
    char message[1024];
    if (result == IMG_SUCCESS && !TIFFRGBAImageOK(tiff, message))
        result = IMG_ERROR_CORRUPT;
    std::vector<std::uint32_t> rgba;
    if (result == IMG_SUCCESS) {
        try {
            rgba.resize(static_cast<std::size_t>(width) * height);
        } catch (const std::bad_alloc&) {
            result = IMG_ERROR_NO_MEMORY;
        }
    }
    if (result == IMG_SUCCESS
        && !TIFFReadRGBAImageOriented(tiff, width, height, rgba.data(), ORIENTATION_TOPLEFT, 1))
        result = IMG_ERROR_CORRUPT;
    if (result == IMG_SUCCESS && !Allocate(out, static_cast<int>(width), static_cast<int>(height)))
        result = IMG_ERROR_NO_MEMORY;
    if (result == IMG_SUCCESS) {
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            const std::uint32_t p = rgba[i];
            const unsigned a = TIFFGetA(p);
            // Over white, as the other readers show transparency.
            auto over = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, c + (255 - a))); };
            out.bgr[3 * i] = over(TIFFGetB(p));
            out.bgr[3 * i + 1] = over(TIFFGetG(p));
            out.bgr[3 * i + 2] = over(TIFFGetR(p));
        }
        out.format = FormatOf(tiff);
        out.sourceBits = std::min(32, bits * samples);
    }
    TIFFClose(tiff);
    return result;
}

} // namespace imaging
