#pragma once

// The 3D browser's debug log "zolt.log". Every unit writes its progress and failures here; each
// caller starts its format with "\r\n" and the writer adds nothing. Safe from any thread: a line
// is written whole with one append. The first line of a run creates the file; the copy of the
// program that holds the log (a lock on the file, taken when the file is first opened) empties it
// first, while a second copy started beside it only appends, so the running copy's log survives.

#include <cstdarg>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

// Appends the formatted text (at most kLineLimit - 1 bytes) to the process's log.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The trace of the hot paths: writes nothing.
void TraceLog(const char* text);

namespace zolt {

class DebugLogFile {
public:
    static constexpr std::size_t kLineLimit = 1024;
    static constexpr const char* kFileName = "zolt.log";

    // The process's log (never destroyed, so exit handlers can still log).
    static DebugLogFile& Process();

    // A log in the host folder (the current folder when empty), opened at its first line.
    explicit DebugLogFile(std::string_view hostFolder = {});
    ~DebugLogFile();
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    // Closes the open file; the next line opens the log in that folder.
    void SetFolder(std::string_view hostFolder);
    std::string Path() const;

    void Write(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // After the first line: whether this log holds the file (it emptied it) or appends beside
    // another copy that does.
    bool HoldsFile() const;

private:
    void OpenLocked();

    mutable std::mutex m_mutex;
    std::string m_folder;
    int m_fd = -1;
    bool m_holds = false;
};

} // namespace zolt
