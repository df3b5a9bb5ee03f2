#pragma once

// Windows paths ("C:\Program Files\Tarvik", "..\Common Files\Share.txt") and their
// host paths. This is the one place where the two meet.
//
// - Both "\" and "/" separate components; drive letters ignore case; names keep
//   their case (the host's file identity is exact-case).
// - Relative paths are taken from the process's current folder.
// - ".." stops at the drive root.
// - Host names holding characters a Windows name cannot hold (\ : * ? " < > | and
//   control characters) show those characters as private-use code points
//   U+F000 + character, and are mapped back on the way in. The mapping is one to
//   one: a host name that itself holds one of those private-use code points (or
//   U+F000) shows it behind the escape U+F000, and U+F000 appears in a Windows
//   name only as part of such a pair.
// - A path resolved for writing must stay inside its drive's host folder, also
//   after following links in the folders above the final name.

#include "platform/win32/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

enum class PathAccess {
    Read,
    Write, // changes the folder entry (create, delete, rename): the final name itself is not followed
    WriteThrough, // changes what the final name points at (attributes, contents)
};

struct ResolvedPath {
    std::string windowsPath; // full, normalised: "C:\a\b"
    std::string hostPath;
    char drive { 0 };
    bool isRoot { false };
};

// Resolves a Windows path. On failure sets the last error (ERROR_INVALID_NAME,
// ERROR_PATH_NOT_FOUND, ERROR_INVALID_DRIVE, ERROR_ACCESS_DENIED for a write that
// would leave its drive) and returns nothing.
std::optional<ResolvedPath> ResolvePath(std::string_view windowsPath, PathAccess access = PathAccess::Read);

// The host path of a Windows path, or nothing (last error set).
std::optional<std::string> HostPathOf(std::string_view windowsPath, PathAccess access = PathAccess::Read);

// The same for a file about to be opened, in the shape of the class library's
// CFile::PathMapper, so a program installs it with
// CFile::SetPathMapper(win32::HostPathForOpen).
std::optional<std::string> HostPathForOpen(std::string_view windowsPath, bool forWriting);

// The Windows path of a host path inside one of the drives, or nothing.
std::optional<std::string> WindowsPathOfHost(std::string_view hostPath);

// Every Windows path of a host path: one for each drive whose folder holds it (a drive's
// folder inside another drive's is reached through both), in letter order.
std::vector<std::string> WindowsPathsOfHost(std::string_view hostPath);

// "C:\a\b" for any absolute or relative Windows path, without touching the disk.
std::optional<std::string> FullWindowsPath(std::string_view windowsPath);

// Like ResolvePath for reading, but the final name may hold "*" and "?".
std::optional<ResolvedPath> ResolvePattern(std::string_view windowsPattern);

// The current folder, Windows form; and a reset to the host's folder (tests).
std::string CurrentWindowsFolder();
void ResetCurrentFolder();

// One name, host form <-> Windows form. A host name whose Windows form would
// not fit MAX_PATH - 1 bytes (mapped characters take three bytes each) comes as
// an alias: its start, "~", 16 hex digits of a hash of the host name, and a short
// extension. Resolving a path maps an alias back to the host name it stands for.
// A host name that itself looks like an alias shows its last "~" as U+F07E, so no
// two host names ever show alike.
std::string HostNameToWindows(std::string_view hostName);
std::string WindowsNameToHost(std::string_view windowsName);

// True for a name that can be a Windows file name: not empty, not "." or "..",
// none of \ / : * ? " < > | or control characters, and U+F000 only as an escape.
bool IsValidWindowsName(std::string_view name);
// True for a name a new or renamed item may take: a valid Windows name that is more than blanks
// (Windows drops a name's trailing blanks, which leaves nothing of such a name).
bool IsValidNewWindowsName(std::string_view name);

// True when `inner` is `outer` or lies below it (host paths, already resolved).
bool HostPathIsInside(std::string_view inner, std::string_view outer);

// The host path of a Windows path with every link followed: in the folders above the
// final name always, in the final name itself when `followLast`. Two paths that reach
// one entry through different links give the same answer. Empty when a folder on the
// way does not exist.
std::string CanonicalHostPath(std::string_view windowsPath, bool followLast);

// A host path with every link followed, as the kernel gives it; empty when it does not exist.
std::string RealHostPath(const std::string& hostPath);

}

// The current folder as a Windows path. Returns the length, or the size needed
// (with the terminator) when the buffer is too small.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
// Also changes the host process's folder, so started programs inherit it.
BOOL SetCurrentDirectory(LPCSTR path);
// The full Windows form of a path; filePart points at the final name when given.
DWORD GetFullPathName(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
