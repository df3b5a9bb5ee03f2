/*
 * Orders two rows of the file list by one of its four columns and builds the pane's status bar
 * text from a file count and a byte total. The comparison is the order a column header's sort
 * follows, and the status text is what the room view's status bar shows, in bytes, KB or MB.
 */
#include "korrel/panes/file/FileListRow.h"

#include <cstdio>

namespace korrel {

namespace {

// Unit thresholds for the status text: from 1,024 bytes the total is shown in KB, from 1,048,576
// in MB.
constexpr std::uint64_t kStatusKilobyte = 1024;
constexpr std::uint64_t kStatusMegabyte = 1024 * 1024;

// Only ASCII letters are folded, so bytes of UTF-8 names compare by their unsigned value; when one
// text is a start of the other, the shorter sorts first, e.g. "Abc" against "abcd" gives -1.
int CompareWithoutCase(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template<typename T>
int CompareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Joins the two halves into one 64-bit count so times compare as numbers, e.g. high 1 and low 0
// gives 4,294,967,296, later than any time whose high half is 0.
std::uint64_t FileTimeValue(const FILETIME& time)
{
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

int CompareFileListRows(const FileListRow* a, const FileListRow* b, int column)
{
    if (a == nullptr || b == nullptr)
        return 0;
    switch (static_cast<FileListColumn>(column)) {
    case FileListColumn::Name:
        return CompareWithoutCase(a->name, b->name);
    case FileListColumn::Size:
        return CompareValues(a->size, b->size);
    case FileListColumn::Description:
        return CompareWithoutCase(a->description, b->description);
    case FileListColumn::Modified:
        return CompareValues(FileTimeValue(a->modified), FileTimeValue(b->modified));
    }
    // Reached only for a column number outside the four columns.
    return 0;
}

std::string FilePaneStatusText(int count, std::uint64_t totalBytes, bool selection)
{
    const double bytes = static_cast<double>(totalBytes);
    const char* unit = "bytes";
    double shown = bytes;
    // Worked: 1,536 bytes is at least 1,024 but below 1,048,576, so it shows as "1.5 KB"; 1,023
    // bytes shows as "1023.0 bytes".
    if (totalBytes >= kStatusMegabyte) {
        unit = "MB";
        shown = bytes / double(kStatusMegabyte);
    } else if (totalBytes >= kStatusKilobyte) {
        unit = "KB";
        shown = bytes / double(kStatusKilobyte);
    }
    // snprintf cuts the text to the buffer instead of writing past it.
    char text[96];
    std::snprintf(text, sizeof text, selection ? "%d object(s) selected  %.1f %s" : "%d object(s)  %.1f %s", count,
        shown, unit);
    return text;
}

} // namespace korrel
