#pragma once
// The program's start-up warnings: the suite's message dialog on the program's own templates (105,
// the dialog with OK; 104, its panel and pane), laid on the program's dialog lines so that OK
// stands below the panel.

#include "suite/dialogs/ScrollingMessageDialog.h"

namespace feedback {

inline constexpr UINT kMessageTemplate = 105;
inline constexpr UINT kMessagePanelTemplate = 104;

class FeedbackMessageDialog : public suite::ScrollingMessageDialog {
public:
    explicit FeedbackMessageDialog(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
};

} // namespace feedback
