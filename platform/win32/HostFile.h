#pragma once

// Whole-file reads and atomic replacement on host paths (no drive checks here;
// callers resolve Windows paths first).

#include <cstddef>
#include <string>

namespace win32 {

// Reads a regular file. A missing file reads as empty and succeeds; anything
// else that fails sets the last error.
bool ReadHostFile(const std::string& hostPath, std::string& contents);

// Writes a temporary file next to the target, flushes it, keeps the old file's
// mode, and renames it over the target. The old file stays on any failure.
bool ReplaceHostFile(const std::string& hostPath, const void* data, std::size_t size);

// A fresh hidden name in the same folder, for a file about to be renamed into place.
std::string TemporaryNameBeside(const std::string& hostPath);

}
