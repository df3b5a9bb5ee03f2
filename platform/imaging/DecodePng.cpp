// PNG through libpng's row reader, from memory or straight from the file. Rows are decoded one at
// a time into the picture, or into the fitted size when the caller wants a small picture, so a
// large PNG is never held whole (interlaced files excepted: their rows arrive in seven passes).
// Transparency is composed over white on the stored values; 16-bit samples are scaled to 8 bits;
// gamma is changed only when the file states a gamma other than the display's.

#include "platform/imaging/Decoders.h"
#include "platform/imaging/RowResizer.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace imaging {
namespace {

// The bytes of the file: a block in memory, or an open file of `size` bytes.
struct Source {
    Bytes data;
    std::size_t at { 0 };
    std::FILE* file { nullptr };
    std::uint64_t size { 0 };
};

void ReadData(png_structp png, png_bytep buffer, png_size_t count)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->file) {
        if (std::fread(buffer, 1, count, source->file) != count)
            png_error(png, "file ends early");
        return;
    }
    if (count > source->data.size() - source->at)
        png_error(png, "file ends early");
    std::memcpy(buffer, source->data.data() + source->at, count);
    source->at += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) { }

// Deflate makes at most 1032 bytes of 258-byte matches from one byte of input, so a file this
// short cannot hold the rows it claims.
bool RowsFitTheFile(std::uint64_t width, std::uint64_t height, int channels, int bitDepth, std::uint64_t fileBytes)
{
    const std::uint64_t rowBytes = (width * static_cast<std::uint64_t>(channels * bitDepth) + 7) / 8 + 1;
    return rowBytes * height <= 1032 * fileBytes;
}

// What outlives a jump out of libpng: kept by the caller so its destructors still run.
struct Buffers {
    std::vector<std::uint8_t> decoded; // one row as libpng gives it, or all rows when interlaced
    std::vector<std::uint8_t> composed; // one row of blue, green, red
    std::vector<png_bytep> rows;
    RowResizer resizer;
};

int Decode(png_structp png, png_infop info, Source& source, Picture& out, int fitWidth, int fitHeight, Buffers& buffers)
{
    if (setjmp(png_jmpbuf(png)))
        return IMG_ERROR_CORRUPT;
    png_set_read_fn(png, &source, ReadData);
    // The kit's own limits decide; libpng's default of a million a side would answer first.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Larger reads of compressed data: fewer calls into the inflater for large files.
    png_set_compression_buffer_size(png, 1 << 16);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's own check already covers the compressed bytes.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size;
    if (!RowsFitTheFile(width, height, png_get_channels(png, info), bitDepth, source.size))
        return IMG_ERROR_CORRUPT;

    out.sourceBits = colourType == PNG_COLOR_TYPE_PALETTE ? bitDepth
        : (colourType & PNG_COLOR_MASK_COLOR)             ? 24
                                                          : 8;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    int intent = 0;
    double gamma = 0;
    if (!png_get_sRGB(png, info, &intent) && png_get_gAMA(png, info, &gamma) && gamma > 0)
        png_set_gamma(png, PNG_DEFAULT_sRGB, gamma);
    // Red and blue stay where libpng puts them (the resizer treats every channel alike) and are
    // swapped in the finished picture, which for a preview is far smaller.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t pixelBytes = alpha ? 4 : 3;
    if (png_get_rowbytes(png, info) != width * pixelBytes)
        return IMG_ERROR_CORRUPT;

    const Dimensions size = fitWidth > 0 && fitHeight > 0 ? FitWithin(static_cast<int>(width), static_cast<int>(height), fitWidth, fitHeight)
                                                          : Dimensions { static_cast<int>(width), static_cast<int>(height) };
    const std::size_t rowBytes = width * pixelBytes;
    try {
        buffers.decoded.resize(passes > 1 ? rowBytes * height : rowBytes);
        buffers.composed.resize(static_cast<std::size_t>(width) * 3);
        if (passes > 1) {
            buffers.rows.resize(height);
            for (png_uint_32 y = 0; y < height; ++y)
                buffers.rows[y] = buffers.decoded.data() + y * rowBytes;
        }
    } catch (const std::bad_alloc&) {
        return IMG_ERROR_NO_MEMORY;
    }
    if (!buffers.resizer.Start(static_cast<int>(width), static_cast<int>(height), size.width, size.height, true, out))
        return IMG_ERROR_NO_MEMORY;
    if (passes > 1)
        png_read_image(png, buffers.rows.data());
    for (png_uint_32 y = 0; y < height && !buffers.resizer.Done(); ++y) {
        std::uint8_t* row = buffers.decoded.data();
        if (passes > 1)
            row = buffers.rows[y];
        else
            png_read_row(png, row, nullptr);
        if (alpha) {
            std::uint8_t* o = buffers.composed.data();
            for (png_uint_32 x = 0; x < width; ++x, row += 4, o += 3) {
                o[0] = OverWhite(row[0], row[3]);
                o[1] = OverWhite(row[1], row[3]);
                o[2] = OverWhite(row[2], row[3]);
            }
            row = buffers.composed.data();
        }
        buffers.resizer.Put(row);
    }
    for (std::size_t i = 0; i < out.bgr.size(); i += 3)
        std::swap(out.bgr[i], out.bgr[i + 2]);
    out.sourceWidth = static_cast<int>(width);
    out.sourceHeight = static_cast<int>(height);
    return IMG_SUCCESS;
}

int DecodeFrom(Source& source, Picture& out, int fitWidth, int fitHeight)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return IMG_ERROR_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return IMG_ERROR_NO_MEMORY;
    }
    Buffers buffers;
    const int result = Decode(png, info, source, out, fitWidth, fitHeight, buffers);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result != IMG_SUCCESS)
        return result;
    out.format = FILE_FORMAT_PNG;
    return IMG_SUCCESS;
}

} // namespace

int DecodePng(Bytes file, Picture& out, int fitWidth, int fitHeight)
{
    Source source { file };
    source.size = file.size();
    return DecodeFrom(source, out, fitWidth, fitHeight);
}

int DecodePngFile(std::FILE* file, std::uint64_t size, Picture& out, int fitWidth, int fitHeight)
{
    Source source;
    source.file = file;
    source.size = size;
    return DecodeFrom(source, out, fitWidth, fitHeight);
}

} // namespace imaging
