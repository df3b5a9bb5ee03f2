/*
 * Finds the folder a program runs in from its own executable's host path, mapped to a Windows
 * path, and tells whether a program of the suite is there with or without its ".exe".
 */
#include "suite/layout/ProgramFolder.h"

#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <string_view>

#include <unistd.h>

namespace suite {

std::string OwnProgramFolder(const char* standardFolder)
{
    char self[4096];
    ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string path(self, static_cast<std::size_t>(length));
        // e.g. "/opt/x/Zolt/zolt" becomes "/opt/x/Zolt"; readlink puts no null after the path, so
        // only `length` bytes are taken.
        path.erase(path.find_last_of('/'));
        if (auto windows = win32::WindowsPathOfHost(path))
            return *windows;
    }
    return standardFolder;
}

bool ProgramIsThere(const char* program)
{
    if (GetFileAttributes(program) != INVALID_FILE_ATTRIBUTES)
        return true;
    const std::string_view name(program);
    constexpr std::string_view extension = ".exe";
    // "..\\Korrel\\Korrel.exe" is tried again as "..\\Korrel\\Korrel"; a name that does not end in
    // ".exe", or is nothing but ".exe", gives false.
    if (name.size() <= extension.size() || !name.ends_with(extension))
        return false;
    return GetFileAttributes(std::string(name.substr(0, name.size() - extension.size())).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace suite
