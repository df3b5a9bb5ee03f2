#include "pixmill/dialog/ScanPorts.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Threads.h"

void ScanPorts::Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds);
}

std::optional<std::uint64_t> ScanPorts::CurrentDriveFreeBytes()
{
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (!::GetDiskFreeSpace(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return std::nullopt;
    // 64-bit products: a large disk overflows 32 bits.
    return std::uint64_t(freeClusters) * sectorsPerCluster * bytesPerSector;
}
