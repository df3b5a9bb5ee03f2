/*
 * Builds a scrolling message in three nested dialogs: the dialog holds a panel, the panel holds a
 * pane taller than itself, and the pane paints the wrapped text. Text goes from SetMessage to the
 * panel and on to the pane, which measures it once it has a window. The panel's scroll range comes
 * from measuring the same text in its own rectangle. Its scroll messages move the pane with
 * ScrollWindow. All sizes scale with the screen's horizontal pixels per inch.
 */
#include "suite/dialogs/ScrollingMessageDialog.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/gdi/Text.h"
#include "platform/ui/ScrollBars.h"

#include <algorithm>

namespace suite {

namespace {

constexpr int kScrollingTextSize = 8;
constexpr int kScrollLine = 10;
constexpr int kScrollPage = 50;
constexpr int kScreenPixelsPerInch = 96;

int ScreenPixelsPerInchX(CWnd* window)
{
    CClientDC dc(window);
    // Without a device context this falls back to 96, which gives scale 1.
    return dc.m_hDC != nullptr ? dc.GetDeviceCaps(LOGPIXELSX) : kScreenPixelsPerInch;
}

} // namespace

// For example, 120 pixels per inch gives scale 1.25, so Scaled(170) is 212 after truncation.
ScrollingMessageLayout::ScrollingMessageLayout(int pixelsPerInchX)
    : scale(static_cast<double>(pixelsPerInchX) / kScreenPixelsPerInch)
{
}

int ScrolledPosition(UINT code, int position, int thumb, int limit)
{
    switch (code) {
    case SB_LINEUP:
        return std::max(position - kScrollLine, 0);
    case SB_LINEDOWN:
        return std::min(position + kScrollLine, limit);
    case SB_PAGEUP:
        return std::max(position - kScrollPage, 0);
    case SB_PAGEDOWN:
        return std::min(position + kScrollPage, limit);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return thumb;
    default:
        return position;
    }
}

void ScrollContentsVertically(CWnd& window, UINT code, UINT thumb)
{
    const int current = window.GetScrollPos(SB_VERT);
    int minimum = 0;
    int limit = 0;
    window.GetScrollRange(SB_VERT, &minimum, &limit);
    // The upper end of the range clamps line and page steps; for example, position 45 with limit
    // 50 and SB_PAGEDOWN gives 50.
    const int next = ScrolledPosition(code, current, static_cast<int>(thumb), limit);
    // An unchanged position neither scrolls the contents nor redraws the bar.
    if (next == current)
        return;
    // The contents move opposite to the position: going from 0 to 10 scrolls by -10, so the text
    // moves up.
    window.ScrollWindow(0, current - next);
    window.SetScrollPos(SB_VERT, next, TRUE);
}

BEGIN_MESSAGE_MAP(ScrollingTextPane, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

void ScrollingTextPane::SetText(const CString& text)
{
    m_text = text;
    Measure();
}

void ScrollingTextPane::Measure()
{
    // DT_CALCRECT rewrites the rectangle in place, so each measure starts again from the full
    // column rather than from the last result.
    m_textRect = ScrollingMessageLayout(ScreenPixelsPerInchX(this)).PaneText();
    // Before the window exists, only the reset rectangle is kept; OnInitDialog measures again.
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    DrawTextInFont(m_hWnd, dc.m_hDC, kScrollingTextSize, 0, 0, m_text.c_str(), &m_textRect, DT_CALCRECT | DT_WORDBREAK);
}

BOOL ScrollingTextPane::OnInitDialog()
{
    CDialog::OnInitDialog();
    Measure();
    return TRUE;
}

void ScrollingTextPane::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    RECT rect = m_textRect;
    DrawTextInFont(m_hWnd, dc.m_hDC, kScrollingTextSize, 0, 0, m_text.c_str(), &rect, DT_WORDBREAK);
}

BEGIN_MESSAGE_MAP(ScrollingMessagePanel, CDialog)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void ScrollingMessagePanel::SetText(const CString& text)
{
    m_text = text;
    // Both the panel and the pane keep the text, because their windows may not exist yet when it
    // is set.
    m_pane.SetText(text);
}

BOOL ScrollingMessagePanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    const ScrollingMessageLayout layout(ScreenPixelsPerInchX(this));
    // The pane is created, shown and sized at the panel's client origin, then given the text again
    // so that it measures with a window.
    m_pane.Create(m_paneTemplate, this);
    m_pane.ShowWindow(SW_SHOW);
    RECT client {};
    GetClientRect(&client);
    m_pane.MoveWindow(client.left, client.top, layout.Pane().cx, layout.Pane().cy);
    m_pane.SetText(m_text);
    CClientDC dc(this);
    if (dc.m_hDC != nullptr) {
        RECT text = layout.PanelText();
        // The scroll range is set only here, from the text's height in the panel's rectangle minus
        // the client height, so text set after creation leaves the range unchanged.
        DrawTextInFont(m_hWnd, dc.m_hDC, kScrollingTextSize, 0, 0, m_text.c_str(), &text, DT_CALCRECT | DT_WORDBREAK);
        // A text that fits leaves an empty range, and no scroll bar.
        SetScrollRange(SB_VERT, 0, (text.bottom - text.top) - (client.bottom - client.top), TRUE);
    }
    return TRUE;
}

void ScrollingMessagePanel::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    ScrollContentsVertically(*this, code, position);
    CDialog::OnVScroll(code, position, bar);
}

ScrollingMessageDialog::ScrollingMessageDialog(CWnd* parent, UINT dialogTemplate, UINT panelTemplate)
    : CDialog(dialogTemplate, parent)
    , m_panelTemplate(panelTemplate)
    , m_panel(panelTemplate)
{
}

void ScrollingMessageDialog::SetMessage(const CString& text, const CString& caption)
{
    m_text = text;
    m_caption = caption;
    m_panel.SetText(text);
}

BOOL ScrollingMessageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const ScrollingMessageLayout layout(ScreenPixelsPerInchX(this));
    // The panel is placed at the dialog's client origin at its scaled size; the caption is applied
    // only here, after SetMessage has stored it.
    m_panel.Create(m_panelTemplate, this);
    m_panel.ShowWindow(SW_SHOW);
    RECT client {};
    GetClientRect(&client);
    m_panel.MoveWindow(client.left, client.top, layout.Panel().cx, layout.Panel().cy);
    SetWindowText(m_caption.c_str());
    return TRUE;
}

} // namespace suite
