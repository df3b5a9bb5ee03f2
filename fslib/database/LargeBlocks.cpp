#include "fslib/PlatformTypes.h"

#include "fslib/database/LargeBlocks.h"

#include "platform/win32/AddressWait.h"

#include <cstdlib>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace fslib {
namespace {

constexpr std::size_t kHugePage = 2 << 20;
constexpr std::size_t kLargeFrom = 4 << 20;
constexpr std::size_t kCacheLine = 64;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TARVIK_ADDRESS_SANITIZER)
constexpr bool kPooled = false; // the sanitizer watches each element on its own
#else
constexpr bool kPooled = true;
#endif

} // namespace

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLargeFrom)
        return ::operator new(bytes);
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void FreeLarge(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (bytes < kLargeFrom)
        ::operator delete(block);
    else
        ::munmap(block, bytes);
}

namespace {

// Held for a few instructions and nearly always by one thread: taken and let go inline, without
// the two calls a system mutex makes for every element of a load. A thread that finds it held
// sleeps until the holder lets go (spinning or yielding would take the holder's core on a busy
// machine).
class PoolLock {
public:
    void lock()
    {
        std::uint32_t expected = kFree;
        if (m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire))
            return;
        while (m_state.exchange(kWaitedFor, std::memory_order_acquire) != kFree)
            win32::WaitWhileEquals(m_state, kWaitedFor);
    }
    void unlock()
    {
        if (m_state.exchange(kFree, std::memory_order_release) == kWaitedFor)
            win32::WakeOne(m_state);
    }

private:
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kHeld = 1;
    static constexpr std::uint32_t kWaitedFor = 2; // held, and a thread sleeps until it is let go
    std::atomic<std::uint32_t> m_state { kFree };
};

// Blocks of one size class, carved from 2 MB chunks.
class ElementPool {
public:
    void* Take(std::size_t size)
    {
        std::lock_guard lock(m_lock);
        inUse += size;
        if (!m_free) {
            // Counted in bytes left, not by pointer: before the first chunk there is no chunk to
            // point into.
            if (m_left < size) {
                void* chunk = nullptr;
                if (::posix_memalign(&chunk, kHugePage, kHugePage) != 0)
                    throw std::bad_alloc();
                ::madvise(chunk, kHugePage, MADV_HUGEPAGE);
                m_carved = static_cast<char*>(chunk);
                m_left = kHugePage;
            }
            void* block = m_carved;
            m_carved += size;
            m_left -= size;
            return block;
        }
        Node* node = m_free;
        m_free = node->next;
        // Freed blocks lie all over the chunks, and a load takes thousands in a row: the block
        // some takes ahead is fetched whole while the caller fills this one (it was itself fetched
        // so before), or every element would wait for memory at each of its lines.
        if (Node* ahead = node->ahead) {
            for (std::size_t line = 0; line < size; line += kCacheLine)
                __builtin_prefetch(reinterpret_cast<char*>(ahead) + line, 1);
        }
        return node;
    }
    void Give(void* block, std::size_t size)
    {
        std::lock_guard lock(m_lock);
        inUse -= size;
        auto* node = static_cast<Node*>(block);
        node->next = m_free;
        // The block given kFetchAhead gives ago lies that far behind this one in the list, unless
        // takes came between: then it may be in use again, which a fetch of it does not mind.
        Node*& given = m_lastGiven[m_gives++ % kFetchAhead];
        node->ahead = given;
        given = node;
        m_free = node;
    }

private:
    static constexpr std::size_t kFetchAhead = 4;
    // A free block: the next in the list, and one further on to fetch ahead of its turn (a hint
    // only: never followed, only fetched, and chunks are never handed back).
    struct Node {
        Node* next;
        Node* ahead;
    };

public:
    std::size_t inUse = 0;

private:
    PoolLock m_lock;
    Node* m_free = nullptr;
    Node* m_lastGiven[kFetchAhead] = {};
    std::size_t m_gives = 0;
    char* m_carved = nullptr;
    std::size_t m_left = 0;
};

constexpr std::size_t kClassStep = 16;
constexpr std::size_t kClasses = 24; // blocks up to 384 bytes

ElementPool& PoolFor(std::size_t sizeClass)
{
    static ElementPool pools[kClasses];
    return pools[sizeClass];
}

} // namespace

void* AllocateElement(std::size_t bytes)
{
    std::size_t sizeClass = (bytes + kClassStep - 1) / kClassStep;
    if (!kPooled || sizeClass >= kClasses)
        return ::operator new(bytes);
    return PoolFor(sizeClass).Take(sizeClass * kClassStep);
}

void FreeElement(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    std::size_t sizeClass = (bytes + kClassStep - 1) / kClassStep;
    if (!kPooled || sizeClass >= kClasses)
        ::operator delete(block);
    else
        PoolFor(sizeClass).Give(block, sizeClass * kClassStep);
}

} // namespace fslib

std::size_t fslib::ElementBytesInUse()
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < kClasses; ++i)
        total += PoolFor(i).inUse;
    return total;
}
