#pragma once

// The explorer's main frame. So far it is the empty window the panes will fill: it tells the
// single-instance guard its class once it exists and closes the start-up splash.

#include "platform/ui/afx/AfxDocView.h"
#include "platform/ui/afx/AfxWin.h"

namespace korrel {

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame() = default;

    // The explorer's document, also while no pane is active: closing the frame closes it.
    CDocument* GetActiveDocument() override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    // Closes the document (which writes the databases) and then the frame, which no pane of the
    // document holds yet.
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CDocument* m_document { nullptr };
};

} // namespace korrel
