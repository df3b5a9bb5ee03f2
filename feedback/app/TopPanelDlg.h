#pragma once
// The top panel (template 131) and its text panel (template 132) with the introduction. The panel
// has a scroll bar's handler but a range of 0 to 0, so it never scrolls, however long its text.

#include "platform/ui/afx/AfxDialog.h"

class CTopTextDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 132;

    CTopTextDlg();

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
};

class CTopPanelDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 131;

    BOOL OnInitDialog() override;
    CTopTextDlg& Text() { return m_text; }

protected:
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CTopTextDlg m_text;
};
