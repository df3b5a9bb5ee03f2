#pragma once
// The Bug Report page (template 143): the problem, the contact address, the tests of the PC
// ("Push to test", at most once per run, each switchable), the programs that ran and the
// resources, and the Post, Email and Fax buttons that build "output.rtf".

#include "feedback/BugReport.h"
#include "feedback/app/FeedbackPage.h"
#include "feedback/app/PageText.h"

class CBugReportPage : public CFeedbackPage {
public:
    static constexpr UINT kTemplateId = 143;
    static constexpr int kGeneralRadio = 1097;
    static constexpr int kBugReportRadio = 1098;
    static constexpr int kTestButton = 1146;
    static constexpr int kPostButton = 1003;
    static constexpr int kEmailButton = 1150;
    static constexpr int kFaxButton = 1004;
    static constexpr int kCountryList = 1106;
    // The switch without a test.
    static constexpr int kSpareSwitch = 1044;

    explicit CBugReportPage(CPageContainerDlg* container);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool HasAnswers() override;

    CString m_installFolder;

    const feedback::BugAnswers& Answers() const { return m_answers; }
    const feedback::BugTestResults& Results() const { return m_results; }
    // The texts the page paints, in order, with the tests' values as they stand.
    feedback::PaintedTexts PaintedTexts() const;
    // "Push to test".
    void RunTests();

protected:
    std::optional<feedback::MissingAnswer> FirstMissingAnswer() const override;
    // Tests still pending run first, once; their values show on the page too.
    feedback::DocumentRuns DocumentFor(feedback::SendKind kind, const CString& date) override;
    void OnShowWindow(BOOL show, UINT status);
    void OnPaint();
    void OnGeneralFeedback();
    DECLARE_MESSAGE_MAP()

private:
    feedback::BugAnswers m_answers;
    int m_spareSwitch { 1 };
    feedback::BugTestResults m_results;
};
