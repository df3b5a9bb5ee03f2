#pragma once

// The drive pane's free-space question and its status-bar text for the selected drive.

#include "fslib/PlatformTypes.h"

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

#include <optional>

namespace korrel {

struct DriveSpace {
    ULONGLONG free { 0 }; // the bytes the program may still use
    ULONGLONG total { 0 };
};

// What the system reports for a drive's root ("C:\"); none when it cannot say.
std::optional<DriveSpace> QueryDriveSpace(const char* rootPath);

// The free bytes of a drive, all ones when the system cannot say (the scrapyard monitor's
// question too; safe on any thread).
ULONGLONG GetDriveFreeSpace(const char* rootPath);

// "0 Objects selected" without a drive, "1 Object selected" for a drive that is not a disk, and
// for a disk its free space and capacity, or "Drive is not accessible".
CString DriveStatusText(const CFileElement* selected, const std::optional<DriveSpace>& space);

} // namespace korrel
