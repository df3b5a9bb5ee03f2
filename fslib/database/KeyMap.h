#pragma once

#include "fslib/PlatformTypes.h"

// The map from element key to element of one tree. Keys are non-negative 32-bit integers given
// out by a counter, so while most keys below the highest are in use the map is a table indexed by
// the key (8 bytes a key); once they lie too far apart (many removed) it becomes an
// open-addressing table with linear probing (16 bytes an entry, kept under 70% full). Neither
// needs an allocation per element.

#include <cstdint>
#include <cstddef>
#include <limits>
#include "fslib/database/LargeBlocks.h"

#include <vector>

#include "fslib/Forward.h"

namespace fslib {

class KeyMap {
public:
    KeyMap() = default;

    // Null when the key is not registered.
    CFileElement* Find(std::int32_t key) const;
    // Enters or replaces the element under the key (key >= 0).
    void Set(std::int32_t key, CFileElement* element);
    // Enters the element under a key not registered yet (key >= 0): false, and nothing entered,
    // when the key is taken.
    bool Add(std::int32_t key, CFileElement* element);
    // True when the key was registered.
    bool Remove(std::int32_t key);
    std::size_t GetCount() const { return m_count; }
    std::size_t GetTableBytes() const
    {
        return m_slots.capacity() * sizeof(Slot) + m_direct.capacity() * sizeof(CFileElement*);
    }
    // Room for `count` elements whose keys are all below `keyLimit`, made at once.
    void Reserve(std::size_t count, std::int32_t keyLimit);
    void Clear();
    // Whether the keys are the table's index (for tests).
    bool IsIndexedByKey() const { return m_indexed; }

    // Asks for the key's slot ahead of its use, and for the slots of the next run of keys, which
    // the element's next siblings mostly have.
    void Prefetch(std::int32_t key) const
    {
        if (m_indexed) {
            if (key >= 0 && std::size_t(key) < m_direct.size())
                __builtin_prefetch(&m_direct[std::size_t(key)]);
            return;
        }
        if (m_slots.empty() || key < 0)
            return;
        __builtin_prefetch(&m_slots[SlotOf(key)]);
        if (const std::int32_t lastOfRun = key | kRunMask; lastOfRun < std::numeric_limits<std::int32_t>::max())
            __builtin_prefetch(&m_slots[SlotOf(lastOfRun + 1)]);
    }

private:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kRemoved = -2;
    static constexpr unsigned kRunBits = 3;
    static constexpr std::int32_t kRunMask = (1 << kRunBits) - 1;
    struct Slot {
        std::int32_t key = kEmpty;
        CFileElement* element = nullptr;
    };

    std::size_t SlotOf(std::int32_t key) const
    {
        // Keys are given out by a counter, and those given together (a folder's entries) are
        // mostly visited together: each run of eight keeps its order in two cache lines, and a
        // multiplicative hash spreads the runs over the table.
        auto k = std::uint32_t(key);
        auto h = (k >> kRunBits) * 0x9E3779B1u;
        return ((std::size_t(h ^ (h >> 15)) << kRunBits) | (k & std::uint32_t(kRunMask))) & (m_slots.size() - 1);
    }
    // Enters the element, replacing one under the same key when `replace`; false when the key
    // was taken.
    bool Enter(std::int32_t key, CFileElement* element, bool replace);
    void Grow(std::size_t minimumSlots);
    // Whether an index table reaching the key would still be small for the elements it holds.
    bool KeyFitsIndex(std::int64_t keyLimit, std::size_t count) const;
    // Moves every element from the index table into the hash table.
    void LeaveIndex(std::size_t count);

    // The index table while m_indexed, else the hash table's slots.
    bool m_indexed = true;
    std::vector<CFileElement*, LargeAllocator<CFileElement*>> m_direct;
    std::vector<Slot, LargeAllocator<Slot>> m_slots;
    std::size_t m_count = 0;
    std::size_t m_used = 0; // filled or removed slots
};

} // namespace fslib
