#pragma once
// The class library's window half: command targets with message maps (a table per class,
// searched from the most derived class down), windows, frame windows, the application object
// with its message loop and idle processing, the drawing contexts of a window, and message boxes.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/gdi/Cdc.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/Geometry.h"

#include "platform/ui/Forward.h"

// ---- message maps ----
// Each entry calls its handler through a small function made by the entry's macro, so handlers
// keep their own signatures and access (they may be protected members of the class).
using AfxMessageThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode; // WM_COMMAND: the notification code
    UINT nID; // WM_COMMAND: the first and last ids
    UINT nLastID;
    AfxMessageThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
    {                                                 \
        return GetThisMessageMap();                   \
    }                                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()   \
    {                                                 \
        using ThisClass [[maybe_unused]] = theClass;  \
        using TheBaseClass = baseClass;               \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &messageEntries[0] }; \
    return &messageMap;                                                                            \
    }

#define AFX_MSG_THUNK(...)                                             \
    [](CCmdTarget* target_, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        auto* self = static_cast<ThisClass*>(target_);                 \
        (void)self;                                                    \
        (void)wParam;                                                  \
        (void)lParam;                                                  \
        __VA_ARGS__                                                    \
    }

#define AFX_PT(lp) CPoint(static_cast<LPARAM>(lp))

#define ON_WM_CREATE()                                                                                      \
    {                                                                                                       \
        WM_CREATE, 0, 0, 0, AFX_MSG_THUNK(return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));) \
    }                                                                                                       \
    ,
#define ON_WM_DESTROY()                                                  \
    {                                                                    \
        WM_DESTROY, 0, 0, 0, AFX_MSG_THUNK(self->OnDestroy(); return 0;) \
    }                                                                    \
    ,
#define ON_WM_CLOSE()                                                \
    {                                                                \
        WM_CLOSE, 0, 0, 0, AFX_MSG_THUNK(self->OnClose(); return 0;) \
    }                                                                \
    ,
#define ON_WM_PAINT()                                                \
    {                                                                \
        WM_PAINT, 0, 0, 0, AFX_MSG_THUNK(self->OnPaint(); return 0;) \
    }                                                                \
    ,
#define ON_WM_ERASEBKGND()                                                                                                \
    {                                                                                                                     \
        WM_ERASEBKGND, 0, 0, 0, AFX_MSG_THUNK(return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));) \
    }                                                                                                                     \
    ,
#define ON_WM_TIMER()                                                                             \
    {                                                                                             \
        WM_TIMER, 0, 0, 0, AFX_MSG_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;) \
    }                                                                                             \
    ,
#define ON_WM_SIZE()                                                                                                                    \
    {                                                                                                                                   \
        WM_SIZE, 0, 0, 0, AFX_MSG_THUNK(self->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;) \
    }                                                                                                                                   \
    ,
#define ON_WM_MOVE()                                                                                         \
    {                                                                                                        \
        WM_MOVE, 0, 0, 0, AFX_MSG_THUNK(self->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;) \
    }                                                                                                        \
    ,
#define ON_WM_ACTIVATE()                                                                                                                                   \
    {                                                                                                                                                      \
        WM_ACTIVATE, 0, 0, 0, AFX_MSG_THUNK(self->OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)); return 0;) \
    }                                                                                                                                                      \
    ,
#define ON_WM_ACTIVATEAPP()                                                                                                           \
    {                                                                                                                                 \
        WM_ACTIVATEAPP, 0, 0, 0, AFX_MSG_THUNK(self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)); return 0;) \
    }                                                                                                                                 \
    ,
#define ON_WM_SYSCOMMAND()                                                                                      \
    {                                                                                                           \
        WM_SYSCOMMAND, 0, 0, 0, AFX_MSG_THUNK(self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;) \
    }                                                                                                           \
    ,
#define ON_WM_SETCURSOR()                                                                                                                                                                                           \
    {                                                                                                                                                                                                               \
        WM_SETCURSOR, 0, 0, 0, AFX_MSG_THUNK(return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));) \
    }                                                                                                                                                                                                               \
    ,
#define AFX_ON_MOUSE(msg, fn)                                                                       \
    {                                                                                               \
        msg, 0, 0, 0, AFX_MSG_THUNK(self->fn(static_cast<UINT>(wParam), AFX_PT(lParam)); return 0;) \
    }                                                                                               \
    ,
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MOUSEWHEEL()                                                                                                                    \
    {                                                                                                                                         \
        WM_MOUSEWHEEL, 0, 0, 0, AFX_MSG_THUNK(return self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AFX_PT(lParam));) \
    }                                                                                                                                         \
    ,
