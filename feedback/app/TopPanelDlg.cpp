/*
 * Sets up the top panel, which creates a child text dialog holding the fixed introduction and
 * stretches it to the panel's width and a fixed height. The text dialog covers itself with paper
 * on erase, then paints its string over it into a fixed rectangle.
 */
#include "feedback/app/TopPanelDlg.h"

#include "feedback/app/DialogLines.h"
#include "feedback/app/PageText.h"
#include "feedback/app/PaperBackground.h"

#include "suite/dialogs/ScrollingMessageDialog.h"

#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"

// clang-format off
BEGIN_MESSAGE_MAP(CTopTextDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTopPanelDlg, CDialog)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr const char* kTopIntroduction
    = "Welcome to Tarvik Feedback, your line to the people who make Quib, Korrel and their companions. Tell us what "
      "you think of our products on the General Feedback page, or choose Bug Report to tell us about a problem. "
      "When you have answered, choose how to send it - by post, e-mail or fax: your answers are put into a "
      "document that opens for you to print, fax or send.";

// Same as the bottom of kTopTextRect, so the child is just as tall as the text's rectangle.
constexpr int kTopTextHeight = 800;
constexpr RECT kTopTextRect { 4, 0, 600, 800 };

} // namespace

CTopTextDlg::CTopTextDlg()
    : m_text(kTopIntroduction)
{
}

BOOL CTopTextDlg::OnEraseBkgnd(CDC* dc)
{
    feedback::ErasePaper(*this, dc);
    // TRUE reports the background as erased, so the paper is not painted over.
    return TRUE;
}

void CTopTextDlg::OnPaint()
{
    CPaintDC paint(this);
    if (paint.GetSafeHdc() == nullptr)
        return;
    // Transparent, so the paper shows between the letters.
    SetBkMode(paint.GetSafeHdc(), TRANSPARENT);
    feedback::DrawPageText(GetSafeHwnd(), paint.GetSafeHdc(), { m_text.c_str(), kTopTextRect, 8, feedback::kPagePlain });
}

BOOL CTopPanelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    feedback::PlaceOnDialogLines(*this, kTemplateId);
    m_text.Create(CTopTextDlg::kTemplateId, this);
    m_text.ShowWindow(SW_SHOW);
    RECT window {};
    GetWindowRect(&window);
    // Width comes from the panel's window rectangle, which includes its border.
    m_text.MoveWindow(0, 0, window.right - window.left, kTopTextHeight);
    // With a range of 0 to 0, the scroll bar has nothing to move.
    SetScrollRange(SB_VERT, 0, 0, TRUE);
    return TRUE;
}

void CTopPanelDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    suite::ScrollContentsVertically(*this, code, position);
    CDialog::OnVScroll(code, position, bar);
}
