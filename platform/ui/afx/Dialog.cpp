/*
 * Runs modal and modeless dialogs built from templates found by id, and provides the data-exchange
 * helpers that copy values between member variables and controls. DoModal and Create look up the
 * template, pick an owner and create a dialog bound to this object; DoModal then runs a modal loop
 * until it ends. UpdateData builds a CDataExchange and calls DoDataExchange, where the DDX
 * functions copy in the direction it names and the DDX and DDV checks mark it failed on bad input.
 * OnInitDialog loads the controls, and OnOK saves and closes only when saving succeeded.
 */
#include "platform/ui/afx/AfxDialog.h"

#include "platform/ui/Script.h"
#include "platform/ui/controls/EditLines.h"
#include "platform/win32/Errors.h"

#include <cstdio>

namespace {

// Dialogs of the class library keep their own procedure; the dialog manager's only answers FALSE.
INT_PTR NoDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

// Marks the whole exchange failed and focuses the offending control so the user can correct it.
// Later DDX calls in the same exchange still run.
void CDataExchange::Fail(int id)
{
    m_failed = true;
    if (HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id))
        ::SetFocus(control);
}

// The OK and Cancel buttons reach OnOK and OnCancel by their ids through OnCmdMsg.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nTemplateId(templateId)
    , m_pParentWnd(parent)
{
}

INT_PTR CDialog::DoModal()
{
    const ui::DialogTemplate* t = ui::FindDialog(static_cast<int>(m_nTemplateId));
    // A missing template gives -1 with the last error set; failed creation also gives -1.
    if (t == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    HWND owner = nullptr;
    CWnd::GetSafeOwner(m_pParentWnd, &owner);
    HWND dialog = ui::CreateBoundDialog(*t, owner, this, NoDialogProc);
    if (dialog == nullptr)
        return -1;
    ui::ModalRequest request;
    request.kind = ui::ModalRequest::Kind::Dialog;
    request.templateId = t->id;
    request.caption = t->caption;
    return ui::RunModalLoop(dialog, owner, request, IDCANCEL);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    // Stored even when the template is missing.
    m_nTemplateId = templateId;
    m_pParentWnd = parent;
    const ui::DialogTemplate* t = ui::FindDialog(static_cast<int>(templateId));
    if (t == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // A child dialog with no parent gets no owner; a popup dialog gets one from GetSafeOwner.
    if (owner == nullptr && !(t->style & WS_CHILD))
        CWnd::GetSafeOwner(nullptr, &owner);
    return ui::CreateBoundDialog(*t, owner, this, NoDialogProc) != nullptr;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed save leaves the dialog open, with focus already moved by Fail.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    // FALSE copies members into controls; TRUE reads controls back and validates. Any failed step
    // makes this return FALSE.
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_failed ? FALSE : TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control != nullptr)
        ::SetFocus(control->GetSafeHwnd());
}

void CDialog::NextDlgCtrl() const
{
    if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE))
        ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const
{
    if (HWND previous = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE))
        ::SetFocus(previous);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_INITDIALOG is answered here, returning OnInitDialog's result as the message result.
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Modeless dialogs get the dialog keys (Tab, Enter, Escape) from the program's own loop.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd != nullptr)
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

// ---- data exchange ----

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (dx->m_bSaveAndValidate)
        dx->m_pDlgWnd->GetDlgItemText(id, value);
    else
        dx->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bSaveAndValidate) {
        BOOL ok = FALSE;
        // A read that fails shows a message, focuses the control and leaves value unchanged.
        const UINT read = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, TRUE);
        if (!ok) {
            AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
            dx->Fail(id);
            return;
        }
        // The signed read comes back through the cast, so "-5" gives -5.
        value = static_cast<int>(read);
    } else {
        dx->m_pDlgWnd->SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
    }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    if (dx->m_bSaveAndValidate) {
        BOOL ok = FALSE;
        // The unsigned read rejects a minus sign, so "-5" fails here.
        const UINT read = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, FALSE);
        if (!ok) {
            AfxMessageBox("Please enter a positive integer.", MB_OK | MB_ICONEXCLAMATION);
            dx->Fail(id);
            return;
        }
        value = read;
    } else {
        dx->m_pDlgWnd->SetDlgItemInt(id, value, FALSE);
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
}

void DDX_Radio(CDataExchange* dx, int firstId, int& value)
{
    // The group runs from the first button to the next control that starts a group.
    HWND first = ::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), firstId);
    // The value is the zero-based index within the group. Saving gives -1 when no button is
    // checked. Loading -1 or an index past the group unchecks every button. Example: with three
    // buttons and the second checked, value becomes 1.
    int index = 0;
    if (dx->m_bSaveAndValidate)
        value = -1;
    // Stops at the next control with WS_GROUP or at any control that is not a radio button.
    for (HWND h = first; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        if (h != first && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_GROUP))
            break;
        const DWORD kind = static_cast<DWORD>(::GetWindowLongPtrA(h, GWL_STYLE)) & BS_TYPEMASK;
        if (kind != BS_RADIOBUTTON && kind != BS_AUTORADIOBUTTON)
            break;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    // With nothing selected, CB_GETCURSEL returns CB_ERR, so index becomes -1.
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(dx->m_pDlgWnd->SendDlgItemMessage(id, CB_GETCURSEL));
    else
        dx->m_pDlgWnd->SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(dx->m_pDlgWnd->SendDlgItemMessage(id, LB_GETCURSEL));
    else
        dx->m_pDlgWnd->SendDlgItemMessage(id, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Subclasses only on the first exchange; later ones leave the attached control alone.
    if (control.GetSafeHwnd() == nullptr)
        control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count)
{
    // The user counts the characters shown, whatever bytes their UTF-8 takes.
    if (dx->m_bSaveAndValidate && ui::EditCharacterCount(std::string_view(value.c_str(), static_cast<std::size_t>(value.GetLength()))) > static_cast<std::size_t>(count)) {
        char text[96];
        std::snprintf(text, sizeof text, "Enter no more than %d characters.", count);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        // Set directly rather than through Fail, so focus does not move.
        dx->m_failed = true;
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum)
{
    // Example: minimum 1, maximum 10 and value 0 show "Enter an integer between 1 and 10." and
    // fail the exchange.
    if (dx->m_bSaveAndValidate && (value < minimum || value > maximum)) {
        char text[96];
        std::snprintf(text, sizeof text, "Enter an integer between %d and %d.", minimum, maximum);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        dx->m_failed = true;
    }
}
