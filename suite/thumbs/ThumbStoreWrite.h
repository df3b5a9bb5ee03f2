#pragma once

// A thumbnail record written under its key with its path listed, as both writers of the store
// (the 3D browser, the preview generator) write one.

#include <cstdint>
#include <span>
#include <string_view>

#include "suite/Forward.h"

struct gdbm_file_info;

namespace suite {

// Lists the path under the key and writes the record under it: 0 when written; 1 when not, with
// errno telling why. A new listing reaches the journal before the record is written (a writer
// killed after the write leaves an index that lists it) and then the index, which drops any other
// path listed under the key; a listing the journal did not take writes nothing. When the record
// cannot be written, whatever the key held is deleted, so that the path never shows a picture of
// another file.
int StoreListedThumbRecord(gdbm_file_info* store, zoltThumbIndex& index, zoltThumbIndexJournal& journal,
    std::string_view path, std::uint32_t key, std::span<const std::uint8_t> record);

} // namespace suite
