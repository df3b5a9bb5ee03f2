/*
 * Reads a regular file whole, and writes a file by filling a temporary file and renaming it over
 * the target. A small descriptor owner closes each file on every return path, and WriteAll loops
 * until every byte is written.
 */
#include "rtzy/ZyFiles.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Clears m_fd first so the destructor does not close the descriptor a second time, and reports
    // whether close itself succeeded.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes makes no progress, so it counts as failure instead of looping
        // forever.
        if (written <= 0)
            return false;
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

}

std::optional<std::vector<std::uint8_t>> ZyReadWholeFile(const std::string& hostPath)
{
    FileDescriptor file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return std::nullopt;
    struct stat info { };
    // Only regular files are read; directories, FIFOs and devices yield nothing.
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;

    std::vector<std::uint8_t> bytes;
    // st_size only sizes the reservation; reading runs to end of file, so a file whose size
    // changes meanwhile is still read to its end.
    bytes.reserve(std::size_t(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

bool ZyWriteFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes)
{
    // A name of our own beside the target; created exclusively so the process umask applies.
    static std::atomic<unsigned> counter { 0 };
    const std::string temporary
        = hostPath + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    // O_EXCL makes the open fail instead of reusing a file that already has this name.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        return false;
    bool ok = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    // Close runs even after a failed write, so the descriptor is not left open, and a failing
    // close also fails the whole write.
    ok = file.Close() && ok;
    // The rename happens only after fsync and close succeeded, so the target never names partly
    // written data.
    ok = ok && ::rename(temporary.c_str(), hostPath.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
