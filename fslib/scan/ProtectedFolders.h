#pragma once

#include "fslib/PlatformTypes.h"

// The folders the system and its programs rely on, and the question asked before one of them is
// changed.

#include "platform/core/CString.h"

#include "fslib/Forward.h"

// 0 go on, 1 refused. Asks through the host's protected-folder dialog when the path is, or lies
// in, a protected folder; with `inside`, also when a protected folder lies inside the path. The
// tables are the program's (its first root's), whichever root is given.
int CheckProtectedPath(const CString& path, FileSystemRoot* root, int inside);

// The Windows folder, read once per program, without a trailing backslash.
CString GetWindowsFolder();

// The order of the program-folder table: without regard to case.
int CompareNamesNoCase(const CString& a, const CString& b);
