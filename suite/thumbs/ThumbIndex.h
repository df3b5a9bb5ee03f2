#pragma once

// The thumbnail store's name index "<base>.idx": a 32-bit count, then for each entry the path as
// an archive string and the 32-bit record id (the artwork stores' index layout). Paths are kept
// and looked up in lower case.

#include "rtzy/store/ZyNameIndex.h"

#include "platform/core/CObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class zoltThumbIndex : public CObject {
public:
    // 0 when the file cannot be opened (the index stays as it was) or entries were read; 1 when
    // it holds no entry, or is damaged (nothing is taken from it then).
    int Load(std::string_view basePath);
    // Writes the file through a temporary one renamed over it: 0, or 1 when it could not be
    // written (the old file stays).
    int Save(std::string_view basePath) const;
    // 0 and the id when the lower-cased path is listed; 1 when not.
    int Lookup(std::string_view path, std::uint32_t& id) const;
    // Lists the lower-cased path under the id, replacing an entry already there. 0.
    int Add(std::string_view path, std::uint32_t id);
    // Drops the lower-cased path's entry: 0, or 1 when it is not listed.
    int Remove(std::string_view path);
    void RemoveAll() { m_index.RemoveAll(); }
    int GetCount() const { return m_index.GetCount(); }

    std::vector<std::uint8_t> SaveToBytes() const { return m_index.SaveToBytes(); }
    // As Load, from the file's bytes.
    int LoadFromBytes(std::span<const std::uint8_t> bytes);

    static std::string Lower(std::string_view path);

private:
    ZyNameIndex m_index;
};
