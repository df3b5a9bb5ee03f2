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

// Fills the find record's fields other than the names.
void FillFindData(const FileInfo& info, WIN32_FIND_DATA& data);

}
