#pragma once

// The small help box a right click on a toolbar button opens: three tabs over a text box, named
// after the button's command.

#include "platform/ui/afx/AfxCmn.h"
#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kHelpTopicTemplate = 184;
inline constexpr UINT kHelpTopicTabs = 1061;
inline constexpr UINT kHelpTopicText = 1062;

class HelpTopicDialog : public CDialog {
public:
    HelpTopicDialog(UINT commandId, CWnd* parent);

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnTabChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_commandId;
    CTabCtrl m_tabs;
};

} // namespace korrel
