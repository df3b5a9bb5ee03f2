#pragma once

// Atomic whole-file writes on host paths, for the store index and the model files. Whole-file
// reads are the kernel's (platform/win32/WholeFile.h).

#include <cstdint>
#include <span>
#include <string>

// Writes to a temporary file in the same folder, flushes it and renames it over the target, so
// the target is either the old file or the complete new one. False when any step failed.
bool ZyWriteFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes);
