#include "fslib/PlatformTypes.h"
#include "fslib/database/KeyMap.h"

#include <algorithm>
#include <bit>

namespace fslib {

std::size_t KeyMap::SlotOf(std::int32_t key) const
{
    // Keys are given out by a counter, and those given together (a folder's entries) are mostly
    // visited together: each run of eight keeps its order in two cache lines, and a
    // multiplicative hash spreads the runs over the table.
    auto k = std::uint32_t(key);
    auto h = (k >> kRunBits) * 0x9E3779B1u;
    return ((std::size_t(h ^ (h >> 15)) << kRunBits) | (k & ((1u << kRunBits) - 1))) & (m_slots.size() - 1);
}

CFileElement* KeyMap::Find(std::int32_t key) const
{
    if (key < 0)
        return nullptr;
    if (!m_slots.empty()) {
        for (std::size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return slot.element;
            if (slot.key == kEmpty)
                break;
        }
    }
    // Only a reader that looks keys up midway through a load without entering them first
    // gets here with elements waiting.
    for (const Slot& waiting : m_waiting) {
        if (waiting.key == key)
            return waiting.element;
    }
    return nullptr;
}

void KeyMap::Set(std::int32_t key, CFileElement* element)
{
    EnterWaiting();
    Enter(key, element, true);
}

bool KeyMap::Add(std::int32_t key, CFileElement* element)
{
    EnterWaiting();
    return Enter(key, element, false);
}

void KeyMap::BeginLoad(std::int32_t keyLimit, std::size_t bitBudget)
{
    m_loadedKeys.clear();
    const std::size_t words = (std::size_t(std::max(keyLimit, 0)) + 63) / 64;
    if (words * sizeof(std::uint64_t) > bitBudget)
        return;
    m_loadedKeys.assign(words, 0);
    if (m_count == 0)
        return; // a new tree's table, perhaps reserved large, holds nothing yet
    for (const Slot& slot : m_slots) {
        if (slot.key >= 0 && slot.key < keyLimit)
            m_loadedKeys[std::size_t(slot.key) / 64] |= std::uint64_t(1) << (std::size_t(slot.key) % 64);
    }
}

bool KeyMap::AddLoaded(std::int32_t key, CFileElement* element)
{
    const std::size_t word = std::size_t(key) / 64;
    if (word >= m_loadedKeys.size())
        return Add(key, element);
    const std::uint64_t bit = std::uint64_t(1) << (std::size_t(key) % 64);
    if ((m_loadedKeys[word] & bit) != 0)
        return false;
    m_loadedKeys[word] |= bit;
    m_waiting.push_back({ key, element });
    return true;
}

void KeyMap::EnterWaiting()
{
    if (m_waiting.empty())
        return;
    std::vector<Slot> waiting = std::move(m_waiting);
    m_waiting = {};
    Reserve(m_count + waiting.size());
    // Sorted by the high bits of their slots (a counting sort), the elements fill the table from
    // its front to its back.
    const unsigned slotBits = unsigned(std::bit_width(m_slots.size() - 1));
    const unsigned shift = slotBits > kSortBits ? slotBits - kSortBits : 0;
    std::vector<std::uint32_t> starts((m_slots.size() >> shift) + 1, 0);
    for (const Slot& entry : waiting)
        ++starts[(SlotOf(entry.key) >> shift) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<Slot> ordered(waiting.size());
    for (const Slot& entry : waiting)
        ordered[starts[SlotOf(entry.key) >> shift]++] = entry;
    for (const Slot& entry : ordered)
        Enter(entry.key, entry.element, false);
}

void KeyMap::EndLoad()
{
    EnterWaiting();
    m_loadedKeys = {};
}

bool KeyMap::Enter(std::int32_t key, CFileElement* element, bool replace)
{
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
        if (slot.key == kRemoved && reuse == m_slots.size())
            reuse = i;
        if (slot.key == kEmpty) {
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
    EnterWaiting();
    if (m_slots.empty() || key < 0)
        return false;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (slot.key == key) {
            slot = { kRemoved, nullptr };
            --m_count;
            return true;
        }
        if (slot.key == kEmpty)
            return false;
    }
}

void KeyMap::Reserve(std::size_t count)
{
    std::size_t wanted = 16;
    while (wanted * 7 < count * 10)
        wanted *= 2;
    if (wanted > m_slots.size())
        Grow(wanted);
}

void KeyMap::Clear()
{
    m_waiting = {};
    m_loadedKeys = {};
    m_slots.clear();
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
