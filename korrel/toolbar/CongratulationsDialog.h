#pragma once

// The congratulation on a full score (dialog 296): a picture, an OK button, and a sound that
// plays while the dialog shows.

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

class CongratulationsDialog : public CDialog {
public:
    explicit CongratulationsDialog(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
};

} // namespace korrel
