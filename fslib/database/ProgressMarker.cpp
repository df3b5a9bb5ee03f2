#include "fslib/database/ProgressMarker.h"

#include "platform/win32/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fslib {

ProgressMarker::~ProgressMarker()
{
    Close();
}

void ProgressMarker::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool ProgressMarker::Open()
{
    Close();
    m_folder = win32::CurrentWindowsFolder();
    auto resolved = win32::ResolvePath(kFileName, win32::PathAccess::Write);
    if (!resolved)
        return false;
    m_fd = ::open(resolved->hostPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0)
        return false;
    // What another run left there is cut by the first text.
    struct stat facts { };
    m_length = ::fstat(m_fd, &facts) == 0 ? std::size_t(facts.st_size) : std::size_t(-1);
    return true;
}

void ProgressMarker::Check()
{
    if (m_fd < 0)
        return;
    struct stat kept { };
    struct stat named { };
    auto resolved = win32::ResolvePath(kFileName, win32::PathAccess::Write);
    if (!resolved || ::fstat(m_fd, &kept) != 0 || ::stat(resolved->hostPath.c_str(), &named) != 0
        || kept.st_ino != named.st_ino || kept.st_dev != named.st_dev) {
        Close();
        return;
    }
    m_length = std::size_t(kept.st_size);
}

bool ProgressMarker::Write(std::string_view text)
{
    // A program that changes its folder writes the marker of its new folder.
    if ((m_fd < 0 || m_folder != win32::CurrentWindowsFolder()) && !Open())
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t const wrote = ::pwrite(m_fd, text.data() + done, text.size() - done, off_t(done));
        if (wrote <= 0)
            return false;
        done += std::size_t(wrote);
    }
    // Cut only what a longer text before left behind: a walk writes one path after another.
    if (text.size() >= m_length) {
        m_length = text.size();
        return true;
    }
    if (::ftruncate(m_fd, off_t(text.size())) != 0)
        return false;
    m_length = text.size();
    return true;
}

} // namespace fslib
