// Documents and views: the view list, hints to the other views, drawing through OnDraw, the
// active view following the pointer, and commands from the view to its document.

#include "platform/ui/afx/AfxDocView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)

// ---- documents ----

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title)
{
    m_strTitle = title != nullptr ? title : "";
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCSTR path, BOOL)
{
    m_strPathName = path != nullptr ? path : "";
    std::string name = m_strPathName.str();
    const auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    SetTitle(name.c_str());
}

void CDocument::AddView(CView* view)
{
    if (view == nullptr || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone takes an automatic document with it (the frame closed).
    if (m_views.empty() && m_bAutoDelete && m_pDocTemplate != nullptr && !m_closing)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t { 1 });
}

CView* CDocument::GetNextView(POSITION& position) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > m_views.size()) {
        position = nullptr;
        return nullptr;
    }
    CView* view = m_views[index - 1];
    position = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may go while another is told; each is told once.
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName = "";
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    (void)path;
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    if (m_closing)
        return;
    m_closing = true;
    const BOOL autoDelete = m_bAutoDelete;
    // Each view's frame goes (and the views with it).
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        RemoveView(view);
        if (frame != nullptr && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
    }
    DeleteContents();
    m_closing = false;
    if (autoDelete)
        delete this;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}

// ---- views ----

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id, void* context)
{
    if (className == nullptr)
        className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    return CWnd::Create(className, title, style, rect, parent, id, context);
}

int CView::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    if (auto* context = static_cast<CCreateContext*>(create->lpCreateParams); context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, void*)
{
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView*, CView*)
{
    if (activate && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        SetFocus();
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A press on the view or on any control in it makes the view the frame's active view (its
    // commands and keys are the ones that apply) and gives it the focus, unless the focus is in it.
    if (message == WM_MOUSEACTIVATE) {
        const LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
        if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT)
            return answer;
        if (CFrameWnd* frame = GetParentFrame()) {
            const HWND focus = ::GetFocus();
            if (frame->GetActiveView() == this && focus != m_hWnd && !::IsChild(m_hWnd, focus))
                OnActivateView(TRUE, this, this);
            else
                frame->SetActiveView(this);
        }
        return answer;
    }
    // A click in a view makes it the frame's active view before the view sees the click. So does
    // a context menu the view (or a control in it) shows: its commands go to the active view, and
    // the press of a right drag may have begun in another.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_CONTEXTMENU)
        if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() != this)
            frame->SetActiveView(this);
    return CWnd::WindowProc(message, wParam, lParam);
}
