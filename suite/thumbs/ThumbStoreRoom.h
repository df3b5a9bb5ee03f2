#pragma once

// The room a writer of the thumbnail store keeps free on the store's disk. gdbm's file is left
// unreadable by a write that fails part-way, and the index is saved whole beside the old one when
// the store closes: a writer that filled the disk to the last byte would lose both. So a record
// is written only while it leaves a reserve free.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace suite {

// Room kept free beyond a record, so that the store and its index can always be closed and saved
// whole.
inline constexpr std::uint64_t kThumbSpaceReserve = 2 * 1024 * 1024;

// Free bytes of the store's disk as a program sees them; an empty source asks the system.
using ThumbFreeSpace = std::function<std::optional<std::uint64_t>()>;

// Bytes the store file (a host path) may still grow by: the free space of its folder's disk, or
// less under a file-size limit; none when it cannot be told.
std::optional<std::uint64_t> ThumbStoreRoomLeft(const std::string& hostStore, const ThumbFreeSpace& freeSpace);
// The store file's size; 0 when it cannot be read.
std::uint64_t ThumbStoreFileSize(const std::string& hostStore);
// True when a record of that many bytes may be written and still leave the reserve (and an eighth
// of the store, which gdbm may grow by to place it) free; true when the room cannot be told.
bool ThumbStoreHasRoomFor(const std::string& hostStore, std::size_t recordBytes, const ThumbFreeSpace& freeSpace);

} // namespace suite
