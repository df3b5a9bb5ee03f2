#pragma once

// The details of a run of folder entries (ReadFileInfo: attributes, times, size), read on two
// cores: the listing's own thread reads them from the front as it hands them out, and a shared
// helper thread reads them from the back meanwhile (a run of a few dozen entries or more: the
// helper sleeps between runs, and waking it costs more than a small run gains). Neither ever waits
// for the other: an entry the helper is still reading when the front reaches it is read at the
// front as well.

#include "platform/win32/FileInfo.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

// One entry of a folder listing whose details are to be read.
struct ListedEntry {
    std::string windowsName;
    // The name on the host, when it differs from the Windows one (most names are the same).
    std::string hostName;
    // What the listing told of it by itself (AttributesFromType), when `typed`.
    DWORD listed = 0;
    bool typed = false;

    const std::string& HostName() const { return hostName.empty() ? windowsName : hostName; }
};

// An open folder, kept open for as long as anyone reads in it.
using SharedFolderFd = std::shared_ptr<const int>;

class EntryDetails {
public:
    EntryDetails() = default;
    ~EntryDetails() { Finish(); }
    EntryDetails(const EntryDetails&) = delete;
    EntryDetails& operator=(const EntryDetails&) = delete;

    // Starts on entries of the folder, ending the run before.
    void Start(SharedFolderFd folder, bool inDriveRoot, std::vector<ListedEntry> entries);
    std::size_t Size() const;
    const ListedEntry& Entry(std::size_t index) const;
    // The details of an entry, asked for in increasing order: an errno value, 0 when read.
    int Take(std::size_t index, FileInfo& info);
    // Ends the run; the helper stops at the next entry it would read.
    void Finish();

    struct Run;

private:
    std::shared_ptr<Run> m_run;
    // What this run left in the helper's mailbox, if anything.
    const void* m_offered = nullptr;
};

} // namespace win32
