/*
 * Helpers the name dialogs call on their name edit control: select its whole text, enable OK only
 * while it holds a non-blank character, and check a name at OK, showing the problem in a box
 * titled with the dialog's caption.
 */
#include "korrel/dialogs/NameEntry.h"

#include "korrel/dialogs/NameRules.h"
#include "korrel/dialogs/RenameFileDialog.h"

#include "platform/ui/MessageBox.h"

namespace korrel {

void FocusWholeName(CDialog& dialog)
{
    if (CWnd* edit = dialog.GetDlgItem(kNameEditControl)) {
        dialog.GotoDlgCtrl(edit);
        // Selecting 0 to -1 selects the whole text.
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

void EnableOkForName(CDialog& dialog)
{
    CString name;
    dialog.GetDlgItemText(kNameEditControl, name);
    if (CWnd* ok = dialog.GetDlgItem(IDOK))
        ok->EnableWindow(name.view().find_first_not_of(' ') != std::string_view::npos);
}

bool AcceptName(CDialog& dialog, const CString& name, NameCheck check)
{
    // Names with characters the callers refuse pass here, since the callers report those
    // themselves.
    if (check == NameCheck::LeftToCaller && HasCallerRefusedCharacter(name.view()))
        return true;
    const char* problem = PlainNameProblem(name.view());
    if (problem == nullptr)
        return true;
    CString caption;
    dialog.GetWindowText(caption);
    ::MessageBox(dialog.m_hWnd, problem, caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    FocusWholeName(dialog);
    return false;
}

} // namespace korrel
