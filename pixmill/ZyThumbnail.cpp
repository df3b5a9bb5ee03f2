#include "fslib/PlatformTypes.h"

#include "pixmill/ZyThumbnail.h"

#include "suite/thumbs/ThumbPicture.h"
#include "suite/thumbs/ThumbRecord.h"
#include "suite/thumbs/ThumbStoreRenewal.h"
#include "suite/thumbs/ThumbStoreWrite.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/store/ZyHostPath.h"

#include "platform/ui/Paint.h"
#include "platform/win32/Files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gdbm.h>
#include <sys/stat.h>

namespace {

constexpr int kThumbBlockSize = 512;
// Close-on-exec: a program started while the store is open must not keep its lock.
constexpr int kThumbOpenFlags = GDBM_WRCREAT | GDBM_FAST | GDBM_CLOEXEC;
constexpr int kThumbCreateMode = 0664;
constexpr std::size_t kThumbCacheSize = 1000;

datum ThumbKeyDatum(ZyRecordKey& key)
{
    return datum { key.data(), int(key.size()) };
}

// The element key a gdbm key spells ("%08x" and two zero bytes), or nothing for another key.
std::optional<std::uint32_t> KeyOfDatum(const datum& key)
{
    if (key.dsize != int(kZyRecordKeySize) || key.dptr[8] != 0 || key.dptr[9] != 0)
        return std::nullopt;
    std::uint32_t value = 0;
    auto const [end, error] = std::from_chars(key.dptr, key.dptr + 8, value, 16);
    if (error != std::errc() || end != key.dptr + 8)
        return std::nullopt;
    return value;
}

// Errors that say the file itself is damaged, as opposed to held by another writer or unreadable.
bool StoreIsDamaged(gdbm_error error)
{
    switch (error) {
    case GDBM_BAD_MAGIC_NUMBER:
    case GDBM_EMPTY_DATABASE:
    case GDBM_BAD_FILE_OFFSET:
    case GDBM_NEED_RECOVERY:
    case GDBM_BAD_BUCKET:
    case GDBM_BAD_HEADER:
    case GDBM_BAD_AVAIL:
    case GDBM_BAD_HASH_TABLE:
    case GDBM_BAD_DIR_ENTRY:
    case GDBM_FILE_EOF:
    case GDBM_BAD_HASH_ENTRY:
        return true;
    default:
        return false;
    }
}

// Every bucket readable: a store left half-written by a killed writer fails here.
bool StoreIsWhole(GDBM_FILE database)
{
    gdbm_count_t count = 0;
    return gdbm_count(database, &count) == 0;
}

// The datum's bytes, freed.
std::vector<std::uint8_t> TakeDatum(datum value)
{
    std::vector<std::uint8_t> bytes;
    if (value.dptr && value.dsize > 0)
        bytes.assign(reinterpret_cast<const std::uint8_t*>(value.dptr),
            reinterpret_cast<const std::uint8_t*>(value.dptr) + value.dsize);
    std::free(value.dptr);
    return bytes;
}

bool IsSpaceError(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

bool IsAccessError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Why gdbm could not open the store for writing.
StoreTrouble OpenTrouble(gdbm_error failure, int error)
{
    // gdbm's lock is taken by whoever writes the store: the browser while it is active, or a tool.
    if (failure == GDBM_CANT_BE_WRITER || failure == GDBM_CANT_BE_READER)
        return StoreTrouble::Held;
    if (IsAccessError(error))
        return StoreTrouble::NotWritable;
    if (IsSpaceError(error))
        return StoreTrouble::OutOfSpace;
    return StoreTrouble::Unopened;
}

// Compaction writes the store anew into "<store>.XXXXXX" (six letters or digits) beside it and
// renames that over the store; a compaction that fails or is killed leaves it behind.
bool IsCompactionFile(std::string_view name, std::string_view store)
{
    constexpr std::size_t kRandomPart = 6;
    if (name.size() != store.size() + 1 + kRandomPart || !name.starts_with(store) || name[store.size()] != '.')
        return false;
    for (char const c : name.substr(store.size() + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

ZyThumbnail::ZyThumbnail(std::string indexBase)
    : m_indexBase(std::move(indexBase))
{
}

ZyThumbnail::~ZyThumbnail()
{
    Close();
}

int ZyThumbnail::Open(const char* name)
{
    Close();
    if (!name || *name == 0 || std::strlen(name) > kMaxPathLength)
        return 0;
    m_name = name;
    m_trouble = StoreTrouble::None;
    m_troubleError = 0;
    m_uncompacted = false;
    m_setAside = false;
    m_host = ZyHostPath(m_name, "", win32::PathAccess::WriteThrough);
    if (m_host.empty()) {
        SetTrouble(StoreTrouble::NotWritable, EACCES); // it would be written outside its drive
        return 0;
    }
    RemoveCompactionLeftovers();
    errno = 0;
    if (!OpenHost()) {
        SetTrouble(OpenTrouble(gdbm_errno, errno), errno);
        return 0;
    }
    // Left outdated by a new file-system database while another program held it: emptied before
    // any preview is stored or read (unless that database is no longer the one in use).
    if (suite::ThumbStoreOutdatedFor(m_indexBase, databaseToken)) {
        gdbm_close(m_database);
        m_database = nullptr;
        errno = 0;
        if (!suite::EmptyOutdatedThumbStore(m_name, m_indexBase) || !OpenHost()) {
            SetTrouble(OpenTrouble(gdbm_errno, errno), errno);
            return 0;
        }
    }
    std::size_t cache = kThumbCacheSize;
    gdbm_setopt(m_database, GDBM_CACHESIZE, &cache, sizeof cache);
    m_index.Load(m_indexBase);
    // Without its journal no insertion would reach the index (the folder cannot be written).
    if (!m_journal.Open(m_indexBase))
        SetTrouble(IsSpaceError(errno) ? StoreTrouble::OutOfSpace : StoreTrouble::NotWritable, errno);
    m_indexNeedsRebuild = m_index.GetCount() == 0 && !RecordKeys().empty();
    return 1;
}

bool ZyThumbnail::OpenHost()
{
    m_database = gdbm_open(m_host.c_str(), kThumbBlockSize, kThumbOpenFlags, kThumbCreateMode, nullptr);
    if (m_database && StoreIsWhole(m_database))
        return true;
    if (m_database) {
        gdbm_recovery recovery {};
        if (gdbm_recover(m_database, &recovery, GDBM_RCVR_FORCE) == 0 && StoreIsWhole(m_database)) {
            m_uncompacted = true; // a repair leaves the space of what it dropped behind
            return true;
        }
        gdbm_close(m_database);
        m_database = nullptr;
        // The copy a failed repair began.
        RemoveCompactionLeftovers();
    } else if (!StoreIsDamaged(gdbm_errno)) {
        return false; // held by another writer, or not ours to write
    }
    // Beyond repair: kept aside, and the previews start again in an empty store.
    std::string const aside = m_host + ".bad";
    std::remove(aside.c_str());
    if (std::rename(m_host.c_str(), aside.c_str()) != 0)
        return false;
    m_setAside = true;
    m_database = gdbm_open(m_host.c_str(), kThumbBlockSize, kThumbOpenFlags, kThumbCreateMode, nullptr);
    if (m_database == nullptr) {
        // A new store the disk had no room to begin is no store: nothing is left in its place.
        int const why = errno;
        struct stat begun { };
        if (stat(m_host.c_str(), &begun) == 0 && begun.st_size == 0)
            std::remove(m_host.c_str());
        errno = why;
    }
    return m_database != nullptr;
}

void ZyThumbnail::SetTrouble(StoreTrouble trouble, int error)
{
    if (m_trouble != StoreTrouble::None)
        return;
    m_trouble = trouble;
    m_troubleError = error;
}

void ZyThumbnail::RemoveCompactionLeftovers() const
{
    std::filesystem::path const store(m_host);
    std::string const name = store.filename().string();
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(store.parent_path(), error)) {
        if (IsCompactionFile(entry.path().filename().string(), name) && entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}

std::optional<std::uint64_t> ZyThumbnail::RoomLeft() const
{
    return suite::ThumbStoreRoomLeft(m_host, freeSpace);
}

void ZyThumbnail::Close()
{
    if (!m_database)
        return;
    gdbm_close(m_database);
    m_database = nullptr;
    m_journal.Close();
    if (m_index.HasChanged())
        m_index.Save(m_indexBase);
    m_index.RemoveAll();
}

std::optional<std::vector<std::uint8_t>> ZyThumbnail::FetchRecord(std::uint32_t key) const
{
    if (!m_database)
        return std::nullopt;
    ZyRecordKey name = suite::ThumbKey(key);
    datum value = gdbm_fetch(m_database, ThumbKeyDatum(name));
    if (!value.dptr)
        return std::nullopt;
    return TakeDatum(value);
}

std::vector<std::uint32_t> ZyThumbnail::RecordKeys() const
{
    std::vector<std::uint32_t> keys;
    if (!m_database)
        return keys;
    datum key = gdbm_firstkey(m_database);
    while (key.dptr) {
        if (auto const id = KeyOfDatum(key))
            keys.push_back(*id);
        datum next = gdbm_nextkey(m_database, key);
        std::free(key.dptr);
        key = next;
    }
    return keys;
}

int ZyThumbnail::Store(HWND window, BITMAPHANDLE* source, CFileElement* element, HBITMAP bitmap, int lowColour,
    int callerFlag)
{
    if (!m_database || !element || !HasRoomFor(0))
        return 1;
    std::uint32_t const key = std::uint32_t(element->GetKey());
    CString const path = element->GetPath(false);
    HDC dc = window ? GetDC(window) : nullptr;
    auto const dib = suite::ReducedThumbDib(source, bitmap, dc, colours, lowColour != 0);
    if (dc)
        ReleaseDC(window, dc);
    if (!dib)
        return 1;
    return StoreDib(key, path.view(), element->GetWriteTime(), *dib, callerFlag);
}

int ZyThumbnail::StoreDib(std::uint32_t key, std::string_view path, FILETIME writeTime,
    std::span<const std::uint8_t> dib, int callerFlag)
{
    if (!m_database || m_trouble != StoreTrouble::None)
        return 1;
    suite::ThumbHeader header;
    header.id = key;
    header.compressed = std::uint32_t(compression ? 1 : 0);
    header.colours = std::uint32_t(colours);
    header.sizeSetting = std::uint32_t(size);
    header.writeTime = writeTime;
    header.noPreview = std::uint8_t(callerFlag ? 1 : 0);
    std::vector<std::uint8_t> const record = suite::BuildThumbRecord(header, dib);
    if (record.empty())
        return 1;
    if (!HasRoomFor(record.size()))
        return 1;
    if (suite::StoreListedThumbRecord(m_database, m_index, m_journal, path, key, record) == 0) {
        m_uncompacted = true;
        return 0;
    }
    if (IsSpaceError(errno))
        SetTrouble(StoreTrouble::OutOfSpace, errno);
    else if (IsAccessError(errno) || errno == EBADF)
        SetTrouble(StoreTrouble::NotWritable, errno);
    return 1;
}

int ZyThumbnail::FetchWriteTime(CFileElement* element, FILETIME& time)
{
    if (!m_database || !element)
        return 1;
    return FetchWriteTime(element->GetPath(false).view(), std::uint32_t(element->GetKey()), time);
}

int ZyThumbnail::FetchWriteTime(std::string_view path, std::uint32_t key, FILETIME& time)
{
    std::uint32_t listed = 0;
    // Listed under another key (given by another program, or by a run whose keys were given
    // again), the preview is made again under the file's own: the cleaning keeps only records whose
    // key the database knows.
    if (!m_database || m_index.Lookup(path, listed) != 0 || listed != key)
        return 1;
    ZyRecordKey name = suite::ThumbKey(key);
    datum const value = gdbm_fetch(m_database, ThumbKeyDatum(name));
    if (!value.dptr)
        return 1;
    // The header is never compressed, so it is read where gdbm put the record; a record too short
    // for one, or one filed under another element's key, has no time to give.
    std::span<const std::uint8_t> const bytes(
        reinterpret_cast<const std::uint8_t*>(value.dptr), std::size_t(std::max(value.dsize, 0)));
    auto const header = suite::ReadThumbHeader(bytes);
    std::free(value.dptr);
    if (!header || header->magic != suite::kThumbMagic || header->id != key)
        return 1;
    time = header->writeTime;
    return 0;
}

int ZyThumbnail::Remove(std::uint32_t key)
{
    if (m_database == nullptr)
        return 1;
    ZyRecordKey name = suite::ThumbKey(key);
    if (gdbm_delete(m_database, ThumbKeyDatum(name)) != 0)
        return 1;
    m_uncompacted = true;
    return 0;
}

int ZyThumbnail::RemoveRedundant(const FileSystemRoot& root, ThumbnailProgress* progress)
{
    if (!m_database)
        return 1;
    std::vector<std::uint32_t> const keys = RecordKeys();
    if (progress)
        progress->SetRange(int(keys.size()));
    std::vector<std::uint32_t> unknown;
    for (std::uint32_t const key : keys) {
        if (progress)
            progress->Step();
        auto const record = FetchRecord(key);
        auto const header = record ? suite::ReadThumbHeader(*record) : std::nullopt;
        CFileElement* element = nullptr;
        // A record too damaged to name its element belongs to none.
        if (!header || !root.Lookup(LONG(header->id), element))
            unknown.push_back(key);
    }
    for (std::uint32_t const key : unknown) {
        ZyRecordKey name = suite::ThumbKey(key);
        if (gdbm_delete(m_database, ThumbKeyDatum(name)) == 0)
            m_uncompacted = true;
    }
    if (progress)
        progress->ClearLowerCounter();
    return 0;
}

bool ZyThumbnail::HasRoomFor(std::size_t recordBytes)
{
    if (m_trouble != StoreTrouble::None)
        return false;
    // The store is never written to the last byte: a write that fails part-way leaves it unreadable.
    if (!suite::ThumbStoreHasRoomFor(m_host, recordBytes, freeSpace)) {
        SetTrouble(StoreTrouble::OutOfSpace, ENOSPC);
        return false;
    }
    return true;
}

std::uint64_t ZyThumbnail::StoreFileSize() const
{
    return suite::ThumbStoreFileSize(m_host);
}

bool ZyThumbnail::Reorganise()
{
    if (!m_database)
        return true;
    if (!m_uncompacted)
        return false;
    // The compacted copy is written beside the store before it replaces it.
    auto const room = RoomLeft();
    if (room && *room < StoreFileSize() + kSpaceReserve)
        return true;
    bool const failed = gdbm_reorganize(m_database) != 0;
    if (failed)
        RemoveCompactionLeftovers();
    else
        m_uncompacted = false;
    return failed;
}

void ZyThumbnail::Empty()
{
    bool const wasOpen = IsOpen();
    Close();
    std::string const name = m_name.empty() ? std::string(suite::kThumbStore.file) : m_name;
    suite::RenewThumbStore(name, m_indexBase);
    m_indexNeedsRebuild = false;
    // Open empties the store first while it is still marked (another program held it).
    if (wasOpen)
        Open(name.c_str());
}

void ZyThumbnail::RebuildIndex(const FileSystemRoot& root)
{
    for (std::uint32_t const key : RecordKeys()) {
        CFileElement* element = nullptr;
        if (root.Lookup(LONG(key), element) && element)
            m_index.Add(element->GetPath(false).view(), key);
    }
    m_index.Save(m_indexBase);
    m_indexNeedsRebuild = false;
}
