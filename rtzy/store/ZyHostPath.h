#pragma once

// Where a store's files live on the host. Store names use "\" as the separator the way the
// programs write them; a name with a drive letter goes through the drive table like every other
// Windows path, other names are host paths (relative ones from the current folder).

#include "platform/win32/Paths.h"

#include <string>
#include <string_view>

// Empty when a name with a drive letter cannot be resolved, so that nothing opens.
std::string ZyHostPath(std::string_view name, std::string_view extension,
    win32::PathAccess access = win32::PathAccess::Read);
