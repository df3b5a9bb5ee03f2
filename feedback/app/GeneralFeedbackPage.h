#pragma once
// The General Feedback page (template 142): the questionnaire, the PC's processor and memory, the
// explorer's score, thirteen comment boxes, and the Post, Email and Fax buttons that build
// "output.rtf" and hand it to the desktop.

#include "feedback/GeneralFeedback.h"
#include "feedback/SendDocument.h"
#include "feedback/app/ButtonFaces.h"

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/ui/afx/AfxDialog.h"

#include <array>
#include <functional>

class CPageContainerDlg;

namespace feedback {
using SendServicesFactory = std::function<SendServices(HWND owner)>;
}

class CGeneralFeedbackPage : public CDialog {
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

    const feedback::GeneralAnswers& Answers() const { return m_answers; }
    void SetSendServices(feedback::SendServicesFactory services) { m_services = std::move(services); }

protected:
    void OnShowWindow(BOOL show, UINT status);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnBugReport();
    void OnFax();
    void OnEmail();
    void OnPost();
    DECLARE_MESSAGE_MAP()

private:
    void Send(feedback::SendKind kind, const feedback::ButtonFaces& button);

    feedback::GeneralAnswers m_answers;
    feedback::GeneralProbeTexts m_probes;
    std::array<MaskedBitmap, 3> m_pictures;
    feedback::ButtonFaces m_faxFaces { kFaxButton, 252, 251 };
    feedback::ButtonFaces m_postFaces { kPostButton, 253, 254 };
    feedback::ButtonFaces m_emailFaces { kEmailButton, 264, 263 };
    CPageContainerDlg* m_container;
    feedback::SendServicesFactory m_services;
};
