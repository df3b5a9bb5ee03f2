#pragma once

// The 3D half of the artwork: the building's model files and its textures.

#include <string>

namespace artgen {

// Writes every model file into programFolder and every texture as a BMP file into
// storeSources/<store name>/; false with error set when a file cannot be written.
bool WriteBuilding3D(const std::string& programFolder, const std::string& storeSources, std::string& error);

}
