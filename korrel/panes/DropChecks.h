#pragma once

// The refusals every drop on a drive or a folder makes before anything is copied or moved: an
// item dropped where it already lies, and a folder dropped into itself or below itself.

#include "platform/win32/Types.h"

#include <string_view>

namespace korrel {

enum class DropRefusal {
    None,
    SamePlace, // the source and the destination are the same
    IntoItself, // the destination lies in the source folder (or is it)
};

// The message of a refusal (string resources), 0 for none.
inline constexpr UINT kStringDestinationIsChild = 61446;
inline constexpr UINT kStringSourceIsDestination = 61447;
UINT RefusalString(DropRefusal refusal);

// The last component of a path, a trailing backslash ignored.
std::string_view LastPathComponent(std::string_view path);

// Checks an item dropped into a folder (a drive's root folder for a drop on a drive).
DropRefusal CheckDrop(std::string_view destinationFolder, std::string_view dropped);

} // namespace korrel
