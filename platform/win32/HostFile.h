#pragma once

// Whole-file reads and atomic replacement on host paths (no drive checks here;
// callers resolve Windows paths first).

#include <cstddef>
#include <optional>
#include <string>

namespace win32 {

// What a whole-file save does with a link that holds the name.
enum class LinkAtName {
    WriteThrough, // the file the link names is replaced
    Replace, // the link itself gives way to the new file; what it named stays as it was
};

// Reads a regular file. A missing file reads as empty and succeeds; anything
// else that fails sets the last error.
bool ReadHostFile(const std::string& hostPath, std::string& contents);

// The file a whole-file save replaces: the path itself, or the file a link
// names. Refused with ERROR_ACCESS_DENIED when what is there is not a regular
// file (a folder, FIFO, socket, device or dangling link) or is read-only (no
// owner write bit, whoever the caller is). With LinkAtName::Replace a link of
// any kind is the target itself, and nothing it names is looked at.
std::optional<std::string> ReplaceableTarget(
    const std::string& hostPath, LinkAtName link = LinkAtName::WriteThrough);

// Writes a temporary file next to the target, flushes it, keeps the old file's
// mode, and renames it over the target (through a link, the file it names). The
// old file stays on any failure, and a file that did not exist is not made.
bool ReplaceHostFile(
    const std::string& hostPath, const void* data, std::size_t size, LinkAtName link = LinkAtName::WriteThrough);

// ReplaceHostFile piece by piece, for a file too large to hold whole in memory:
// the pieces go into the temporary file as they come, and Commit puts it in
// place. Destroyed without a successful Commit, the temporary file goes and the
// old file stays as it was. A failure sets the last error.
class HostFileReplacement {
public:
    explicit HostFileReplacement(const std::string& hostPath, LinkAtName link = LinkAtName::WriteThrough);
    ~HostFileReplacement();
    HostFileReplacement(const HostFileReplacement&) = delete;
    HostFileReplacement& operator=(const HostFileReplacement&) = delete;

    // False when the temporary file could not be made.
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const void* data, std::size_t size);
    bool Commit();

private:
    bool Fail(int error);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_hadOld = false;
    unsigned m_oldMode = 0;
    int m_failure = 0;
};

// A fresh hidden name in the same folder, for a file about to be renamed into place.
std::string TemporaryNameBeside(const std::string& hostPath);

}
