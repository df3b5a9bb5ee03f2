/*
 * Edits an element's name through data exchange: OK is enabled only while the name is not empty,
 * and OnOK either hands back the original name untouched or checks the whole name with AcceptName
 * before closing.
 */
#include "korrel/dialogs/RenameFileDialog.h"

#include "korrel/display/ShownName.h"

#include "korrel/dialogs/NameEntry.h"

#include "fslib/tree/FileElement.h"

namespace korrel {

BEGIN_MESSAGE_MAP(RenameFileDialog, CDialog)
ON_EN_CHANGE(kNameEditControl, OnNameChange)
END_MESSAGE_MAP()

RenameFileDialog::RenameFileDialog(CWnd* parent, const CFileElement& element)
    : CDialog(kRenameFileTemplate, parent)
    , m_newName(ShownName(element.GetDisplayName()))
    , m_oldName(element.GetDisplayName())
    , m_shownName(m_newName)
{
    // The prompt quotes the name in its shown form, not its own bytes.
    m_prompt.Format("Enter the new name for %s", m_newName.c_str());
}

void RenameFileDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, kNamePromptControl, m_prompt);
    DDX_Text(exchange, kNameEditControl, m_newName);
    DDV_MaxChars(exchange, m_newName, kLongestName);
}

BOOL RenameFileDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    FocusWholeName(*this);
    // Run once here so that OK starts in the right state for the initial name.
    OnNameChange();
    return FALSE;
}

void RenameFileDialog::OnNameChange()
{
    EnableOkForName(*this);
}

void RenameFileDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A name left exactly as shown skips the checks, and NewName then holds the element's original
    // bytes rather than their shown form.
    if (m_newName == m_shownName) {
        m_newName = m_oldName;
        EndDialog(IDOK);
        return;
    }
    if (!AcceptName(*this, m_newName, NameCheck::Whole))
        return;
    EndDialog(IDOK);
}

} // namespace korrel
