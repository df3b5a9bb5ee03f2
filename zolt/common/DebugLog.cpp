#include "zolt/common/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zolt {

DebugLogFile& DebugLogFile::Process()
{
    static DebugLogFile* const log = new DebugLogFile;
    return *log;
}

DebugLogFile::DebugLogFile(std::string_view hostFolder)
    : m_folder(hostFolder)
{
}

DebugLogFile::~DebugLogFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DebugLogFile::SetFolder(std::string_view hostFolder)
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_holds = false;
    m_folder.assign(hostFolder);
}

std::string DebugLogFile::Path() const
{
    std::lock_guard lock(m_mutex);
    return m_folder.empty() ? std::string(kFileName) : m_folder + "/" + kFileName;
}

bool DebugLogFile::HoldsFile() const
{
    std::lock_guard lock(m_mutex);
    return m_holds;
}

void DebugLogFile::OpenLocked()
{
    std::string const path = m_folder.empty() ? std::string(kFileName) : m_folder + "/" + kFileName;
    // Never opened with truncation: only the copy that wins the lock may empty the file.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return;
    m_holds = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    if (m_holds && ::ftruncate(m_fd, 0) != 0) {
        // An unemptied old log is still a log; the lines go after it.
    }
}

void DebugLogFile::Write(const char* format, va_list arguments)
{
    char line[kLineLimit];
    int const length = std::vsnprintf(line, sizeof line, format, arguments);
    if (length <= 0)
        return;
    std::size_t const size = std::min<std::size_t>(std::size_t(length), sizeof line - 1);

    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        OpenLocked();
    if (m_fd < 0)
        return;
    // One append per line keeps lines whole beside a second copy writing the same file.
    std::size_t written = 0;
    while (written < size) {
        ssize_t const n = ::write(m_fd, line + written, size - written);
        if (n <= 0)
            return;
        written += std::size_t(n);
    }
}

void DebugLogFile::Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(format, arguments);
    va_end(arguments);
}

} // namespace zolt

void DebugLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    zolt::DebugLogFile::Process().Write(format, arguments);
    va_end(arguments);
}

void TraceLog(const char*)
{
}
