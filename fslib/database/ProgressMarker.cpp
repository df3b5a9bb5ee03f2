#include "fslib/database/ProgressMarker.h"

#include "platform/win32/Paths.h"

#include <fcntl.h>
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
    return m_fd >= 0;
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
    return ::ftruncate(m_fd, off_t(text.size())) == 0;
}

} // namespace fslib
