/*
 * Runs the long-job window as a modeless dialog that the job drives from its own loop through
 * SetRange, SetPos, SetStatus and IsCancelled. Create disables the owner, and DestroyWindow, which
 * the destructor also runs, enables it again. SetPos and IsCancelled drain the thread's messages
 * first, which is how a Cancel click reaches OnCancel and sets the flag that IsCancelled returns.
 */
#include "korrel/dialogs/ProgressDlg.h"

#include "korrel/display/ShownName.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"

namespace korrel {

// The throttle starts counting here, so a SetStatus within the first interval after construction
// is dropped.
CProgressDlg::CProgressDlg(UINT captionId)
    : m_throttle(::GetTickCount())
    , m_captionId(captionId != 0 ? captionId : kProcessingCaption)
{
}

CProgressDlg::~CProgressDlg()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* parent)
{
    CWnd* owner = CWnd::GetSafeOwner(parent);
    // An owner that was already disabled is left alone, so DestroyWindow does not enable a window
    // it did not disable.
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_disabledOwner = owner->m_hWnd;
    }
    if (!CDialog::Create(kProgressTemplate, parent)) {
        if (m_disabledOwner != nullptr)
            ::EnableWindow(m_disabledOwner, TRUE);
        m_disabledOwner = nullptr;
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CProgressDlg::DestroyWindow()
{
    if (m_disabledOwner != nullptr) {
        ::EnableWindow(m_disabledOwner, TRUE);
        m_disabledOwner = nullptr;
    }
    return CDialog::DestroyWindow();
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The bar gets the stored bounds and step: 0 to 100 by 10 unless SetRange changed them.
    SendDlgItemMessage(kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(m_lower, m_upper));
    SendDlgItemMessage(kProgressBar, PBM_SETSTEP, WPARAM(m_step), 0);
    SendDlgItemMessage(kProgressBar, PBM_SETPOS, WPARAM(m_lower), 0);
    char caption[256] = {};
    // If the caption string cannot be loaded, the template's own caption stays.
    if (::LoadString(nullptr, m_captionId, caption, sizeof caption) > 0)
        SetWindowText(caption);
    return TRUE;
}

void CProgressDlg::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, kProgressSecondText, m_secondText);
}

void CProgressDlg::SetStatus(const CString& status, const char* second)
{
    if (!m_throttle.Allow(::GetTickCount()))
        return;
    SetDlgItemText(kProgressStatus, ShownName(status).c_str());
    if (second != nullptr)
        m_secondText = ShownName(CString(second));
    // Only the second line goes through data exchange; the status line was written directly above.
    UpdateData(FALSE);
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    SendDlgItemMessage(kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

int CProgressDlg::SetPos(int position)
{
    PumpMessages();
    const int previous = static_cast<int>(SendDlgItemMessage(kProgressBar, PBM_SETPOS, WPARAM(position), 0));
    UpdatePercent(position);
    // PBM_SETPOS answers with the previous position, and only its low 16 bits are kept.
    return previous & 0xFFFF;
}

BOOL CProgressDlg::IsCancelled()
{
    PumpMessages();
    return m_cancelled;
}

void CProgressDlg::OnCancel()
{
    // The window stays until the job's owner destroys it.
    m_cancelled = TRUE;
}

void CProgressDlg::PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessage handles this dialog's keyboard messages; every other message of the
        // thread is dispatched as usual, so other windows keep answering during the job.
        if (m_hWnd != nullptr && ::IsDialogMessage(m_hWnd, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void CProgressDlg::UpdatePercent(int position)
{
    // From the position asked for, not the bar's: the bar stops at its ends.
    const CString text = ProgressPercentText(position, m_lower, m_upper);
    CString shown;
    GetDlgItemText(kProgressPercent, shown);
    // The text is written only when it changes, so the percentage is not repainted for each
    // position that gives the same number.
    if (shown != text)
        SetDlgItemText(kProgressPercent, text.c_str());
}

} // namespace korrel
