/*
 * Serves records by name from a gdbm file and its name index. Get maps the name to an id, fetches
 * the record under that id's key, inflates it when compressed and returns a pointer past the
 * 20-byte header; Free steps back over that header to release the whole block. Close saves the
 * index only for writable stores.
 */
#include "rtzy/ZyDataStore.h"

#include "rtzy/ZyDecompress.h"
#include "rtzy/store/ZyHostPath.h"

#include <gdbm.h>

namespace {

constexpr int kBlockSize = 512;
constexpr int kCreateMode = 0664;
// Writable stores are created when missing, and GDBM_FAST skips syncing the file after every
// write.
constexpr int kWriteFlags = GDBM_WRCREAT | GDBM_FAST | GDBM_CLOEXEC;
constexpr std::size_t kCacheBuckets = 1000;

}

ZyDataStore::~ZyDataStore()
{
    // Users close their stores; a store left open by an early return is still closed properly.
    Close();
}

int ZyDataStore::Open(std::string_view name, bool readOnly)
{
    Close();
    m_readOnly = readOnly;
    m_nameCount = 1;
    if (name.empty() || name.size() > kMaxNameLength)
        return 0;
    m_name.assign(name);

    const auto path = ZyHostPath(m_name, ".zybf", readOnly ? win32::PathAccess::Read : win32::PathAccess::WriteThrough);
    m_database = gdbm_open(path.c_str(), kBlockSize, readOnly ? GDBM_READER | GDBM_CLOEXEC : kWriteFlags, kCreateMode, nullptr);
    if (!m_database)
        return 0;

    std::size_t cacheSize = kCacheBuckets;
    // The result of setting the cache size is not checked, so Open succeeds either way.
    gdbm_setopt(m_database, GDBM_CACHESIZE, &cacheSize, sizeof cacheSize);

    // Load's result is not checked: a missing or unreadable index still lets the store open, and
    // the name count then comes from whatever the index holds.
    m_index.Load(m_name);
    m_nameCount = m_index.GetCount();
    return 1;
}

int ZyDataStore::Close()
{
    if (!m_database)
        return 0;
    int result = 0;
    if (!m_readOnly) {
        result = m_index.Save(m_name);
        m_index.RemoveAll();
    }
    gdbm_close(m_database);
    m_database = nullptr;
    return result;
}

int ZyDataStore::Get(std::string_view name, std::uint8_t*& data, std::size_t& size)
{
    if (!m_database)
        return 1;
    std::uint32_t id = 0;
    if (m_index.Lookup(name, id) != 0)
        return 1;

    auto key = MakeKey(id);
    const datum keyDatum { key.data(), int(key.size()) };
    const datum fetched = gdbm_fetch(m_database, keyDatum);
    if (!fetched.dptr)
        return 1;

    ZyBlock block;
    // The block now owns gdbm's malloc'd buffer, so every failing return below frees it.
    block.bytes.reset(reinterpret_cast<std::uint8_t*>(fetched.dptr));
    block.length = fetched.dsize < 0 ? 0 : std::size_t(fetched.dsize);
    if (Decompress(block) != 0)
        return 1;

    size = block.length - kZyRecordHeaderSize;
    // Releasing ownership hands the block to the caller, offset by the header size that Free
    // subtracts again.
    data = block.bytes.release() + kZyRecordHeaderSize;
    return 0;
}

void ZyDataStore::Free(std::uint8_t* data)
{
    if (data)
        std::free(data - kZyRecordHeaderSize);
}

int ZyDataStore::Decompress(ZyBlock& block)
{
    return ZyDecompressRecord(block);
}
