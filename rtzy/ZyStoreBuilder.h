#pragma once

// Builds an artwork store ("<base>.zybf" and "<base>.idx") from the BMP, PNG and WAV files of a
// folder. Records are named as the programs look them up (file name cut at its first ".",
// lower-cased), numbered from 1 in name order, and stored compressed when that is smaller.
// The store is built under temporary names and renamed into place only when complete.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ZyStoreEntry {
    std::string recordName;
    std::uint32_t id { 0 };
    std::size_t payloadSize { 0 };
    bool compressed { false };
};

struct ZyStoreBuildResult {
    bool ok { false };
    std::string error; // set when not ok: what failed, naming the file
    std::vector<ZyStoreEntry> entries;
};

ZyStoreBuildResult BuildZyStore(const std::string& inputFolder, const std::string& storeBase);

// One record value: the 20-byte header and the payload, plain or as one zlib stream.
std::vector<std::uint8_t> EncodeZyRecord(std::span<const std::uint8_t> payload, bool compress);
