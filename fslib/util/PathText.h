#pragma once

#include "fslib/PlatformTypes.h"

// Splitting "\"-separated paths, a path as a person finds it, and the size text every host shows.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <cstdio>

// The part after the last "\"; the whole text when it has none.
CString GetFileNameFromPath(const CString& path);
// From the last dot of the last component, dot included; empty when there is none.
CString GetExtensionFromPath(const CString& path);
// From the first "\" up to, not including, the last one: C:\a\b\c.txt gives \a\b. Empty when the
// text has no "\" or only one.
CString GetFolderFromPath(const CString& path);
// The part before the first "\"; the whole text when it has none.
CString GetDriveFromPath(const CString& path);

// A path as a message names it for a person: the full Windows path (a relative one from the current
// folder) followed by " (on this computer: <host path>)" when the path has one.
CString PathForPeople(const CString& path);

// "999 bytes", "976.6kb", "1.0Mb". Kilobytes are 1,024 bytes and megabytes 1,024,000.
CString FormatFileSize(LONGLONG size);

// The length of an open stream (its end position); 0 for none. The position is kept.
long GetFileLength(std::FILE* stream);
