#pragma once

// What the tree needs from a drive itself before it reads it: its type, its root's attributes and
// its label. Reading them stats the drive's root, which a dead network mount answers never; the
// reading runs off the calling thread and is waited for a bounded time. A drive whose reading is
// still out is not ready, and is not waited for again until that reading ends.

#include "fslib/PlatformTypes.h"

#include "platform/core/CString.h"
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
// Whether the drive a path lies on may be read now: its root answered a reading a short while ago
// (kDriveRootKnownFor), else it answers one now within the bounded wait. A path on no drive may.
// Every first read of a folder asks this, so a drive that hangs holds no thread that reads.
bool DriveRootAnswers(const CString& path);
// The drive's type as its root answers it (DRIVE_NO_ROOT_DIR for a root that is not there or
// does not answer), from a recent reading or a bounded one now.
UINT DriveTypeOfRoot(const CString& path);

// Runs the reading of a drive (its letter given); by default on a thread of its own that is left
// to end whenever it does.
using DriveRootRunner = std::function<void(char driveLetter, std::function<void()> reading)>;
// nullptr restores the default; what was known of every drive is forgotten.
void SetDriveRootRunner(DriveRootRunner runner);

// Placed below their users: how long a drive's root may take to answer (as a disc check does),
// and how long an answer vouches for the drive before the next read asks it again.
inline constexpr DWORD kDriveRootPatience = 2000;
inline constexpr DWORD kDriveRootKnownFor = 5000;
