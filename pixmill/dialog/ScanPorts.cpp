#include "pixmill/dialog/ScanPorts.h"

#include "suite/layout/CommonFiles.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Threads.h"

#include <string_view>

void ScanPorts::Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds);
}

std::optional<std::uint64_t> ScanPorts::StoreDiskFreeBytes()
{
    // The store's folder, not the current one: "Common Files" may stand on a disk of its own.
    std::string_view const store = suite::kThumbStore.file;
    std::string const folder(store.substr(0, store.find_last_of('\\') + 1));
    ULARGE_INTEGER available {};
    if (!::GetDiskFreeSpaceEx(folder.c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return std::uint64_t(available.QuadPart);
}

FolderProbe::Lister ScanPorts::FolderLister()
{
    return FolderProbe::ListFolder;
}

bool ScanPorts::WaitForFolder(FolderProbe& probe, DWORD milliseconds)
{
    return probe.WaitForAnswer(milliseconds);
}
