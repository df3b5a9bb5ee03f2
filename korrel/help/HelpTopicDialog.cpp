/*
 * Titles the box with the command id, adds three tabs and puts placeholder text in the text
 * control. Each tab change then rewrites that text with the new tab's index.
 */
#include "korrel/help/HelpTopicDialog.h"

#include "platform/ui/CommCtrl.h"

#include <cstdio>

namespace korrel {

BEGIN_MESSAGE_MAP(HelpTopicDialog, CDialog)
ON_NOTIFY(TCN_SELCHANGE, kHelpTopicTabs, OnTabChanged)
END_MESSAGE_MAP()

HelpTopicDialog::HelpTopicDialog(UINT commandId, CWnd* parent)
    : CDialog(kHelpTopicTemplate, parent)
    , m_commandId(commandId)
{
}

void HelpTopicDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kHelpTopicTabs, m_tabs);
}

BOOL HelpTopicDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_tabs to its control before any items are
    // inserted.
    CDialog::OnInitDialog();
    char caption[64];
    std::snprintf(caption, sizeof caption, "Korrel Help - <ID %d", static_cast<int>(m_commandId));
    SetWindowText(caption);
    m_tabs.InsertItem(0, "What it does");
    m_tabs.InsertItem(1, "Why it's needed");
    m_tabs.InsertItem(2, "How it works");
    SetDlgItemText(kHelpTopicText, "Tab 0");
    return TRUE;
}

void HelpTopicDialog::OnTabChanged(NMHDR*, LRESULT* result)
{
    char text[32];
    // GetCurSel gives a zero-based index, so the first tab reads 0.
    std::snprintf(text, sizeof text, "This is now tab %d", m_tabs.GetCurSel());
    SetDlgItemText(kHelpTopicText, text);
    *result = 0;
}

} // namespace korrel
