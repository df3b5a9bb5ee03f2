#pragma once

// What a children container remembers of its last listing from disk, so a later check for
// changes can tell that the folder's entries cannot have changed and need not be read again.

#include "platform/win32/Files.h"

#include <cstdint>

namespace fslib {

struct FolderListing {
    FolderStamp stamp;
    // The rules that chose the entries and the path they were read under (see EntryRules::Signature).
    std::uint64_t rules = 0;
};

// Whether a listing of a folder stamped `stamp`, read from `readStart` on (a FILETIME value),
// holds for as long as the folder keeps that stamp. A folder's times move in the host's clock
// ticks: a change made in the same tick as the last one before the reading leaves them as they
// were, so only times well before the reading are trusted to move with the next change.
bool ListingHoldsWhileStampHolds(const FolderStamp& stamp, ULONGLONG readStart);

// How many folder listings the tree has read from disk since the program started.
std::uint64_t FolderListingsRead();

} // namespace fslib
