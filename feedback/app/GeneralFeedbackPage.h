#pragma once
// The General Feedback page (template 142): the questionnaire, the PC's processor and memory, the
// explorer's score, thirteen comment boxes, and the Post, Email and Fax buttons that build
// "output.rtf" and hand it to the desktop.

#include "feedback/GeneralFeedback.h"
#include "feedback/app/FeedbackPage.h"
#include "feedback/app/PageText.h"

class CGeneralFeedbackPage : public CFeedbackPage {
public:
    static constexpr UINT kTemplateId = 142;
    static constexpr int kGeneralRadio = 1097;
    static constexpr int kBugReportRadio = 1098;
    static constexpr int kPostButton = 1103;
    static constexpr int kEmailButton = 1100;
    static constexpr int kFaxButton = 1102;
    static constexpr int kNameEdit = 1019;
    static constexpr int kAddressEdit = 1020;
    static constexpr int kEmailEdit = 1034;

    explicit CGeneralFeedbackPage(CPageContainerDlg* container);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool HasAnswers() override;

    const feedback::GeneralAnswers& Answers() const { return m_answers; }
    // The texts the page paints, in order, with the probe texts of its last painting.
    feedback::PaintedTexts PaintedTexts() const;

protected:
    std::optional<feedback::MissingAnswer> FirstMissingAnswer() const override;
    feedback::DocumentRuns DocumentFor(feedback::SendKind kind, const CString& date) override;
    void OnShowWindow(BOOL show, UINT status);
    void OnPaint();
    void OnBugReport();
    DECLARE_MESSAGE_MAP()

private:
    feedback::GeneralAnswers m_answers;
    feedback::GeneralProbeTexts m_probes;
};
