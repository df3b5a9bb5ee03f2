#pragma once
// Everything below a host folder as it stands: each file by its bytes, each link by where it
// points (never followed), each folder by its name. Two snapshots are equal exactly when nothing
// below was added, removed, renamed or changed, which is what a test that must lose nothing
// compares before and after.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testkit {

// Keyed by the path relative to the folder; folders as "<dir>", links as "-> target".
using TreeSnapshot = std::map<std::string, std::string>;

TreeSnapshot SnapshotTree(const std::filesystem::path& folder);

// The paths that were added, removed or changed between two snapshots, in order; empty when
// nothing changed. What a failing test prints instead of the bytes.
std::vector<std::string> TreeChanges(const TreeSnapshot& before, const TreeSnapshot& after);

} // namespace testkit