#define AFX_ON_KEY(msg, fn)                                                                                                                                                   \
    {                                                                                                                                                                         \
        msg, 0, 0, 0, AFX_MSG_THUNK(self->fn(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return 0;) \
    }                                                                                                                                                                         \
    ,
#define ON_WM_KEYDOWN() AFX_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SETFOCUS()                                                                                                   \
    {                                                                                                                      \
        WM_SETFOCUS, 0, 0, 0, AFX_MSG_THUNK(self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;) \
    }                                                                                                                      \
    ,
#define ON_WM_KILLFOCUS()                                                                                                    \
    {                                                                                                                        \
        WM_KILLFOCUS, 0, 0, 0, AFX_MSG_THUNK(self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;) \
    }                                                                                                                        \
    ,
#define ON_WM_SHOWWINDOW()                                                                                                         \
    {                                                                                                                              \
        WM_SHOWWINDOW, 0, 0, 0, AFX_MSG_THUNK(self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;) \
    }                                                                                                                              \
    ,
#define ON_WM_QUERYDRAGICON()                                                                                \
    {                                                                                                        \
        WM_QUERYDRAGICON, 0, 0, 0, AFX_MSG_THUNK(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());) \
    }                                                                                                        \
    ,
#define AFX_ON_CTLCOLOR(msg, kind)                                                                                                                                                               \
    {                                                                                                                                                                                            \
        msg, 0, 0, 0, AFX_MSG_THUNK(return reinterpret_cast<LRESULT>(self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), kind));) \
    }                                                                                                                                                                                            \
    ,
#define ON_WM_CTLCOLOR()                                      \
    AFX_ON_CTLCOLOR(WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX)       \
    AFX_ON_CTLCOLOR(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)           \
    AFX_ON_CTLCOLOR(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)     \
    AFX_ON_CTLCOLOR(WM_CTLCOLORBTN, CTLCOLOR_BTN)             \
    AFX_ON_CTLCOLOR(WM_CTLCOLORDLG, CTLCOLOR_DLG)             \
    AFX_ON_CTLCOLOR(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR) \
    AFX_ON_CTLCOLOR(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
#define AFX_ON_SCROLL(msg, fn)                                                                                                                                                                                   \
    {                                                                                                                                                                                                            \
        msg, 0, 0, 0, AFX_MSG_THUNK(self->fn(LOWORD(wParam), static_cast<UINT>(static_cast<short>(HIWORD(wParam))), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); return 0;) \
    }                                                                                                                                                                                                            \
    ,
#define ON_WM_VSCROLL() AFX_ON_SCROLL(WM_VSCROLL, OnVScroll)
#define ON_WM_HSCROLL() AFX_ON_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_ENABLE()                                                                          \
    {                                                                                           \
        WM_ENABLE, 0, 0, 0, AFX_MSG_THUNK(self->OnEnable(static_cast<BOOL>(wParam)); return 0;) \
    }                                                                                           \
    ,

#define ON_MESSAGE(message, fn)                                           \
    {                                                                     \
        message, 0, 0, 0, AFX_MSG_THUNK(return self->fn(wParam, lParam);) \
    }                                                                     \
    ,
#define ON_COMMAND(id, fn)                                                                                \
    {                                                                                                     \
        WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AFX_MSG_THUNK(self->fn(); return 0;) \
    }                                                                                                     \
    ,
#define ON_COMMAND_RANGE(first, last, fn)                                                                                               \
    {                                                                                                                                   \
        WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), AFX_MSG_THUNK(self->fn(static_cast<UINT>(wParam)); return 0;) \
    }                                                                                                                                   \
    ,
#define ON_CONTROL(code, id, fn)                                                                                                \
    {                                                                                                                           \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AFX_MSG_THUNK(self->fn(); return 0;) \
    }                                                                                                                           \
    ,
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

