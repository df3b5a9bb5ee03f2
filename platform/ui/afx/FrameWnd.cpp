// Frame windows: made from a resource id with their menu and accelerators, the layout of bars
// and the view, the active view, command routing, update-UI of menus before they open, and
// prompts in the status bar while a menu is open.

#include "platform/ui/afx/AfxDocView.h"

#include "platform/ui/Resources.h"

#include <string>

namespace {

// The text of a string resource, or nothing.
bool LoadResourceString(UINT id, CString& out)
{
    const std::string* text = ui::FindString(id);
    if (text == nullptr)
        return false;
    out = *text;
    return true;
}

} // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Commands in the range from ID_NEXT_PANE to ID_PREV_PANE go to OnNextPane, and the lock-key
// indicator IDs are updated from the keyboard state.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_EXITMENULOOP()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateMessage)
ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPane)
ON_UPDATE_COMMAND_UI_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnUpdateNextPane)
ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd()
{
    // The accelerator table and icon were loaded by LoadFrame and are released here; a menu
    // attached to the window is not freed here.
    if (m_hAccelTable != nullptr)
        DestroyAcceleratorTable(m_hAccelTable);
    if (m_hLoadedIcon != nullptr)
        ::DestroyIcon(m_hLoadedIcon);
}

// A null class name uses a registered default class. A menu name that fails to load makes creation
// fail before any window exists, and a title already set by LoadFrame is kept.
BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
    DWORD exStyle, CCreateContext* context)
{
    if (className == nullptr)
        className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    HMENU menu = nullptr;
    if (menuName != nullptr) {
        menu = ::LoadMenuA(AfxGetInstanceHandle(), menuName);
        if (menu == nullptr)
            return FALSE;
    }
    m_hMenuDefault = menu;
    if (title != nullptr && m_strTitle.IsEmpty())
        m_strTitle = title;
    // rectDefault has left set to CW_USEDEFAULT, so the system chooses position and size.
    // Otherwise the rectangle becomes a width and height: CRect(10,20,110,220) gives x 10, y 20,
    // width 100 and height 200.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    if (!CreateEx(exStyle, className, title, style, rect.left, useDefault ? CW_USEDEFAULT : rect.top,
            useDefault ? CW_USEDEFAULT : rect.right - rect.left, useDefault ? CW_USEDEFAULT : rect.bottom - rect.top,
            parent != nullptr ? parent->m_hWnd : nullptr, menu, context)) {
        // The menu is destroyed only when the window was not made; after a successful create it is
        // attached to the window.
        if (menu != nullptr)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    // One resource id names the title string, menu, accelerators and icon, and it is also stored
    // as the help id. For the string "Editor\nDoc", the frame title is "Editor".
    m_nIDHelp = resourceId;
    CString strings;
    if (LoadResourceString(resourceId, strings)) {
        std::string full = strings.str();
        m_strTitle = full.substr(0, full.find('\n'));
    }
    // A frame without a menu resource has no menu bar.
    HMENU probe = ::LoadMenuA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));
    // The probe menu is loaded only to learn whether the resource exists and is freed at once, so
    // Create gets no menu name instead of failing on a missing one.
    const bool hasMenu = probe != nullptr;
    if (hasMenu)
        ::DestroyMenu(probe);
    if (!Create(nullptr, m_strTitle, style, rectDefault, parent,
            hasMenu ? MAKEINTRESOURCEA(static_cast<WORD>(resourceId)) : nullptr, 0, context))
        return FALSE;
    // The table may be null, and PreTranslateMessage then translates nothing.
    m_hAccelTable = ::LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));
    // The frame keeps the icon it loaded until it goes.
    if (HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(resourceId)))) {
        // A second LoadFrame on the same object replaces the icon and frees the old one.
        if (m_hLoadedIcon != nullptr)
            ::DestroyIcon(m_hLoadedIcon);
        m_hLoadedIcon = icon;
        SetIcon(icon, TRUE);
    }
    // With a context, the template's InitialUpdateFrame sends WM_INITIALUPDATE later, after the
    // document is filled; without a context it is sent here.
    if (context == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(create->lpCreateParams);
    // The view is made before the first layout, and a failure returns -1, which aborts creation of
    // the frame window.
    if (!OnCreateClient(create, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context != nullptr && context->m_pNewViewClass != nullptr)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (context == nullptr || context->m_pNewViewClass == nullptr)
        return nullptr;
    auto* view = dynamic_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
    if (view == nullptr)
        return nullptr;
    // Passing the context lets the view's OnCreate attach the view to the document.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context)) {
        delete view; // its window never came, so nothing deletes it
        return nullptr;
    }
    // The first pane gets a sunken client edge if it lacks one, and SWP_FRAMECHANGED recomputes
    // its non-client area.
    if (id == AFX_IDW_PANE_FIRST && (view->GetExStyle() & WS_EX_CLIENTEDGE) == 0)
        view->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* previous = m_pViewActive;
    // Setting the same view again sends no notices. With notify FALSE the view is only recorded;
    // the old view is told only if its window still exists.
    if (view == previous)
        return;
    m_pViewActive = view;
    if (notify && previous != nullptr && ::IsWindow(previous->m_hWnd))
        previous->OnActivateView(FALSE, view, previous);
    if (notify && view != nullptr)
        view->OnActivateView(TRUE, view, previous);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    // Without an active view there is no document, which affects the title, OnClose and command
    // routing.
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible)
{
    // The first view becomes active unless one already is.
    if (GetActiveView() == nullptr)
        if (auto* view = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE)))
            SetActiveView(view, FALSE);
    // Each descendant view handles WM_INITIALUPDATE through OnInitialUpdate, whose default
    // OnUpdate invalidates the view.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    (void)document;
    OnUpdateFrameTitle(TRUE);
    if (makeVisible) {
        CWinApp* app = AfxGetApp();
        // The main window uses the application's m_nCmdShow, while other frames use SW_SHOW.
        ShowWindow(app != nullptr && app->m_pMainWnd == this ? app->m_nCmdShow : SW_SHOW);
        UpdateWindow();
    }
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* document = GetActiveDocument();
    // A document titled "a.txt" in a frame titled "Editor" gives "a.txt - Editor". Otherwise the
    // frame's own title is used, and when both are empty the window text is left unchanged.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && document != nullptr && !document->GetTitle().IsEmpty()) {
        CString title = document->GetTitle();
        title += " - ";
        title += m_strTitle;
        SetWindowText(title);
    } else if (!m_strTitle.IsEmpty()) {
        SetWindowText(m_strTitle);
    }
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(static_cast<int>(AFX_IDW_STATUS_BAR), TRUE);
}

