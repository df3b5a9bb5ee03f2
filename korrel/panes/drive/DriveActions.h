#pragma once

// What the drive pane does to a drive beyond showing it: deleting the user's own drives (virtual
// and categorised ones) and putting a drive on the copy clipboard. The pane sends the hints.

#include "fslib/PlatformTypes.h"

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

namespace korrel {

struct DriveDeletion {
    bool deleted { false };
    bool clipboardChanged { false }; // the entry standing for the drive left the clipboard
};

// Deletes a categorised or virtual drive through the library. A clipboard entry standing for the
// drive is announced first (a message box owned by `owner`) and goes with the drive. A drive of
// another kind is left alone; a deletion that fails or is cancelled puts the drive back where it
// stood among the drives.
DriveDeletion DeleteUserDrive(CFileElement& drive, FileSystemRoot& clipboards, HWND owner,
    CDialogConfirmProgressInt* progress);

// Takes a drive of the drives root out and deletes it through the library: true when it went. A
// deletion that fails or is cancelled puts the drive back between the same neighbours.
bool DeleteTopLevelDrive(CFileElement& drive, HWND owner, CDialogConfirmProgressInt* progress);

// Puts the drive's path on the copy clipboard unless it is there already: 0 when done or nothing
// was to do, else the clipboard's refusal (2 when it holds ten entries already).
int CopyDriveToClipboard(const CFileElement& drive, FileSystemRoot& clipboards, bool& added);

// The clipboard entry whose path is this path (compared without case), or none.
CFileElement* FindClipboardEntry(FileSystemRoot& clipboards, const CString& path);

} // namespace korrel
