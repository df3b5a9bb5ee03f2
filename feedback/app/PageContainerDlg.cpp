/*
 * Owns both pages as child windows, created in OnInitDialog at the client's top-left, and one
 * vertical scroll bar serves both, its range switched with the page. Controls report the focus
 * through kControlFocused, which the container answers by scrolling the control into sight unless
 * a page switch is moving the focus.
 */
#include "feedback/app/PageContainerDlg.h"

#include "feedback/PageScroll.h"
#include "feedback/PcProbes.h"
#include "feedback/app/DialogLines.h"
#include "feedback/app/FocusFollow.h"

#include "platform/ui/ScrollBars.h"

// clang-format off
BEGIN_MESSAGE_MAP(CPageContainerDlg, CDialog)
    ON_WM_VSCROLL()
    ON_MESSAGE(feedback::kControlFocused, OnControlFocused)
END_MESSAGE_MAP()
// clang-format on

CPageContainerDlg::CPageContainerDlg()
    : m_general(this)
    , m_bugReport(this)
{
    // The install folder is read into the Bug Report page at construction, before any window
    // exists.
    feedback::ReadInstallPath(m_bugReport.m_installFolder);
}

BOOL CPageContainerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog lines are applied before the client rectangle is read, so the pages take the
    // laid-out width.
    feedback::PlaceOnDialogLines(*this, kTemplateId);
    RECT client {};
    GetClientRect(&client);
    m_general.Create(CGeneralFeedbackPage::kTemplateId, this);
    // Each page gets its own height, not the client's; the scroll bar covers what lies below the
    // client area.
    m_general.MoveWindow(client.left, client.top, client.right - client.left, feedback::kGeneralPageHeight);
    m_bugReport.Create(CBugReportPage::kTemplateId, this);
    m_bugReport.MoveWindow(client.left, client.top, client.right - client.left, feedback::kBugPageHeight);
    // Hooked only after Create, when the pages' controls exist.
    feedback::ReportFocusOfControls(m_general);
    feedback::ReportFocusOfControls(m_bugReport);
    SwitchPage(true);
    return TRUE;
}

void CPageContainerDlg::SwitchPage(bool general)
{
    CWnd& leaving = general ? static_cast<CWnd&>(m_bugReport) : static_cast<CWnd&>(m_general);
    CWnd& shown = general ? static_cast<CWnd&>(m_general) : static_cast<CWnd&>(m_bugReport);
    const HWND focus = ::GetFocus();
    // Checked before the pages are shown or hidden.
    const bool focusLeaves = focus != nullptr && leaving.GetSafeHwnd() != nullptr && ::IsChild(leaving.GetSafeHwnd(), focus);
    if (general) {
        SetScrollRange(SB_VERT, 0, feedback::kGeneralPageRange, FALSE);
        m_general.ShowWindow(SW_SHOW);
        m_bugReport.ShowWindow(SW_HIDE);
    } else {
        SetScrollRange(SB_VERT, 0, feedback::kBugPageRange, TRUE);
        m_bugReport.ShowWindow(SW_SHOW);
        m_general.ShowWindow(SW_HIDE);
    }
    if (!focusLeaves)
        return;
    // A hidden control keeps no focus the user can follow: Tab from it would leave the page. The
    // page keeps its scroll position all the same.
    const HWND same = ::GetDlgItem(shown.GetSafeHwnd(), ::GetDlgCtrlID(focus));
    // The hooked control sends kControlFocused during SetFocus, so the flag makes OnControlFocused
    // record the control without scrolling.
    m_switching = true;
    ::SetFocus(same != nullptr && ::IsWindowVisible(same) && ::IsWindowEnabled(same) ? same : shown.GetSafeHwnd());
    m_switching = false;
}

void CPageContainerDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    const int current = GetScrollPos(SB_VERT);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    RECT client {};
    GetClientRect(&client);
    // ScrolledPagePosition works out the new position from the scroll code, the current position,
    // the thumb position, the range's maximum and the client height.
    ScrollTo(feedback::ScrolledPagePosition(code, current, static_cast<int>(position), maximum, client.bottom - client.top));
    CDialog::OnVScroll(code, position, bar);
}

void CPageContainerDlg::ScrollTo(int position)
{
    // The pages are child windows: they move with the contents.
    ScrollWindow(0, GetScrollPos(SB_VERT) - position);
    SetScrollPos(SB_VERT, position, TRUE);
}

void CPageContainerDlg::ShowControl(HWND control)
{
    const HWND page = ::GetParent(control);
    // Only controls whose parent is one of the two pages are scrolled to.
    if (page != m_general.GetSafeHwnd() && page != m_bugReport.GetSafeHwnd())
        return;
    RECT rect {};
    ::GetWindowRect(control, &rect);
    // The control's corners in the page's coordinates give its top and bottom on the page, which
    // PositionShowing compares with the current position and client height.
    POINT corners[2] { { rect.left, rect.top }, { rect.right, rect.bottom } };
    ::ScreenToClient(page, &corners[0]);
    ::ScreenToClient(page, &corners[1]);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    RECT client {};
    GetClientRect(&client);
    const int current = GetScrollPos(SB_VERT);
    const int next = feedback::PositionShowing(current, corners[0].y, corners[1].y, maximum, client.bottom - client.top);
    if (next != current)
        ScrollTo(next);
}

LRESULT CPageContainerDlg::OnControlFocused(WPARAM control, LPARAM)
{
    // Recorded even during a page switch, so LastFocusedControl stays current.
    m_lastFocused = reinterpret_cast<HWND>(control);
    if (!m_switching)
        ShowControl(m_lastFocused);
    return 0;
}

HWND CPageContainerDlg::LastFocusedControl() const
{
    // IsWindow answers null for a control that has been destroyed since it took the focus.
    return m_lastFocused != nullptr && ::IsWindow(m_lastFocused) ? m_lastFocused : nullptr;
}
