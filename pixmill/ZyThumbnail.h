#pragma once

// The preview generator's writer of the thumbnail store the 3D browser and the explorer read:
// records in the gdbm file "..\Common Files\Thumbs.zydb" under the element key, and the name
// index "..\Common Files\Thumbs.idx" of lower-case paths. Every insertion reaches the disk at
// once, as an entry appended to the index's journal (saved whole at Close), so that a program
// stopped by the watchdog leaves an index matching the records stored. The record
// layout and its codec are the suite's (suite/thumbs/ThumbRecord.h).
//
// The generator may be killed at any moment: opening a store that was left damaged recovers it,
// or sets it aside (".bad") and starts an empty one; an index that was lost or damaged is rebuilt
// from the store's records and the file-system database.

#include "fslib/PlatformTypes.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbStoreRoom.h"

#include "platform/imaging/Kit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "fslib/Forward.h"

struct gdbm_file_info;

// What the store's cleaning shows on the generator's dialog.
class ThumbnailProgress {
public:
    virtual ~ThumbnailProgress() = default;
    virtual void SetRange(int high) = 0;
    virtual void Step() = 0;
    virtual void ClearLowerCounter() = 0;
};

// Why the store cannot take previews.
enum class StoreTrouble {
    None,
    OutOfSpace, // the disk (or the file-size limit) leaves no room for another preview
    NotWritable, // the store's folder or file cannot be written
    Held, // another program has the store open for writing
    Unopened, // the store file could not be opened for another reason
};

class ZyThumbnail {
public:
    // Room kept free beyond a record (suite/thumbs/ThumbStoreRoom.h).
    static constexpr std::uint64_t kSpaceReserve = suite::kThumbSpaceReserve;
    static constexpr int kInitialColours = 16;
    static constexpr int kSizeSetting = 256;
    static constexpr std::size_t kMaxPathLength = 259;

    // Closed; the index lives at `indexBase` + ".idx".
    explicit ZyThumbnail(std::string indexBase = suite::kThumbStore.base);
    ~ZyThumbnail();
    ZyThumbnail(const ZyThumbnail&) = delete;
    ZyThumbnail& operator=(const ZyThumbnail&) = delete;

    // 1 when open, 0 for an empty or over-long name or a file that cannot be opened (the browser
    // holds it, or it is not writable); the trouble then says why.
    int Open(const char* name);
    // Closes the file, saves the index when it changed (else nothing is written) and empties it.
    void Close();
    bool IsOpen() const { return m_database != nullptr; }

    // The element's preview from the kit bitmap or the device bitmap (read through the window's
    // context): 0 stored, 1 not (closed store, no picture, the kit failed, the write failed).
    // The path is listed (journal first) as the record is written (suite/thumbs/ThumbStoreWrite.h).
    int Store(HWND window, BITMAPHANDLE* source, CFileElement* element, HBITMAP bitmap, int lowColour, int callerFlag);
    // The record of a packed DIB already reduced, under the element key, with the path listed as
    // it is written: 0 stored, 1 not.
    int StoreDib(std::uint32_t key, std::string_view path, FILETIME writeTime, std::span<const std::uint8_t> dib,
        int callerFlag);
    // 0 and the last-write time kept in the element's record; 1 when there is none, or when the
    // path is listed under another key than the element's (its preview is then made again under
    // the element's key, which the cleaning keeps).
    int FetchWriteTime(CFileElement* element, FILETIME& time);
    // The same for the path (the element's, as the walk has it) and the element's key.
    int FetchWriteTime(std::string_view path, std::uint32_t key, FILETIME& time);
    // Deletes the record under the key (its file is skipped from now on, and what it showed may be
    // gone from the file): 0, or 1 when closed or there is none. The index keeps the path, which
    // then finds no record.
    int Remove(std::uint32_t key);
    // Deletes every record whose element key the database no longer knows: 0, or 1 when closed.
    int RemoveRedundant(const FileSystemRoot& root, ThumbnailProgress* progress = nullptr);
    // Compacts the store file; true when that failed. A store nothing was stored in or deleted
    // from since it was opened or last compacted is left as it is: compacting it would write the
    // same file again.
    bool Reorganise();
    // Records were stored or deleted (or the store was recovered) since Open or the last compaction.
    bool HasUncompactedChanges() const { return m_uncompacted; }
    // Removes every record and index entry (the file-system database started its keys again),
    // open or not; a store another program holds is emptied by its next opener
    // (suite/thumbs/ThumbStoreRenewal.h).
    void Empty();

    // What stopped the store taking previews since Open (None while it takes them), and the
    // system's error number for it.
    StoreTrouble Trouble() const { return m_trouble; }
    int TroubleError() const { return m_troubleError; }
    // Bytes the store file may still grow by: the free space of its disk, or less under a
    // file-size limit; none when it cannot be told.
    std::optional<std::uint64_t> RoomLeft() const;
    std::uint64_t StoreFileSize() const;

    // After Open: the store file could not be read nor repaired, and was kept aside as ".bad"
    // (the previews start again in an empty store).
    bool WasSetAside() const { return m_setAside; }
    // After Open: the index was missing or damaged while the store holds records.
    bool IndexNeedsRebuild() const { return m_indexNeedsRebuild; }
    // Lists each stored record's element under its path again and saves the index.
    void RebuildIndex(const FileSystemRoot& root);

    // The record stored under an element key, as stored (tests, the dialog's checks).
    std::optional<std::vector<std::uint8_t>> FetchRecord(std::uint32_t key) const;
    // The element keys of every record.
    std::vector<std::uint32_t> RecordKeys() const;
    zoltThumbIndex& Index() { return m_index; }
    const std::string& HostPath() const { return m_host; }

    // Free bytes of the store's disk as the program sees them (none: asked of the system).
    suite::ThumbFreeSpace freeSpace;
    // The renewal token of the file-system database in use (suite/thumbs/ThumbStoreRenewal.h);
    // none when not known.
    std::optional<std::string> databaseToken;
    int compression = 0;
    int colours = kInitialColours;
    int size = kSizeSetting;

private:
    bool OpenHost();
    void SetTrouble(StoreTrouble trouble, int error);
    // False, with the trouble set, when a record of that size would leave less than the reserve.
    bool HasRoomFor(std::size_t recordBytes);
    // Removes the temporary files of compactions that failed or were killed.
    void RemoveCompactionLeftovers() const;

    std::string m_name;
    std::string m_host;
    std::string m_indexBase;
    gdbm_file_info* m_database = nullptr;
    zoltThumbIndex m_index;
    zoltThumbIndexJournal m_journal;
    bool m_indexNeedsRebuild = false;
    bool m_uncompacted = false;
    bool m_setAside = false;
    StoreTrouble m_trouble = StoreTrouble::None;
    int m_troubleError = 0;
};
