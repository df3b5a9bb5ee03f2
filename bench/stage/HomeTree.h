#pragma once

// A generated home folder for the benchmarks that measure the browser at scale: the same shape
// from the same numbers on every run. A mix as real homes have it: dot-folders at the top, chains
// of deep folders beside wide shallow ones, every so often a long name, and one folder that holds
// many files (a camera roll).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct HomeShape {
    int files = 200'000;
    int folders = 20'000;
    // The files of the one big folder (counted in `files`).
    int bigFolderFiles = 10'000;
};

// The big folder's path relative to the home, with '/'.
inline constexpr const char* kHomeBigFolder = "Pictures/Camera Roll";

struct HomeEntry {
    std::string path; // relative to the home, with '/'
    std::uint32_t bytes = 0; // a file's size; folders are marked by `folder`
    bool folder = false;
};

// Every folder (parents before their children) then every file of the home.
std::vector<HomeEntry> HomeEntries(const HomeShape& shape);

// The entries made under `root` (which is made); false when one could not be made.
bool WriteHome(const std::filesystem::path& root, const std::vector<HomeEntry>& entries);

// The shape scaled by TARVIK_HOME_SCALE (a fraction, for short runs), else the full one.
HomeShape HomeShapeFromEnvironment();

} // namespace bench
