#include "fslib/PlatformTypes.h"

#include "fslib/database/LargeBlocks.h"

#include "platform/win32/AddressWait.h"

#include <cstdlib>
#include <malloc.h>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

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

// The order of a free block of one huge page in /proc/buddyinfo (blocks of 2^order small pages).
constexpr std::size_t kHugePageOrder = 9;
// Free huge pages left to others: the last few of a zone lie below the levels the system keeps
// free, and another program may take them first.
constexpr std::size_t kHugePagesSpare = 8;

// Whether the system has `bytes` of free huge pages at hand. Where it has none (its memory full of
// cached files), each huge page asked for is made on the asking thread by moving other pages
// first: tens of milliseconds a page, seconds for a large tree, far more than the small pages it
// otherwise gives. Where the list cannot be read, huge pages are asked for as before.
bool HugePagesAtHand(std::size_t bytes)
{
    std::FILE* info = std::fopen("/proc/buddyinfo", "re");
    if (info == nullptr)
        return true;
    char text[4096];
    const std::size_t length = std::fread(text, 1, sizeof text, info);
    std::fclose(info);
    if (length == 0 || length == sizeof text)
        return true;
    return FreeHugePagesListed(std::string_view(text, length)) >= (bytes + kHugePage - 1) / kHugePage + kHugePagesSpare;
}

// Huge pages for the block when the system has them free.
void AdviseHugePages(void* block, std::size_t bytes)
{
    if (HugePagesAtHand(bytes))
        ::madvise(block, bytes, MADV_HUGEPAGE);
}

} // namespace

