#pragma once

#include <map>
#include <string>

namespace artgen {

// Renders each place of the building from the model files in artFolder/Zolt into PNG files in
// pngFolder: the foyer from the start position, the lift lobby, the lift, the lobby, an
// anteroom, a corridor with rooms (in each of the five styles) and a branch.
// Each view's count of background pixels (gaps) goes to gaps when given.
bool WritePlaceViews(const std::string& artFolder, const std::string& pngFolder,
    std::map<std::string, int>* gaps = nullptr);

// The benchmark's mock-up room (artFolder/Pivmark) seen from its camera, turned four ways.
bool WriteBenchmarkViews(const std::string& artFolder, const std::string& pngFolder);

}
