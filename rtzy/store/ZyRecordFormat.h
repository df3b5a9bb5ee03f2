#pragma once

// Byte layouts of the artwork store: the record key and the record header that precedes
// every record's payload in "<name>.zybf".

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::uint32_t kZyRecordMagic = 0x4453474E; // the bytes "NGSD"
inline constexpr std::size_t kZyRecordHeaderSize = 20;
inline constexpr std::size_t kZyRecordKeySize = 10;

// "%08x" of the record id followed by two zero bytes.
using ZyRecordKey = std::array<char, kZyRecordKeySize>;

struct ZyRecordHeader {
    std::uint32_t magic { kZyRecordMagic };
    std::uint32_t spare { 0 }; // not interpreted by readers; free for the store builder
    std::uint32_t fullSize { 0 }; // inflated record size, header included
    std::uint32_t storedSize { 0 }; // bytes of the zlib stream after the header
    std::uint32_t compressed { 0 }; // 0: payload stored plain
};

ZyRecordKey MakeZyRecordKey(std::uint32_t id);

// Reads the five header words; nullopt when fewer than 20 bytes are given.
std::optional<ZyRecordHeader> ReadZyRecordHeader(std::span<const std::uint8_t> record);

std::array<std::uint8_t, kZyRecordHeaderSize> WriteZyRecordHeader(const ZyRecordHeader&);
