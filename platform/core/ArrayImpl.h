#pragma once
// The growing array behind CObArray, CPtrArray, CDWordArray and CStringArray. Indices are
// checked: GetAt outside the array answers an empty value, and writing outside it through
// SetAt does nothing (SetAtGrow grows instead).

#include "platform/core/Types.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tarvik::detail {

template<typename T, typename ArgT = T>
class ArrayImpl {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised (null, 0, empty). growBy is accepted for the callers'
    // sake; growth is geometric.
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        m_items.resize(static_cast<std::size_t>(std::max(newSize, 0)));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    T GetAt(int index) const { return InRange(index) ? m_items[static_cast<std::size_t>(index)] : T(); }
    void SetAt(int index, ArgT value)
    {
        if (InRange(index))
            m_items[static_cast<std::size_t>(index)] = value;
    }
    T& ElementAt(int index)
    {
        if (!InRange(index))
            OutOfRange(index);
        return m_items[static_cast<std::size_t>(index)];
    }
    T operator[](int index) const { return GetAt(index); }
    T& operator[](int index) { return ElementAt(index); }

    T* GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }

    void SetAtGrow(int index, ArgT value)
    {
        if (index < 0)
            return;
        if (index >= GetSize())
            SetSize(index + 1);
        m_items[static_cast<std::size_t>(index)] = value;
    }
    int Add(ArgT value)
    {
        m_items.push_back(T(value));
        return GetSize() - 1;
    }
    int Append(const ArrayImpl& other)
    {
        int first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const ArrayImpl& other)
    {
        if (this != &other)
            m_items = other.m_items;
    }
    // Inserts count copies at index; an index past the end grows the array first.
    void InsertAt(int index, ArgT value, int count = 1)
    {
        if (index < 0 || count <= 0)
            return;
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), T(value));
    }
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count <= 0 || index >= GetSize())
            return;
        count = std::min(count, GetSize() - index);
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

protected:
    std::vector<T>& Items() { return m_items; }

private:
    bool InRange(int index) const { return index >= 0 && index < GetSize(); }
    [[noreturn]] static void OutOfRange(int index)
    {
        // A reference cannot be handed out for a missing element: a programming error.
        std::fprintf(stderr, "array index %d out of range\n", index);
        std::abort();
    }

    std::vector<T> m_items;
};

} // namespace tarvik::detail
