#pragma once

// The explorer's answers to the file-system library, over the suite's defaults: its own dialogs
// for the confirmations (ConfirmFileDialog), the protected-folder warning (GuardianDialog), the
// notice of an out-of-date categorised drive, a long job's progress (CProgressDlg) and the file
// operations' progress window; message boxes owned by the main window. Trace lines, icons and
// emptying a folder are the suite's. While the library waits for the user in the middle of an
// operation the scrapyards count as in use (ScrapyardInUse), so the monitor empties nothing then.
//
// The application makes one and installs it for the run (fslib::InstallLibraryHost); the main
// frame makes the operations' progress window with CreateProgressWindow.

#include "fslib/PlatformTypes.h"

#include "korrel/dialogs/OperationProgress.h"

#include "suite/host/ProgramLibraryHost.h"

namespace korrel {

class ExplorerLibraryHost : public suite::ProgramLibraryHost {
public:
    ExplorerLibraryHost();

    OperationProgress& Progress() { return m_progress; }
    bool CreateProgressWindow(CWnd* frame) { return m_progress.CreateWindowFor(frame); }
    // The explorer's help object, once there is one; till then the suite's.
    void SetHelp(::COVHelp* help) { m_help = help; }

    CDialogConfirmProgressInt& ConfirmProgress() override { return m_progress; }
    // The dialog of the type, run modally; 0 for a type without one. A "yes to all" is kept in
    // the operation's answers and answered again without asking.
    int ConfirmFileOperation(CConfirmAnswers& answers, int type, const char* first, const char* second,
        INT_PTR value1, INT_PTR value2) override;
    int LibraryMessageBox(const CString& text, UINT style, UINT helpId) override;
    // A database that could not be read (set aside, or kept and not to be saved over) or could
    // not be saved: the user is told in a message box, as the library tells it (once each).
    void DatabaseProblem(const CString& text) override;
    int ProtectedFolderDoModal(const CString& folder, int kind, int beginner) override;
    std::unique_ptr<CDialogOutOfDateInt> NewOutOfDateNotice() override;
    std::unique_ptr<CDialogProgressInt::Impl> NewProgressDialog(UINT captionId) override;
    ::COVHelp& Help() override { return m_help != nullptr ? *m_help : suite::ProgramLibraryHost::Help(); }
    // A scrapyard that is a link is not emptied: what it leads to is no part of it.
    void DeleteFolderContents(const CString& folder) override;

private:
    OperationProgress m_progress;
    ::COVHelp* m_help { nullptr };
};

// The explorer's host when it is the library's installed one (the running explorer), else null.
ExplorerLibraryHost* InstalledExplorerLibraryHost();

} // namespace korrel
