#pragma once

// Named shared memory private to the user.
//
// A named mapping is a file in the runtime folder (mode 0600 in a 0700 folder),
// and every holder keeps a shared lock on it. The kernel drops the lock when a
// holder dies, so a mapping lives exactly as long as someone holds it, as on
// Windows: a crashed owner never blocks a restart, and the next creator gets a
// new, zero-filled block (GetLastError() == 0) instead of ERROR_ALREADY_EXISTS.
// OpenFileMapping only probes: it never creates. Creating, opening and the
// last close of a name are decided under one lock on the runtime folder, so a
// creator killed half-way never passes for a holder.

#include "platform/win32/Types.h"

#include <cstddef>

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// `file` must be INVALID_HANDLE_VALUE (memory, not a disk file). An existing
// mapping of the name is returned with last error ERROR_ALREADY_EXISTS. A NULL
// name gives a private block.
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
    DWORD maximumSizeLow, LPCSTR name);
// NULL with ERROR_FILE_NOT_FOUND when nobody holds the name.
HANDLE OpenFileMapping(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
// A view keeps its mapping alive after the handle is closed. 0 bytes maps all.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);
BOOL UnmapViewOfFile(LPCVOID address);

namespace win32 {

// The size of a mapping (0 for a bad handle).
std::size_t MappingSize(HANDLE mapping);

// Whether someone holds the named mapping; a block being made or let go counts for that instant.
// Only looks, and takes no lock: a program that hangs half-way through a mapping call keeps the
// folder's lock, and a look that waited for it would wait, then take a held name for gone.
bool MappingHeld(const char* name);

// Tests only: called by CreateFileMapping after a new named block is made and
// sized, before anyone else may see it (null: none).
void SetMappingCreatedHook(void (*hook)(const char* name));

}
