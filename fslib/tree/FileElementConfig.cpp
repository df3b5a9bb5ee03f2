/*
 * Implements the per-element settings object, whose values live behind a pointer made only when
 * the first value is set. Readers go through Read, which falls back to one shared unset instance,
 * and writers go through Made. The map is a vector kept sorted by key and searched by binary
 * search in HasKey, SetAt and Lookup. Serialize writes the pair count, the pairs in key order,
 * then the five slots. Loading checks the claimed count against the bytes left before it drops the
 * old values.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/tree/FileElementConfig.h"

#include "platform/core/CArchive.h"

#include <algorithm>

namespace {

// Elements hold a handful of values; a stored count is only a claim until the values are read.
constexpr DWORD kConfigValuesReserved = 64;

} // namespace

IMPLEMENT_SERIAL(CFileElementConfig, CObject, 1)

CFileElementConfig::CFileElementConfig(const CFileElementConfig& other)
    : CObject()
    , m_values(other.m_values ? std::make_unique<Values>(*other.m_values) : nullptr)
{
}

// Copies deeply: each object owns its own Values, so two configurations never share the pointer.
CFileElementConfig& CFileElementConfig::operator=(const CFileElementConfig& other)
{
    if (this != &other)
        m_values = other.m_values ? std::make_unique<Values>(*other.m_values) : nullptr;
    return *this;
}

const CFileElementConfig::Values& CFileElementConfig::Read() const
{
    // An element with no values reads an empty map and five -1 slots without allocating anything.
    static const Values unset;
    return m_values ? *m_values : unset;
}

CFileElementConfig::Values& CFileElementConfig::Made()
{
    if (!m_values)
        m_values = std::make_unique<Values>();
    return *m_values;
}

void CFileElementConfig::SetSlot(int slot, int value)
{
    // Setting -1 on an element without values keeps its pointer null, because -1 is what an unset
    // slot already reads as.
    if (value == -1 && !m_values)
        return;
    Made().slots[size_t(slot)] = value;
}

// Binary search giving the first entry whose key is not below the wanted one, which is also the
// place a new key goes to keep the order.
static auto FindConfigKey(auto& map, DWORD key)
{
    return std::lower_bound(map.begin(), map.end(), key, [](const auto& entry, DWORD k) { return entry.first < k; });
}

BOOL CFileElementConfig::HasKey(DWORD key) const
{
    const auto& map = Read().map;
    auto found = FindConfigKey(map, key);
    return found != map.end() && found->first == key;
}

// Overwrites the value of a key already present, else inserts the pair at its sorted place, so a
// record holding a key twice keeps the value read last.
void CFileElementConfig::SetAt(DWORD key, DWORD value)
{
    auto& map = Made().map;
    auto found = FindConfigKey(map, key);
    if (found != map.end() && found->first == key)
        found->second = value;
    else
        map.insert(found, { key, value });
}

BOOL CFileElementConfig::Lookup(DWORD key, DWORD& value) const
{
    const auto& map = Read().map;
    auto found = FindConfigKey(map, key);
    if (found == map.end() || found->first != key)
        return FALSE;
    value = found->second;
    return TRUE;
}

void CFileElementConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const Values& values = Read();
        ar << DWORD(values.map.size());
        for (auto [key, value] : values.map)
            ar << key << value;
        for (int slot : values.slots)
            ar << slot;
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Each pair takes 8 bytes and the five slots take 20: a count of 3 needs 44 bytes left, and
    // anything short returns before the old values are dropped.
    if (!ar.EnsureAvailable(ULONGLONG(count) * 8 + 20))
        return;
    m_values.reset();
    // Room for what a real element holds; more grows as the values are read.
    if (count > 0)
        Made().map.reserve(std::min<DWORD>(count, kConfigValuesReserved));
    // Stops reading pairs as soon as the archive fails.
    for (DWORD i = 0; i < count && !ar.Failed(); ++i) {
        DWORD key = 0, value = 0;
        ar >> key >> value;
        SetAt(key, value);
    }
    // A slot read as -1 stays unset, and makes no values when no pair did.
    for (int slot = 0; slot < 5; ++slot) {
        int value = -1;
        ar >> value;
        SetSlot(slot, value);
    }
}
