/*
 * Asks for a new file type and its description; DoDataExchange moves both edit texts to and from
 * the public members.
 */
#include "korrel/dialogs/NewFileTypeDialog.h"

namespace korrel {

NewFileTypeDialog::NewFileTypeDialog(CWnd* parent)
    : CDialog(kNewFileTypeTemplate, parent)
{
}

void NewFileTypeDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, kNewFileTypeType, m_type);
    DDX_Text(exchange, kNewFileTypeDescription, m_description);
}

} // namespace korrel
