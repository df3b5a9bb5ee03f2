/*
 * Encodes and decodes thumbnail store records. Header fields are packed little-endian at fixed
 * offsets, and the DIB and zero trailer are stored either plain or as one zlib stream.
 * BuildThumbRecord sets the magic and sizes itself and falls back to a plain record when the
 * stream does not fit. DecodeThumbRecord checks the header, bounds the sizes and inflates into a
 * buffer of the declared full size. It accepts the result only if CheckPackedDib accepts its DIB.
 */
#include "suite/thumbs/ThumbRecord.h"

#include "suite/thumbs/PackedDib.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace suite {

namespace {

// Little-endian, low byte first, matching Get32.
void Put32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// zlib's worst case is about 1,032 output bytes per input byte.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// Size of a BITMAPINFOHEADER, the smallest DIB a decoded record may hold.
constexpr std::size_t kDibHeaderSize = 40;

} // namespace

std::array<std::uint8_t, kThumbHeaderSize> WriteThumbHeader(const ThumbHeader& header)
{
    // Zero-initialised, so bytes 37 to 39 are always written as zero.
    std::array<std::uint8_t, kThumbHeaderSize> bytes {};
    Put32(&bytes[0], header.magic);
    Put32(&bytes[4], header.id);
    Put32(&bytes[8], header.fullSize);
    Put32(&bytes[12], header.storedSize);
    Put32(&bytes[16], header.compressed);
    Put32(&bytes[20], header.colours);
    Put32(&bytes[24], header.sizeSetting);
    Put32(&bytes[28], header.writeTime.dwLowDateTime);
    Put32(&bytes[32], header.writeTime.dwHighDateTime);
    bytes[36] = header.noPreview;
    return bytes;
}

// Checks only the length; the magic and sizes are left to the caller.
std::optional<ThumbHeader> ReadThumbHeader(std::span<const std::uint8_t> record)
{
    if (record.size() < kThumbHeaderSize)
        return std::nullopt;
    const std::uint8_t* at = record.data();
    ThumbHeader header;
    header.magic = Get32(at);
    header.id = Get32(at + 4);
    header.fullSize = Get32(at + 8);
    header.storedSize = Get32(at + 12);
    header.compressed = Get32(at + 16);
    header.colours = Get32(at + 20);
    header.sizeSetting = Get32(at + 24);
    header.writeTime = FILETIME { Get32(at + 28), Get32(at + 32) };
    header.noPreview = at[36];
    return header;
}

std::vector<std::uint8_t> BuildThumbRecord(ThumbHeader header, std::span<const std::uint8_t> dib)
{
    // The reader refuses a full size beyond the limit, so nothing larger is written.
    if (dib.size() > kThumbMaxFullSize - kThumbHeaderSize - kThumbTrailerSize)
        return {};
    // For example, a 1000-byte DIB gives 40 plus 1000 plus 44, which is 1084.
    std::size_t const fullSize = kThumbHeaderSize + dib.size() + kThumbTrailerSize;
    header.magic = kThumbMagic;
    header.fullSize = std::uint32_t(fullSize);
    header.storedSize = std::uint32_t(fullSize);
    bool const compress = header.compressed != 0;
    // Any nonzero flag is stored as 1, since the decoder rejects values above 1.
    header.compressed = compress ? 1 : 0;
    static constexpr std::array<std::uint8_t, kThumbTrailerSize> kTrailer {};

    if (compress) {
        // The stream must fit in the room the plain bytes would take; the output is written
        // straight after the header, without zeroing a buffer first.
        std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[fullSize]);
        z_stream stream {};
        if (deflateInit(&stream, 1) == Z_OK) {
            stream.next_out = packed.get() + kThumbHeaderSize;
            stream.avail_out = uInt(fullSize - kThumbHeaderSize);
            stream.next_in = const_cast<Bytef*>(dib.data());
            stream.avail_in = uInt(dib.size());
            // Z_BUF_ERROR here only means no progress could be made, so the trailer is still fed.
            // If the output room runs out under Z_FINISH, the result is not Z_STREAM_END and the
            // record falls back to plain.
            int result = deflate(&stream, Z_NO_FLUSH);
            if (result == Z_OK || result == Z_BUF_ERROR) {
                stream.next_in = const_cast<Bytef*>(kTrailer.data());
                stream.avail_in = uInt(kTrailer.size());
                result = deflate(&stream, Z_FINISH);
            }
            // total_out is read before deflateEnd releases the stream.
            std::size_t const length = stream.total_out;
            if (deflateEnd(&stream) == Z_OK && result == Z_STREAM_END) {
                header.storedSize = std::uint32_t(length);
                auto const bytes = WriteThumbHeader(header);
                std::vector<std::uint8_t> record(bytes.begin(), bytes.end());
                // Only the stream's `length` bytes are copied, so the rest of `packed`, which was
                // never initialised, is never returned.
                record.insert(record.end(), packed.get() + kThumbHeaderSize, packed.get() + kThumbHeaderSize + length);
                return record;
            }
        }
        // Did not fit in its own size: kept plain.
        header.compressed = 0;
    }
    // In a plain record, the stored size stays equal to the full size.
    auto const bytes = WriteThumbHeader(header);
    std::vector<std::uint8_t> plain;
    plain.reserve(fullSize);
    plain.insert(plain.end(), bytes.begin(), bytes.end());
    plain.insert(plain.end(), dib.begin(), dib.end());
    plain.insert(plain.end(), kTrailer.begin(), kTrailer.end());
    return plain;
}

