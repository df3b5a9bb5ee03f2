#include "feedback/app/DebugLog.h"

#include "platform/win32/DebugOutput.h"

#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace feedback {

namespace {

// The log file, made (or emptied) by its first line.
class DebugLogFile {
public:
    explicit DebugLogFile(std::string path)
        : m_path(std::move(path))
    {
    }
    ~DebugLogFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    void Write(std::string_view text)
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0)
            m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        // A line that cannot be kept is lost: the log must never stop the program.
        for (std::size_t done = 0; m_fd >= 0 && done < text.size();) {
            const ssize_t wrote = write(m_fd, text.data() + done, text.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<std::size_t>(wrote);
        }
    }

private:
    std::mutex m_mutex;
    std::string m_path;
    int m_fd { -1 };
};

} // namespace

void KeepDebugOutputIn(const std::string& hostFolder)
{
    auto log = std::make_shared<DebugLogFile>(hostFolder + "/" + kDebugLogName);
    win32::SetDebugOutputSink([log](std::string_view text) { log->Write(text); });
}

} // namespace feedback
