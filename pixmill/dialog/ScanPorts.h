#pragma once

// The preview generator's waits and its look at the free disk space, which tests replace.

#include "pixmill/scan/FolderProbe.h"

#include "platform/win32/Types.h"

#include <cstdint>
#include <optional>

class ScanPorts {
public:
    virtual ~ScanPorts() = default;
    virtual void Sleep(DWORD milliseconds);
    // Free bytes on the disk of the store's own folder (which may be another than the program's);
    // none when the system cannot tell.
    virtual std::optional<std::uint64_t> StoreDiskFreeBytes();
    // How the folder search lists a folder to see that it answers.
    virtual FolderProbe::Lister FolderLister();
    // Waits at most `milliseconds` for the probe's folder to answer; whether it has.
    virtual bool WaitForFolder(FolderProbe& probe, DWORD milliseconds);
};
