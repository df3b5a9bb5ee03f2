/*
 * Parses device-independent bitmap headers and colour tables into a DibLayout, then expands the
 * pixels into rows with the top row first in the buffer. ReadDibLayout checks the header, masks
 * and table against the bytes given. It then passes the layout to FinishLayout for the size
 * checks, the stride and palette padding. DecodeDib then copies the rows or run-length decodes
 * them. DecodePackedDib and DecodeBmpFile differ only in where the pixels start: right after the
 * colour table, or at the file header's offset. LayoutOfInfo works out how many bytes of a
 * caller's BITMAPINFO to parse before going through ReadDibLayout, and CallerImageBytes sizes the
 * matching bits buffer.
 */
#include "platform/gdi/Dib.h"
#include "platform/gdi/PictureLimits.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cstring>

namespace gdi {
namespace {

// Copies sizeof(T) bytes at offset into a value, so unaligned header fields read without alignment
// faults; every caller checks first that offset plus sizeof(T) lies inside data.
template<typename T>
T Read(std::span<const std::uint8_t> data, std::size_t offset)
{
    T value;
    std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

// Stores the message only when the caller asked for one and always returns false, so boolean
// helpers can end with return Fail(...); the optional-returning functions call it and then return
// nullopt.
bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

// Accepts the red, green and blue masks only if each is non-zero, fits within bitCount bits, is
// one contiguous run and shares no bit with another; the alpha mask is not checked here.
bool ValidMasks(const PixelFormat& f)
{
    // 32 is handled apart because shifting 1u by 32 bits is undefined; at 16 bits the limit is
    // 0xFFFF.
    const std::uint32_t limit = f.bitCount == 32 ? 0xFFFFFFFFu : ((1u << f.bitCount) - 1);
    for (std::uint32_t m : { f.redMask, f.greenMask, f.blueMask }) {
        if (m == 0 || (m & ~limit) != 0)
            return false;
        // A mask is one run of bits.
        const std::uint32_t shifted = m >> std::countr_zero(m);
        // After the trailing zeros are shifted out a single run is 2^k-1, and adding one clears
        // all of it: 0x7C00 becomes 0x1F and 0x1F & 0x20 is 0, while 0x5 stays 0x5 and 0x5 & 0x6
        // is 4, so it fails.
        if ((shifted & (shifted + 1)) != 0)
            return false;
    }
    return !(f.redMask & f.greenMask) && !(f.greenMask & f.blueMask) && !(f.redMask & f.blueMask);
}

// Checks shared by every header kind: positive and allowed dimensions, the row stride, the image
// size of uncompressed data, run-length consistency and a full-size palette for indexed depths.
bool FinishLayout(DibLayout& layout, std::string* error)
{
    if (layout.width <= 0 || layout.height <= 0)
        return Fail(error, "bitmap size out of range");
    if (!PictureSizeAllowed(layout.width, layout.height))
        return Fail(error, "bitmap too large");
    layout.stride = StrideFor(layout.width, layout.format.bitCount);
    const std::size_t bytes = layout.stride * static_cast<std::size_t>(layout.height);
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        // Run-length rows are decoded as bottom-up only, so a negative height with RLE is refused.
        if (layout.topDown)
            return Fail(error, "run-length bitmaps cannot be top-down");
        // Each run-length kind pairs with exactly one depth, RLE8 with 8 bits and RLE4 with 4; any
        // other pairing, such as RLE8 at 16 bits, fails here.
        if ((layout.compression == BI_RLE8) != (layout.format.bitCount == 8)
            || (layout.compression == BI_RLE4) != (layout.format.bitCount == 4))
            return Fail(error, "run-length compression does not match the depth");
    } else {
        // Uncompressed data is exactly whole rows; run-length layouts keep the stored size taken
        // from biSizeImage, which may be zero.
        layout.imageBytes = bytes;
    }
    if (layout.format.IsIndexed())
        layout.palette.resize(static_cast<std::size_t>(1) << layout.format.bitCount, RGBQUAD { 0, 0, 0, 0 });
    return true;
}

// Expands RLE8 or RLE4 data into rows that must already hold stride*height zeroed bytes; pixels
// the codes never reach stay zero.
bool DecodeRle(const DibLayout& layout, std::span<const std::uint8_t> in, std::vector<std::uint8_t>& rows,
    std::string* error)
{
    // Rows are written bottom-up as stored; x, y count from the bottom-left corner.
    const bool four = layout.compression == BI_RLE4;
    int x = 0, y = 0;
    std::size_t i = 0;
    auto put = [&](int value) {
        // Pixels past the right edge or above the top row are dropped silently rather than
        // failing, so runs that overshoot still decode.
        if (x >= layout.width || y >= layout.height)
            return;
        // y counts from the bottom, so the first decoded row (y 0) lands in the last row of the
        // buffer, at offset (height-1)*stride.
        std::uint8_t* row = rows.data() + static_cast<std::size_t>(layout.height - 1 - y) * layout.stride;
        // In 4-bit rows the even pixel takes the high nibble: x 3 writes the low nibble of byte 1
        // and keeps its high nibble.
        if (four)
            row[x >> 1] = static_cast<std::uint8_t>((x & 1) ? ((row[x >> 1] & 0xF0) | (value & 0x0F))
                                                            : ((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4)));
        else
            row[x] = static_cast<std::uint8_t>(value);
        ++x;
    };
    while (true) {
        if (i + 2 > in.size())
            return Fail(error, "run-length data ends early");
        // Every code is two bytes; a non-zero count repeats value, while a zero count makes value
        // an escape.
        const int count = in[i], value = in[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // delta
            if (i + 2 > in.size())
                return Fail(error, "run-length data ends early");
            // A delta moves the position right by the first byte and up by the second without
            // writing; skipped pixels keep their zeros.
            x += in[i];
            y += in[i + 1];
            i += 2;
        } else { // literal run of `value` pixels, padded to a whole word
            // RLE4 packs two pixels per byte, so 5 literal pixels take 3 bytes.
            const std::size_t bytes = four ? (static_cast<std::size_t>(value) + 1) / 2 : static_cast<std::size_t>(value);
            if (i + bytes > in.size())
                return Fail(error, "run-length data ends early");
            for (int k = 0; k < value; ++k)
                put(four ? ((k & 1) ? in[i + k / 2] & 0x0F : in[i + k / 2] >> 4) : in[i + k]);
            // Literal data is padded to an even byte count: the 3 bytes of that example advance i
            // by 4.
            i += (bytes + 1) & ~std::size_t { 1 };
        }
        // Checked after each code; once y passes the height no later code can land in the picture,
        // so the rest is not read.
        if (y > layout.height)
            return true; // past the last row: the rest cannot show
    }
}

} // namespace

// Reads a core or info-family header, its bit-field masks and its colour table from the start of
// data, recording in headerBytes where a packed DIB's pixels begin; each read is preceded by a
// size check against data.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> data, std::string* error)
{
    if (data.size() < 4) {
        Fail(error, "bitmap header missing");
        return std::nullopt;
    }
    const DWORD headerSize = Read<DWORD>(data, 0);
    DibLayout layout;
    std::size_t tableEntries = 0;
    std::size_t entrySize = 4;
    std::size_t offset = 0;
    if (headerSize == 12) {
        if (data.size() < 12) {
            Fail(error, "bitmap header truncated");
            return std::nullopt;
        }
        const auto core = Read<BITMAPCOREHEADER>(data, 0);
        layout.width = core.bcWidth;
        layout.height = core.bcHeight;
        if (core.bcPlanes != 1) {
            Fail(error, "bitmap planes must be 1");
            return std::nullopt;
        }
        layout.format.bitCount = core.bcBitCount;
        entrySize = 3;
        // Core headers have no colour-count field, so indexed depths always carry a full table of
        // 3-byte entries.
        tableEntries = core.bcBitCount <= 8 ? (std::size_t { 1 } << core.bcBitCount) : 0;
        offset = 12;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108
        || headerSize == 124) {
        if (data.size() < headerSize) {
            Fail(error, "bitmap header truncated");
            return std::nullopt;
        }
        const auto info = Read<BITMAPINFOHEADER>(data, 0);
        if (info.biPlanes != 1) {
            Fail(error, "bitmap planes must be 1");
            return std::nullopt;
        }
        // Negating the most negative LONG overflows, so that height is refused before its sign is
        // taken.
        if (info.biHeight == std::numeric_limits<LONG>::min()) {
            Fail(error, "bitmap size out of range");
            return std::nullopt;
        }
        layout.width = info.biWidth;
        // A negative height marks top-down rows; height itself always ends up positive.
        layout.height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
        layout.topDown = info.biHeight < 0;
        layout.format.bitCount = info.biBitCount;
        layout.compression = info.biCompression;
        offset = headerSize;
        if (info.biBitCount <= 8) {
            const std::size_t full = std::size_t { 1 } << info.biBitCount;
            if (info.biClrUsed > full) {
                Fail(error, "colour table larger than the depth allows");
                return std::nullopt;
            }
            // A zero biClrUsed means the full table for the depth, for example 256 entries at 8
            // bits.
            tableEntries = info.biClrUsed ? info.biClrUsed : full;
        } else {
            if (info.biClrUsed > 256) {
                Fail(error, "colour table too large");
                return std::nullopt;
            }
            // Depths above 8 bits may still carry a table of up to 256 entries; it is read so that
            // offset and headerBytes skip past it.
            tableEntries = info.biClrUsed;
        }
        if (info.biCompression == BI_BITFIELDS || info.biCompression == BI_ALPHABITFIELDS) {
            if (info.biBitCount != 16 && info.biBitCount != 32) {
                Fail(error, "bit fields need 16 or 32 bits per pixel");
                return std::nullopt;
            }
            const std::size_t maskCount = info.biCompression == BI_ALPHABITFIELDS ? 4 : 3;
            // A 40-byte header is followed by the masks; the later headers hold them.
            const std::size_t masksAt = 40;
            // After a 40-byte header the masks sit between header and colour table, so the table
            // starts 12 or 16 bytes later; larger headers hold the masks inside, at the same byte
            // 40.
            if (headerSize == 40)
                offset += maskCount * 4;
            if (data.size() < masksAt + maskCount * 4) {
                Fail(error, "bit-field masks truncated");
                return std::nullopt;
            }
            layout.format.redMask = Read<DWORD>(data, masksAt);
            layout.format.greenMask = Read<DWORD>(data, masksAt + 4);
            layout.format.blueMask = Read<DWORD>(data, masksAt + 8);
            // The alpha mask is read when asked for explicitly or when the header is 56 bytes or
            // more and so contains it; otherwise it is 0.
            layout.format.alphaMask = maskCount == 4 || headerSize >= 56 ? Read<DWORD>(data, masksAt + 12) : 0;
            if (!ValidMasks(layout.format)) {
                Fail(error, "bad bit-field masks");
                return std::nullopt;
            }
        } else if (info.biCompression != BI_RGB && info.biCompression != BI_RLE8 && info.biCompression != BI_RLE4) {
            Fail(error, "unsupported bitmap compression");
            return std::nullopt;
        }
        // For run-length data biSizeImage is the only length of the compressed stream, so it is
        // kept; FinishLayout does not overwrite it.
        if (info.biCompression == BI_RLE8 || info.biCompression == BI_RLE4)
            layout.imageBytes = info.biSizeImage;
    } else {
        Fail(error, "unknown bitmap header size");
        return std::nullopt;
    }
    switch (layout.format.bitCount) {
    case 1:
    case 4:
    case 8:
        // Indexed depths replace the whole format, so any masks read above are discarded.
        layout.format = PixelFormat::Indexed(layout.format.bitCount);
        break;
    case 16:
        // 16 and 32-bit data keep the masks read above when compressed as bit fields and get the
        // default layout otherwise.
        if (layout.compression == BI_RGB)
            layout.format = PixelFormat::Rgb555();
        break;
    case 24:
        if (layout.compression != BI_RGB) {
            Fail(error, "24-bit bitmaps take no compression");
            return std::nullopt;
        }
        layout.format = PixelFormat::Rgb888();
        break;
    case 32:
        if (layout.compression == BI_RGB)
            layout.format = PixelFormat::Xrgb8888();
        break;
    default:
        Fail(error, "unsupported bits per pixel");
        return std::nullopt;
    }
    // entrySize is 3 for core headers and 4 otherwise; any fourth byte in the data is ignored and
    // each entry is stored with 0 there.
    const std::size_t tableBytes = tableEntries * entrySize;
    if (data.size() < offset + tableBytes) {
        Fail(error, "colour table truncated");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tableEntries; ++i) {
        const std::uint8_t* e = data.data() + offset + i * entrySize;
        layout.palette.push_back({ e[0], e[1], e[2], 0 });
    }
    layout.headerBytes = offset + tableBytes;
    if (layout.format.IsIndexed() && layout.palette.size() > (std::size_t { 1 } << layout.format.bitCount))
        layout.palette.resize(std::size_t { 1 } << layout.format.bitCount);
    if (!FinishLayout(layout, error))
        return std::nullopt;
    return layout;
}

// Returns stride*height bytes, top row first. Uncompressed input must hold that many bytes and its
// rows are reordered. Run-length input is expanded and the returned layout says BI_RGB, with
// imageBytes set to the expanded size.
std::optional<DibPixels> DecodeDib(const DibLayout& layout, std::span<const std::uint8_t> pixels, std::string* error)
{
    DibPixels out;
    out.layout = layout;
    const std::size_t bytes = layout.stride * static_cast<std::size_t>(layout.height);
    const bool runLength = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    if (!runLength && pixels.size() < bytes) {
        Fail(error, "bitmap pixels truncated");
        return std::nullopt;
    }
    out.rows.assign(bytes, 0);
    if (runLength) {
        // A non-zero stored size limits how far the decoder may read; zero means every byte given
        // may be used.
        const std::size_t stored = layout.imageBytes ? std::min(layout.imageBytes, pixels.size()) : pixels.size();
        if (!DecodeRle(layout, pixels.first(stored), out.rows, error))
            return std::nullopt;
        out.layout.compression = BI_RGB;
        out.layout.imageBytes = out.rows.size();
        return out;
    }
    if (pixels.size() < out.rows.size()) {
        Fail(error, "bitmap pixels truncated");
        return std::nullopt;
    }
    for (int y = 0; y < layout.height; ++y) {
        // Bottom-up input is flipped: with height 3, output row 0 comes from stored row 2.
        const int from = layout.topDown ? y : layout.height - 1 - y;
        std::memcpy(out.rows.data() + static_cast<std::size_t>(y) * layout.stride,
            pixels.data() + static_cast<std::size_t>(from) * layout.stride, layout.stride);
    }
    out.layout.topDown = true;
    return out;
}

// In a packed DIB the pixels start straight after the header, masks and colour table.
std::optional<DibPixels> DecodePackedDib(std::span<const std::uint8_t> data, std::string* error)
{
    auto layout = ReadDibLayout(data, error);
    if (!layout)
        return std::nullopt;
    return DecodeDib(*layout, data.subspan(layout->headerBytes), error);
}

std::optional<DibPixels> DecodeBmpFile(std::span<const std::uint8_t> file, std::string* error)
{
    // The file header must fit and start with "BM" before anything else is read.
    if (file.size() < sizeof(BITMAPFILEHEADER) || file[0] != 'B' || file[1] != 'M') {
        Fail(error, "not a bitmap file");
        return std::nullopt;
    }
    const auto header = Read<BITMAPFILEHEADER>(file, 0);
    const auto dib = file.subspan(sizeof(BITMAPFILEHEADER));
    auto layout = ReadDibLayout(dib, error);
    if (!layout)
        return std::nullopt;
    // The pixels are where the file header says, when that is a sensible place.
    std::size_t at = sizeof(BITMAPFILEHEADER) + layout->headerBytes;
    // bfOffBits is used only when it points no earlier than the end of the colour table and no
    // later than the file's end; otherwise the pixels are taken to follow the table directly.
    if (header.bfOffBits >= at && header.bfOffBits <= file.size())
        at = header.bfOffBits;
    return DecodeDib(*layout, file.subspan(at), error);
}

// Returns the header's image size when it is non-zero, else whole rows for uncompressed data; a
// run-length layout without a size gives nullopt.
std::optional<std::size_t> CallerImageBytes(const DibLayout& layout)
{
    if (layout.imageBytes)
        return layout.imageBytes;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
        return std::nullopt;
    return layout.stride * layout.height;
}

// A BITMAPINFO pointer carries no length, so this works out the bytes the header claims: header,
// masks after a 40-byte header, and a colour table of at most 256 entries. It then parses that
// span; unknown header sizes give nullopt before anything past biSize is read.
std::optional<DibLayout> LayoutOfInfo(const BITMAPINFO* info)
{
    if (info == nullptr)
        return std::nullopt;
    // Enough of the block to read the header, masks and the largest colour table.
    const DWORD size = info->bmiHeader.biSize;
    if (size != 12 && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124)
        return std::nullopt;
    std::size_t span = size;
    if (size == 12) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(info);
        // Core tables are 3 bytes per entry, so 8 bits gives 3<<8 = 768 bytes.
        span += core->bcBitCount <= 8 ? (std::size_t { 3 } << core->bcBitCount) : 0;
    } else {
        const auto& h = info->bmiHeader;
        const std::size_t entries = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (std::size_t { 1 } << h.biBitCount))
                                                      : h.biClrUsed;
        // Capped at 256 entries; ReadDibLayout rejects larger counts for every depth anyway.
        span += std::min<std::size_t>(entries, 256) * 4 + (size == 40 && h.biCompression == BI_BITFIELDS ? 12 : 0)
            + (size == 40 && h.biCompression == BI_ALPHABITFIELDS ? 16 : 0);
    }
    return ReadDibLayout({ reinterpret_cast<const std::uint8_t*>(info), span });
}

} // namespace gdi
