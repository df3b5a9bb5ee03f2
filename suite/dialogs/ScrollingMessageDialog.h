#pragma once

// Templates 288 (the dialog, with OK) and 289 (panel and pane, children without controls) come
// from the program's resources; a program with its own numbers for them names them.
//
// A longer warning with a caption and OK: the text, drawn with DrawTextInFont (size 8), stands in
// a pane taller than the dialog, inside a panel whose scroll bar moves it. The explorer warns with
// it at start, the preview generator of large fonts; the explorer's About box and Feedback's
// message scroll by the same rule (ScrolledPosition).
//
// Lengths are at the screen's scale s = horizontal pixels per inch / 96, truncated to pixels.

#include "platform/ui/afx/AfxDialog.h"

namespace suite {

inline constexpr UINT kScrollingMessageDialogTemplate = 288;
inline constexpr UINT kScrollingMessagePanelTemplate = 289;

struct ScrollingMessageLayout {
    explicit ScrollingMessageLayout(int pixelsPerInchX);
    int Scaled(double length) const { return static_cast<int>(length * scale); }
    // The pane's text rectangle before measuring; the text column is 5 to 170 s.
    RECT PaneText() const { return { 5, 5, Scaled(170), Scaled(2500) }; }
    SIZE Pane() const { return { Scaled(200), Scaled(900) }; }
    RECT PanelText() const { return { 5, 5, Scaled(170), Scaled(25) }; }
    SIZE Panel() const { return { Scaled(195), Scaled(235) }; }

    double scale;
};

// The position a vertical scroll request leads to from `position`: lines of 10, pages of 50, the
// thumb where it is dragged, within 0 to `limit`; top, bottom and end of scroll stay.
int ScrolledPosition(UINT code, int position, int thumb, int limit);
// Scrolls a window's contents by that rule with its vertical scroll bar: the contents move by
// exactly the change of position, and the bar's position follows.
void ScrollContentsVertically(CWnd& window, UINT code, UINT thumb);

class ScrollingTextPane : public CDialog {
public:
    // Keeps the text and measures its wrapped height (once the pane has a window).
    void SetText(const CString& text);
    const RECT& TextRect() const { return m_textRect; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Measure();
    CString m_text;
    RECT m_textRect {};
};

class ScrollingMessagePanel : public CDialog {
public:
    explicit ScrollingMessagePanel(UINT paneTemplate = kScrollingMessagePanelTemplate)
        : m_paneTemplate(paneTemplate)
    {
    }
    void SetText(const CString& text);
    ScrollingTextPane& Pane() { return m_pane; }

protected:
    BOOL OnInitDialog() override;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_paneTemplate;
    CString m_text;
    ScrollingTextPane m_pane;
};

class ScrollingMessageDialog : public CDialog {
public:
    explicit ScrollingMessageDialog(CWnd* parent = nullptr, UINT dialogTemplate = kScrollingMessageDialogTemplate,
        UINT panelTemplate = kScrollingMessagePanelTemplate);
    void SetMessage(const CString& text, const CString& caption);
    ScrollingMessagePanel& Panel() { return m_panel; }

protected:
    BOOL OnInitDialog() override;

private:
    UINT m_panelTemplate;
    CString m_text;
    CString m_caption;
    ScrollingMessagePanel m_panel;
};

} // namespace suite
