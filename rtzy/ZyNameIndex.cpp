/*
 * Holds a store's name-to-id map and moves it to and from "<name>.idx" through the class-library
 * archive. Load merges a file into the map, and Save replaces the file atomically.
 */
#include "rtzy/ZyNameIndex.h"

#include "rtzy/ZyArchive.h"
#include "rtzy/ZyFiles.h"
#include "rtzy/ZyHostPath.h"

namespace {

// The smallest entry: a one-byte length prefix and the id.
constexpr std::size_t kMinEntrySize = 1 + 4;

}

int ZyNameIndex::Load(std::string_view name)
{
    auto bytes = ZyReadWholeFile(ZyHostPath(name, ".idx"));
    if (!bytes)
        return 0;
    // The result is also 0 when no file could be read, which leaves the map as it was; it is 1
    // only for a malformed file.
    return Deserialize(*bytes) ? 0 : 1;
}

bool ZyNameIndex::Deserialize(std::span<std::uint8_t const> bytes)
{
    ZyArchiveReader archive(bytes);
    std::uint32_t const count = archive.ReadDword();
    // Rejects a count that the remaining bytes cannot hold, at five bytes an entry, before any
    // entry is parsed.
    if (!archive.CanRead(count, kMinEntrySize))
        return false;

    std::map<std::string, std::uint32_t, std::less<>> entries;
    for (std::uint32_t i = 0; i < count && archive.Ok(); ++i) {
        std::string entryName = archive.ReadString();
        std::uint32_t const id = archive.ReadDword();
        if (archive.Ok())
            entries.insert_or_assign(std::move(entryName), id); // a repeated name keeps the later id
    }
    // Entries reach m_entries only after the whole file was read cleanly, so a malformed index
    // changes nothing.
    if (!archive.Ok())
        return false;
    for (auto& [entryName, id] : entries)
        m_entries.insert_or_assign(entryName, id);
    return true;
}

std::vector<std::uint8_t> ZyNameIndex::Serialize() const
{
    ZyArchiveWriter archive;
    archive.WriteDword(std::uint32_t(m_entries.size()));
    for (auto const& [entryName, id] : m_entries) {
        archive.WriteString(entryName);
        archive.WriteDword(id);
    }
    return archive.Take();
}

int ZyNameIndex::Save(std::string_view name) const
{
    auto const bytes = Serialize();
    return ZyWriteFileAtomically(ZyHostPath(name, ".idx"), bytes) ? 0 : 1;
}

int ZyNameIndex::Lookup(std::string_view name, std::uint32_t& id) const
{
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        return 1;
    id = it->second;
    return 0;
}

void ZyNameIndex::SetAt(std::string_view name, std::uint32_t id)
{
    m_entries.insert_or_assign(std::string(name), id);
}
