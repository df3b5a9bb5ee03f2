// CreateFile over a host file descriptor kept in the handle table.

#include "platform/win32/Errors.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the host descriptor and closes it when the object is destroyed; copying is deleted so no
// two objects close the same descriptor.
class HostFileObject final : public win32::KernelObject {
public:
    explicit HostFileObject(int fd)
        : m_fd(fd)
    {
    }
    ~HostFileObject() override { ::close(m_fd); }
    HostFileObject(const HostFileObject&) = delete;
    HostFileObject& operator=(const HostFileObject&) = delete;

private:
    int m_fd;
};

HANDLE CreateFileFailed(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// EEXIST means ERROR_FILE_EXISTS only for CREATE_NEW. For ENOENT the parent folder is checked:
// with "/a/b/c" missing, "/a/b" being a folder gives ERROR_FILE_NOT_FOUND, otherwise
// ERROR_PATH_NOT_FOUND; a slash at 0 makes the parent "/".
HANDLE CreateFileFailedErrno(int hostErrno, bool creatingNew, const std::string& hostPath)
{
    if (hostErrno == EEXIST && creatingNew)
        return CreateFileFailed(ERROR_FILE_EXISTS);
    if (hostErrno == ENOENT) {
        // Missing: the file itself, or already a folder on the way to it.
        const auto slash = hostPath.rfind('/');
        struct stat folder { };
        const bool folderThere = slash != std::string::npos
            && ::stat(hostPath.substr(0, slash == 0 ? 1 : slash).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
        return CreateFileFailed(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    }
    return CreateFileFailed(ErrorFromErrno(hostErrno));
}

}

HANDLE CreateFile(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    if (path == nullptr)
        return CreateFileFailed(ERROR_INVALID_PARAMETER);
    int flags = 0;
    switch (disposition) {
    case CREATE_NEW:
        flags = O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags = O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags = O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags = O_TRUNC;
        break;
    default:
        return CreateFileFailed(ERROR_INVALID_PARAMETER);
    }
    // Truncating counts as writing, and TRUNCATE_EXISTING without GENERIC_WRITE is refused.
    const bool writes = (access & GENERIC_WRITE) != 0 || (flags & O_TRUNC) != 0;
    if ((flags & O_TRUNC) && !(access & GENERIC_WRITE))
        return CreateFileFailed(ERROR_INVALID_PARAMETER);
    const bool creates = (flags & O_CREAT) != 0;
    // A new file is a new folder entry: whatever holds the name (a link too) is left alone.
    const auto pathAccess = disposition == CREATE_NEW ? win32::PathAccess::Write
        : creates || writes                           ? win32::PathAccess::WriteThrough
                                                      : win32::PathAccess::Read;
    auto resolved = win32::ResolvePath(path, pathAccess);
    if (!resolved)
        return INVALID_HANDLE_VALUE;
    int injected = 0;
    // An injected fault is consulted only for opens that create or write, and is reported as if
    // the host open had failed with that errno.
    if ((creates || writes) && win32::TakeFileFault(win32::FileOperation::Write, injected))
        return CreateFileFailedErrno(injected, disposition == CREATE_NEW, resolved->hostPath);

    // Without blocking and without truncating yet: what is there is checked first, and a FIFO
    // would block an open for ever.
    const int mode = writes ? O_RDWR : O_RDONLY;
    // O_TRUNC is left off here and applied at the ftruncate below, only once the file is known to
    // be a regular, writable file.
    const int fd = ::open(resolved->hostPath.c_str(), (flags & ~O_TRUNC) | mode | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return CreateFileFailedErrno(errno, disposition == CREATE_NEW, resolved->hostPath);
    struct stat info { };
    // Anything not regular, such as a folder or FIFO, or a write to a file without its owner's
    // write bit, is refused with ERROR_ACCESS_DENIED.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (writes && !(info.st_mode & S_IWUSR))) {
        ::close(fd);
        return CreateFileFailed(ERROR_ACCESS_DENIED);
    }
    if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return CreateFileFailedErrno(error, false, resolved->hostPath);
    }
    ::fcntl(fd, F_SETFL, 0);
    // The handle table takes shared ownership; the descriptor closes with the last reference.
    return win32::NewHandle(std::make_shared<HostFileObject>(fd));
}
