/*
 * Builds an artwork store. BuildZyStore maps the input folder's recognised artwork files by record
 * name, turns each into a payload, encodes it with EncodeZyRecord and writes it into a ZyDataStore
 * at "<base>.building". It then renames both files over "<base>.zybf" and "<base>.idx". Every
 * failure returns a result carrying only an error, and BuildingFiles deletes the half-built files
 * whenever the function returns.
 */
#include "tools/zystore/ZyStoreBuilder.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/ZyFiles.h"
#include "tools/zystore/ArtworkPayload.h"

#include <algorithm>
#include <filesystem>
#include <gdbm.h>
#include <map>
#include <zlib.h>

namespace fs = std::filesystem;

// fullSize always counts the header plus the uncompressed payload. storedSize is set only on the
// compressed path, to the deflated length. An empty vector means zlib failed.
std::vector<std::uint8_t> EncodeZyRecord(std::span<std::uint8_t const> payload, bool compress)
{
    ZyRecordHeader header;
    header.fullSize = std::uint32_t(kZyRecordHeaderSize + payload.size());
    std::vector<std::uint8_t> body;
    if (compress) {
        // compressBound is zlib's worst case; compress2 overwrites size with the real length, so
        // the body is shrunk to it afterwards.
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
    auto const head = WriteZyRecordHeader(header);
    std::vector<std::uint8_t> record(head.begin(), head.end());
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

namespace {

struct Source {
    fs::path path;
    ArtworkKind kind;
};

// Writes under the key MakeKey derives from id, replacing any earlier value; true only when
// gdbm_store returns 0.
bool StoreRecord(ZyDataStore& store, std::uint32_t id, std::vector<std::uint8_t> const& value)
{
    auto key = ZyDataStore::MakeKey(id);
    datum const keyDatum { key.data(), int(key.size()) };
    datum const valueDatum { const_cast<char*>(reinterpret_cast<char const*>(value.data())), int(value.size()) };
    return gdbm_store(store.Database(), keyDatum, valueDatum, GDBM_REPLACE) == 0;
}

// Removes the half-built files unless the build got them into place.
class BuildingFiles {
public:
    // Clears files left by an earlier interrupted build, so this build never starts from their
    // contents.
    explicit BuildingFiles(std::string base)
        : m_base(std::move(base))
    {
        Remove();
    }
    ~BuildingFiles() { Remove(); }
    std::string const& Base() const { return m_base; }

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

ZyStoreBuildResult BuildZyStore(std::string const& inputFolder, std::string const& storeBase)
{
    std::error_code ec;
    std::map<std::string, Source> sources;
    // An iteration error ends the loop and is reported after it; non-regular files and names
    // ArtworkKindOf rejects are skipped.
    for (auto const& entry : fs::directory_iterator(inputFolder, ec)) {
        if (!entry.is_regular_file())
            continue;
        auto const fileName = entry.path().filename().string();
        auto const kind = ArtworkKindOf(fileName);
        if (!kind)
            continue;
        auto const recordName = ArtworkRecordName(fileName);
        if (recordName.empty())
            return Fail(fileName + ": no record name before the first '.'");
        // Two files with one record name fail the build before any store file is created.
        auto [it, added] = sources.try_emplace(recordName, Source { entry.path(), *kind });
        if (!added)
            return Fail(fileName + " and " + it->second.path.filename().string() + " are both record '" + recordName + "'");
    }
    if (ec)
        return Fail(inputFolder + ": " + ec.message());

    BuildingFiles const buildingFiles(storeBase + ".building");
    std::string const& building = buildingFiles.Base();

    ZyStoreBuildResult result;
    {
        ZyDataStore store;
        if (store.Open(building, false) != 1)
            return Fail(building + ".zybf: cannot create the store");
        std::uint32_t id = 0;
        for (auto const& [recordName, source] : sources) {
            auto const file = ZyReadWholeFile(source.path.string());
            if (!file)
                return Fail(source.path.string() + ": cannot read");
            std::string error;
            auto const payload = ArtworkPayload(source.kind, *file, error);
            if (!payload)
                return Fail(source.path.string() + ": " + error);

            auto const compressed = EncodeZyRecord(*payload, true);
            // Both encodings include the header, so compression wins only if its body is strictly
            // shorter than the payload, e.g. a 1000-byte payload needs a body under 1000 bytes.
            bool const useCompressed = !compressed.empty() && compressed.size() < kZyRecordHeaderSize + payload->size();
            auto const value = useCompressed ? compressed : EncodeZyRecord(*payload, false);
            // Ids run from 1 upward in record-name order, since the map is sorted.
            ++id;
            if (!StoreRecord(store, id, value))
                return Fail(source.path.string() + ": cannot store the record");
            store.Index().SetAt(recordName, id);
            result.entries.push_back({ recordName, id, payload->size(), useCompressed });
        }
        if (store.Close() != 0)
            return Fail(building + ".idx: cannot write the index");
    }

    // The data file moves first; the index moves only if that succeeded.
    fs::rename(building + ".zybf", storeBase + ".zybf", ec);
    if (!ec)
        fs::rename(building + ".idx", storeBase + ".idx", ec);
    if (ec)
        return Fail(storeBase + ": cannot put the store in place: " + ec.message());
    result.ok = true;
    return result;
}
