/*
 * Keeps a store's record-name-to-id map and moves it through an archive as a count word followed
 * by each name string and its id word. Loading parses into a scratch map and merges it in only
 * when the whole input was read without failure. A bad file therefore leaves the index as it was.
 * Saving serializes into memory first, then hands the bytes to the atomic writer.
 */
#include "rtzy/store/ZyNameIndex.h"

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/win32/WholeFile.h"
#include "rtzy/store/ZyFiles.h"
#include "rtzy/store/ZyHostPath.h"

namespace {

// The smallest entry: a one-byte length prefix and the id.
constexpr std::size_t kMinEntrySize = 1 + 4;

}

int ZyNameIndex::Load(std::string_view name)
{
    auto bytes = win32::ReadWholeHostFile(ZyHostPath(name, ".idx"));
    // A file that cannot be read counts as success and leaves the index untouched.
    if (!bytes)
        return 0;
    return LoadFromBytes(*bytes) ? 0 : 1;
}

bool ZyNameIndex::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    DWORD count = 0;
    ar >> count;
    // At five bytes per entry, a count of 1000 needs at least 5000 bytes; the 64-bit product
    // cannot overflow.
    ar.EnsureAvailable(ULONGLONG(count) * kMinEntrySize);

    std::map<std::string, std::uint32_t, std::less<>> entries;
    for (DWORD i = 0; i < count && !ar.Failed(); ++i) {
        CString entryName;
        DWORD id = 0;
        ar >> entryName >> id;
        if (!ar.Failed())
            entries.insert_or_assign(entryName.str(), id); // a repeated name keeps the later id
    }
    const bool ok = !ar.Failed();
    ar.Close();
    if (!ok)
        return false;
    // Merges rather than replaces, so names absent from the file keep their ids.
    for (auto& [entryName, id] : entries)
        m_entries.insert_or_assign(entryName, id);
    return true;
}

std::vector<std::uint8_t> ZyNameIndex::SaveToBytes() const
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(m_entries.size());
        for (const auto& [entryName, id] : m_entries)
            ar << CString(entryName) << DWORD(id);
        ar.Close();
    }
    return file.Detach();
}

int ZyNameIndex::Save(std::string_view name) const
{
    const auto bytes = SaveToBytes();
    return ZyWriteFileAtomically(ZyHostPath(name, ".idx", win32::PathAccess::Write), bytes) ? 0 : 1;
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

bool ZyNameIndex::RemoveKey(std::string_view name)
{
    auto const found = m_entries.find(name);
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}
