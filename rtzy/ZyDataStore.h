#pragma once

// An artwork store: "<name>.zybf", a gdbm file of records keyed by id, and "<name>.idx", the
// index from record names to ids. Users open a store read-only, Get records, Free each one, and
// Close the store.
//
// The layout of the two files. All integers are little-endian.
//
//   "<name>.zybf": a gdbm hash file; each record's key and value are:
//   offset  size  field
//   key  0     8  the record id as "%08x" (lower-case hexadecimal digits)
//        8     2  zero bytes
//   value 0    4  magic "NGSD" (0x4453474E); not checked by readers
//        4     4  spare, not interpreted
//        8     4  full size: the inflated record, this 20-byte header included
//       12     4  stored size: bytes of the zlib stream after the header
//       16     4  compressed flag (0: the payload follows plain, up to the value's end)
//       20     *  payload: a packed DIB (header, colour table, pixels) or a whole WAVE file
//
//   "<name>.idx": the name index, a class-library archive
//        0     4  entry count n
//        4     *  n times: record name (class-library text: length in 1 byte below 255, else
//                 0xFF and a wider length), record id (4); a repeated name keeps the later id

#include "rtzy/ZyBlock.h"
#include "rtzy/store/ZyNameIndex.h"
#include "rtzy/store/ZyRecordFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct gdbm_file_info;

class ZyDataStore {
public:
    static constexpr std::size_t kMaxNameLength = 259;

    ZyDataStore() = default;
    ~ZyDataStore();
    ZyDataStore(const ZyDataStore&) = delete;
    ZyDataStore& operator=(const ZyDataStore&) = delete;

    // 1 on success, 0 on failure (empty or over-long name, gdbm file not openable).
    int Open(std::string_view name, bool readOnly);

    // 0; 1 when a writable store's index could not be saved (its gdbm file is closed anyway).
    int Close();

    // 0 with data pointing at the record's payload and size its length in bytes; 1 on failure.
    // Each successful Get is paired with one Free(data).
    int Get(std::string_view name, std::uint8_t*& data, std::size_t& size);
    void Free(std::uint8_t* data);

    static ZyRecordKey MakeKey(std::uint32_t id) { return MakeZyRecordKey(id); }
    static int Decompress(ZyBlock& block);

    bool IsOpen() const { return m_database != nullptr; }
    int GetNameCount() const { return m_nameCount; }
    ZyNameIndex& Index() { return m_index; }
    gdbm_file_info* Database() const { return m_database; }

private:
    std::string m_name;
    gdbm_file_info* m_database { nullptr };
    ZyNameIndex m_index;
    int m_nameCount { 1 };
    bool m_readOnly { true };
};
