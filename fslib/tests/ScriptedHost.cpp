/*
 * Implements the scripted test host. Each service call appends one line of text to calls, and each
 * call that must answer takes the oldest queued answer, or the configured default once that queue
 * is empty. Progress dialogs it creates write into the same list and read cancelAnswers, so a test
 * can script a cancel at a chosen poll. The dialog and helper objects hold a reference to the
 * host, so none may outlive it.
 */
#include "fslib/PlatformTypes.h"

#include "ScriptedHost.h"

namespace fslib::test {

class ScriptedProgressDialog : public CDialogProgressInt::Impl {
public:
    explicit ScriptedProgressDialog(ScriptedHost& host)
        : m_host(host)
    {
    }
    // Logging the close shows in the call list when the owner released the dialog.
    ~ScriptedProgressDialog() override { m_host.calls.push_back("Progress closed"); }
    BOOL Create(void*) override
    {
        m_host.calls.push_back("Progress Create");
        return TRUE;
    }
    void SetStatus(const CString& status, const char* second) override
    {
        m_host.calls.push_back("Progress SetStatus " + status.str() + "|" + (second ? second : ""));
    }
    void SetRange(int lower, int upper) override
    {
        m_host.calls.push_back("Progress SetRange " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void SetWindowText(const CString& caption) override { m_host.calls.push_back("Progress Caption " + caption.str()); }
    int SetPos(int position) override
    {
        m_host.calls.push_back("Progress SetPos " + std::to_string(position));
        return 0;
    }
    // Each poll uses up one queued answer. For example, {false, true} gives not cancelled, then
    // cancelled, then not cancelled on every later poll.
    BOOL IsCancelled() override
    {
        if (m_host.cancelAnswers.empty())
            return FALSE;
        bool cancel = m_host.cancelAnswers.front();
        m_host.cancelAnswers.pop_front();
        return cancel;
    }

private:
    ScriptedHost& m_host;
};

ScriptedHost::ScriptedHost() = default;

// For example, the queue {4, 2} with fallback 7 yields 4, then 2, then 7 on every later call.
int ScriptedHost::Take(std::deque<int>& queue, int fallback)
{
    if (queue.empty())
        return fallback;
    int answer = queue.front();
    queue.pop_front();
    return answer;
}

// A prefix match over every recorded call, so a test can check a call without knowing the full
// text that follows.
bool ScriptedHost::Called(std::string_view prefix) const
{
    for (const auto& call : calls) {
        if (call.starts_with(prefix))
            return true;
    }
    return false;
}

// A null text is recorded as empty. The answers object and both values are ignored.
int ScriptedHost::ConfirmFileOperation(CConfirmAnswers&, int type, const char* first, const char* second, INT_PTR,
    INT_PTR)
{
    calls.push_back("Confirm " + std::to_string(type) + " " + (first ? first : "") + "|" + (second ? second : ""));
    return Take(confirmAnswers, defaultConfirm);
}

int ScriptedHost::LibraryMessageBox(const CString& text, UINT style, UINT helpId)
{
    // helpId is not recorded, so tests match on "MessageBox <style> <text>".
    calls.push_back("MessageBox " + std::to_string(style) + " " + text.str());
    return Take(messageBoxAnswers, defaultMessageBox);
}

int ScriptedHost::ProtectedFolderDoModal(const CString& folder, int caseFlag, int userLevel)
{
    calls.push_back("Protected " + folder.str() + " " + std::to_string(caseFlag) + " " + std::to_string(userLevel));
    return Take(protectedAnswers, defaultProtected);
}

std::unique_ptr<CDialogOutOfDateInt> ScriptedHost::NewOutOfDateNotice()
{
    calls.push_back("OutOfDate");
    return std::make_unique<CDialogOutOfDateInt>();
}

std::unique_ptr<CDialogProgressInt::Impl> ScriptedHost::NewProgressDialog(UINT captionId)
{
    calls.push_back("Progress " + std::to_string(captionId));
    return std::make_unique<ScriptedProgressDialog>(*this);
}

void ScriptedHost::DeleteFolderContents(const CString& folder)
{
    // Only records the request; nothing on disk is touched.
    calls.push_back("DeleteFolderContents " + folder.str());
}

void ScriptedHost::HeldItemRefused(const CString& text)
{
    calls.push_back("HeldRefused " + text.str());
}

void ScriptedHost::DatabaseProblem(const CString& text)
{
    calls.push_back("DatabaseProblem " + text.str());
}

void ScriptedHost::Progress::Increment(const CString& first, const CString& second)
{
    m_host.calls.push_back("Increment " + first.str() + "|" + second.str());
}

void ScriptedHost::HelpRecorder::SetPreviewActive(int flag)
{
    m_host.calls.push_back("SetPreviewActive " + std::to_string(flag));
}

void ScriptedHost::HelpRecorder::ClearCurrentElement()
{
    m_host.calls.push_back("ClearCurrentElement");
}

} // namespace fslib::test
