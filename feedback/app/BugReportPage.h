#pragma once
// The Bug Report page (template 143): the problem, the contact address, the tests of the PC
// ("Push to test", at most once per run, each switchable), the programs that ran and the
// resources, and the Post, Email and Fax buttons that build "output.rtf".

#include "feedback/BugReport.h"
#include "feedback/app/GeneralFeedbackPage.h"

#include <array>

class CBugReportPage : public CDialog {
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

    CString m_installFolder;

    const feedback::BugAnswers& Answers() const { return m_answers; }
    const feedback::BugTestResults& Results() const { return m_results; }
    void SetSendServices(feedback::SendServicesFactory services) { m_services = std::move(services); }
    // "Push to test".
    void RunTests();

protected:
    void OnShowWindow(BOOL show, UINT status);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnGeneralFeedback();
    void OnFax();
    void OnEmail();
    void OnPost();
    DECLARE_MESSAGE_MAP()

private:
    void Send(feedback::SendKind kind, const feedback::ButtonFaces& button);

    feedback::BugAnswers m_answers;
    int m_spareSwitch { 1 };
    feedback::BugTestResults m_results;
    CPageContainerDlg* m_container;
    std::array<MaskedBitmap, 4> m_pictures;
    feedback::ButtonFaces m_faxFaces { kFaxButton, 252, 251 };
    feedback::ButtonFaces m_postFaces { kPostButton, 253, 254 };
    feedback::ButtonFaces m_emailFaces { kEmailButton, 264, 263 };
    feedback::SendServicesFactory m_services;
};
