#pragma once

// Whole-file reads and atomic whole-file writes on host paths, for the store index and the
// model files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

std::optional<std::vector<std::uint8_t>> ZyReadWholeFile(const std::string& hostPath);

// Writes to a temporary file in the same folder, flushes it and renames it over the target, so
// the target is either the old file or the complete new one. False when any step failed.
bool ZyWriteFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes);
