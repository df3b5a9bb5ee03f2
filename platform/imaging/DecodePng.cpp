// PNG through libpng's row reader, from memory or straight from the file. Rows are decoded one at
// a time into the picture, or into the fitted size when the caller wants a small picture, so a
// large PNG is never held whole (interlaced files excepted: their rows arrive in seven passes).
// Transparency is composed over white on the stored values; 16-bit samples are scaled to 8 bits;
// gamma is changed only when the file states a gamma other than the display's, after composing.

#include "platform/imaging/Decoders.h"
#include "platform/imaging/Inflate.h"
#include "platform/imaging/RowResizer.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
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

bool ReadExactly(Source& source, std::uint8_t* buffer, std::size_t count)
{
    if (source.file)
        return std::fread(buffer, 1, count, source.file) == count;
    if (count > source.data.size() - source.at)
        return false;
    std::memcpy(buffer, source.data.data() + source.at, count);
    source.at += count;
    return true;
}

std::uint32_t Be32(const std::uint8_t* p)
{
    return std::uint32_t { p[0] } << 24 | std::uint32_t { p[1] } << 16 | std::uint32_t { p[2] } << 8 | p[3];
}

// The IDAT bytes read so far, handed over so another thread can test each chunk's check while
// this one inflates. A piece with `end` set closes a chunk with the check it states.
class ChunkChecks {
public:
    struct Piece {
        std::vector<std::uint8_t> bytes;
        bool end { false };
        std::uint32_t expected { 0 };
    };
    void AddBytes(const std::uint8_t* bytes, std::size_t count)
    {
        Piece piece;
        piece.bytes.assign(bytes, bytes + count);
        std::lock_guard lock(m_mutex);
        m_pieces.push_back(std::move(piece));
    }
    void AddEnd(std::uint32_t expected)
    {
        Piece piece;
        piece.end = true;
        piece.expected = expected;
        std::lock_guard lock(m_mutex);
        m_pieces.push_back(std::move(piece));
    }
    // Tests the pieces handed over so far; false once a check has failed.
    bool Test()
    {
        std::vector<Piece> pieces;
        {
            std::lock_guard lock(m_mutex);
            pieces.swap(m_pieces);
        }
        for (const Piece& piece : pieces) {
            if (!piece.bytes.empty()) // zlib answers a fresh start for no buffer
                m_crc = crc32(m_crc, piece.bytes.data(), static_cast<uInt>(piece.bytes.size()));
            if (piece.end) {
                m_failed = m_failed || m_crc != piece.expected;
                m_crc = 0;
            }
        }
        return !m_failed;
    }

private:
    std::mutex m_mutex;
    std::vector<Piece> m_pieces;
    std::uint32_t m_crc { 0 };
    bool m_failed { false };
};

// The compressed pixel data of the IDAT chunks, one after another; each chunk's check is
// tested by the ChunkChecks reader.
class IdatStream {
public:
    IdatStream(Source& source, ChunkChecks& checks)
        : m_source(source)
        , m_checks(checks)
    {
    }

    // Starts in the first IDAT, whose length and type are the 8 bytes just read.
    bool Start()
    {
        std::uint8_t header[8];
        if (m_source.file) {
            if (std::fseek(m_source.file, -8, SEEK_CUR) != 0)
                return false;
        } else {
            if (m_source.at < 8)
                return false;
            m_source.at -= 8;
        }
        if (!ReadExactly(m_source, header, 8) || std::memcmp(header + 4, "IDAT", 4) != 0)
            return false;
        m_left = Be32(header);
        m_checks.AddBytes(header + 4, 4);
        return m_left <= 0x7FFFFFFF;
    }

    // Up to `capacity` bytes; 0 at the end of the last IDAT, -1 for a damaged or short file.
    long Read(std::uint8_t* buffer, std::size_t capacity)
    {
        while (m_left == 0) {
            if (m_ended)
                return 0;
            std::uint8_t check[4], header[8];
            if (!ReadExactly(m_source, check, 4))
                return -1;
            m_checks.AddEnd(Be32(check));
            if (!ReadExactly(m_source, header, 8))
                return -1;
            if (std::memcmp(header + 4, "IDAT", 4) != 0) {
                m_ended = true;
                return 0;
            }
            m_left = Be32(header);
            if (m_left > 0x7FFFFFFF)
                return -1;
            m_checks.AddBytes(header + 4, 4);
        }
        const std::size_t count = std::min<std::size_t>(capacity, m_left);
        if (!ReadExactly(m_source, buffer, count))
            return -1;
        m_checks.AddBytes(buffer, count);
        m_left -= static_cast<std::uint32_t>(count);
        return static_cast<long>(count);
    }

private:
    Source& m_source;
    ChunkChecks& m_checks;
    std::uint32_t m_left { 0 };
    bool m_ended { false };
};

int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b
                                               : c;
}

