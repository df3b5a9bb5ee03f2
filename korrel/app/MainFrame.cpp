#include "korrel/app/MainFrame.h"

#include "korrel/app/ExplorerApp.h"

#include "suite/instance/SingleInstanceGuard.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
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

void CMainFrame::OnClose()
{
    CDocument* document = GetActiveDocument();
    if (document != nullptr && !document->CanCloseFrame(this))
        return;
    // Closing the document may take this frame with it: only the handle is used afterwards.
    const HWND self = m_hWnd;
    m_document = nullptr;
    if (document != nullptr)
        document->OnCloseDocument();
    if (::IsWindow(self))
        ::DestroyWindow(self);
}

CDocument* CMainFrame::GetActiveDocument()
{
    CDocument* active = CFrameWnd::GetActiveDocument();
    return active != nullptr ? active : m_document;
}

} // namespace korrel
