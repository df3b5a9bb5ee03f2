#pragma once

// The record format of the thumbnail store, shared by every program that reads or writes it
// (the 3D browser, the preview generator). A record is a 40-byte header (little-endian) followed
// by a packed DIB and 44 zero bytes, either as they are or as one zlib stream:
//
//   0 "BIDT"   4 record id (the element key)   8 full size = 40 + DIB length + 44
//   12 stored size (full size, or the stream's length)   16 compressed flag (1 or 0)
//   20 colour setting   24 size setting   28 FILETIME of the file's last write (low, high)
//   36 no-preview flag   37..39 zero
//
// The gdbm key of a record is its id as "%08x" and two zero bytes (the artwork stores' key).

#include "rtzy/store/ZyRecordFormat.h"

#include "platform/core/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace suite {

inline constexpr std::uint32_t kThumbMagic = 0x54444942; // the bytes "BIDT"
inline constexpr std::size_t kThumbHeaderSize = 40;
inline constexpr std::size_t kThumbTrailerSize = 44;
// No thumbnail comes near this; a larger full size (header, DIB and trailer) is a damaged
// record, and none is built.
inline constexpr std::uint32_t kThumbMaxFullSize = 64u << 20;

struct ThumbHeader {
    std::uint32_t magic = kThumbMagic;
    std::uint32_t id = 0;
    std::uint32_t fullSize = 0;
    std::uint32_t storedSize = 0;
    std::uint32_t compressed = 0;
    std::uint32_t colours = 65536;
    std::uint32_t sizeSetting = 256;
    FILETIME writeTime {};
    std::uint8_t noPreview = 0;
};

std::array<std::uint8_t, kThumbHeaderSize> WriteThumbHeader(const ThumbHeader& header);
// The header fields; nothing when fewer than 40 bytes are given.
std::optional<ThumbHeader> ReadThumbHeader(std::span<const std::uint8_t> record);

// Whether a record whose header keeps `made` as its file's last write is a preview of the file as it
// is now, last written at `now`: the two agree to the 100 ns the header keeps. A file written since,
// or another file put in its place under its name, has another time. Every reader of the store and
// the preview generator's up-to-date check ask this one question.
inline bool ThumbIsOfFileAsItIs(const FILETIME& made, const FILETIME& now)
{
    return made.dwLowDateTime == now.dwLowDateTime && made.dwHighDateTime == now.dwHighDateTime;
}

inline ZyRecordKey ThumbKey(std::uint32_t id)
{
    return MakeZyRecordKey(id);
}

// A record of the DIB with the header's id, settings, time and flag. With the header's compressed
// flag set, the DIB and trailer are deflated (level 1) when the stream fits in their own size;
// otherwise, or with the flag clear, the record is plain and its flag 0. None for a DIB whose
// record would be larger than kThumbMaxFullSize.
std::vector<std::uint8_t> BuildThumbRecord(ThumbHeader header, std::span<const std::uint8_t> dib);

// The full record (header, DIB, trailer) of a stored one, inflated when compressed. Nothing for a
// damaged record: wrong magic, sizes that do not fit, a stream that does not end where the full
// size says, or a DIB whose header does not fit its bytes.
std::optional<std::vector<std::uint8_t>> DecodeThumbRecord(std::span<const std::uint8_t> record);

// The DIB of a decoded record.
inline std::span<const std::uint8_t> ThumbDib(std::span<const std::uint8_t> full)
{
    if (full.size() < kThumbHeaderSize + kThumbTrailerSize)
        return {};
    return full.subspan(kThumbHeaderSize, full.size() - kThumbHeaderSize - kThumbTrailerSize);
}

} // namespace suite
