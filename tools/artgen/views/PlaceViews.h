#pragma once

#include <string>

namespace artgen {

// Renders each place of the building from the model files in artFolder/Zolt into PNG files in
// pngFolder: the foyer from the start position, the lift lobby, the lift, the lobby, an
// anteroom, a corridor with rooms (in each of the five styles) and a branch.
bool WritePlaceViews(const std::string& artFolder, const std::string& pngFolder);

}
