/*
 * Gives the file library the 3D browser's quiet host, plus a progress dialog that drives a 3D
 * overlay. The host hands each long job a new CProgressDlg, which copies the host's overlay
 * factory and Escape test. The dialog makes its overlay only in Create; while it has none, nothing
 * shows on screen. File problems go into one kept value in which the gravest wins. Database
 * messages go into two lists. The browser takes all three later through the Take calls.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/LibraryServices.h"

#include "zolt/common/DebugLog.h"

#include "platform/display/Input.h"
#include "platform/win32/Errors.h"

#include <cstdio>
#include <string>

namespace {

// Virtual-key code of Escape, for the default asynchronous key-state test.
constexpr int kVkEscape = 0x1B;
constexpr int kMessageBoxNo = 7; // IDNO
// SetStatus checks this prefix before parsing the count, so it must match the sscanf format below.
constexpr const char* kFolderCountStatus = "Number of Folders in List : ";

// Lowercases ASCII only: bytes outside A to Z, UTF-8 ones included, are kept as they are.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

// Found at a position after the first character.
bool HoldsAfterFirst(const std::string& text, const char* word)
{
    std::size_t const at = text.find(word);
    // A match at position 0 is refused. For example, "counting folders" matches at 9, but "folder"
    // at the very start of a caption does not count.
    return at != std::string::npos && at > 0;
}

} // namespace

CProgressDlg::CProgressDlg(ProgressOverlayFactory factory, std::function<bool()> escapeHeld)
    : m_factory(std::move(factory))
    , m_escapeHeld(std::move(escapeHeld))
{
}

BOOL CProgressDlg::Create(void*)
{
    // With no factory, or a factory that yields null, the dialog stays without an overlay and
    // Create reports failure.
    if (m_factory)
        m_overlay = m_factory();
    if (!m_overlay)
        return 0;
    m_overlay->Create();
    return 1;
}

void CProgressDlg::SetWindowText(const CString& caption)
{
    if (!m_overlay)
        return;
    // Lowercased so that "Folder" and "folder" both match. A caption that passes both tests ends
    // on the second one: "Categorising", picture 4.
    std::string const lower = Lower(caption.view());
    if (HoldsAfterFirst(lower, "folder")) {
        m_overlay->SetText("Counting Corridors");
        m_overlay->SetPicture(3);
    }
    if (HoldsAfterFirst(lower, "ategor")) {
        m_overlay->SetText("Categorising");
        m_overlay->SetPicture(4);
    }
    DebugLog("\r\nCProgressDlg::SetWindowText (%s)", caption.c_str());
}

void CProgressDlg::SetStatus(const CString& status, const char* second)
{
    // The first status is only logged, and an empty one not even that.
    if (!status.IsEmpty())
        DebugLog("\r\nCProgressDlg::SetStatus1 (%s)", status.c_str());
    if (!second)
        return;
    std::string_view const text = second;
    int count = 0;
    // Both the prefix test and sscanf must pass. For example, "Number of Folders in List : 42"
    // becomes "Counted 42 Folders". Any other second text leaves the caption alone.
    if (m_overlay && text.starts_with(kFolderCountStatus) && std::sscanf(second, "Number of Folders in List : %d", &count) == 1) {
        char caption[64];
        std::snprintf(caption, sizeof caption, "Counted %d Folders", count);
        m_overlay->SetText(caption);
    }
    DebugLog("\r\nCProgressDlg::SetStatus2 (%s)", second);
}

int CProgressDlg::SetPos(int position)
{
    // SetRange keeps only the upper bound, so after SetRange(0, 200) position 50 gives 50 * 100 /
    // 200 = 25 percent.
    if (m_overlay) {
        // In 64 bits, so the percentage is not lost to an integer division before the scaling.
        long long const percent = m_upper != 0 ? (long long)position * 100 / m_upper : 0;
        m_overlay->SetPercent(int(percent));
    }
    return 0;
}

BOOL CProgressDlg::IsCancelled()
{
    if (!m_overlay)
        return 0;
    // The overlay is updated on every poll, so a library that polls for cancellation keeps it
    // drawn. Cancelling rests only on the Escape test.
    m_overlay->Update();
    return m_escapeHeld && m_escapeHeld() ? 1 : 0;
}

zoltLibraryHost::zoltLibraryHost(ProgressOverlayFactory overlays, std::function<bool()> escapeHeld)
    : m_overlays(std::move(overlays))
    , m_escapeHeld(std::move(escapeHeld))
{
    // An empty Escape test is replaced by a keyboard poll; the high bit of GetAsyncKeyState's
    // answer means the key is down now.
    if (!m_escapeHeld)
        m_escapeHeld = [] { return (GetAsyncKeyState(kVkEscape) & 0x8000) != 0; };
}

// Confirmation progress shows nothing: both of its calls only log.
void zoltLibraryHost::LoggedConfirmProgress::Increment(const CString&, const CString&)
{
    DebugLog("\r\nCDialogConfirmProgressInt::Increment Incremening the progress");
}

void zoltLibraryHost::LoggedConfirmProgress::ShowWindow(int)
{
    DebugLog("\r\nCDialogConfirmProgressInt::ShowWindow Showing Window");
}

std::unique_ptr<CDialogProgressInt::Impl> zoltLibraryHost::NewProgressDialog(UINT)
{
    // Each job gets a fresh dialog with copies of the host's factory and Escape test; the caption
    // id is not used.
    return std::make_unique<CProgressDlg>(m_overlays, m_escapeHeld);
}

int zoltLibraryHost::LibraryMessageBox(const CString& text, UINT, UINT)
{
    // Read first: the log below may change it.
    const DWORD error = GetLastError();
    DebugLog("\r\nFile operation problem (error %u): %s", unsigned(error), text.c_str());
    // Report keeps the gravest kind seen, so an Other after a NoRoom still leaves NoRoom.
    Report(zoltFileProblemOf(error));
    return kMessageBoxNo;
}

void zoltLibraryHost::DatabaseProblem(const CString& text)
{
    DebugLog("\r\nDatabase problem: %s", text.c_str());
    // Kept as text in arrival order until TakeDatabaseProblems empties the list.
    m_databaseProblems.push_back(text.str());
}

void zoltLibraryHost::DatabaseSavedAfterFailure(const CString& named)
{
    // What is told at the end is what holds then: a failure the same database's later save made
    // good is no longer one.
    DebugLog("\r\nDatabase saved again: %s", named.c_str());
    // A kept problem is dropped only if its text holds the name inside double quotes; a problem
    // naming it any other way stays.
    const std::string quoted = "\"" + named.str() + "\"";
    std::erase_if(m_databaseProblems, [&](const std::string& problem) { return problem.find(quoted) != std::string::npos; });
}

void zoltLibraryHost::DatabaseKeptOther(const CString& text)
{
    DebugLog("\r\nDatabase saved over another program's: %s", text.c_str());
    m_databaseNotices.push_back(text.str());
}

void zoltLibraryHost::DatabaseUnread(const CString& text)
{
    // Neither kept nor reported: only the log has it.
    DebugLog("\r\nDatabase unread: %s", text.c_str());
}

int zoltLibraryHost::ProtectedFolderDoModal(const CString& folder, int, int)
{
    DebugLog("\r\nProtected folder refused: %s", folder.c_str());
    Report(zoltFileProblem::Protected);
    return 0;
}

void zoltLibraryHost::HeldItemRefused(const CString& text)
{
    DebugLog("\r\nRefused, held by the suite: %s", text.c_str());
    Report(zoltFileProblem::InUse);
}