using LPCREATESTRUCT = CREATESTRUCTA*;
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Anything that receives commands: windows and the application.
class CCmdTarget : public CObject {
public:
    // Finds and calls the handler of a command (WM_COMMAND id and notification code).
    virtual BOOL OnCmdMsg(UINT id, int code);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The entry of this object's maps for a message (and, for commands, its code and id).
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
    friend class CWnd;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd { nullptr };
    operator HWND() const { return m_hWnd; } // NOLINT: implicit like the original
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to a window; a temporary one (freed in idle time) for windows without.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    BOOL Attach(HWND window);
    HWND Detach();
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
        void* param = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
        int height, HWND parent, HMENU menuOrId, void* param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
        void* param = nullptr);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PostNcDestroy() { }
    // The message being handled, as the window procedure received it.
    LRESULT Default();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }

    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* FindWindow(LPCSTR className, LPCSTR title) { return FromHandle(::FindWindowA(className, title)); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestorTopLevel(m_hWnd)); }
    BOOL IsChild(const CWnd* window) const { return ::IsChild(m_hWnd, window->GetSafeHwnd()); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, LPSTR buffer, int size) const
    {
        return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, buffer, size));
    }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
    }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CDC* BeginPaint(PAINTSTRUCT* paint);
    void EndPaint(PAINTSTRUCT* paint);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
    // The window a dialog or message box opened from this one should belong to.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* topLevel = nullptr);
    // Places in the z-order for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

protected:
    WNDPROC m_pfnSuper { nullptr }; // the procedure the window had before this object took it

    // Handlers that do what the window would have done (each calls Default()).
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnActivateApp(BOOL active, DWORD threadId);
    void OnSysCommand(UINT id, LPARAM lParam);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnShowWindow(BOOL show, UINT status);
    HCURSOR OnQueryDragIcon();
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnEnable(BOOL enable);
    // Unbinds the object; then PostNcDestroy (which may delete it).
    void OnNcDestroy();

    DECLARE_MESSAGE_MAP()

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CWinApp;
    MSG m_lastMessage {};
};

class CScrollBar : public CWnd {
};

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A top-level window with a frame; it deletes itself when its window goes.
class CFrameWnd : public CWnd {
public:
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
        CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0);
    void PostNcDestroy() override { delete this; }
    BOOL OnCmdMsg(UINT id, int code) override;
    static const CRect rectDefault;

protected:
    DECLARE_MESSAGE_MAP()
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop: OnIdle(count) runs while the queue is empty until it returns FALSE; a
    // message that is not idle-neutral starts the count again. Returns ExitInstance's code.
    virtual int Run();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);

    // Profile settings in the program's INI file (m_pszProfileName, in the Windows folder).
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    HICON LoadIcon(UINT id) const { return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(static_cast<WORD>(id))); }
    HICON LoadStandardIcon(LPCSTR name) const { return ::LoadIconA(nullptr, name); }
    HCURSOR LoadCursor(UINT id) const { return ::LoadCursorA(m_hInstance, MAKEINTRESOURCEA(static_cast<WORD>(id))); }
    HCURSOR LoadStandardCursor(LPCSTR name) const { return ::LoadCursorA(nullptr, name); }
    void Enable3dControls() { }
    void SetRegistryKey(LPCSTR) { }

    CWnd* m_pMainWnd { nullptr };
    HINSTANCE m_hInstance { nullptr };
    LPCSTR m_pszAppName { nullptr };
    LPCSTR m_pszExeName { nullptr };
    LPCSTR m_pszProfileName { nullptr };
    LPCSTR m_lpCmdLine { "" };
    int m_nCmdShow { SW_SHOWNORMAL };
    int m_nExitCode { 0 };
    MSG m_msgCur {}; // the message PumpMessage took last

private:
    CString m_appName;
    CString m_profileName;
    CString m_commandLine;
    CString m_exeName;
    friend int AfxWinMain(int argc, char** argv);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// Runs the program's application object: InitInstance, then Run, or ExitInstance when it fails.
int AfxWinMain(int argc, char** argv);
void AfxPostQuitMessage(int exitCode);
// Frees the objects FromHandle made for windows without one (done in idle time).
void AfxFreeTemporaryWindows();
// A window class with these properties, registered once under a made-up name.
LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr, HICON icon = nullptr);
// Works with and without an application object and a main window.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));

namespace ui {

// A dialog window from a template with the object bound to it before its first message.
HWND CreateBoundDialog(const DialogTemplate& dialogTemplate, HWND owner, CWnd* wnd, DLGPROC proc);

} // namespace ui

// Drawing contexts of a window.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND m_window;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* window);
    ~CWindowDC() override;

private:
    HWND m_window;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps {};

private:
    HWND m_window;
};
