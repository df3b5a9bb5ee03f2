#pragma once

// The in-memory index of an artwork store: record name -> record id, read from and written to
// "<name>.idx". Names compare case-sensitively.

#include "platform/core/CObject.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZyNameIndex : public CObject {
public:
    ZyNameIndex() = default;

    // Reads "<name>.idx". A missing or unreadable file leaves the index unchanged (result 0).
    // A file that ends early, or whose count or string lengths run past its end, changes
    // nothing either and gives 1.
    int Load(std::string_view name);

    // Writes "<name>.idx" through a temporary file renamed over the old one. 0 on success,
    // 1 when the file could not be written (the old file is then kept).
    int Save(std::string_view name) const;

    // 0 and the id when the name is in the index; 1 when not.
    int Lookup(std::string_view name, std::uint32_t& id) const;

    // Puts a name under an id, replacing an earlier id (used by the store builder).
    void SetAt(std::string_view name, std::uint32_t id);
    // Drops a name; false when it is not in the index.
    bool RemoveKey(std::string_view name);

    void RemoveAll() { m_entries.clear(); }
    int GetCount() const { return int(m_entries.size()); }
    const std::map<std::string, std::uint32_t, std::less<>>& Entries() const { return m_entries; }

    // The index file's bytes, and their reading (all or nothing; false on malformed input). The
    // entries are written in name order.
    std::vector<std::uint8_t> SaveToBytes() const;
    bool LoadFromBytes(std::span<const std::uint8_t> bytes);

private:
    std::map<std::string, std::uint32_t, std::less<>> m_entries;
};
