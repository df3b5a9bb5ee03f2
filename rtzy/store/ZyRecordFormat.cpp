/*
 * Converts between record ids and their ten-byte keys, and between the five-word record header and
 * its twenty little-endian bytes, whatever the host's byte order.
 */
#include "rtzy/store/ZyRecordFormat.h"

#include <cstdio>

namespace {

std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void WriteLE32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(value >> (8 * i));
}

}

ZyRecordKey MakeZyRecordKey(std::uint32_t id)
{
    ZyRecordKey key {};
    char digits[9];
    // Id 0x1A2B gives "00001a2b"; the ninth byte holds snprintf's terminator and is not copied,
    // and the key's last two bytes stay zero from its initializer.
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(id));
    for (std::size_t i = 0; i < 8; ++i)
        key[i] = digits[i];
    return key;
}

std::optional<ZyRecordHeader> ReadZyRecordHeader(std::span<const std::uint8_t> record)
{
    if (record.size() < kZyRecordHeaderSize)
        return std::nullopt;
    const auto* p = record.data();
    return ZyRecordHeader { ReadLE32(p), ReadLE32(p + 4), ReadLE32(p + 8), ReadLE32(p + 12), ReadLE32(p + 16) };
}

std::array<std::uint8_t, kZyRecordHeaderSize> WriteZyRecordHeader(const ZyRecordHeader& header)
{
    std::array<std::uint8_t, kZyRecordHeaderSize> bytes {};
    WriteLE32(bytes.data(), header.magic);
    WriteLE32(bytes.data() + 4, header.spare);
    WriteLE32(bytes.data() + 8, header.fullSize);
    WriteLE32(bytes.data() + 12, header.storedSize);
    WriteLE32(bytes.data() + 16, header.compressed);
    return bytes;
}
