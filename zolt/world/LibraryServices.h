#pragma once

// The 3D browser's answers to the file-system library's host services, over the suite's defaults
// (message boxes answer no, protected folders are refused, folders emptied on disk, no trace). The
// browser never stops a file operation for a question: confirmations answer yes (a replaced file
// goes to the scrapyard first), and only a long job's progress shows, on the 3D progress overlay.

#include "fslib/PlatformTypes.h"

#include "zolt/world/FileProblem.h"
#include "zolt/world/ProgressOverlay.h"

#include "suite/host/ProgramLibraryHost.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The progress of one long job (categorising), behind the library's CDialogProgressInt.
class CProgressDlg : public CDialogProgressInt::Impl {
public:
    CProgressDlg(ProgressOverlayFactory factory, std::function<bool()> escapeHeld);

    // Makes and shows the overlay: 0 when none could be made, else 1.
    BOOL Create(void* parent) override;
    // A second text "Number of Folders in List : <n>" becomes the caption "Counted <n> Folders".
    void SetStatus(const CString& status, const char* second) override;
    void SetRange(int lower, int upper) override { m_upper = upper; }
    // A caption holding "folder" after its first character shows "Counting Corridors" (picture
    // 3), one holding "ategor" "Categorising" (picture 4).
    void SetWindowText(const CString& caption) override;
    // The overlay's percentage: position / upper x 100, 0 for an upper bound of 0. Answers 0.
    int SetPos(int position) override;
    // Redraws the overlay when due, then non-zero while Escape is held; 0 without an overlay.
    BOOL IsCancelled() override;

    zoltProgressOverlay* Overlay() const { return m_overlay.get(); }

private:
    ProgressOverlayFactory m_factory;
    std::function<bool()> m_escapeHeld;
    std::unique_ptr<zoltProgressOverlay> m_overlay;
    int m_upper = 0;
};

class zoltLibraryHost : public suite::ProgramLibraryHost {
public:
    // The factory makes each job's overlay (none: no overlay); the escape test defaults to the
    // keyboard's asynchronous key state.
    explicit zoltLibraryHost(ProgressOverlayFactory overlays = {}, std::function<bool()> escapeHeld = {});

    CDialogConfirmProgressInt& ConfirmProgress() override { return m_progress; }
    int ConfirmFileOperation(CConfirmAnswers&, int, const char*, const char*, INT_PTR, INT_PTR) override
    {
        return fslib::AnswerYes;
    }
    std::unique_ptr<CDialogProgressInt::Impl> NewProgressDialog(UINT captionId) override;
    // Each report is logged and kept for the browser's own notice; the answer is no, so the item
    // is given up and the rest of the operation goes on.
    int LibraryMessageBox(const CString& text, UINT style, UINT helpId) override;
    // Refused, as by every silent host; kept as a problem too.
    int ProtectedFolderDoModal(const CString& folder, int caseFlag, int userLevel) override;
    // Logged and kept as a problem: the browser's own notice says why.
    void HeldItemRefused(const CString& text) override;

    // A database that could not be read or saved: logged and kept, to be told when the program can.
    void DatabaseProblem(const CString& text) override;
    void DatabaseSavedAfterFailure(const CString& named) override;
    // Only logged: the browser tells the start in its own words (its notice of the drives'
    // database, the film's own notice), and a problem once told is not told again at the end.
    void DatabaseUnread(const CString& text) override;
    // The database problems reported since the last call, oldest first, and forgets them.
    std::vector<std::string> TakeDatabaseProblems() { return std::exchange(m_databaseProblems, {}); }
    // A save that worked is no problem: what it kept beside is told apart.
    void DatabaseKeptOther(const CString& text) override;
    std::vector<std::string> TakeDatabaseNotices() { return std::exchange(m_databaseNotices, {}); }

    // The gravest problem reported since the last call, and forgets it.
    zoltFileProblem TakeProblem() { return std::exchange(m_problem, zoltFileProblem::None); }

private:
    void Report(zoltFileProblem problem) { m_problem = std::max(m_problem, problem); }

    class LoggedConfirmProgress : public CDialogConfirmProgressInt {
    public:
        void Increment(const CString& first, const CString& second) override;
        void ShowWindow(int showCommand) override;
    };

    LoggedConfirmProgress m_progress;
    zoltFileProblem m_problem = zoltFileProblem::None;
    std::vector<std::string> m_databaseProblems;
    std::vector<std::string> m_databaseNotices;
    ProgressOverlayFactory m_overlays;
    std::function<bool()> m_escapeHeld;
};
