/*
 * Asks before a drop whether to copy or move the dragged item to a target. SetTexts must be called
 * before DoModal, since OnInitDialog builds the question from what it stores. The question is the
 * text control's own template, filled with the verb, what is dragged and the destination. Each
 * button ends the dialog with its own answer.
 */
#include "korrel/dialogs/ConfirmDragDialog.h"

#include "korrel/display/ShownName.h"

#include "korrel/dialogs/TemplateText.h"

namespace korrel {

namespace {

// Used only when the dialog's text control holds no template.
constexpr const char* kDragQuestionFallback = "Are you sure you want to %1 %2 to %3 ?";

} // namespace

BEGIN_MESSAGE_MAP(ConfirmDragDialog, CDialog)
ON_BN_CLICKED(kConfirmDragYes, OnYes)
ON_BN_CLICKED(kConfirmDragNo, OnNo)
ON_BN_CLICKED(kConfirmDragDontAsk, OnDontAsk)
END_MESSAGE_MAP()

ConfirmDragDialog::ConfirmDragDialog(CWnd* parent)
    : CDialog(kConfirmDragTemplate, parent)
{
}

void ConfirmDragDialog::SetTexts(const CString& objectName, const CString& destinationName, BOOL move, BOOL several,
    BOOL offerDontAsk)
{
    m_objectName = objectName;
    m_destinationName = destinationName;
    m_move = move;
    m_several = several;
    m_offerDontAsk = offerDontAsk;
}

BOOL ConfirmDragDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString templateText;
    GetDlgItemText(kConfirmDragText, templateText);
    if (templateText.IsEmpty())
        templateText = kDragQuestionFallback;
    // %1 becomes "move" or "copy"; %2 becomes "the selected files" when several items are dragged,
    // else the object's shown name; %3 becomes the destination's shown name.
    m_question = FillTemplate(templateText.view(),
        { m_move ? "move" : "copy", m_several ? std::string("the selected files") : ShownName(m_objectName.view()),
            ShownName(m_destinationName.view()) });
    SetDlgItemText(kConfirmDragText, m_question.c_str());
    // The "Don't ask" button is shown or hidden by the flag, whatever the template itself sets.
    if (CWnd* dontAsk = GetDlgItem(kConfirmDragDontAsk))
        dontAsk->ShowWindow(m_offerDontAsk ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void ConfirmDragDialog::OnYes()
{
    // Only Yes reads the controls back before closing; No and Don't ask close at once.
    UpdateData(TRUE);
    EndDialog(kDragAnswerYes);
}

void ConfirmDragDialog::OnNo()
{
    EndDialog(kDragAnswerNo);
}

void ConfirmDragDialog::OnDontAsk()
{
    EndDialog(kDragAnswerDontAsk);
}

} // namespace korrel
