#pragma once

// What a drive's display name needs from the drive itself: its type, its root's attributes and
// its label. Reading them stats the drive's root, which a dead network mount answers never; the
// reading runs off the calling thread and is waited for a bounded time. A drive whose reading is
// still out is not ready, and is not waited for again until that reading ends.

#include "fslib/PlatformTypes.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"

#include <functional>
#include <optional>

struct DriveRootFacts {
    UINT type = DRIVE_UNKNOWN;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    bool labelRead = false;
    CString label;
};

// The facts of a drive root ("D:\"), or nothing when the drive did not answer in time.
std::optional<DriveRootFacts> ReadDriveRootFacts(const CString& root);
// True while a reading of the drive is still out after its wait ran out.
bool DriveRootIsNotAnswering(char driveLetter);

// Runs the reading of a drive (its letter given); by default on a thread of its own that is left
// to end whenever it does.
using DriveRootRunner = std::function<void(char driveLetter, std::function<void()> reading)>;
// nullptr restores the default.
void SetDriveRootRunner(DriveRootRunner runner);

// Placed below its users: how long a drive's root may take to answer (as a disc check does).
inline constexpr DWORD kDriveRootPatience = 2000;
