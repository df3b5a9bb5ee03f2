#pragma once

// What tells one saved database file from another. Every save writes a new file and renames it
// over the old one, so a file another program saved since this one read it is another file here.

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>

namespace fslib {

struct DatabaseStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const DatabaseStamp&) const = default;

    // The stamp of the regular file at the path (a Windows path); none when there is none.
    static std::optional<DatabaseStamp> Of(const CString& path);
};

} // namespace fslib
