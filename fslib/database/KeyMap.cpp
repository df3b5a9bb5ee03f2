/*
 * Maps keys to elements in one of two forms: a vector indexed directly by key, or an
 * open-addressing hash table with linear probing and removed-slot markers. Find, Enter and Remove
 * each branch on m_indexed first. Enter and Reserve ask KeyFitsIndex whether the direct vector may
 * keep growing; if not, LeaveIndex moves every entry into the hash form through Grow and Enter.
 * Only Clear returns the map to the indexed form. m_count counts live elements in both forms, and
 * m_used counts filled plus removed slots to decide when to rehash.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/database/KeyMap.h"

#include <algorithm>

namespace fslib {

namespace {

// An index table reaching this many times the elements, and this many keys beyond, costs about
// what a hash table would.
constexpr std::int64_t kIndexSpread = 4;
constexpr std::int64_t kIndexSlack = 1024;

} // namespace

bool KeyMap::KeyFitsIndex(std::int64_t keyLimit, std::size_t count) const
{
    // Example: 1000 elements allow a key limit of up to 4 * 1000 + 1024 = 5024.
    return keyLimit <= kIndexSpread * std::int64_t(count) + kIndexSlack;
}

void KeyMap::LeaveIndex(std::size_t count)
{
    // The counts are reset because Grow and Enter count the moved elements again.
    std::vector<CFileElement*, LargeAllocator<CFileElement*>> direct = std::move(m_direct);
    m_direct = {};
    m_indexed = false;
    m_count = 0;
    m_used = 0;
    std::size_t wanted = 16;
    // Picks the smallest power of two that keeps the table under 70% full: 100 elements need more
    // than 142 slots, so 16 doubles to 256.
    while (wanted * 7 < count * 10)
        wanted *= 2;
    Grow(wanted);
    for (std::size_t key = 0; key < direct.size(); ++key) {
        if (direct[key])
            Enter(std::int32_t(key), direct[key], false);
    }
}

CFileElement* KeyMap::Find(std::int32_t key) const
{
    if (m_indexed)
        return key >= 0 && std::size_t(key) < m_direct.size() ? m_direct[std::size_t(key)] : nullptr;
    if (m_slots.empty() || key < 0)
        return nullptr;
    // Probing ends at the first empty slot and passes over removed ones. Enter keeps the table
    // under 70% full, so an empty slot is always reached.
    for (std::size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[i];
        if (slot.key == key)
            return slot.element;
        if (slot.key == kEmpty)
            return nullptr;
    }
}

void KeyMap::Set(std::int32_t key, CFileElement* element)
{
    Enter(key, element, true);
}

bool KeyMap::Add(std::int32_t key, CFileElement* element)
{
    return Enter(key, element, false);
}

bool KeyMap::Enter(std::int32_t key, CFileElement* element, bool replace)
{
    // Grows the vector by at least half its size, so size 100 with key 120 becomes 150, or moves
    // to the hash form if that would be too sparse.
    if (m_indexed && std::size_t(key) >= m_direct.size()) {
        if (KeyFitsIndex(std::int64_t(key) + 1, m_count + 1))
            m_direct.resize(std::max(std::size_t(key) + 1, m_direct.size() + m_direct.size() / 2), nullptr);
        else
            LeaveIndex(m_count + 1);
    }
    if (m_indexed) {
        CFileElement*& entry = m_direct[std::size_t(key)];
        if (entry) {
            if (replace)
                entry = element;
            return false;
        }
        entry = element;
        ++m_count;
        return true;
    }
    // Rebuilds before filled plus removed slots would pass 70%.
    if ((m_used + 1) * 10 > m_slots.size() * 7) {
        // Mostly removed slots: rebuild at the same size; otherwise double.
        bool crowded = (m_count + 1) * 10 > m_slots.size() * 5;
        Grow(m_slots.size() < 16 ? 16 : (crowded ? m_slots.size() * 2 : m_slots.size()));
    }
    std::size_t reuse = m_slots.size();
    for (std::size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (slot.key == key) {
            if (replace)
                slot.element = element;
            return false;
        }
        // Remembers the first removed slot but keeps probing, because the key may still lie
        // further on.
        if (slot.key == kRemoved && reuse == m_slots.size())
            reuse = i;
        if (slot.key == kEmpty) {
            // m_used rises only when an empty slot is consumed, not a reused one.
            if (reuse == m_slots.size()) {
                reuse = i;
                ++m_used;
            }
            m_slots[reuse] = { key, element };
            ++m_count;
            return true;
        }
    }
}

bool KeyMap::Remove(std::int32_t key)
{
    if (m_indexed) {
        if (key < 0 || std::size_t(key) >= m_direct.size() || !m_direct[std::size_t(key)])
            return false;
        m_direct[std::size_t(key)] = nullptr;
        --m_count;
        return true;
    }
    if (m_slots.empty() || key < 0)
        return false;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (slot.key == key) {
            // Marks the slot as removed rather than empty, so keys stored past it stay reachable.
            slot = { kRemoved, nullptr };
            --m_count;
            return true;
        }
        if (slot.key == kEmpty)
            return false;
    }
}

void KeyMap::Reserve(std::size_t count, std::int32_t keyLimit)
{
    // Stays indexed while the limit fits, and the vector only grows here.
    if (m_indexed && KeyFitsIndex(keyLimit, std::max(count, m_count))) {
        if (std::size_t(std::max(keyLimit, 0)) > m_direct.size())
            m_direct.resize(std::size_t(keyLimit), nullptr);
        return;
    }
    if (m_indexed)
        LeaveIndex(std::max(count, m_count));
    std::size_t wanted = 16;
    while (wanted * 7 < count * 10)
        wanted *= 2;
    if (wanted > m_slots.size())
        Grow(wanted);
}

void KeyMap::Clear()
{
    m_indexed = true;
    // The memory goes too: a load that failed may have made the table large.
    decltype(m_direct)().swap(m_direct);
    decltype(m_slots)().swap(m_slots);
    m_count = 0;
    m_used = 0;
}

void KeyMap::Grow(std::size_t minimumSlots)
{
    std::size_t size = 16;
    while (size < minimumSlots)
        size *= 2;
    std::vector<Slot, LargeAllocator<Slot>> old = std::move(m_slots);
    m_slots.assign(size, Slot {});
    m_count = 0;
    m_used = 0;
    for (const Slot& slot : old) {
        // Skips empty and removed slots, so afterwards m_used equals m_count.
        if (slot.key >= 0) {
            for (std::size_t i = SlotOf(slot.key);; i = (i + 1) & (m_slots.size() - 1)) {
                if (m_slots[i].key == kEmpty) {
                    m_slots[i] = slot;
                    break;
                }
            }
            ++m_count;
            ++m_used;
        }
    }
}

} // namespace fslib
