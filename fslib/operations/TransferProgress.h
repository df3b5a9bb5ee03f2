#pragma once

#include "fslib/PlatformTypes.h"

// How far the file transfers of one request are (copies, and moves across drives, which copy).
// A file large enough, or slow enough, to keep the user waiting opens the host's progress window
// (a long job's: percentage and Cancel); it stays up until the request ends, and each later file
// shows in it. The window's updates let the program handle its messages, so it keeps painting.

#include "fslib/host/HostServices.h"

#include "platform/core/CString.h"
#include "platform/win32/Files.h"

#include <chrono>
#include <memory>

class TransferProgress {
public:
    // A file from this size on shows the window from its start; a smaller one once it has taken
    // kSlowTransfer.
    static constexpr ULONGLONG kLargeTransferBytes = 16ULL << 20;
    static constexpr std::chrono::milliseconds kSlowTransfer { 700 };

    TransferProgress() = default;
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    // A file's transfer begins ("Copying", its path).
    void BeginFile(const char* verb, const CString& path);
    // For CopyFileEx and MoveFileWithProgress, with this object as the data.
    static DWORD Routine(LARGE_INTEGER totalSize, LARGE_INTEGER totalCopied, LARGE_INTEGER, LARGE_INTEGER, DWORD,
        DWORD, HANDLE, HANDLE, LPVOID data);
    // The user ended the transfer with Cancel (the file was not transferred).
    bool Cancelled() const { return m_cancelled; }

private:
    DWORD Report(ULONGLONG total, ULONGLONG copied);
    void OpenWindow();

    std::unique_ptr<CDialogProgressInt> m_window;
    CString m_verb;
    CString m_path;
    bool m_captionShown = false;
    bool m_cancelled = false;
    int m_shownPercent = -1;
    std::chrono::steady_clock::time_point m_fileStart;
    std::chrono::steady_clock::time_point m_lastUpdate;
};
