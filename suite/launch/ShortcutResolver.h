#pragma once

// Shortcut files (".lnk") and Internet shortcuts (".url") to what they stand for: the launcher
// and the browser's preview sign both ask here.

#include "fslib/PlatformTypes.h"

#include "platform/core/CString.h"

// True when the file (a name in the folder) is a ".lnk" or ".url" file, whether or not a target
// was found; false for any other file. A link's target is set only when it exists; its arguments
// when it has them. An Internet shortcut's address goes to the arguments and the target is the
// program that opens web pages.
namespace suite {

bool ResolveShortcut(const CString& file, const CString& folder, CString& target, CString& arguments);

} // namespace suite
