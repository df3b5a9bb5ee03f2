// Reads arbitrary bytes as a file-system database, as a drives tree and as a clipboard tree. A
// database that loads must write itself back to bytes that load again to the same bytes.

#include "fslib/PlatformTypes.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Drives.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No drives: a tree that fails to load starts empty instead of listing the host's folders.
    win32::SetDriveTable({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const BYTE> bytes(data, size);
    for (int kind : { kListDrives, kListClipboard }) {
        auto root = FileSystemRoot::FromBytes(kind, bytes);
        if (root->GetLoadState() != FileSystemRoot::LoadState::Loaded)
            continue;
        std::vector<BYTE> saved = root->DatabaseBytes();
        auto again = FileSystemRoot::FromBytes(kind, saved);
        if (again->GetLoadState() != FileSystemRoot::LoadState::Loaded || again->DatabaseBytes() != saved)
            __builtin_trap();
    }
    return 0;
}
