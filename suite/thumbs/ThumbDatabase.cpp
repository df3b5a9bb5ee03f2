#include "fslib/PlatformTypes.h"

#include "suite/thumbs/ThumbDatabase.h"

#include "suite/thumbs/PackedDib.h"
#include "suite/thumbs/ThumbPicture.h"
#include "suite/thumbs/ThumbRecord.h"
#include "suite/thumbs/ThumbStoreRenewal.h"
#include "suite/thumbs/ThumbStoreWrite.h"

#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/preview/LeadToolsLib.h"
#include "rtzy/store/ZyHostPath.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gdbm.h>

namespace {

constexpr int kBlockSize = 512;
// Close-on-exec: a program started while the store is open must not keep its lock.
constexpr int kOpenFlags = GDBM_WRCREAT | GDBM_FAST | GDBM_CLOEXEC;
constexpr int kCreateMode = 0664;
constexpr int kCacheSize = 1000;

datum KeyDatum(ZyRecordKey& key)
{
    return datum { key.data(), int(key.size()) };
}

} // namespace

namespace {

zoltThumbDatabase& ProgramThumbStore()
{
    static zoltThumbDatabase store;
    return store;
}

} // namespace

zoltThumbDatabase& TheThumbDatabase()
{
    // Made and opened at the first use, which the program's start makes once its current folder
    // is its own; closed, with its index saved, as the program ends.
    zoltThumbDatabase& store = ProgramThumbStore();
    [[maybe_unused]] static const int opened = store.Open(zoltThumbDatabase::kStorePath);
    return store;
}

void UseTheThumbDatabaseWith(FileSystemRoot& root, bool startedAnew)
{
    ProgramThumbStore().UseDatabase(root, startedAnew);
}

zoltThumbDatabase::zoltThumbDatabase(std::string indexBase)
    : m_indexBase(std::move(indexBase))
{
}

zoltThumbDatabase::~zoltThumbDatabase()
{
    Close();
}

int zoltThumbDatabase::Open(const char* storePath)
{
    if (storePath) {
        if (*storePath == 0 || std::strlen(storePath) > kMaxPathLength)
            return 0;
        m_path = storePath;
    }
    if (m_path.empty())
        return 0;
    Close();
    // The store is written: a path that would leave its drive is refused.
    std::string const host = ZyHostPath(m_path, "", win32::PathAccess::WriteThrough);
    if (host.empty())
        return 0;
    m_host = host;
    m_database = gdbm_open(host.c_str(), kBlockSize, kOpenFlags, kCreateMode, nullptr);
    if (!m_database)
        return 0;
    // Left outdated by a new file-system database while another program held it: emptied before
    // any preview is read.
    if (suite::ThumbStoreOutdatedFor(m_indexBase, databaseToken)) {
        gdbm_close(m_database);
        m_database = nullptr;
        if (!suite::EmptyOutdatedThumbStore(m_path, m_indexBase))
            return 0;
        m_database = gdbm_open(host.c_str(), kBlockSize, kOpenFlags, kCreateMode, nullptr);
        if (!m_database)
            return 0;
    }
    std::size_t cache = kCacheSize;
    gdbm_setopt(m_database, GDBM_CACHESIZE, &cache, sizeof cache);
    m_index.Load(m_indexBase);
    // Without its journal nothing is stored (the folder cannot be written): see PutThumbnail.
    m_journal.Open(m_indexBase);
    return 1;
}

int zoltThumbDatabase::Close()
{
    int result = 0;
    if (m_database) {
        m_journal.Close();
        if (m_index.HasChanged())
            result = m_index.Save(m_indexBase);
        m_index.RemoveAll();
        gdbm_close(m_database);
        m_database = nullptr;
    }
    return result;
}

void zoltThumbDatabase::Empty()
{
    RenewClosed([this](std::string_view store) { suite::RenewThumbStore(store, m_indexBase); });
}

void zoltThumbDatabase::RenewClosed(const std::function<void(std::string_view store)>& renew)
{
    bool const wasOpen = IsOpen();
    if (wasOpen) {
        m_journal.Close();
        gdbm_close(m_database);
        m_database = nullptr;
    }
    m_index.RemoveAll();
    renew(m_path.empty() ? kStorePath : m_path);
    // Open empties the store first while it is still marked (another program held it).
    if (wasOpen)
        Open(nullptr);
}

