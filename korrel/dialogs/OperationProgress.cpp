#include "korrel/dialogs/OperationProgress.h"

#include "korrel/display/ShownName.h"

namespace korrel {

BOOL AnimatedProgressDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
    return TRUE;
}

OperationProgress::OperationProgress(CWnd* parent)
    : m_dialog(std::make_unique<AnimatedProgressDialog>())
{
    m_dialog->m_pParentWnd = parent;
}

OperationProgress::~OperationProgress()
{
    DestroyWindow();
}

bool OperationProgress::CreateWindowFor(CWnd* owner)
{
    if (Window() != nullptr)
        return true;
    return m_dialog->Create(kOperationProgressTemplate, owner) != FALSE;
}

void OperationProgress::DestroyWindow()
{
    if (Window() != nullptr)
        m_dialog->DestroyWindow();
}

void OperationProgress::Increment(const CString& first, const CString& second)
{
    CDialog* window = Window();
    if (window == nullptr)
        return;
    window->SetWindowText(ShownName(first).c_str());
    window->SetDlgItemText(kOperationProgressLine, ShownName(first + " " + second).c_str());
    window->SendDlgItemMessage(kOperationProgressBar, PBM_STEPIT, 0, 0);
}

void OperationProgress::SetProgress(int range, int position)
{
    CDialog* window = Window();
    if (window == nullptr)
        return;
    window->SendDlgItemMessage(kOperationProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, range));
    window->SendDlgItemMessage(kOperationProgressBar, PBM_SETPOS, WPARAM(position), 0);
    window->SendDlgItemMessage(kOperationProgressBar, PBM_SETSTEP, 1, 0);
}

void OperationProgress::ShowWindow(int showCommand)
{
    CDialog* window = Window();
    if (window == nullptr)
        return;
    // Shown, the window begins a new operation: until its first item it says what it is, rather
    // than standing as an empty box (or with the last operation's words) behind the questions
    // asked before the work starts.
    if (showCommand != SW_HIDE && !window->IsWindowVisible()) {
        window->SetWindowText(kOperationProgressCaption);
        window->SetDlgItemText(kOperationProgressLine, kOperationProgressWaiting);
    }
    window->ShowWindow(showCommand);
}

} // namespace korrel
