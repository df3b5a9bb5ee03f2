/*
 * Every block from malloc or calloc is recorded and freed only together, by FreeAll or the
 * destructor.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/util/BlockPool.h"

#include <cstdlib>
#include <cstring>

BlockPool::~BlockPool()
{
    FreeAll();
}

void* BlockPool::Keep(void* block)
{
    if (!block)
        return nullptr;
    try {
        m_blocks.push_back(block);
    } catch (...) {
        std::free(block);
        return nullptr;
    }
    return block;
}

void* BlockPool::Malloc(std::size_t size)
{
    return Keep(std::malloc(size ? size : 1));
}

void* BlockPool::Calloc(std::size_t count, std::size_t size)
{
    // count times size would wrap past SIZE_MAX, so null is answered instead.
    if (size && count > SIZE_MAX / size)
        return nullptr;
    std::size_t bytes = count * size;
    return Keep(std::calloc(bytes ? bytes : 1, 1));
}

char* BlockPool::StrDup(std::string_view text)
{
    auto* block = static_cast<char*>(Calloc(text.size() + 2, 1));
    if (block)
        std::memcpy(block, text.data(), text.size());
    return block;
}

void BlockPool::FreeAll()
{
    for (void* block : m_blocks)
        std::free(block);
    m_blocks.clear();
}
