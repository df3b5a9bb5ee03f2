/*
 * Joins a store name and extension into a host path.
 */
#include "rtzy/store/ZyHostPath.h"

#include <algorithm>
#include <cctype>

std::string ZyHostPath(std::string_view name, std::string_view extension, win32::PathAccess access)
{
    std::string path;
    path.reserve(name.size() + extension.size());
    path.append(name);
    path.append(extension);
    // For example "C:\art" + ".idx" goes through the drive table, while "art\walls" + ".idx"
    // becomes "art/walls.idx".
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return win32::HostPathOf(path, access).value_or(std::string());
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
