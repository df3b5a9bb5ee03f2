#include "feedback/app/PageContainerDlg.h"

#include "feedback/PageScroll.h"
#include "feedback/PcProbes.h"
#include "feedback/app/DialogLines.h"

#include "platform/ui/ScrollBars.h"

// clang-format off
BEGIN_MESSAGE_MAP(CPageContainerDlg, CDialog)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()
// clang-format on

CPageContainerDlg::CPageContainerDlg()
    : m_general(this)
    , m_bugReport(this)
{
    feedback::ReadInstallPath(m_bugReport.m_installFolder);
}

BOOL CPageContainerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    feedback::PlaceOnDialogLines(*this, kTemplateId);
    RECT client {};
    GetClientRect(&client);
    m_general.Create(CGeneralFeedbackPage::kTemplateId, this);
    m_general.MoveWindow(client.left, client.top, client.right - client.left, feedback::kGeneralPageHeight);
    m_bugReport.Create(CBugReportPage::kTemplateId, this);
    m_bugReport.MoveWindow(client.left, client.top, client.right - client.left, feedback::kBugPageHeight);
    SwitchPage(true);
    return TRUE;
}

void CPageContainerDlg::SwitchPage(bool general)
{
    if (general) {
        SetScrollRange(SB_VERT, 0, feedback::kGeneralPageRange, FALSE);
        m_general.ShowWindow(SW_SHOW);
        m_bugReport.ShowWindow(SW_HIDE);
    } else {
        SetScrollRange(SB_VERT, 0, feedback::kBugPageRange, TRUE);
        m_bugReport.ShowWindow(SW_SHOW);
        m_general.ShowWindow(SW_HIDE);
    }
}

void CPageContainerDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    const int current = GetScrollPos(SB_VERT);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    RECT client {};
    GetClientRect(&client);
    const int next = feedback::ScrolledPagePosition(code, current, static_cast<int>(position), maximum,
        client.bottom - client.top);
    // The pages are child windows: they move with the contents.
    ScrollWindow(0, current - next);
    SetScrollPos(SB_VERT, next, TRUE);
    CDialog::OnVScroll(code, position, bar);
}
