/*
 * Lays the suite's scrolling message dialog on the program's dialog lines once the base class has
 * built its controls.
 */
#include "feedback/app/MessageDialog.h"

#include "feedback/app/DialogLines.h"

namespace feedback {

FeedbackMessageDialog::FeedbackMessageDialog(CWnd* parent)
    : ScrollingMessageDialog(parent, kMessageTemplate, kMessagePanelTemplate)
{
}

BOOL FeedbackMessageDialog::OnInitDialog()
{
    ScrollingMessageDialog::OnInitDialog();
    PlaceOnDialogLines(*this, kMessageTemplate);
    return TRUE;
}

} // namespace feedback
