#pragma once

// The library's debug log "rtZy.log" (a program may keep a log of its own name the same way). One per process: the first line written creates (or
// truncates) the file, so every run starts an empty log; later lines are appended as they are,
// each message bringing its own "\r\n". Lines are formatted into at most 1,023 bytes.
// Safe to call from any thread. The object is never destroyed, so the library object can still
// log its last line from the exit handlers.

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>

class rtzyLog {
public:
    static rtzyLog& Library();
    // A log of another name, written the same way.
    explicit rtzyLog(const char* fileName);

    static constexpr std::size_t kLineLimit = 1024;
    static constexpr const char* kFileName = "rtZy.log";

    // The host folder that holds rtZy.log (the current folder when empty). Closes the open log,
    // so the next line starts a new file there.
    void SetFolder(std::string_view hostFolder);

    void SetLogOn(bool on) { m_logOn = on; }
    void SetVerboseOn(bool on) { m_verboseOn = on; }
    bool LogOn() const { return m_logOn; }
    bool VerboseOn() const { return m_verboseOn; }

    // Log writes when the log flag is on; LogVerbose when the verbose flag is on, whatever the
    // log flag. Failures to create or write the file lose the line silently.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogVerbose(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Write(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));

private:
    const char* m_fileName;
    std::mutex m_mutex;
    std::string m_folder;
    int m_fd { -1 };
    std::atomic<bool> m_logOn { false };
    std::atomic<bool> m_verboseOn { false };
};
