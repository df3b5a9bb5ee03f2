#include "platform/win32/WholeFile.h"

#include "platform/win32/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

std::optional<std::size_t> RegularFileSize(std::FILE* file)
{
    struct stat info { };
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return std::size_t(info.st_size);
}

std::FILE* OpenHostFileForRead(const std::string& hostPath)
{
    // Non-blocking, so that a FIFO in the way cannot hold the open; the size check then refuses it.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ::SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace win32
