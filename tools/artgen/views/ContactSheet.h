#pragma once

#include <string>

namespace artgen {

// A PNG of every texture of the building, labelled, for a person to look at.
bool WriteTextureSheet(const std::string& path);

}
