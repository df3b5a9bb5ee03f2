/*
 * Builds a store from a folder of artwork. Files are gathered by record name, turned into
 * payloads, encoded compressed or plain, and written with ids into a store under
 * "<base>.building". Once that store is closed and its index saved, both files are renamed over
 * the target's, the data file first. BuildingFiles removes the temporary pair on every exit that
 * did not rename them, and BuildZyStore turns exceptions into failures on that same path.
 */
#include "rtzy/ZyStoreBuilder.h"

#include "rtzy/ZyDataStore.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/WholeFile.h"
#include "rtzy/ZyArtworkPayload.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <gdbm.h>
#include <map>
#include <zlib.h>

namespace fs = std::filesystem;

// On a compression failure the result is empty, and the caller then stores the record plain.
std::vector<std::uint8_t> EncodeZyRecord(std::span<const std::uint8_t> payload, bool compress)
{
    ZyRecordHeader header;
    // fullSize always counts the inflated payload, whether the body is compressed or not.
    header.fullSize = std::uint32_t(kZyRecordHeaderSize + payload.size());
    std::vector<std::uint8_t> body;
    if (compress) {
        // The buffer starts at the worst case that compressBound allows and is cut to the size
        // compress2 reports.
        uLongf size = compressBound(uLong(payload.size()));
        body.resize(size);
        if (compress2(body.data(), &size, payload.data(), uLong(payload.size()), Z_BEST_COMPRESSION) != Z_OK)
            return {};
        body.resize(size);
        header.storedSize = std::uint32_t(size);
        header.compressed = 1;
    } else {
        body.assign(payload.begin(), payload.end());
    }
    const auto head = WriteZyRecordHeader(header);
    std::vector<std::uint8_t> record(head.begin(), head.end());
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

namespace {

struct Source {
    fs::path path;
    ArtworkKind kind;
};

bool StoreRecord(ZyDataStore& store, std::uint32_t id, const std::vector<std::uint8_t>& value)
{
    auto key = ZyDataStore::MakeKey(id);
    const datum keyDatum { key.data(), int(key.size()) };
    const datum valueDatum { const_cast<char*>(reinterpret_cast<const char*>(value.data())), int(value.size()) };
    // GDBM_REPLACE overwrites a record already stored under the key instead of failing.
    return gdbm_store(store.Database(), keyDatum, valueDatum, GDBM_REPLACE) == 0;
}

// Removes the half-built files unless the build got them into place.
class BuildingFiles {
public:
    explicit BuildingFiles(std::string base)
        : m_base(std::move(base))
    {
        // Clearing leftovers from an earlier build lets the store be created fresh.
        Remove();
    }
    ~BuildingFiles() { Remove(); }
    const std::string& Base() const { return m_base; }

private:
    void Remove() const
    {
        std::error_code ignored;
        fs::remove(m_base + ".zybf", ignored);
        fs::remove(m_base + ".idx", ignored);
    }
    std::string m_base;
};

ZyStoreBuildResult Fail(std::string error)
{
    ZyStoreBuildResult result;
    result.error = std::move(error);
    return result;
}

}

namespace {

ZyStoreBuildResult Build(const std::string& inputFolder, const std::string& storeBase)
{
    std::error_code ec;
    std::map<std::string, Source> sources;
    for (const auto& entry : fs::directory_iterator(inputFolder, ec)) {
        if (!entry.is_regular_file())
            continue;
        const auto fileName = entry.path().filename().string();
        const auto kind = ArtworkKindOf(fileName);
        if (!kind)
            continue;
        const auto recordName = ArtworkRecordName(fileName);
        if (recordName.empty())
            return Fail(fileName + ": no record name before the first '.'");
        // Record names must be unique: "Wall1.BMP" and "wall1.png" both map to "wall1" and stop
        // the build.
        auto [it, added] = sources.try_emplace(recordName, Source { entry.path(), *kind });
        if (!added)
            return Fail(fileName + " and " + it->second.path.filename().string() + " are both record '" + recordName + "'");
    }
    // When the folder cannot be read, the loop ends at once and the error is reported here.
    if (ec)
        return Fail(inputFolder + ": " + ec.message());

    const BuildingFiles buildingFiles(storeBase + ".building");
    const std::string& building = buildingFiles.Base();

    ZyStoreBuildResult result;
    {
        ZyDataStore store;
        // Failures below return with the store open; its destructor closes it, and BuildingFiles
        // then removes both files.
        if (store.Open(building, false) != 1)
            return Fail(building + ".zybf: cannot create the store");
        std::uint32_t id = 0;
        // The map is sorted by record name, so ids follow name order: records "door" and "wall1"
        // get ids 1 and 2.
        for (const auto& [recordName, source] : sources) {
            const auto file = win32::ReadWholeHostFile(source.path.string());
            if (!file)
                return Fail(source.path.string() + ": cannot read");
            std::string error;
            const auto payload = ArtworkPayload(source.kind, *file, error);
            if (!payload)
                return Fail(source.path.string() + ": " + error);

            const auto compressed = EncodeZyRecord(*payload, true);
            // Compression is kept only when it makes the record strictly smaller than the 20-byte
            // header plus the plain payload.
            const bool useCompressed = !compressed.empty() && compressed.size() < kZyRecordHeaderSize + payload->size();
            const auto value = useCompressed ? compressed : EncodeZyRecord(*payload, false);
            ++id;
            if (!StoreRecord(store, id, value))
                return Fail(source.path.string() + ": cannot store the record");
            store.Index().SetAt(recordName, id);
            result.entries.push_back({ recordName, id, payload->size(), useCompressed });
        }
        // The enclosing block closes the store before any rename, so the gdbm file and index are
        // complete on disk.
        if (store.Close() != 0)
            return Fail(building + ".idx: cannot write the index");
    }

    // Only regular, writable files are replaced (through a link, the file it names): a
    // rename would put the store in the place of a device or a FIFO.
    const auto dataTarget = win32::ReplaceableTarget(storeBase + ".zybf");
    const auto indexTarget = win32::ReplaceableTarget(storeBase + ".idx");
    if (!dataTarget || !indexTarget)
        return Fail(storeBase + ": an old store file is not a regular, writable file");
    // The data file moves first; if that rename fails, the old store is left as it was.
    fs::rename(building + ".zybf", *dataTarget, ec);
    if (ec)
        return Fail(storeBase + ": cannot put the store in place: " + ec.message());
    fs::rename(building + ".idx", *indexTarget, ec);
    if (ec) {
        // The data file is already replaced: no store is better than one whose index belongs to
        // another build.
        std::error_code ignored;
        fs::remove(storeBase + ".zybf", ignored);
        fs::remove(storeBase + ".idx", ignored);
        return Fail(storeBase + ": cannot put the store in place: " + ec.message());
    }
    result.ok = true;
    return result;
}

}

ZyStoreBuildResult BuildZyStore(const std::string& inputFolder, const std::string& storeBase)
{
    // Caught here so the half-built files are removed on the way out, whatever failed.
    try {
        return Build(inputFolder, storeBase);
    } catch (const std::exception& failure) {
        // Exceptions from filesystem calls or allocation end as a failed result, and leaving Build
        // unwinds BuildingFiles, which removes the temporary files.
        return Fail(storeBase + ": " + failure.what());
    }
}
