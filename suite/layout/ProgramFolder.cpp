#include "suite/layout/ProgramFolder.h"

#include "platform/win32/Paths.h"

#include <unistd.h>

namespace suite {

std::string OwnProgramFolder(const char* standardFolder)
{
    char self[4096];
    ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<std::size_t>(length));
        path.erase(path.find_last_of('/'));
        if (auto windows = win32::WindowsPathOfHost(path))
            return *windows;
    }
    return standardFolder;
}

} // namespace suite
