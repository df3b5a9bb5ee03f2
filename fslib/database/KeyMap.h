#pragma once

#include "fslib/PlatformTypes.h"

// The map from element key to element of one tree. Keys are non-negative 32-bit integers given
// out by a counter, so an open-addressing table with linear probing keeps each entry at 16 bytes
// and needs no allocation per element.

#include <cstdint>
#include <cstddef>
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
    std::size_t GetCount() const { return m_count + m_waiting.size(); }
    std::size_t GetTableBytes() const { return m_slots.capacity() * sizeof(Slot); }
    void Reserve(std::size_t count);
    void Clear();

    // A whole tree read from its file arrives in the file's order, which would touch the table at
    // random, a wait for memory per element. Between BeginLoad and EndLoad, AddLoaded checks the
    // key against a bit of its own and keeps the element waiting; the waiting ones are entered in
    // the order of their slots at EndLoad, or at EnterWaiting when a reader looks keys up midway.
    // Keys are below `keyLimit`; when a bit per key would take more than `bitBudget` bytes the
    // keys are entered at once instead. Every other call sees the waiting keys too.
    void BeginLoad(std::int32_t keyLimit, std::size_t bitBudget);
    // False, and nothing entered, when the key was entered before.
    bool AddLoaded(std::int32_t key, CFileElement* element);
    void EnterWaiting();
    void EndLoad();

private:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kRemoved = -2;
    static constexpr unsigned kRunBits = 3;
    static constexpr unsigned kSortBits = 16; // sorting waiting keys by 65,536 runs of slots
    struct Slot {
        std::int32_t key = kEmpty;
        CFileElement* element = nullptr;
    };

    std::size_t SlotOf(std::int32_t key) const;
    // Enters the element, replacing one under the same key when `replace`; false when the key
    // was taken.
    bool Enter(std::int32_t key, CFileElement* element, bool replace);
    void Grow(std::size_t minimumSlots);

    std::vector<Slot, LargeAllocator<Slot>> m_slots;
    std::size_t m_count = 0;
    std::size_t m_used = 0; // filled or removed slots
    // While a load runs with room for them: a bit per key below the limit, set once the key is
    // entered or waiting.
    std::vector<std::uint64_t> m_loadedKeys;
    std::vector<Slot> m_waiting; // not in the table yet
};

} // namespace fslib
