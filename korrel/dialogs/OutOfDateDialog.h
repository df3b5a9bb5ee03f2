#pragma once

// The notice that a categorised drive no longer matches the disk (template 275): shown without a
// parent while the library keeps it, dismissed with OK.

#include "platform/ui/afx/AfxDialog.h"

#include "fslib/host/HostServices.h"

#include <memory>

namespace korrel {

inline constexpr UINT kOutOfDateTemplate = 275;

class OutOfDateDialog : public CDialog {
protected:
    // OK only hides the notice; the window goes with its object.
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
};

class OutOfDateNotice : public CDialogOutOfDateInt {
public:
    // Makes the notice's window, shows it and brings it to the front.
    OutOfDateNotice();
    ~OutOfDateNotice() override;
    OutOfDateDialog& Dialog() { return *m_dialog; }

private:
    std::unique_ptr<OutOfDateDialog> m_dialog;
};

} // namespace korrel
