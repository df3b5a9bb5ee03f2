#include "rtzy/ZyHostPath.h"

#include <algorithm>

// Appends the extension and turns "\" into "/": "art\Wall" with ".idx" gives "art/Wall.idx".
std::string ZyHostPath(std::string_view name, std::string_view extension)
{
    std::string path;
    path.reserve(name.size() + extension.size());
    path.append(name);
    path.append(extension);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
