#include "fslib/PlatformTypes.h"
#include "fslib/tree/FileElementConfig.h"

#include "platform/core/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CFileElementConfig, CObject, 1)

CFileElementConfig::CFileElementConfig(const CFileElementConfig& other)
    : CObject()
    , m_map(other.m_map)
    , m_slots(other.m_slots)
{
}

CFileElementConfig& CFileElementConfig::operator=(const CFileElementConfig& other)
{
    m_map = other.m_map;
    m_slots = other.m_slots;
    return *this;
}

static auto FindKey(auto& map, DWORD key)
{
    return std::lower_bound(map.begin(), map.end(), key, [](const auto& entry, DWORD k) { return entry.first < k; });
}

BOOL CFileElementConfig::HasKey(DWORD key) const
{
    auto found = FindKey(m_map, key);
    return found != m_map.end() && found->first == key;
}

void CFileElementConfig::SetAt(DWORD key, DWORD value)
{
    auto found = FindKey(m_map, key);
    if (found != m_map.end() && found->first == key)
        found->second = value;
    else
        m_map.insert(found, { key, value });
}

BOOL CFileElementConfig::Lookup(DWORD key, DWORD& value) const
{
    auto found = FindKey(m_map, key);
    if (found == m_map.end() || found->first != key)
        return FALSE;
    value = found->second;
    return TRUE;
}

void CFileElementConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_map.size());
        for (auto [key, value] : m_map)
            ar << key << value;
        for (int slot : m_slots)
            ar << slot;
        return;
    }
    DWORD count = 0;
    ar >> count;
    if (!ar.EnsureAvailable(ULONGLONG(count) * 8 + 20))
        return;
    m_map.clear();
    m_map.reserve(count);
    for (DWORD i = 0; i < count && !ar.Failed(); ++i) {
        DWORD key = 0, value = 0;
        ar >> key >> value;
        SetAt(key, value);
    }
    for (int& slot : m_slots)
        ar >> slot;
}
