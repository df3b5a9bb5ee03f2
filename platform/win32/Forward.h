#pragma once

// The kernel substitute's types by name, for headers that only pass them around.

namespace win32 {
class FolderLock;
class KernelObject;
class ProfileText;
struct DriveInfo;
struct FileInfo;
struct ResolvedPath;
}
