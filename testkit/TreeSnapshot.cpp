/*
 * Walks a folder into a sorted map from relative path to content, and compares two such maps key
 * by key. Links are recorded by their target without following them, and folders are recorded by a
 * marker.
 */
#include "testkit/TreeSnapshot.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace testkit {

TreeSnapshot SnapshotTree(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    TreeSnapshot snapshot;
    std::error_code error;
    // An error ends the walk and returns whatever was recorded so far; the same error code is also
    // passed to read_symlink.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(folder);
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            snapshot[relative.string()] = "-> " + fs::read_symlink(it->path(), error).string();
        } else if (fs::is_directory(status)) {
            snapshot[relative.string()] = "<dir>";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            // A file that cannot be opened is recorded with empty content.
            snapshot[relative.string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return snapshot;
}

std::vector<std::string> TreeChanges(const TreeSnapshot& before, const TreeSnapshot& after)
{
    std::vector<std::string> changes;
    // Removed and changed paths come first, then added ones, each group in key order. For example,
    // before {a, b} and after {b with new bytes, c} give "removed a", "changed b", "added c".
    for (const auto& [path, content] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            changes.push_back("removed " + path);
        else if (found->second != content)
            changes.push_back("changed " + path);
    }
    for (const auto& [path, content] : after) {
        if (!before.contains(path))
            changes.push_back("added " + path);
    }
    return changes;
}

} // namespace testkit
