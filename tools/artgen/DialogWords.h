#pragma once

// Words drawn into the 3D browser's question pictures where what they say matters beyond how
// they look: the tests read them here.

#include <string_view>

namespace artgen::flat {

inline constexpr std::string_view kExitTitle = "Leaving Quib Zolt";
// Asked before the end's save is tried, so it says what the end will do and promises no outcome:
// a save that fails is told after it.
inline constexpr std::string_view kExitQuestion
    = "Do you want to leave the hotel now? Quib saves your decorations, settings and film clips as it closes, "
      "and tells you if it cannot. Next time you start again in the foyer. ";

} // namespace artgen::flat
