#pragma once

#include "fslib/PlatformTypes.h"

// A move that may fall back to copy and delete across drives, and the retry prompt for a failed
// disk step.

#include "platform/core/CString.h"

#include "fslib/Forward.h"

// Flag of MoveFileCopyAllowed: copying (then deleting the source) is allowed across drives.
inline constexpr DWORD kMoveCopyAllowed = 2;

// Moves a file (a link as the link); across drives with kMoveCopyAllowed it copies and then
// deletes the source, but only when the copy worked, and takes the copy back when the source
// cannot go. Non-zero on success; the last error tells why not. A copy across drives reports to
// `progress`, whose Cancel ends it with the source where it was (ERROR_REQUEST_ABORTED).
BOOL MoveFileCopyAllowed(const char* existing, const char* newName, DWORD flags, TransferProgress* progress = nullptr);

// Shows the system's text for the last error followed by the given text, with Retry and Cancel.
// Answers the button (IDRETRY 4, IDCANCEL 2; 7 from hosts that ask nobody).
int ShowSystemErrorRetry(const CString& text);