std::size_t FreeHugePagesListed(std::string_view buddyInfo)
{
    std::size_t pages = 0;
    while (!buddyInfo.empty()) {
        const std::size_t end = std::min(buddyInfo.find('\n'), buddyInfo.size());
        std::string_view line = buddyInfo.substr(0, end);
        buddyInfo.remove_prefix(std::min(end + 1, buddyInfo.size()));
        // "Node 0, zone   Normal   6154  12949  16079 ...": the counts follow the zone's name. The
        // lowest 16 MB (zone DMA) are kept for devices, never given to a program's huge page.
        const std::size_t zone = line.find("zone");
        if (zone == std::string_view::npos)
            continue;
        line.remove_prefix(zone + 4);
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        const std::size_t nameEnd = std::min(line.find(' '), line.size());
        if (line.substr(0, nameEnd) == "DMA")
            continue;
        line.remove_prefix(nameEnd);
        for (std::size_t order = 0;; ++order) {
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
            std::size_t count = 0;
            const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), count);
            if (error != std::errc() || order >= 64)
                break;
            if (order >= kHugePageOrder)
                pages += count << (order - kHugePageOrder);
            line.remove_prefix(std::size_t(next - line.data()));
        }
    }
    return pages;
}

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLargeFrom)
        return ::operator new(bytes);
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(block, bytes);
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
                char* chunk = TakeReadyChunk();
                if (chunk == nullptr)
                    chunk = NewChunk();
                if (chunk == nullptr)
                    throw std::bad_alloc();
                m_chunks.push_back(chunk);
                m_carved = chunk;
                m_current = chunk;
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

    // Hands the chunks none of whose blocks is in use back to the system; their blocks leave the
    // free list. The bytes handed back.
    std::size_t Release(std::size_t size)
    {
        std::lock_guard lock(m_lock);
        if (m_chunks.empty() || size == 0)
            return 0;
        std::sort(m_chunks.begin(), m_chunks.end());
        auto chunkOf = [&](const void* block) {
            const auto base = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(block) & ~(kHugePage - 1));
            return std::size_t(std::lower_bound(m_chunks.begin(), m_chunks.end(), base) - m_chunks.begin());
        };
        std::vector<std::size_t> freeBlocks(m_chunks.size(), 0);
        for (Node* node = m_free; node != nullptr; node = node->next)
            ++freeBlocks[chunkOf(node)];
        std::vector<bool> unused(m_chunks.size(), false);
        for (std::size_t i = 0; i < m_chunks.size(); ++i) {
            const std::size_t carved
                = m_chunks[i] == m_current ? std::size_t(m_carved - m_current) / size : kHugePage / size;
            unused[i] = freeBlocks[i] == carved;
        }
        // The free list keeps its order, without the blocks of the chunks that go.
        Node** link = &m_free;
        while (*link != nullptr) {
            if (unused[chunkOf(*link)])
                *link = (*link)->next;
            else
                link = &(*link)->next;
        }
        std::fill(std::begin(m_lastGiven), std::end(m_lastGiven), nullptr);
        std::size_t released = 0;
        std::vector<char*> kept;
        for (std::size_t i = 0; i < m_chunks.size(); ++i) {
            if (!unused[i]) {
                kept.push_back(m_chunks[i]);
                continue;
            }
            if (m_chunks[i] == m_current) {
                m_current = m_carved = nullptr;
                m_left = 0;
            }
            std::free(m_chunks[i]);
            released += kHugePage;
        }
        m_chunks = std::move(kept);
        return released;
    }
    std::size_t BytesHeld()
    {
        std::lock_guard lock(m_lock);
        return (m_chunks.size() + m_ready.size()) * kHugePage;
    }

    // The helper that makes chunks ready ahead of their use; false when it could not start or
    // runs already.
    bool StartAhead()
    {
        if (m_ahead.joinable())
            return false;
        m_aheadStop.store(false);
        try {
            m_ahead = std::thread([this] { MakeChunksReady(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    void StopAhead()
    {
        m_aheadStop.store(true);
        m_aheadEvents.fetch_add(1, std::memory_order_release);
        win32::WakeAll(m_aheadEvents);
        m_ahead.join();
    }

private:
    static constexpr std::size_t kFetchAhead = 4;
    // Ready chunks kept ahead of their use: a few loads' worth of elements apart.
    static constexpr std::size_t kChunksAhead = 4;
    static constexpr std::size_t kPageBytes = 4096;

    static char* NewChunk()
    {
        void* chunk = nullptr;
        if (::posix_memalign(&chunk, kHugePage, kHugePage) != 0)
            return nullptr;
        AdviseHugePages(chunk, kHugePage);
        return static_cast<char*>(chunk);
    }

    // Under the lock.
    char* TakeReadyChunk()
    {
        if (m_ready.empty())
            return nullptr;
        char* chunk = m_ready.back();
        m_ready.pop_back();
        m_readyCount.fetch_sub(1, std::memory_order_relaxed);
        m_aheadEvents.fetch_add(1, std::memory_order_release);
        win32::WakeOne(m_aheadEvents);
        return chunk;
    }

    void MakeChunksReady()
    {
        for (;;) {
            const std::uint32_t seen = m_aheadEvents.load(std::memory_order_acquire);
            if (m_aheadStop.load())
                return;
            if (m_readyCount.load(std::memory_order_relaxed) >= kChunksAhead) {
                win32::WaitWhileEquals(m_aheadEvents, seen);
                continue;
            }
            char* chunk = NewChunk();
            if (chunk == nullptr)
                return;
            // A write to each page has the system clear it now, on this thread. No other thread
            // sees the chunk before it is handed over below.
            volatile char* touch = chunk;
            for (std::size_t at = 0; at < kHugePage; at += kPageBytes)
                touch[at] = 0;
            {
                std::lock_guard lock(m_lock);
                m_ready.push_back(chunk);
            }
            m_readyCount.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // A free block: the next in the list, and one further on to fetch ahead of its turn (a hint
    // only: never followed, only fetched, so one left pointing into a chunk handed back is harmless).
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
    char* m_current = nullptr; // the chunk blocks are carved from
    std::size_t m_left = 0;
    std::vector<char*> m_chunks; // every chunk blocks were carved from
    std::vector<char*> m_ready;
    std::atomic<std::size_t> m_readyCount { 0 };
    // Changed at every chunk taken from the ready ones and at the helper's stop: what it sleeps on.
    std::atomic<std::uint32_t> m_aheadEvents { 0 };
    std::atomic<bool> m_aheadStop { false };
    std::thread m_ahead;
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

fslib::ElementMemoryAhead::ElementMemoryAhead(std::size_t bytes)
    : m_sizeClass((bytes + kClassStep - 1) / kClassStep)
{
    if (kPooled && m_sizeClass < kClasses)
        m_started = PoolFor(m_sizeClass).StartAhead();
}

fslib::ElementMemoryAhead::~ElementMemoryAhead()
{
    if (m_started)
        PoolFor(m_sizeClass).StopAhead();
}

std::size_t fslib::ReleaseFreeElementMemory()
{
    std::size_t released = 0;
    if (kPooled) {
        for (std::size_t i = 0; i < kClasses; ++i)
            released += PoolFor(i).Release(i * kClassStep);
    }
    // What the rest of a large read took from the heap (names, texts) goes back too.
    ::malloc_trim(0);
    return released;
}

std::size_t fslib::ElementBytesHeld()
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < kClasses; ++i)
        total += PoolFor(i).BytesHeld();
    return total;
}

std::size_t fslib::ElementBytesInUse()
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < kClasses; ++i)
        total += PoolFor(i).inUse;
    return total;
}
