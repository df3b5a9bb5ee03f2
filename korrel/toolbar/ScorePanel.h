#pragma once

// The score panel inside the toolbar (child dialog 250): the skill rank's badge and text for the
// topics the user has marked known, and the time the explorer has been used, over a background
// that shows whether the help window is up. A full score earns the congratulation.

#include "korrel/Forward.h"
#include "korrel/help/Congratulation.h"
#include "korrel/help/OVHelp.h"

#include "platform/core/CTime.h"
#include "platform/ui/afx/AfxDialog.h"

#include <functional>

namespace korrel {

class ScorePanel : public CDialog, public ScoreDisplay {
public:
    ScorePanel();

    BOOL Create(CWnd* parent);
    void SetDocument(CExplorerDoc* document) { m_document = document; }
    void SetUsage(CTime runStart, CTimeSpan savedUsage);
    CTime RunStart() const { return m_runStart; }
    CTimeSpan SavedUsage() const { return m_savedUsage; }

    // Repaints when the help window's visibility or the known count changed; a full score earns
    // the congratulation once the panes are ready.
    void SetScore(int known, int total, bool helpVisible) override;
    int Known() const { return m_known; }
    int Total() const { return m_total; }
    bool HelpVisible() const { return m_helpVisible; }
    // The usage text: "Timer: 0 days, 01 hrs, 05 mins".
    CString TimerText() const;

    // Shows the congratulation; a dialog by default (tests replace it).
    std::function<void()> m_congratulate;

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CExplorerDoc* m_document { nullptr };
    bool m_helpVisible { false };
    int m_known { 0 };
    int m_total { 0 };
    CTime m_runStart;
    CTimeSpan m_savedUsage;
    Congratulation m_congratulation;
};

// The badge bitmap of the rank a percentage earns.
UINT RankBadgeBitmap(double percentage);

} // namespace korrel
