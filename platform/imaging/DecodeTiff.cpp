// TIFF through libtiff over the bytes in memory; every photometric kind libtiff can turn into
// RGBA. Pictures stored top row first are converted a strip (or row of tiles) at a time and fed
// to the resizer, so a fitted load never holds the whole picture; others are converted whole.
// Its messages are silenced; failures come back as results.

#include "platform/imaging/Decoders.h"
#include "platform/imaging/RowResizer.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {
namespace {

// A read cursor over the caller's bytes; libtiff reaches it through the callbacks below, so the
// bytes must outlive the TIFF handle.
struct TiffReader {
    Bytes data;
    toff_t at { 0 };
};

tsize_t Read(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* reader = static_cast<TiffReader*>(handle);
    if (size <= 0 || reader->at >= reader->data.size())
        return 0;
    // Reads are cut short at the end of the data, and a cursor at or past the end reads nothing.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), reader->data.size() - reader->at);
    std::memcpy(buffer, reader->data.data() + reader->at, n);
    reader->at += n;
    return static_cast<tsize_t>(n);
}
// The file is opened only for reading, so writes report no bytes written.
tsize_t Write(thandle_t, tdata_t, tsize_t)
{
    return 0;
}
toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    auto* reader = static_cast<TiffReader*>(handle);
    // The base is the cursor, the end, or the start, by whence; a seek past the end is kept, and
    // reads there return 0.
    toff_t base = whence == SEEK_CUR ? reader->at : whence == SEEK_END ? reader->data.size()
                                                                       : 0;
    reader->at = base + offset;
    return reader->at;
}
int Close(thandle_t)
{
    // There is nothing to release: the bytes belong to the caller.
    return 0;
}
toff_t Size(thandle_t handle)
{
    return static_cast<TiffReader*>(handle)->data.size();
}
int Map(thandle_t, tdata_t*, toff_t*)
{
    // The "m" in the open mode turns memory mapping off; these callbacks report no mapping either
    // way.
    return 0;
}
void Unmap(thandle_t, tdata_t, toff_t) { }

int FormatOf(TIFF* tiff)
{
    // The defaults stand when a tag is absent.
    std::uint16_t compression = COMPRESSION_NONE, photometric = PHOTOMETRIC_RGB;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    // Compression is tested first, so an LZW CMYK file reports LZW; photometric decides only for
    // the other compressions.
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

// RGBA rows (premultiplied, as libtiff gives them) over white into the resizer.
void PutRows(RowResizer& resizer, const std::uint32_t* rgba, std::uint32_t width, std::uint32_t rows,
    std::vector<std::uint8_t>& line)
{
    for (std::uint32_t y = 0; y < rows; ++y) {
        const std::uint32_t* p = rgba + static_cast<std::size_t>(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned a = TIFFGetA(p[x]);
            // libtiff's values are premultiplied, so adding 255 − a puts them over white: a = 128
            // and c = 100 give 227, and the sum is capped at 255.
            auto over = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, c + (255 - a))); };
            line[3 * x] = over(TIFFGetB(p[x]));
            line[3 * x + 1] = over(TIFFGetG(p[x]));
            line[3 * x + 2] = over(TIFFGetR(p[x]));
        }
        resizer.Put(line.data());
    }
}

// Rows converted at once: a whole strip or row of tiles, so libtiff decodes each only once.
std::uint32_t RowsPerRead(TIFF* tiff, std::uint32_t height)
{
    // The result is the tile length, or the rows per strip, clamped to 1..height; a single-strip
    // file, whose rows per strip may be huge, becomes the whole height.
    std::uint32_t rows = height;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<std::uint32_t>(rows, 1, height);
}

