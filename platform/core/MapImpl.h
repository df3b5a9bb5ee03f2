#pragma once
// The hash map behind the CMap... classes: chained buckets (17 unless InitHashTable says
// otherwise), growing when the chains get long. A POSITION is the address of an entry, so a walk
// with GetNextAssoc may remove the entry it has just been given. Iteration goes bucket by bucket
// and is the same for the same keys inserted in the same order; callers must not rely on any
// particular order. Adding entries during a walk is not allowed (the table may grow).

#include "platform/core/Types.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace tarvik::detail {

template<typename K, typename V, typename Traits>
class MapImpl {
public:
    using KeyArg = typename Traits::KeyArg;

    explicit MapImpl(int blockSize = 10) { (void)blockSize; }
    ~MapImpl() { RemoveAll(); }
    MapImpl(const MapImpl&) = delete;
    MapImpl& operator=(const MapImpl&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return static_cast<UINT>(m_buckets.size()); }

    // Sets the number of buckets; only while the map is empty, as the class library requires.
    void InitHashTable(UINT size, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        if (m_count == 0 && size > 0)
            m_buckets.assign(size, nullptr);
    }

    BOOL Lookup(KeyArg key, V& value) const
    {
        const Entry* e = Find(key);
        if (!e)
            return FALSE;
        value = e->value;
        return TRUE;
    }
    // The value slot for key, made (value-initialised) when missing.
    V& operator[](KeyArg key)
    {
        std::size_t hash = Traits::Hash(key);
        if (Entry* e = FindHashed(key, hash))
            return e->value;
        if (m_buckets.empty())
            m_buckets.assign(kDefaultBuckets, nullptr);
        if (static_cast<std::size_t>(m_count) >= m_buckets.size() * 2)
            Grow();
        Entry*& head = m_buckets[hash % m_buckets.size()];
        Entry* e = new Entry { head, hash, K(key), V() };
        head = e;
        ++m_count;
        return e->value;
    }
    void SetAt(KeyArg key, const V& value) { (*this)[key] = value; }

    BOOL RemoveKey(KeyArg key)
    {
        if (m_buckets.empty())
            return FALSE;
        std::size_t hash = Traits::Hash(key);
        for (Entry** link = &m_buckets[hash % m_buckets.size()]; *link; link = &(*link)->next) {
            Entry* e = *link;
            if (e->hash == hash && Traits::Equal(e->key, key)) {
                *link = e->next;
                delete e;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (Entry*& head : m_buckets) {
            while (head) {
                Entry* next = head->next;
                delete head;
                head = next;
            }
        }
        m_count = 0;
    }

    POSITION GetStartPosition() const { return ToPos(FirstFrom(0)); }
    // Gives the entry at pos; pos moves to the next entry, null after the last.
    void GetNextAssoc(POSITION& pos, K& key, V& value) const
    {
        const Entry* e = FromPos(pos);
        key = e->key;
        value = e->value;
        pos = ToPos(e->next ? e->next : FirstFrom(e->hash % m_buckets.size() + 1));
    }

private:
    static constexpr std::size_t kDefaultBuckets = 17;

    struct Entry {
        Entry* next;
        std::size_t hash;
        K key;
        V value;
    };
    static POSITION ToPos(const Entry* e) { return reinterpret_cast<POSITION>(const_cast<Entry*>(e)); }
    static const Entry* FromPos(POSITION pos) { return reinterpret_cast<const Entry*>(pos); }

    const Entry* Find(KeyArg key) const { return const_cast<MapImpl*>(this)->FindHashed(key, Traits::Hash(key)); }
    Entry* FindHashed(KeyArg key, std::size_t hash)
    {
        if (m_buckets.empty())
            return nullptr;
        for (Entry* e = m_buckets[hash % m_buckets.size()]; e; e = e->next) {
            if (e->hash == hash && Traits::Equal(e->key, key))
                return e;
        }
        return nullptr;
    }
    const Entry* FirstFrom(std::size_t bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket) {
            if (m_buckets[bucket])
                return m_buckets[bucket];
        }
        return nullptr;
    }
    void Grow()
    {
        std::vector<Entry*> bigger(m_buckets.size() * 2 + 1, nullptr);
        // Old chains are walked in order and pushed at the heads, as insertion does.
        for (Entry* head : m_buckets) {
            for (Entry* e = head; e;) {
                Entry* next = e->next;
                Entry*& slot = bigger[e->hash % bigger.size()];
                e->next = slot;
                slot = e;
                e = next;
            }
        }
        m_buckets.swap(bigger);
    }

    std::vector<Entry*> m_buckets;
    int m_count = 0;
};

} // namespace tarvik::detail
