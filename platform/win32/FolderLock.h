#pragma once

// An exclusive lock on a host folder, held while writers read, change and
// replace a file in it. The folder stays the same object while its files are
// replaced by renames, and it exists before a new file does.

#include <string>

namespace win32 {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits, at most 15 s, for the folder's lock (threads and processes alike).
    // False with the last error set: ERROR_PATH_NOT_FOUND for a missing folder,
    // ERROR_SHARING_VIOLATION when the holder never let go.
    bool Take(const std::string& hostFolder);

private:
    int m_fd { -1 };
};

}
