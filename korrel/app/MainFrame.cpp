#include "korrel/app/MainFrame.h"

#include "korrel/app/ExplorerApp.h"

#include "suite/instance/SingleInstanceGuard.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCT create)
{
    if (const auto* context = static_cast<const CCreateContext*>(create->lpCreateParams))
        m_document = context->m_pCurrentDoc;
    if (CFrameWnd::OnCreate(create) == -1)
        return -1;
    if (ExplorerApp* app = TheExplorerApp()) {
        if (SingleInstanceGuard* guard = app->Guard())
            guard->StoreWindowClass(m_hWnd);
        app->CloseSplash();
    }
    return 0;
}

CDocument* CMainFrame::GetActiveDocument()
{
    CDocument* active = CFrameWnd::GetActiveDocument();
    return active != nullptr ? active : m_document;
}

} // namespace korrel