void zoltThumbDatabase::UseDatabase(FileSystemRoot& root, bool startedAnew)
{
    if (!startedAnew) {
        databaseToken = suite::DatabaseRenewalToken(root);
        return;
    }
    RenewClosed([&](std::string_view store) {
        suite::RenewThumbStoreFor(root, store, m_indexBase);
        databaseToken = suite::DatabaseRenewalToken(root);
    });
}

std::optional<std::vector<std::uint8_t>> zoltThumbDatabase::FetchRecord(CFileElement* element)
{
    if (!m_database || !element)
        return std::nullopt;
    // The file's times as the disk has them now: the tree keeps a known file's times from when its
    // folder was first read. Read before a picture is rendered after a miss, so that a file
    // written while it is rendered is rendered again at the next look. A drive that does not
    // answer, or a file gone, cannot tell what the file is now.
    CString const path = element->GetPath(false);
    if (!DriveRootAnswers(path) || !element->ReadFindData(path))
        return std::nullopt;
    std::uint32_t id = 0;
    // By the path alone: the index lists one path under a key, so the record is that path's
    // preview whichever program numbered the file.
    if (m_index.Lookup(path.view(), id) != 0)
        return std::nullopt;
    ZyRecordKey key = suite::ThumbKey(id);
    datum value = gdbm_fetch(m_database, KeyDatum(key));
    if (!value.dptr)
        return std::nullopt;
    std::vector<std::uint8_t> record;
    if (value.dsize > 0)
        record.assign(reinterpret_cast<const std::uint8_t*>(value.dptr),
            reinterpret_cast<const std::uint8_t*>(value.dptr) + value.dsize);
    std::free(value.dptr);
    // Made from other bytes (the file written since, or another file that stood under its name):
    // no preview of this file.
    auto const header = suite::ReadThumbHeader(record);
    if (!header || !suite::ThumbIsOfFileAsItIs(header->writeTime, element->GetWriteTime()))
        return std::nullopt;
    return record;
}

int zoltThumbDatabase::LoadThumbnail(CFileElement* element, BITMAPHANDLE* bitmap)
{
    auto record = FetchRecord(element);
    if (!record || !bitmap)
        return 1;
    auto const full = suite::DecodeThumbRecord(*record);
    if (!full)
        return 1;
    auto const dib = suite::ThumbDib(*full);
    auto const layout = CheckPackedDib(dib);
    LeadToolsLib kit;
    int const result = kit.ConvertFromDIB(bitmap, reinterpret_cast<const BITMAPINFO*>(dib.data()),
        dib.data() + layout->bitsOffset);
    return result == 1 ? 0 : 1;
}

int zoltThumbDatabase::GetNoPreviewFlag(CFileElement* element, BYTE* flag)
{
    auto record = FetchRecord(element);
    // The header is never compressed; a record too short to hold one has no flag.
    auto const header = record ? suite::ReadThumbHeader(*record) : std::nullopt;
    if (!header || header->magic != suite::kThumbMagic || !flag)
        return 1;
    *flag = header->noPreview;
    return 0;
}

int zoltThumbDatabase::PutThumbnail(HWND, BITMAPHANDLE* bitmap, CFileElement* element, HBITMAP ddb, int reduce)
{
    if (!m_database || !element || (!bitmap && !ddb))
        return 1;
    auto const dib = suite::ReducedThumbDib(bitmap, ddb, nullptr, colours, reduce != 0);
    if (!dib)
        return 1;
    suite::ThumbHeader header;
    header.id = std::uint32_t(element->GetKey());
    header.compressed = std::uint32_t(compress ? 1 : 0);
    header.colours = std::uint32_t(colours);
    header.sizeSetting = std::uint32_t(width);
    header.writeTime = element->GetWriteTime();
    header.noPreview = 0;
    std::vector<std::uint8_t> const record = suite::BuildThumbRecord(header, *dib);
    if (record.empty() || !suite::ThumbStoreHasRoomFor(m_host, record.size(), freeSpace))
        return 1;
    return suite::StoreListedThumbRecord(
        m_database, m_index, m_journal, element->GetPath(false).view(), header.id, record);
}
