#pragma once

#include "fslib/PlatformTypes.h"

// A pool of small heap blocks that its owner frees in one go (the explorer's list texts).

#include <cstddef>
#include <string_view>
#include <vector>

class BlockPool {
public:
    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Each answers a new block owned by the pool, or null when the heap is exhausted.
    void* Malloc(std::size_t size);
    void* Calloc(std::size_t count, std::size_t size);
    // A zero-filled block of the text's length plus 2 bytes holding a copy of the text.
    char* StrDup(std::string_view text);

    void FreeAll();
    std::size_t GetCount() const { return m_blocks.size(); }

private:
    void* Keep(void* block);
    std::vector<void*> m_blocks;
};
