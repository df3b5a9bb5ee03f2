/*
 * Asks for one line of text modally: Ask resets the text, runs the dialog and copies the text out
 * only on IDOK. While the dialog is open, OK is enabled only for non-empty text, and AcceptName
 * checks the text at OK.
 */
#include "korrel/dialogs/StringInputDialog.h"

#include "korrel/dialogs/NameEntry.h"
#include "korrel/dialogs/RenameFileDialog.h"

namespace korrel {

BEGIN_MESSAGE_MAP(StringInputDialog, CDialog)
ON_EN_CHANGE(kNameEditControl, OnTextChange)
END_MESSAGE_MAP()

StringInputDialog::StringInputDialog(CWnd* parent)
    : CDialog(kStringInputTemplate, parent)
{
}

int StringInputDialog::Ask(const CString& caption, const CString& prompt, CString& result)
{
    m_caption = caption;
    m_prompt = prompt;
    // The text is cleared on each call, so a reused dialog never opens with the previous answer.
    m_text.Empty();
    if (DoModal() != IDOK)
        return 0;
    result = m_text;
    return 1;
}

void StringInputDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, kNamePromptControl, m_prompt);
    DDX_Text(exchange, kNameEditControl, m_text);
    DDV_MaxChars(exchange, m_text, kLongestName);
}

BOOL StringInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption.c_str());
    FocusWholeName(*this);
    OnTextChange();
    return FALSE;
}

void StringInputDialog::OnTextChange()
{
    EnableOkForName(*this);
}

void StringInputDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A refused text keeps the dialog open with the text still in place for the user to correct.
    if (!AcceptName(*this, m_text, NameCheck::LeftToCaller))
        return;
    EndDialog(IDOK);
}

} // namespace korrel
