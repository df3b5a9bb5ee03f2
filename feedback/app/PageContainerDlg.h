#pragma once
// The page container (template 130): a bordered child with a vertical scroll bar holding the two
// pages, each as tall as its page; its scroll bar moves the pages in lines of 10 and pages of the
// client height less 20.

#include "feedback/app/BugReportPage.h"
#include "feedback/app/GeneralFeedbackPage.h"

class CPageContainerDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 130;

    // Builds both pages; the Bug Report page learns the install folder.
    CPageContainerDlg();

    BOOL OnInitDialog() override;
    // True shows the General Feedback page, false the Bug Report page, each with its range; the
    // position stays. A focus within the page that goes moves to the same control of the page shown
    // (the radio button just chosen), so Tab goes on through the page the user sees.
    void SwitchPage(bool general);

    CGeneralFeedbackPage& General() { return m_general; }
    CBugReportPage& BugReport() { return m_bugReport; }

    // Scrolls the shown page so that the control is in sight.
    void ShowControl(HWND control);
    // The control of a page that last took the focus (null: none yet, or it is gone).
    HWND LastFocusedControl() const;

protected:
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    LRESULT OnControlFocused(WPARAM control, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Moves the pages to the position (the contents move by the change) and sets the bar.
    void ScrollTo(int position);

    CGeneralFeedbackPage m_general;
    CBugReportPage m_bugReport;
    HWND m_lastFocused { nullptr };
    bool m_switching { false }; // a page switch moves the focus without scrolling
};
