/*
 * Reads whole host files, and replaces them by writing a hidden temporary file in the same folder
 * and renaming it over the target. ReplaceableTarget decides which path the rename lands on and
 * refuses anything but a writable regular file. HostFileReplacement's constructor calls it and
 * opens the temporary file. Write then appends pieces, and Commit flushes, restores the old mode,
 * closes and renames. The first error is kept in m_failure, so every later call reports it. The
 * destructor removes the temporary file only while it is still open, that is, when Commit never
 * ran.
 */
#include "platform/win32/HostFile.h"

#include "platform/win32/Errors.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/StaleTemporaries.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

// Shared by all threads and paired with the process id, so each name is fresh; process 812 gets
// ...-812-1, then ...-812-2.
std::atomic<unsigned> g_tempCounter { 0 };

bool WriteAllOf(int fd, const char* data, std::size_t size)
{
    // write may take fewer bytes than asked, so the loop advances past what it took and retries on
    // EINTR.
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}

std::string TemporaryNameBeside(const std::string& hostPath)
{
    auto slash = hostPath.find_last_of('/');
    // "a/b/c.txt" gives "a/b" and a bare "c.txt" gives ".". "/c.txt" gives "", so "/" is noted,
    // and the returned name still begins "/" because "" is followed by "/".
    std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash);
    // Should this process end half-way, its next start knows where to look.
    NoteTemporaryFolder(slash == 0 ? "/" : folder);
    return folder + "/.~tarvik-" + std::to_string(getpid()) + "-" + std::to_string(++g_tempCounter);
}

bool ReadHostFile(const std::string& hostPath, std::string& contents)
{
    contents.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; fstat then refuses it
    // anyway.
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    struct stat info { };
    // Checking the open descriptor rather than the path examines the same object that is read
    // below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastError(ErrorFromErrno(errno));
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return true;
}

std::optional<std::string> ReplaceableTarget(const std::string& hostPath, LinkAtName link)
{
    struct stat info { };
    // lstat does not follow a link, so a link at the name is seen as a link.
    if (lstat(hostPath.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return hostPath;
        SetLastError(ErrorFromErrno(errno));
        return std::nullopt;
    }
    std::string target = hostPath;
    // Renamed over, a link goes and the new file takes its name.
    if (S_ISLNK(info.st_mode) && link == LinkAtName::Replace)
        return target;
    if (S_ISLNK(info.st_mode)) {
        // realpath follows the whole chain of links, and a dangling link fails here. The stat
        // loads the final file's mode into info for the check below.
        char* real = realpath(hostPath.c_str(), nullptr);
        if (real == nullptr || stat(real, &info) != 0) {
            std::free(real);
            SetLastError(ERROR_ACCESS_DENIED);
            return std::nullopt;
        }
        target = real;
        std::free(real);
    }
    // Renaming over a device or a FIFO would take its place; renaming needs no
    // write permission on the file, so read-only is checked here.
    if (!S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return target;
}

bool ReplaceHostFile(const std::string& hostPath, const void* data, std::size_t size, LinkAtName link)
{
    HostFileReplacement replacement(hostPath, link);
    return replacement.IsOpen() && replacement.Write(data, size) && replacement.Commit();
}

HostFileReplacement::HostFileReplacement(const std::string& hostPath, LinkAtName link)
{
    auto target = ReplaceableTarget(hostPath, link);
    if (!target)
        return;
    m_target = *target;
    m_temporary = TemporaryNameBeside(m_target);
    struct stat old { };
    // A link given way to passes on no mode of what it named.
    m_hadOld = lstat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Only used when m_hadOld is true; a new file keeps the 0666 it is created with, less the
    // umask.
    m_oldMode = old.st_mode & 07777;
    // O_EXCL refuses a name that already exists, so an unrelated file is never opened as the
    // temporary.
    m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0)
        SetLastError(ErrorFromErrno(errno));
}

HostFileReplacement::~HostFileReplacement()
{
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_temporary.c_str());
    }
}

bool HostFileReplacement::Fail(int error)
{
    // Only the first error is kept, so a failed Write followed by Commit reports the Write's
    // error.
    if (m_failure == 0)
        m_failure = error;
    SetLastError(ErrorFromErrno(m_failure));
    return false;
}

bool HostFileReplacement::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_failure != 0)
        return Fail(m_failure != 0 ? m_failure : EBADF);
    // WriteAllOf returns on the failed write, so errno still holds that write's error.
    return WriteAllOf(m_fd, static_cast<const char*>(data), size) || Fail(errno);
}

bool HostFileReplacement::Commit()
{
    if (m_fd < 0 || m_failure != 0)
        return Fail(m_failure != 0 ? m_failure : EBADF);
    int failure = 0;
    // When TakeFileFault reports true, its failure value is used and fsync and fchmod are skipped.
    if (TakeFileFault(FileOperation::Write, failure)) {
    } else if (fsync(m_fd) != 0) {
        failure = errno;
    } else if (m_hadOld && fchmod(m_fd, m_oldMode) != 0) {
        failure = errno;
    }
    // A close error counts only when nothing failed before it.
    if (close(m_fd) != 0 && failure == 0)
        failure = errno;
    // Marked closed, so the destructor neither closes it again nor unlinks a name that now belongs
    // to the target.
    m_fd = -1;
    // Both names are in one folder, so rename swaps the target in one step and skips on any
    // earlier failure.
    if (failure == 0 && rename(m_temporary.c_str(), m_target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        // The rename did not happen, so only the temporary file is removed and the target is as it
        // was.
        unlink(m_temporary.c_str());
        return Fail(failure);
    }
    return true;
}

}
