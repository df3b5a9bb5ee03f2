#pragma once

// The About box: a panel of the program's name, version and a few words, taller than the box,
// scrolled by the box's own scroll bar (lines of 10, pages of 50).

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kAboutTemplate = 100;
inline constexpr UINT kAboutPanelTemplate = 268;
inline constexpr int kAboutPanelHeight = 2500;
inline constexpr int kAboutScrollLimit = 1916;

class AboutDialog : public CDialog {
public:
    explicit AboutDialog(CWnd* parent = nullptr);
    CDialog& Panel() { return m_panel; }

protected:
    BOOL OnInitDialog() override;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CDialog m_panel;
};

} // namespace korrel
