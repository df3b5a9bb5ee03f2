#include "platform/win32/FileSet.h"

#include "platform/win32/Errors.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

struct Renamed {
    std::string hostPath;
    std::string temporary;
};

bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Why the file cannot be deleted as DeleteFile would find it, or ERROR_SUCCESS.
DWORD RefusalOf(const std::string& hostPath)
{
    struct stat info { };
    if (lstat(hostPath.c_str(), &info) != 0)
        return ErrorFromErrno(errno);
    // As DeleteFile: never a folder, and a read-only file must be made writable first.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR)))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

} // namespace

BOOL DeleteFilesTogether(std::span<const char* const> paths)
{
    std::vector<Renamed> renamed;
    const auto giveBack = [&renamed](DWORD error) {
        for (auto it = renamed.rbegin(); it != renamed.rend(); ++it)
            std::rename(it->temporary.c_str(), it->hostPath.c_str());
        SetLastError(error);
        return FALSE;
    };
    for (const char* path : paths) {
        const auto resolved = ResolvePath(path, PathAccess::Write);
        if (!resolved) {
            if (IsMissing(GetLastError()))
                continue;
            return giveBack(GetLastError());
        }
        int injected = 0;
        if (TakeFileFault(FileOperation::Delete, injected))
            return giveBack(ErrorFromErrno(injected));
        const DWORD refusal = RefusalOf(resolved->hostPath);
        if (IsMissing(refusal))
            continue;
        if (refusal != ERROR_SUCCESS)
            return giveBack(refusal);
        std::string temporary = TemporaryNameBeside(resolved->hostPath);
        if (std::rename(resolved->hostPath.c_str(), temporary.c_str()) != 0) {
            const DWORD error = ErrorFromErrno(errno);
            if (IsMissing(error))
                continue;
            return giveBack(error);
        }
        renamed.push_back({ resolved->hostPath, std::move(temporary) });
    }
    // Past this point the files are gone by their names; a temporary that cannot go now is a
    // stale one for the next listing of its folder.
    for (const Renamed& file : renamed)
        unlink(file.temporary.c_str());
    return TRUE;
}

} // namespace win32
