#pragma once
// The Feedback program's one dialog (template 102): a left margin with the title and the "Tell
// Us" and "Cancel" buttons drawn as pictures, the top panel with the introduction, and the page
// container with the General Feedback and Bug Report pages. Before it shows it warns of a screen
// with too few colours or large fonts.

#include "feedback/app/ButtonFaces.h"
#include "feedback/app/PageContainerDlg.h"
#include "feedback/app/PageText.h"
#include "feedback/app/TopPanelDlg.h"

class CFeedbackDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT kIconId = 128;
    static constexpr int kTellUsButton = 1002;
    static constexpr int kPrintButton = 1000;

    explicit CFeedbackDlg(CWnd* parent = nullptr);
    ~CFeedbackDlg() override;

    BOOL OnInitDialog() override;
    // Enter in a field must not end the program and lose what was typed.
    void OnOK() override { }
    void OnCancel() override;
    // Hides both pages, gives the margin buttons their normal faces and scrolls back to the top.
    void HideAllPages();

    CPageContainerDlg& Container() { return m_container; }
    // The texts the margin paints.
    feedback::PaintedTexts PaintedTexts() const;
    void SetSendServices(const feedback::SendServicesFactory& services);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HCURSOR OnQueryDragIcon();
    void OnTellUs();
    void OnPrint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowDisplayWarnings();

    HICON m_icon { nullptr };
    CTopPanelDlg m_topPanel;
    CPageContainerDlg m_container;
    feedback::ButtonFaces m_tellUsFaces { kTellUsButton, 193, 186 };
    feedback::ButtonFaces m_cancelFaces { IDCANCEL, 189, 182 };
    feedback::ButtonFaces m_printFaces { kPrintButton, 192, 185 };
};
