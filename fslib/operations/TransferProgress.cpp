#include "fslib/PlatformTypes.h"
#include "fslib/operations/TransferProgress.h"

namespace {

// The window is updated when its percentage moves, and at least this often while it does not, so
// the program keeps answering during a slow file.
constexpr std::chrono::milliseconds kTransferUpdateInterval { 100 };

} // namespace

void TransferProgress::BeginFile(const char* verb, const CString& path)
{
    m_verb = verb;
    m_path = path;
    m_captionShown = false;
    m_cancelled = false;
    m_shownPercent = -1;
    m_fileStart = std::chrono::steady_clock::now();
}

DWORD TransferProgress::Routine(LARGE_INTEGER totalSize, LARGE_INTEGER totalCopied, LARGE_INTEGER, LARGE_INTEGER, DWORD,
    DWORD, HANDLE, HANDLE, LPVOID data)
{
    auto* self = static_cast<TransferProgress*>(data);
    return self->Report(ULONGLONG(totalSize.QuadPart), ULONGLONG(totalCopied.QuadPart));
}

void TransferProgress::OpenWindow()
{
    m_window = std::make_unique<CDialogProgressInt>(0);
    m_window->Create(nullptr);
    m_window->SetRange(0, 100);
}

DWORD TransferProgress::Report(ULONGLONG total, ULONGLONG copied)
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_window && (total >= kLargeTransferBytes || now - m_fileStart >= kSlowTransfer))
        OpenWindow();
    if (!m_window)
        return PROGRESS_CONTINUE;
    if (!m_captionShown) {
        m_window->SetWindowText(m_verb);
        m_captionShown = true;
    }
    const int percent = total == 0 ? 100 : int(copied * 100 / total);
    if (percent == m_shownPercent && now - m_lastUpdate < kTransferUpdateInterval)
        return PROGRESS_CONTINUE;
    m_shownPercent = percent;
    m_lastUpdate = now;
    // With every update: a window may pass over a status line that follows another too soon.
    m_window->SetStatus(m_verb + " " + m_path, nullptr);
    m_window->SetPos(percent);
    if (m_window->IsCancelled()) {
        m_cancelled = true;
        return PROGRESS_CANCEL;
    }
    return PROGRESS_CONTINUE;
}
