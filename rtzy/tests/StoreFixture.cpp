/*
 * Builds store files for tests by hand. Each record is a ZyRecordHeader followed by either the raw
 * payload or its zlib stream. WriteRawStore then stores the records in a fresh gdbm file under
 * keys from MakeZyRecordKey. In both record forms the header's fullSize counts the header plus the
 * uncompressed payload. Only the compressed form also sets storedSize and the compressed flag.
 */
#include "StoreFixture.h"

#include <gdbm.h>
#include <stdexcept>
#include <zlib.h>

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& payload)
{
    // compressBound gives the worst-case output size. compress2 at zlib level 6 lowers size to the
    // bytes it actually wrote, and the vector is then shrunk to that.
    uLongf size = compressBound(uLong(payload.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, payload.data(), uLong(payload.size()), 6) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

// a is taken by value, so b is appended to that copy and the copy is returned.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

std::vector<std::uint8_t> PlainRecord(const std::vector<std::uint8_t>& payload)
{
    ZyRecordHeader header;
    // Header plus payload: 100 payload bytes give kZyRecordHeaderSize + 100.
    header.fullSize = std::uint32_t(kZyRecordHeaderSize + payload.size());
    const auto head = WriteZyRecordHeader(header);
    return Concat({ head.begin(), head.end() }, payload);
}

std::vector<std::uint8_t> CompressedRecord(const std::vector<std::uint8_t>& payload)
{
    const auto stream = Deflate(payload);
    ZyRecordHeader header;
    header.fullSize = std::uint32_t(kZyRecordHeaderSize + payload.size());
    // storedSize is the deflated length, while fullSize still counts the uncompressed payload.
    header.storedSize = std::uint32_t(stream.size());
    header.compressed = 1;
    const auto head = WriteZyRecordHeader(header);
    return Concat({ head.begin(), head.end() }, stream);
}

void WriteRawStore(const std::string& base, const std::map<std::uint32_t, std::vector<std::uint8_t>>& records)
{
    const std::string path = base + ".zybf";
    // GDBM_NEWDB creates the file or empties an existing one, with block size 512 and mode 0664.
    // No fatal-error callback is given.
    GDBM_FILE file = gdbm_open(path.c_str(), 512, GDBM_NEWDB, 0664, nullptr);
    if (!file)
        throw std::runtime_error("gdbm_open failed");
    for (const auto& [id, value] : records) {
        auto key = MakeZyRecordKey(id);
        // gdbm datums take a char pointer and an int length. The key vector must outlive the
        // gdbm_store call.
        const datum keyDatum { key.data(), int(key.size()) };
        const datum valueDatum { const_cast<char*>(reinterpret_cast<const char*>(value.data())), int(value.size()) };
        // Records go in ascending id order, as the map keeps them.
        gdbm_store(file, keyDatum, valueDatum, GDBM_REPLACE);
    }
    gdbm_close(file);
}
