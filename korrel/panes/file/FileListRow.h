#pragma once

// One row of the file pane's list face, and the order its column headers sort by.

#include "fslib/PlatformTypes.h"

#include <cstdint>
#include <string>

namespace korrel {

struct FileListRow {
    std::string name; // shown, printable
    std::string description;
    std::uint64_t size { 0 };
    FILETIME modified {};
    LONG key { -1 };
};

// The list's columns, by sub-item.
enum class FileListColumn : int { Name = 0,
    Size = 1,
    Description = 2,
    Modified = 3 };

// Negative, zero or positive as `a` sorts before, with or after `b` under the column: names and
// descriptions without regard to case, sizes and times smallest first. Any other column, or a
// missing row, compares equal.
int CompareFileListRows(const FileListRow* a, const FileListRow* b, int column);

// The status bar's text for the pane: the number of files (the selected ones when `selection`)
// and their total size, in bytes below 1,024, in KB below 1,048,576, else in MB.
std::string FilePaneStatusText(int count, std::uint64_t totalBytes, bool selection);

} // namespace korrel
