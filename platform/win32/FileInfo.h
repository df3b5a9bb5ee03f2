#pragma once

// What a host entry looks like through Windows eyes: attributes, three times and
// a 64-bit size.

#include "platform/win32/Files.h"

#include <string_view>

namespace win32 {

struct FileInfo {
    DWORD attributes { 0 };
    FILETIME creation {};
    FILETIME lastAccess {};
    FILETIME lastWrite {};
    ULONGLONG size { 0 };
    bool isLink { false };
    bool isDirectory { false }; // after following a link
};

// Reads the entry `name` in the folder open as `folderFd` (or a path with
// AT_FDCWD). `inDriveRoot` marks entries directly in a drive's root, where
// "Scrapyard" is hidden and system. Returns an errno value, 0 on success.
int ReadFileInfo(int folderFd, const char* name, std::string_view hostName, bool inDriveRoot, FileInfo& info);

// The attributes ReadFileInfo would give, but READONLY, from a listing's entry type (readdir's
// d_type) and the name alone, without reading the entry; false when the type does not tell (a
// link, whose target decides, or a file system that lists no types).
bool AttributesFromType(unsigned char type, std::string_view hostName, bool inDriveRoot, DWORD& attributes);

// Fills the find record's fields other than the names.
void FillFindData(const FileInfo& info, WIN32_FIND_DATA& data);

}
