#pragma once

// The preview generator's waits and its look at the free disk space, which tests replace.

#include "platform/win32/Types.h"

#include <cstdint>
#include <optional>

class ScanPorts {
public:
    virtual ~ScanPorts() = default;
    virtual void Sleep(DWORD milliseconds);
    // Free bytes on the current drive (where the store lives); none when the system cannot tell.
    virtual std::optional<std::uint64_t> CurrentDriveFreeBytes();
};