// Undoes a row's filter in place against the row above (all zero for the first row).
bool Unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::size_t pixelBytes)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = pixelBytes; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - pixelBytes]);
        return true;
    case 2:
        for (std::size_t i = 0; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < pixelBytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
        for (std::size_t i = pixelBytes; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - pixelBytes] + above[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < pixelBytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        for (std::size_t i = pixelBytes; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + Paeth(row[i - pixelBytes], above[i], above[i - pixelBytes]));
        return true;
    default:
        return false;
    }
}

// The filters that look left, for whole pixels of `Bpp` bytes: the left and upper-left pixels
// are carried in registers instead of read back from the row just written, which would chain
// every byte to a store a few bytes before it.
template<std::size_t Bpp>
bool UnfilterPixels(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t bytes)
{
    int left[Bpp] {}, upperLeft[Bpp] {};
    switch (filter) {
    case 1:
        for (std::size_t i = 0; i < bytes; i += Bpp)
            for (std::size_t k = 0; k < Bpp; ++k)
                row[i + k] = static_cast<std::uint8_t>(left[k] = (row[i + k] + left[k]) & 0xFF);
        return true;
    case 3:
        for (std::size_t i = 0; i < bytes; i += Bpp)
            for (std::size_t k = 0; k < Bpp; ++k)
                row[i + k] = static_cast<std::uint8_t>(left[k] = (row[i + k] + ((left[k] + above[i + k]) >> 1)) & 0xFF);
        return true;
    case 4:
        for (std::size_t i = 0; i < bytes; i += Bpp)
            for (std::size_t k = 0; k < Bpp; ++k) {
                const int a = left[k], b = above[i + k], c = upperLeft[k];
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b
                                                                          : c;
                row[i + k] = static_cast<std::uint8_t>(left[k] = (row[i + k] + predicted) & 0xFF);
                upperLeft[k] = b;
            }
        return true;
    default:
        return Unfilter(filter, row, above, bytes, Bpp);
    }
}

// Deflate makes at most 1032 bytes of 258-byte matches from one byte of input, so a file this
// short cannot hold the rows it claims.
bool RowsFitTheFile(std::uint64_t width, std::uint64_t height, int channels, int bitDepth, std::uint64_t fileBytes)
{
    const std::uint64_t rowBytes = (width * static_cast<std::uint64_t>(channels * bitDepth) + 7) / 8 + 1;
    return rowBytes * height <= 1032 * fileBytes;
}

// What outlives a jump out of libpng: kept by the caller so its destructors still run.
// The display value of each 8-bit sample of a file stating `fileGamma`, on an sRGB screen (2.2),
// as libpng's own correction gives it.
std::array<std::uint8_t, 256> DisplayGammaTable(double fileGamma)
{
    std::array<std::uint8_t, 256> table {};
    const double exponent = 1 / (fileGamma * 2.2);
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::lround(255 * std::pow(v / 255.0, exponent)));
    return table;
}

struct Buffers {
    std::vector<std::uint8_t> decoded; // one row as libpng gives it, or all rows when interlaced
    std::vector<std::uint8_t> composed; // one row of blue, green, red
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> above; // the last row of the previous block, unfiltered
    RowResizer resizer;
};

// Blocks of inflated rows passed from the inflating thread to the one that unfilters and
// resizes them: two stages of about equal cost that run side by side.
class BlockQueue {
public:
    static constexpr int kBlocks = 3;
    std::vector<std::uint8_t> blocks[kBlocks];
    std::size_t rows[kBlocks] {};

    // The next block to fill (-1 once the reader stops); `produced` blocks have been handed over.
    int TakeFree(std::size_t produced)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || produced - m_consumed < kBlocks; });
        return m_stop ? -1 : static_cast<int>(produced % kBlocks);
    }
    // Hands over the block just filled, or reports why no more will come.
    void Hand(int result)
    {
        std::lock_guard lock(m_mutex);
        if (result == IMG_SUCCESS)
            ++m_produced;
        else
            m_result = result;
        m_changed.notify_all();
    }
    // The next filled block, or -1 when the inflater failed (`result` says why).
    int TakeFilled(int& result)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_produced > m_consumed || m_result != IMG_SUCCESS; });
        if (m_produced > m_consumed)
            return static_cast<int>(m_consumed % kBlocks);
        result = m_result;
        return -1;
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        ++m_consumed;
        m_changed.notify_all();
    }
    void Stop()
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_produced { 0 }, m_consumed { 0 };
    int m_result { IMG_SUCCESS };
    bool m_stop { false };
};