std::optional<std::vector<std::uint8_t>> DecodeThumbRecord(std::span<const std::uint8_t> record)
{
    auto const header = ReadThumbHeader(record);
    // The flag must be exactly 0 or 1.
    if (!header || header->magic != kThumbMagic || header->compressed > 1)
        return std::nullopt;
    std::size_t const fullSize = header->fullSize;
    // The lower bound ensures that the DIB part can hold at least its header.
    if (fullSize < kThumbHeaderSize + kDibHeaderSize + kThumbTrailerSize || fullSize > kThumbMaxFullSize)
        return std::nullopt;

    std::vector<std::uint8_t> full;
    if (header->compressed == 0) {
        if (record.size() < fullSize)
            return std::nullopt;
        full.assign(record.begin(), record.begin() + std::ptrdiff_t(fullSize));
    } else {
        // ReadThumbHeader has already ensured 40 bytes, so the subtraction cannot wrap, and the
        // input is capped at the bytes actually present.
        std::size_t const input = std::min<std::size_t>(header->storedSize, record.size() - kThumbHeaderSize);
        // A full size no stream of this length can inflate to is not worth the allocation.
        if (input == 0 || fullSize - kThumbHeaderSize > kMaxInflateRatio * input + 1024)
            return std::nullopt;
        full.assign(fullSize, 0);
        // The returned header is the stored one, so it keeps its compressed flag and stored size.
        std::copy_n(record.begin(), kThumbHeaderSize, full.begin());
        z_stream stream {};
        if (inflateInit(&stream) != Z_OK)
            return std::nullopt;
        stream.next_in = const_cast<Bytef*>(record.data() + kThumbHeaderSize);
        stream.avail_in = uInt(input);
        stream.next_out = full.data() + kThumbHeaderSize;
        stream.avail_out = uInt(fullSize - kThumbHeaderSize);
        // A single call with the whole input and exactly the expected output room, so the stream
        // has to end within that room.
        int const result = inflate(&stream, Z_FINISH);
        std::size_t const produced = stream.total_out;
        // A stream that stops short, or runs on past the full size, is damaged.
        if (inflateEnd(&stream) != Z_OK || result != Z_STREAM_END || produced != fullSize - kThumbHeaderSize)
            return std::nullopt;
    }
    // A DIB whose header does not fit its bytes is refused even when the sizes are consistent.
    if (!CheckPackedDib(ThumbDib(full)))
        return std::nullopt;
    return full;
}

} // namespace suite
