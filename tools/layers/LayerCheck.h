#pragma once

// The layer rule of the source tree, checked from the files themselves. The folders of the
// build form one order (the TARVIK_FOLDERS list of the top CMakeLists.txt); a file may include
// headers of its own folder and of folders before it, never of one after it. Headers under a
// folder's tests/ are its tests' own, and a folder whose README.md has a "Public headers"
// section offers only the headers named there (in backquotes). Files outside every folder of
// the list (benchmarks, fuzz drivers' build files) stand outside the rule. A folder whose README.md
// has a "Does not use" section names (in backquotes) earlier folders it must not include either.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// The folders named by `set(TARVIK_FOLDERS ...)` in the text of a CMakeLists.txt, in order;
// empty when there is no such list.
std::vector<std::string> ReadLayerOrder(std::string_view cmakeLists);

// The headers named in backquotes in the "Public headers" section of a README (up to the next
// heading of the same or a higher level); empty when there is no such section.
std::vector<std::string> ReadPublicHeaders(std::string_view readme);

// The folders named in backquotes in the "Does not use" section of a README (trailing "/"
// dropped); empty when there is no such section.
std::vector<std::string> ReadBarredFolders(std::string_view readme);

struct Violation {
    std::string file; // relative to the tree's root
    int line = 0;
    std::string included; // as written
    std::string reason;
};

struct CheckResult {
    bool ok = false; // false also when the layer order could not be read
    std::string error; // why the tree could not be checked
    std::vector<Violation> violations;
    int filesChecked = 0;
};

// Checks every C++ source and header below the root (build folders and hidden folders aside).
CheckResult CheckTree(const std::filesystem::path& root);

std::string Describe(const Violation& violation);

} // namespace layers