// Inflates all rows into the queue's blocks, `blockRows` at a time.
void InflateRows(IdatStream& idat, std::size_t height, std::size_t stride, std::size_t blockRows, BlockQueue& queue)
{
    std::optional<Inflater> inflater;
    try {
        inflater.emplace([&](std::uint8_t* buffer, std::size_t capacity) { return idat.Read(buffer, capacity); });
    } catch (const std::bad_alloc&) {
        queue.Hand(IMG_ERROR_NO_MEMORY);
        return;
    }
    std::size_t produced = 0;
    for (std::size_t y = 0; y < height; ++produced) {
        const int slot = queue.TakeFree(produced);
        if (slot < 0)
            return;
        const std::size_t rows = std::min(blockRows, height - y);
        const std::size_t bytes = rows * stride;
        if (inflater->Inflate({ queue.blocks[slot].data(), bytes }) != static_cast<long>(bytes)) {
            queue.Hand(IMG_ERROR_CORRUPT); // damaged, or the data ends before the rows do
            return;
        }
        queue.rows[slot] = rows;
        queue.Hand(IMG_SUCCESS);
        y += rows;
    }
}

// Rows of 8-bit RGB or RGBA, not interlaced: the kit inflates the IDAT data itself, about a
// megabyte of rows at a time (far faster than a row per call) on a thread of its own, while
// this one undoes the filters and hands the rows to the resizer. Only a few blocks are held,
// whatever the picture's size.
int ReadPlainRows(Source& source, std::size_t width, std::size_t height, std::size_t pixelBytes, Buffers& buffers)
{
    ChunkChecks checks;
    IdatStream idat(source, checks);
    if (!idat.Start())
        return IMG_ERROR_CORRUPT;
    const std::size_t rowBytes = width * pixelBytes, stride = rowBytes + 1;
    const std::size_t blockRows = std::clamp<std::size_t>((std::size_t { 1 } << 20) / stride, 1, height);
    BlockQueue queue;
    try {
        for (auto& block : queue.blocks)
            block.resize(blockRows * stride);
        buffers.above.assign(rowBytes, 0);
    } catch (const std::bad_alloc&) {
        return IMG_ERROR_NO_MEMORY;
    }
    std::thread inflating;
    try {
        inflating = std::thread([&] { InflateRows(idat, height, stride, blockRows, queue); });
    } catch (const std::system_error&) {
        return IMG_ERROR_NO_MEMORY;
    }
    int result = IMG_SUCCESS;
    for (std::size_t y = 0; y < height && !buffers.resizer.Done() && result == IMG_SUCCESS;) {
        const int slot = queue.TakeFilled(result);
        if (slot < 0)
            break;
        const std::size_t rows = queue.rows[slot];
        std::uint8_t* block = queue.blocks[slot].data();
        for (std::size_t k = 0; k < rows && !buffers.resizer.Done(); ++k) {
            std::uint8_t* row = block + k * stride;
            const std::uint8_t* above = k == 0 ? buffers.above.data() : row - stride + 1;
            const bool unfiltered = pixelBytes == 3 ? UnfilterPixels<3>(row[0], row + 1, above, rowBytes)
                                                    : UnfilterPixels<4>(row[0], row + 1, above, rowBytes);
            if (!unfiltered) {
                result = IMG_ERROR_CORRUPT;
                break;
            }
            ++row;
            if (pixelBytes == 4) {
                std::uint8_t* o = buffers.composed.data();
                for (std::size_t x = 0; x < width; ++x, row += 4, o += 3) {
                    o[0] = OverWhite(row[0], row[3]);
                    o[1] = OverWhite(row[1], row[3]);
                    o[2] = OverWhite(row[2], row[3]);
                }
                row = buffers.composed.data();
            }
            buffers.resizer.Put(row);
        }
        std::memcpy(buffers.above.data(), block + (rows - 1) * stride + 1, rowBytes);
        queue.Release();
        if (!checks.Test())
            result = IMG_ERROR_CORRUPT;
        y += rows;
    }
    queue.Stop();
    inflating.join();
    if (result == IMG_SUCCESS && !checks.Test())
        result = IMG_ERROR_CORRUPT;
    return result;
}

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
    const bool gammaChange = !png_get_sRGB(png, info, &intent) && png_get_gAMA(png, info, &gamma) && gamma > 0;
    // Transparency is composed on the stored values, so where there is alpha the gamma comes after.
    std::optional<std::array<std::uint8_t, 256>> gammaAfterComposing;
    if (gammaChange && alpha)
        gammaAfterComposing = DisplayGammaTable(gamma);
    else if (gammaChange)
        png_set_gamma(png, PNG_DEFAULT_sRGB, gamma);
    // The common kind of large picture takes the kit's own faster road past libpng's row reader.
    const bool plain = interlace == PNG_INTERLACE_NONE && bitDepth == 8
        && (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA)
        && !png_get_valid(png, info, PNG_INFO_tRNS) && !gammaChange;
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
        if (!plain)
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
    if (plain) {
        if (const int read = ReadPlainRows(source, width, height, pixelBytes, buffers); read != IMG_SUCCESS)
            return read;
    }
    if (passes > 1)
        png_read_image(png, buffers.rows.data());
    for (png_uint_32 y = 0; y < height && !plain && !buffers.resizer.Done(); ++y) {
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
            if (gammaAfterComposing)
                for (std::size_t i = 0; i < buffers.composed.size(); ++i)
                    row[i] = (*gammaAfterComposing)[row[i]];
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