int Convert(TIFF* tiff, std::uint32_t width, std::uint32_t height, Picture& out, int fitWidth, int fitHeight,
    std::vector<std::uint32_t>& rgba, std::vector<std::uint8_t>& line)
{
    const Dimensions size = fitWidth > 0 && fitHeight > 0
        ? FitWithin(static_cast<int>(width), static_cast<int>(height), fitWidth, fitHeight)
        : Dimensions { static_cast<int>(width), static_cast<int>(height) };
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // Only top-left pictures are read in bands; any other orientation is read whole, so libtiff
    // can reorient it in one call.
    const std::uint32_t step = orientation == ORIENTATION_TOPLEFT ? RowsPerRead(tiff, height) : height;
    try {
        // The RGBA buffer holds one band of `step` rows, not the picture, unless the picture is
        // read whole.
        rgba.resize(static_cast<std::size_t>(width) * step);
        line.resize(static_cast<std::size_t>(width) * 3);
    } catch (const std::bad_alloc&) {
        return IMG_ERROR_NO_MEMORY;
    }
    RowResizer resizer;
    if (!resizer.Start(static_cast<int>(width), static_cast<int>(height), size.width, size.height, true, out))
        return IMG_ERROR_NO_MEMORY;
    // This path covers every non-top-left picture and any top-left one whose single strip or tile
    // row spans the full height.
    if (step == height) {
        if (!TIFFReadRGBAImageOriented(tiff, width, height, rgba.data(), ORIENTATION_TOPLEFT, 1))
            return IMG_ERROR_CORRUPT;
        PutRows(resizer, rgba.data(), width, height, line);
        return IMG_SUCCESS;
    }
    char message[1024];
    TIFFRGBAImage image {};
    if (!TIFFRGBAImageBegin(&image, tiff, 1, message))
        return IMG_ERROR_CORRUPT;
    // Asking for top-left order with row_offset picks each band's first row, so the bands arrive
    // top to bottom, as the resizer takes them.
    image.req_orientation = ORIENTATION_TOPLEFT;
    int result = IMG_SUCCESS;
    for (std::uint32_t y = 0; y < height && result == IMG_SUCCESS; y += step) {
        // The last band may be short: 100 rows in 16-row strips end with a band of 4.
        const std::uint32_t rows = std::min(step, height - y);
        image.row_offset = static_cast<int>(y);
        if (!TIFFRGBAImageGet(&image, rgba.data(), width, rows))
            result = IMG_ERROR_CORRUPT;
        else
            PutRows(resizer, rgba.data(), width, rows, line);
    }
    // The loop stops at the first failure and reaches this line, so the RGBA state is always
    // released.
    TIFFRGBAImageEnd(&image);
    return result;
}

} // namespace

int DecodeTiff(Bytes file, Picture& out, int fitWidth, int fitHeight)
{
    // Once for the process: the handlers are global to libtiff.
    static const bool quiet = [] {
        // Null handlers silence libtiff's messages for the whole process.
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    // The reader is a local that the TIFF handle points to; it is closed below, before the reader
    // goes away.
    TiffReader reader { file };
    TIFF* tiff = TIFFClientOpen("memory", "rm", &reader, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!tiff)
        return IMG_ERROR_CORRUPT;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 8, samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Width and height stay 0 when their tags are missing, and CheckSize decides what that means.
    int result = CheckSize(width, height);
    char message[1024];
    if (result == IMG_SUCCESS && !TIFFRGBAImageOK(tiff, message))
        result = IMG_ERROR_CORRUPT;
    std::vector<std::uint32_t> rgba;
    std::vector<std::uint8_t> line;
    if (result == IMG_SUCCESS)
        result = Convert(tiff, width, height, out, fitWidth, fitHeight, rgba, line);
    if (result == IMG_SUCCESS) {
        out.format = FormatOf(tiff);
        // The depth is bits times samples, capped at 32: 8 × 4 is 32, and 16 × 4 is also reported
        // as 32.
        out.sourceBits = std::min(32, bits * samples);
        out.sourceWidth = static_cast<int>(width);
        out.sourceHeight = static_cast<int>(height);
    }
    // The handle is closed on every path once it has been opened.
    TIFFClose(tiff);
    return result;
}

} // namespace imaging
