#pragma once

#include "fslib/PlatformTypes.h"

// Memory for the big blocks of a whole-tree load or save (the file's bytes, the key table) and
// for the elements themselves. Large blocks and the element pool ask the system for huge pages,
// so a million-element tree costs a few hundred page faults instead of a hundred thousand.

#include <cstddef>
#include <string_view>
#include <vector>

namespace fslib {

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes);

template<typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template<typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateLarge(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { FreeLarge(block, count * sizeof(T)); }
    template<typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept
    {
        return true;
    }
};

using LargeBytes = std::vector<BYTE, LargeAllocator<BYTE>>;

// The free huge pages (2 MB) a program can have that the system's page allocator lists in
// `buddyInfo` (the text of /proc/buddyinfo: per zone, the free blocks of each order); 0 for text
// it cannot read.
std::size_t FreeHugePagesListed(std::string_view buddyInfo);

// Fixed-size blocks for the elements, kept in a free list for the next elements.
void* AllocateElement(std::size_t bytes);
void FreeElement(void* block, std::size_t bytes) noexcept;
// Hands back to the system the pool's memory no element uses (after a large tree is gone, such
// as a damaged file's read), and the heap's free pages. The pool's bytes handed back.
std::size_t ReleaseFreeElementMemory();
// Bytes of pooled blocks now in use, and of the pool's memory (for measurements).
std::size_t ElementBytesInUse();
std::size_t ElementBytesHeld();

// While it lives, a helper thread gets the pool's next memory for blocks of `bytes` ready a few
// chunks ahead of their use: a load of a large tree then does not wait, element after element,
// for the system to clear each fresh page as it is first touched. Chunks made ready and not used
// stay in the pool for later blocks.
class ElementMemoryAhead {
public:
    explicit ElementMemoryAhead(std::size_t bytes);
    ~ElementMemoryAhead();
    ElementMemoryAhead(const ElementMemoryAhead&) = delete;
    ElementMemoryAhead& operator=(const ElementMemoryAhead&) = delete;

private:
    std::size_t m_sizeClass;
    bool m_started = false;
};

} // namespace fslib
