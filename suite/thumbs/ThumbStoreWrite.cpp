/*
 * Writes one thumbnail record into the gdbm store after making sure the index lists its path under
 * its key. A changed listing goes to the journal first, so the index can be rebuilt after a crash.
 */
#include "suite/thumbs/ThumbStoreWrite.h"

#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbRecord.h"

#include <cerrno>
#include <gdbm.h>

namespace suite {

int StoreListedThumbRecord(gdbm_file_info* store, zoltThumbIndex& index, zoltThumbIndexJournal& journal,
    std::string_view path, std::uint32_t key, std::span<const std::uint8_t> record)
{
    if (!store || record.empty()) {
        errno = EINVAL;
        return 1;
    }
    std::uint32_t listed = 0;
    // A path missing from the index or listed under another key counts as a new listing.
    if (index.Lookup(path, listed) != 0 || listed != key) {
        if (journal.Append(path, key) != 0)
            return 1;
        index.Add(path, key);
    }
    ZyRecordKey name = ThumbKey(key);
    datum const keyDatum { name.data(), int(name.size()) };
    datum const value { const_cast<char*>(reinterpret_cast<const char*>(record.data())), int(record.size()) };
    // Cleared so that the errno read after a failed store comes from that store; it is then kept
    // across gdbm_delete.
    errno = 0;
    if (gdbm_store(store, keyDatum, value, GDBM_REPLACE) == 0)
        return 0;
    int const why = errno;
    // What the key held before may be another file's picture, which the path now lists.
    gdbm_delete(store, keyDatum);
    errno = why;
    return 1;
}

} // namespace suite
