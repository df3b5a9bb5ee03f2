/*
 * Implements the explorer's callbacks for the file-system library. Each callback that waits on the
 * user (a confirmation, a message box, the protected-folder warning, emptying a folder) holds a
 * ScrapyardInUse for as long as it runs, so the scrapyard monitor asks nothing then. A long job's
 * progress is a CProgressDlg wrapped in LongJobProgress, which holds its own ScrapyardInUse for
 * the wrapper's whole life.
 */
#include "korrel/library/ExplorerLibraryHost.h"

#include "korrel/display/ShownName.h"

#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/GuardianDialog.h"
#include "korrel/dialogs/OutOfDateDialog.h"
#include "korrel/dialogs/ProgressDlg.h"
#include "korrel/library/ScrapyardEmptying.h"
#include "korrel/library/ScrapyardUse.h"

#include "fslib/tree/FileElement.h"

#include "platform/ui/afx/AfxWin.h"

namespace korrel {

namespace {

// The long job's window behind the library's CDialogProgressInt; the job's whole run counts as
// a time the scrapyards are in use, since the window handles messages while it runs.
class LongJobProgress : public CDialogProgressInt::Impl {
public:
    explicit LongJobProgress(UINT captionId)
        : m_dialog(captionId)
    {
    }
    BOOL Create(void* parent) override { return m_dialog.Create(CWnd::FromHandle(static_cast<HWND>(parent))); }
    void SetStatus(const CString& status, const char* second) override { m_dialog.SetStatus(status, second); }
    void SetRange(int lower, int upper) override { m_dialog.SetRange(lower, upper); }
    void SetWindowText(const CString& caption) override
    {
        // Create may not have run yet, or may have failed; in that case the caption is dropped
        // rather than sent to a missing window.
        if (m_dialog.GetSafeHwnd() != nullptr)
            m_dialog.SetWindowText(caption.c_str());
    }
    int SetPos(int position) override { return m_dialog.SetPos(position); }
    BOOL IsCancelled() override { return m_dialog.IsCancelled(); }

private:
    // Declared before the dialog, so it is constructed first and destroyed last: the in-use period
    // covers the dialog's entire life.
    ScrapyardInUse m_use;
    CProgressDlg m_dialog;
};

} // namespace

ExplorerLibraryHost::ExplorerLibraryHost() = default;

ExplorerLibraryHost* InstalledExplorerLibraryHost()
{
    // The cast gives null when the installed host is some other ProgramLibraryHost.
    return dynamic_cast<ExplorerLibraryHost*>(&fslib::Host());
}

int ExplorerLibraryHost::ConfirmFileOperation(CConfirmAnswers& answers, int type, const char* first,
    const char* second, INT_PTR value1, INT_PTR value2)
{
    // A type with no dialog gets AnswerNothingAsked, before any stored answer is looked at.
    if (!ConfirmFileDialog::HasDialog(type))
        return fslib::AnswerNothingAsked;
    // An answer kept earlier in the same operation is returned without showing a dialog.
    if (answers.HasAnswer(type))
        return answers.GetAnswer(type);
    ScrapyardInUse use;
    // The two integer values carry the operation's file elements and are cast back to them here.
    ConfirmFileDialog dialog(type, first, second, reinterpret_cast<CFileElement*>(value1),
        reinterpret_cast<CFileElement*>(value2), AfxGetMainWnd());
    const int answer = static_cast<int>(dialog.DoModal());
    // Only "yes to all" is kept; any other answer means the next item of this type asks again.
    if (answer == fslib::AnswerYesToAll)
        answers.SetAnswer(type, answer);
    return answer;
}

int ExplorerLibraryHost::LibraryMessageBox(const CString& text, UINT style, UINT helpId)
{
    ScrapyardInUse use;
    // What the library tells stops the operation's item: no window stands behind it.
    m_progress.StepAside();
    // The library's messages name files: they read as the panes show them.
    return AfxMessageBox(ShownName(text).c_str(), style, helpId);
}

void ExplorerLibraryHost::DatabaseProblem(const CString& text)
{
    // Going through LibraryMessageBox means a database problem also steps the progress aside and
    // shows names as the panes do.
    LibraryMessageBox(text, MB_OK | MB_ICONEXCLAMATION, 0);
}

int ExplorerLibraryHost::ProtectedFolderDoModal(const CString& folder, int kind, int beginner)
{
    ScrapyardInUse use;
    GuardianDialog dialog(folder, kind, beginner, AfxGetMainWnd());
    return static_cast<int>(dialog.DoModal());
}

std::unique_ptr<CDialogOutOfDateInt> ExplorerLibraryHost::NewOutOfDateNotice()
{
    return std::make_unique<OutOfDateNotice>();
}

std::unique_ptr<CDialogProgressInt::Impl> ExplorerLibraryHost::NewProgressDialog(UINT captionId)
{
    return std::make_unique<LongJobProgress>(captionId);
}

void ExplorerLibraryHost::DeleteFolderContents(const CString& folder)
{
    // A missing path or a link is left untouched, so nothing reachable through a link is deleted.
    if (!IsFolderItself(folder))
        return;
    ScrapyardInUse use;
    suite::ProgramLibraryHost::DeleteFolderContents(folder);
}

} // namespace korrel
