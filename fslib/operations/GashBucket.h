#pragma once

#include "fslib/PlatformTypes.h"

// The scrapyard of a drive: a hidden "Scrapyard" folder in the drive root where deleted and
// replaced items are kept under short generated names ("DC12.txt"), with an index "info2" of
// where each came from and a "size" file holding the number of bytes kept.
//
// info2: a 20-byte header, then one 800-byte record per item:
//   0x000 260  the original path, NUL-terminated
//   0x104   4  record number (previous + 1)
//   0x108   4  drive number (upper-cased letter - 'A')
//   0x10C   8  FILETIME (UTC) of storing
//   0x114   4  0
//   0x118 520  the path in UTF-16, at most 248 units with the terminator
// Each record starts as a copy of the one before, so bytes after each terminator repeat it.
// The index only grows: numbers and stored names never repeat within a drive.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <array>
#include <cstddef>

namespace fslib {
inline constexpr std::size_t kScrapyardHeaderBytes = 20;
inline constexpr std::size_t kScrapyardRecordBytes = 800;
inline constexpr std::size_t kScrapyardPathBytes = 260;
inline constexpr int kScrapyardWideUnits = 248;
inline constexpr std::array<unsigned char, kScrapyardHeaderBytes> kScrapyardHeader {
    0x05,
    0x00,
    0x00,
    0x00,
    0x7A,
    0x9D,
    0x86,
    0x70,
    0x20,
    0xD8,
    0xEB,
    0x03,
    0x20,
    0x03,
    0x00,
    0x00,
    0xE2,
    0xD5,
    0xEB,
    0x03,
};
} // namespace fslib

class CZyGashBucket : public CObject {
public:
    CZyGashBucket() = default;
    ~CZyGashBucket() override;
    CZyGashBucket(const CZyGashBucket&) = delete;
    CZyGashBucket& operator=(const CZyGashBucket&) = delete;

    // Opens the scrapyard of the path's drive, creating the folder and its index when missing.
    // 0 on success, 1 on failure (after the prompts).
    int Open(const CString& path);
    // Appends the record of `path` and replaces it with the item's stored name. 0 on success;
    // 1, with `path` unchanged and the user told, when the path does not fit a record or the
    // index cannot be written.
    int AppendRecord(CString& path);
    // 1 when nothing was open, else 0.
    int Close();
    // Open, AppendRecord, Close. 0 and the stored name in `path`, or 1 and `path` unchanged.
    int Store(CString& path, int unused = 0);

    bool IsOpen() const { return m_driveLetter != 0; }

    // "<L>:\Scrapyard" for a drive path; empty for any other.
    static CString FolderOf(const CString& path);

private:
    CString m_indexPath;
    int m_driveLetter = 0;
};

// The system's text for the last error (when there is one), "\n" and the message, through the
// host's message box with the style; answers the button.
int ShowSystemErrorBox(const CString& message, UINT style);

// Empties the scrapyard of every drive, keeping each "info2". Only the user's own Empty command
// (or a full-scrapyard prompt answered Yes) calls it; no file operation does.
int EmptyScrapyards();

namespace fslib {

// Deletes everything below the folder except files named "info2" and removes every emptied
// sub-folder; the folder itself stays. Links are removed as links, never followed; FIFOs and
// devices are removed as entries. A missing folder is no error. The library's own
// DeleteFolderContents for hosts that want it.
void DeleteFolderContentsOnDisk(const CString& folder);

// The byte total of the scrapyard of the path's drive (0 when unknown).
ULONGLONG ReadScrapyardSize(const CString& path);
// Adds to that total and writes it back ("%d %d", high then low half as signed values); adding
// nothing writes nothing.
void AddToScrapyardSize(const CString& path, ULONGLONG bytes);
// Forgets the total (the size file goes).
void RemoveScrapyardSize(const CString& path);

} // namespace fslib
