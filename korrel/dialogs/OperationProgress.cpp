/*
 * Wraps one modeless dialog for the file operations and acts only while its window exists: every
 * call goes through Window(), which is null before CreateWindowFor and after DestroyWindow, so
 * calls then do nothing. ShowWindow and StepAside on a hidden window only record the wanted show
 * in m_showAsked, and Increment carries it out, so the window appears only once an item is under
 * way.
 */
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
    // A second call keeps the window already made rather than making another.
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
    // The items before this one may have filled the bar; this one is not done yet.
    const auto position = static_cast<int>(window->SendDlgItemMessage(kOperationProgressBar, PBM_GETPOS, 0, 0));
    // With FALSE the message answers the top of the range. For example, with range 5 and five
    // items stepped, the position 5 equals the top, so the top becomes 6 and the bar stands at 5
    // of 6 while the sixth item runs.
    const auto range = static_cast<int>(window->SendDlgItemMessage(kOperationProgressBar, PBM_GETRANGE, FALSE, 0));
    if (position >= range)
        window->SendDlgItemMessage(kOperationProgressBar, PBM_SETRANGE32, 0, position + 1);
    // Only here does a show waiting from ShowWindow or StepAside reach the window, and it is spent
    // once.
    if (m_showAsked != SW_HIDE) {
        window->ShowWindow(m_showAsked);
        m_showAsked = SW_HIDE;
    }
}

void OperationProgress::ItemDone()
{
    if (CDialog* window = Window())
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
    // A new operation's window would stand empty, or with the last operation's words, behind the
    // questions and refusals that come before its first item.
    if (showCommand != SW_HIDE && !window->IsWindowVisible()) {
        m_showAsked = showCommand;
        return;
    }
    // A hide, or a show of a window already up, drops any waiting show so that a later Increment
    // does not show the window again.
    m_showAsked = SW_HIDE;
    window->ShowWindow(showCommand);
}

void OperationProgress::StepAside()
{
    CDialog* window = Window();
    if (window == nullptr || !window->IsWindowVisible())
        return;
    window->ShowWindow(SW_HIDE);
    // Increment shows it again with the next item; a ShowWindow(SW_HIDE) that ends the operation
    // first takes this back.
    m_showAsked = SW_SHOW;
}

} // namespace korrel
