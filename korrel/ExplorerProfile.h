#pragma once

// The explorer's settings file, in the Windows folder: the frame's place, each pane's size and the
// help window's place, each under a section of its own.

namespace korrel {

inline constexpr const char* kExplorerProfile = "Explorer.ini";

} // namespace korrel
