/*
 * Builds the About box by sizing its taller panel into the client area and letting the box's
 * vertical scroll bar move that panel.
 */
#include "korrel/app/AboutDialog.h"

#include "suite/dialogs/ScrollingMessageDialog.h"

#include "platform/ui/ScrollBars.h"

namespace korrel {

BEGIN_MESSAGE_MAP(AboutDialog, CDialog)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

AboutDialog::AboutDialog(CWnd* parent)
    : CDialog(kAboutTemplate, parent)
{
}

BOOL AboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_panel.Create(kAboutPanelTemplate, this);
    m_panel.ShowWindow(SW_SHOW);
    RECT window {};
    GetWindowRect(&window);
    RECT client {};
    GetClientRect(&client);
    // The panel takes the whole window's width, frame included, and is 2500 high, so most of it
    // lies below the client area until it is scrolled.
    m_panel.MoveWindow(client.left, client.top, window.right - window.left, kAboutPanelHeight);
    // FALSE leaves the redraw to the first paint; the range ends at 1916, not at the panel's
    // height.
    SetScrollRange(SB_VERT, 0, kAboutScrollLimit, FALSE);
    return TRUE;
}

void AboutDialog::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    suite::ScrollContentsVertically(*this, code, position);
    CDialog::OnVScroll(code, position, bar);
}

} // namespace korrel
