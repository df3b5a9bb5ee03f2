#pragma once

// Files that only make sense together (a database and the stores keyed by it): removed all at
// once or not at all.

#include "platform/win32/Types.h"

#include <span>

namespace win32 {

// Deletes every file of `paths` or none of them. Each is first renamed to a hidden temporary
// beside it (StaleTemporaries.h); only when all of them are out of the way are the temporaries
// removed, so the first file that cannot go (a read-only file, a folder, a folder that may not
// be changed) gives the files renamed before it their names back. A missing file is no error.
// FALSE, with that file's last error, when nothing was deleted. A run killed half-way leaves
// temporaries that its next start removes, which completes the deletion that was asked for.
BOOL DeleteFilesTogether(std::span<const char* const> paths);

} // namespace win32