void CFrameWnd::SetMessageText(LPCSTR text)
{
    if (CWnd* bar = GetMessageBar())
        bar->SetWindowText(text);
}

void CFrameWnd::SetMessageText(UINT id)
{
    // Both are set to the same value so that OnIdleUpdateCmdUI sees nothing left to update.
    m_nIDLastMessage = id;
    m_nIDTracking = id;
    CString text;
    GetMessageString(id, text);
    SetMessageText(text);
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    // The prompt is the first line of the id's string resource: "Open a file\nOpen" gives "Open a
    // file". With no resource, the idle id gives "Ready" and any other id gives empty text.
    message = "";
    CString full;
    if (LoadResourceString(id, full)) {
        std::string s = full.str();
        message = s.substr(0, s.find('\n'));
    } else if (id == AFX_IDS_IDLEMESSAGE) {
        message = "Ready";
    }
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM id, LPARAM text)
{
    // A nonzero lParam is a text pointer; otherwise wParam is a string id.
    if (text != 0)
        SetMessageText(reinterpret_cast<LPCSTR>(text));
    else
        SetMessageText(static_cast<UINT>(id));
    return 0;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The active view (and through it the document) first, then the frame, then the application.
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // For key messages, a translated accelerator returns TRUE so the message is not dispatched
    // again; other messages, and frames without a table, return FALSE.
    if (m_hAccelTable != nullptr && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // Menu tracking changes m_nIDTracking, and idle time brings the message bar up to date before
    // update-UI goes to every descendant.
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateMessage(WPARAM, LPARAM)
{
    return 0;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Layout is skipped while minimized and redone at the next non-minimized size.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old)
{
    // Focus given to the frame is passed on to the active view while that view's window exists.
    if (m_pViewActive != nullptr && ::IsWindow(m_pViewActive->m_hWnd))
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(old);
}

void CFrameWnd::OnClose()
{
    CDocument* document = GetActiveDocument();
    // A FALSE answer from CanCloseFrame keeps the frame open.
    if (document != nullptr && !document->CanCloseFrame(this))
        return;
    // For a template's document, OnCloseDocument destroys this frame and may delete the document,
    // so nothing here is touched afterwards.
    if (document != nullptr && document->GetDocTemplate() != nullptr) {
        document->OnCloseDocument(); // destroys this frame
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // Clearing this keeps OnSetFocus, OnCmdMsg and GetActiveDocument from using a view that is
    // being destroyed.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL systemMenu)
{
    if (systemMenu || popup == nullptr)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    // Each item's update handler is reached through DoUpdate; m_bAutoMenuEnable is passed only for
    // IDs below 0xF000.
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
            continue; // separators and popups
        state.m_pSubMenu = nullptr;
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // An update may have added or removed items.
        state.m_nIndexMax = popup->GetMenuItemCount();
    }
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    // A flags value of 0xFFFF with a null menu means the menu closed, and the prompt goes back to
    // idle. A separator or popup gets id 0.
    if (flags == 0xFFFF && menu == nullptr)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE; // the menu closed
    else if (item == 0 || (flags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else
        m_nIDTracking = item;
    SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnExitMenuLoop(BOOL)
{
    // Leaving the menu loop restores the idle prompt even if no closing select message came.
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::OnNextPane(UINT id)
{
    // A splitter in the frame moves between its panes.
    if (CWnd* pane = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST))))
        pane->SendMessage(WM_COMMAND, id, 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUi)
{
    // The lock keys' indicators show while their lock is on.
    const int key = cmdUi->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : cmdUi->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                                                                      : VK_SCROLL;
    cmdUi->Enable((::GetKeyState(key) & 1) != 0);
}

void CFrameWnd::OnUpdateNextPane(CCmdUI* cmdUi)
{
    CWnd* pane = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)));
    // The command is enabled only when the first pane exists and is not a view, since a plain view
    // has no panes to move between.
    cmdUi->Enable(pane != nullptr && dynamic_cast<CView*>(pane) == nullptr);
}
