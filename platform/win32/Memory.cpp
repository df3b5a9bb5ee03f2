/*
 * Emulates global memory blocks with a map from handle number to Block, guarded by one mutex. A
 * fixed block is keyed by its own data address, so its handle is its pointer. A moveable block
 * gets a counter key and reaches its bytes only through GlobalLock, which counts locks that
 * GlobalUnlock undoes. GlobalReAlloc swaps the buffer only for moveable blocks that are not
 * locked. GlobalMemoryStatus fills its figures from sysinfo.
 */
#include "platform/win32/Memory.h"

#include "platform/win32/Errors.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/sysinfo.h>

namespace {

struct Block {
    std::unique_ptr<BYTE[]> data;
    SIZE_T size { 0 };
    // Counted for moveable blocks only.
    int locks { 0 };
    bool fixed { false };
};

std::mutex g_mutex;
std::map<std::uintptr_t, Block> g_blocks;
// Moveable keys step by 8 from here.
std::uintptr_t g_nextMoveable = 0x10;

std::unique_ptr<BYTE[]> NewBytes(SIZE_T bytes, bool zero)
{
    // One byte at least, so every block has an address of its own.
    auto data = std::make_unique_for_overwrite<BYTE[]>(bytes ? bytes : 1);
    if (zero)
        std::memset(data.get(), 0, bytes ? bytes : 1);
    return data;
}

Block* Find(HGLOBAL memory)
{
    auto found = g_blocks.find(reinterpret_cast<std::uintptr_t>(memory));
    return found == g_blocks.end() ? nullptr : &found->second;
}

}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    // GMEM_FIXED is 0, so any flags without GMEM_MOVEABLE give a fixed block. GPTR is fixed and
    // zeroed; GHND is moveable and zeroed.
    Block block { NewBytes(bytes, flags & GMEM_ZEROINIT), bytes, 0, !(flags & GMEM_MOVEABLE) };
    std::lock_guard lock(g_mutex);
    std::uintptr_t key;
    if (block.fixed) {
        key = reinterpret_cast<std::uintptr_t>(block.data.get());
    } else {
        // Keys already in the map are skipped, including a fixed block's address that happens to
        // match.
        do {
            key = g_nextMoveable;
            g_nextMoveable += 8;
        } while (g_blocks.contains(key));
    }
    g_blocks.emplace(key, std::move(block));
    return reinterpret_cast<HGLOBAL>(key);
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    std::lock_guard lock(g_mutex);
    Block* block = Find(memory);
    if (block == nullptr || block->fixed || block->locks > 0) {
        // A fixed or locked block would change address under its users.
        SetLastError(block == nullptr ? ERROR_INVALID_HANDLE : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto data = NewBytes(bytes, flags & GMEM_ZEROINIT);
    // Growing from 10 to 16 bytes copies 10, and bytes 10 to 15 are zero only with GMEM_ZEROINIT.
    // Shrinking from 16 to 10 copies 10.
    std::memcpy(data.get(), block->data.get(), std::min(bytes, block->size));
    block->data = std::move(data);
    // The requested size is recorded, so a 0-byte block reports 0 even though it holds one byte.
    block->size = bytes;
    return memory;
}

LPVOID GlobalLock(HGLOBAL memory)
{
    std::lock_guard lock(g_mutex);
    Block* block = Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A fixed block is not counted, so GlobalUnlock on it reports ERROR_NOT_LOCKED.
    if (!block->fixed)
        ++block->locks;
    return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard lock(g_mutex);
    Block* block = Find(memory);
    if (block == nullptr || block->locks == 0) {
        SetLastError(block == nullptr ? ERROR_INVALID_HANDLE : ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->locks;
    // ERROR_SUCCESS lets a caller tell the last unlock, which returns FALSE, from a failure.
    SetLastError(ERROR_SUCCESS);
    // With two locks, the first unlock returns TRUE and the second FALSE.
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    std::lock_guard lock(g_mutex);
    Block* block = Find(memory);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    std::lock_guard lock(g_mutex);
    // Erasing frees the buffer whatever its lock count.
    if (g_blocks.erase(reinterpret_cast<std::uintptr_t>(memory)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    if (status == nullptr)
        return;
    struct sysinfo info { };
    sysinfo(&info);
    // A mem_unit of 0 is taken as 1.
    SIZE_T unit = info.mem_unit ? info.mem_unit : 1;
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwTotalPhys = info.totalram * unit;
    // Buffer memory counts as available.
    status->dwAvailPhys = (info.freeram + info.bufferram) * unit;
    // With total 1000, free 200 and buffers 100, the load is 100 - 300*100/1000 = 70.
    status->dwMemoryLoad = info.totalram ? static_cast<DWORD>(100 - (info.freeram + info.bufferram) * 100 / info.totalram) : 0;
    status->dwTotalPageFile = info.totalswap * unit;
    status->dwAvailPageFile = info.freeswap * unit;
    // Virtual figures are physical plus swap.
    status->dwTotalVirtual = status->dwTotalPhys + status->dwTotalPageFile;
    status->dwAvailVirtual = status->dwAvailPhys + status->dwAvailPageFile;
}
