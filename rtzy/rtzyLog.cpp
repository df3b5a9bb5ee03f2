/*
 * Formats printf-style lines and appends them to one log file per object, which is opened on the
 * first written line so the file is created or truncated then. Log and LogVerbose each check their
 * own atomic flag before formatting, then hand the argument list to Write. Write formats outside
 * the lock and takes the mutex only to open and write. SetFolder closes any open descriptor under
 * the same mutex, so the next Write reopens and truncates the file in the new folder.
 */
#include "rtzy/rtzyLog.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

rtzyLog& rtzyLog::Library()
{
    // Allocated and never deleted, so the object outlives static destruction; as a function-local
    // static it is built once, on the first call.
    static rtzyLog* const log = new rtzyLog(kFileName);
    return *log;
}

rtzyLog::rtzyLog(const char* fileName)
    : m_fileName(fileName)
{
}

void rtzyLog::SetFolder(std::string_view hostFolder)
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder.assign(hostFolder);
}

void rtzyLog::Log(const char* format, ...)
{
    if (!m_logOn)
        return;
    va_list arguments;
    va_start(arguments, format);
    Write(format, arguments);
    va_end(arguments);
}

void rtzyLog::LogVerbose(const char* format, ...)
{
    if (!m_verboseOn)
        return;
    va_list arguments;
    va_start(arguments, format);
    Write(format, arguments);
    va_end(arguments);
}

void rtzyLog::Write(const char* format, va_list arguments)
{
    char line[kLineLimit];
    // vsnprintf returns the full length even when it truncates; e.g. a 1,500-byte message gives
    // 1500, which is clamped below to the 1,023 bytes kept before the terminator.
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    if (length < 0)
        return;
    const std::size_t size = std::min<std::size_t>(std::size_t(length), sizeof line - 1);

    std::lock_guard lock(m_mutex);
    if (m_fd < 0) {
        const std::string path = m_folder.empty() ? std::string(m_fileName) : m_folder + "/" + m_fileName;
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
    }
    std::size_t written = 0;
    while (written < size) {
        // write may take fewer bytes than asked, so the loop resumes where it stopped; an error or
        // a zero-byte write drops the rest of the line.
        const ssize_t n = ::write(m_fd, line + written, size - written);
        if (n <= 0)
            return;
        written += std::size_t(n);
    }
}
