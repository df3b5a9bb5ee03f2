/*
 * Finds where the suite keeps its files on the host: the home folder comes from HOME or else the
 * password database, and the cache, data and runtime folders come from the XDG variables with
 * home-based or /tmp fallbacks. Everything is read from the environment again on each call.
 * Runtime folders go through MakePrivateFolder, which creates them and insists they are real
 * folders owned by this user with mode 0700. MakeHostFolders creates missing parents recursively.
 */
#include "platform/win32/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

// Only absolute values count; a value that is unset or relative gives empty, so the caller falls
// back.
std::string EnvironmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

// A folder only this user can enter: made 0700 when missing, refused when it is
// a link or belongs to someone else.
bool MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info { };
    // lstat does not follow links, so a symlink fails the folder test even when it points to a
    // folder.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    // Group and other bits are removed from an existing folder; if chmod fails, the folder is
    // refused.
    if ((info.st_mode & 0077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

}

std::string HomeFolder()
{
    std::string home = EnvironmentFolder("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

std::string CacheFolder()
{
    std::string base = EnvironmentFolder("XDG_CACHE_HOME");
    if (!base.empty())
        return base;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.cache";
}

std::string DataRoot()
{
    std::string base = EnvironmentFolder("XDG_DATA_HOME");
    if (base.empty())
        base = HomeFolder() + "/.local/share";
    return base + "/tarvik";
}

std::string RuntimeFolder()
{
    std::string base = EnvironmentFolder("XDG_RUNTIME_DIR");
    std::string folder;
    if (!base.empty()) {
        folder = base + "/tarvik";
    } else {
        // For uid 1000 this is "/tmp/tarvik-1000".
        folder = "/tmp/tarvik-" + std::to_string(getuid());
    }
    if (!MakePrivateFolder(folder))
        return {};
    return folder;
}

std::string RuntimeSubfolder(const char* name)
{
    std::string root = RuntimeFolder();
    if (root.empty())
        return {};
    std::string folder = root + "/" + name;
    if (!MakePrivateFolder(folder))
        return {};
    return folder;
}

bool MakeHostFolders(const std::string& hostPath, unsigned mode)
{
    if (hostPath.empty())
        return false;
    struct stat info { };
    // An existing path succeeds only when it is a folder; a file at the path gives false.
    if (stat(hostPath.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    auto slash = hostPath.find_last_of('/');
    // The parent is made first; the slash > 0 test stops the recursion at "/".
    if (slash != std::string::npos && slash > 0 && !MakeHostFolders(hostPath.substr(0, slash), mode))
        return false;
    // EEXIST counts as success, so a folder created by someone else in the meantime is accepted.
    return mkdir(hostPath.c_str(), mode) == 0 || errno == EEXIST;
}

}
