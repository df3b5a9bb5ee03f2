#pragma once

// The thumbnail store: one preview per file, shared with the preview generator. Records live in
// a gdbm file (block 512, mode 0664, cache 1000) under the element key; the index "<base>.idx"
// maps lower-case paths to keys, one path to a key. A preview is found by its path alone: the
// key a record lies under may have been given by another program, which numbered a folder's files
// in another order. The program opens the store at start, closes it whenever it is deactivated
// (so the preview generator may write it) and reopens it on activation.
//
// As the preview generator does, the program writes a preview only while it leaves a reserve free
// on the store's disk (suite/thumbs/ThumbStoreRoom.h), and lists its path in the index's journal
// before the record is written, so that every preview it said it stored is read back, also after
// an index that could not be saved at Close or a kill.

#include "fslib/PlatformTypes.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbStoreRoom.h"

#include "platform/core/CString.h"
#include "platform/imaging/Kit.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fslib/Forward.h"

struct gdbm_file_info;

class zoltThumbDatabase {
public:
    static constexpr const char* kStorePath = suite::kThumbStore.file;
    static constexpr const char* kIndexBase = suite::kThumbStore.base;
    static constexpr std::size_t kMaxPathLength = 259;

    // Closed, with an empty index; the index always lives at `indexBase` + ".idx".
    explicit zoltThumbDatabase(std::string indexBase = kIndexBase);
    ~zoltThumbDatabase();
    zoltThumbDatabase(const zoltThumbDatabase&) = delete;
    zoltThumbDatabase& operator=(const zoltThumbDatabase&) = delete;

    // Keeps the path when one is given (null reopens the kept one). A store that is open is
    // closed first, so there is only ever one handle and one loaded index. 1 when open; 0 for an
    // empty or over-long path or a file gdbm cannot open.
    int Open(const char* storePath);
    // Saves the index when it changed (else nothing is written), empties it and closes the file.
    // 0, or 1 when the index could not be saved: the file on disk then stays as it was, and the
    // journal, which lists the paths listed since Open, with it.
    int Close();
    bool IsOpen() const { return m_database != nullptr; }

    // 0 when the element's thumbnail was found and put into the bitmap; 1 when there is none
    // (closed, not listed, no record, a damaged record or one the kit cannot take, or one made
    // from the file as it was before it was last written: its stored write time is not the one
    // the disk gives now). The element takes the times the disk gives.
    int LoadThumbnail(CFileElement* element, BITMAPHANDLE* bitmap);
    // Stores a thumbnail of the kit bitmap (or of the device bitmap) for the element, reduced to
    // the colour setting: 0 when stored, 1 otherwise. The record keeps the element's write time,
    // which LoadThumbnail read from the disk before the picture was made. The path is listed
    // under the element's key only as the record is written (suite/thumbs/ThumbStoreWrite.h);
    // nothing is written when the record would leave less than the reserve free.
    int PutThumbnail(HWND window, BITMAPHANDLE* bitmap, CFileElement* element, HBITMAP ddb, int reduce);
    // 0 and the record's no-preview byte when the element's record is found (as LoadThumbnail
    // finds it); 1 otherwise.
    int GetNoPreviewFlag(CFileElement* element, BYTE* flag);
    // Removes every record and index entry (the file-system database started its keys again),
    // open or not; a store another program holds is emptied by its next opener
    // (suite/thumbs/ThumbStoreRenewal.h).
    void Empty();
    // Used with the tree from now on (its renewal token taken, ThumbStoreRenewal.h); a tree
    // started anew first empties the store as Empty does, with the mark naming it.
    void UseDatabase(FileSystemRoot& root, bool startedAnew);

    const std::string& GetPath() const { return m_path; }
    zoltThumbIndex& Index() { return m_index; }

    // The renewal token of the file-system database in use (ThumbStoreRenewal.h); none when not
    // known.
    std::optional<std::string> databaseToken;
    // Free bytes of the store's disk (none: asked of the system).
    suite::ThumbFreeSpace freeSpace;
    int compress = 1;
    int colours = 65536;
    int width = 256;
    int height = 256;

private:
    // Closed while `renew` empties the store at its path; opened again when it was open.
    void RenewClosed(const std::function<void(std::string_view store)>& renew);
    // The stored record of the element's path, made from the file as it is now, or nothing.
    std::optional<std::vector<std::uint8_t>> FetchRecord(CFileElement* element);

    std::string m_path;
    std::string m_host;
    std::string m_indexBase;
    gdbm_file_info* m_database = nullptr;
    zoltThumbIndex m_index;
    zoltThumbIndexJournal m_journal;
};

// The program's store (opened at its first use by the program's start).
zoltThumbDatabase& TheThumbDatabase();
// The program's store used with the tree (zoltThumbDatabase::UseDatabase), without opening it
// when it is not open yet.
void UseTheThumbDatabaseWith(FileSystemRoot& root, bool startedAnew);
