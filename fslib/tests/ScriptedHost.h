#pragma once

// A library host for tests: every service call is recorded as a line of text, and the answers
// come from queues that a test fills (with a default when a queue is empty).

#include "fslib/PlatformTypes.h"

#include "fslib/host/HostServices.h"

#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace fslib::test {

class ScriptedHost : public LibraryHost {
public:
    ScriptedHost();

    // Answers to hand out, oldest first; after them the defaults below.
    std::deque<int> confirmAnswers;
    std::deque<int> messageBoxAnswers;
    std::deque<int> protectedAnswers;
    std::deque<bool> cancelAnswers;
    int defaultConfirm = AnswerYes;
    int defaultMessageBox = 7; // IDNO
    int defaultProtected = 0;
    // What HeldBySuite names.
    std::vector<HeldItem> held;

    // Every call, in order ("Increment Copying|C:\a.txt", "Confirm 5 ...", ...).
    std::vector<std::string> calls;
    std::ostringstream trace;

    bool Called(std::string_view prefix) const;

    CDialogConfirmProgressInt& ConfirmProgress() override { return m_progress; }
    int ConfirmFileOperation(CConfirmAnswers& answers, int type, const char* first, const char* second,
        INT_PTR value1, INT_PTR value2) override;
    int LibraryMessageBox(const CString& text, UINT style, UINT helpId) override;
    int ProtectedFolderDoModal(const CString& folder, int caseFlag, int userLevel) override;
    std::unique_ptr<CDialogOutOfDateInt> NewOutOfDateNotice() override;
    std::unique_ptr<CDialogProgressInt::Impl> NewProgressDialog(UINT captionId) override;
    COVHelp& Help() override { return m_help; }
    void DeleteFolderContents(const CString& folder) override;
    std::ostream& TraceStream() override { return trace; }
    void DatabaseProblem(const CString& text) override;
    std::vector<HeldItem> HeldBySuite() override { return held; }
    void HeldItemRefused(const CString& text) override;

private:
    static int Take(std::deque<int>& queue, int fallback);

    class Progress : public CDialogConfirmProgressInt {
    public:
        explicit Progress(ScriptedHost& host)
            : m_host(host)
        {
        }
        void Increment(const CString& first, const CString& second) override;

    private:
        ScriptedHost& m_host;
    };
    class HelpRecorder : public COVHelp {
    public:
        explicit HelpRecorder(ScriptedHost& host)
            : m_host(host)
        {
        }
        void SetPreviewActive(int flag) override;
        void ClearCurrentElement() override;

    private:
        ScriptedHost& m_host;
    };
    friend class ScriptedProgressDialog;

    Progress m_progress { *this };
    HelpRecorder m_help { *this };
};

} // namespace fslib::test
