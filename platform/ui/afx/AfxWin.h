/*
 * Messages are dispatched through static tables, one per class. BEGIN_MESSAGE_MAP and
 * END_MESSAGE_MAP define a function-local array that ends in an all-zero row, plus a record that
 * links it to the base class's table. Each ON_ macro adds rows whose thunk unpacks wParam and
 * lParam into the handler's own arguments. Commands share WM_COMMAND rows, told apart by a code
 * and a range of ids; CN_UPDATE_COMMAND_UI marks a request to update an item through a CCmdUI.
 * CWnd, CMenu and CScrollBar mostly pass their handle to the API call of the same name and return
 * other windows and menus as FromHandle objects.
 */
#pragma once
// The class library's window half: command targets with message maps (a table per class,
// searched from the most derived class down), windows, frame windows, the application object
// with its message loop and idle processing, the drawing contexts of a window, and message boxes.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/gdi/Cdc.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/Geometry.h"

#include "platform/ui/Forward.h"

#include <string>
#include <vector>

// ---- message maps ----
// Each entry calls its handler through a small function made by the entry's macro, so handlers
// keep their own signatures and access (they may be protected members of the class).
using AfxMessageThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// One row of a class's table. For ordinary messages nCode, nID and nLastID are 0, so only nMessage
// tells rows apart. Command rows also carry a code and the ids from nID through nLastID;
// ON_COMMAND sets both to the same id.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode; // WM_COMMAND: the notification code
    UINT nID; // WM_COMMAND: the first and last ids
    UINT nLastID;
    // The thunk made by AFX_MSG_THUNK. It is null only in the closing row that END_MESSAGE_MAP
    // writes.
    AfxMessageThunk pfn;
};

// pfnGetBaseMap is the base class's static GetThisMessageMap, so a search can go from a class's
// own entries on to its base's. lpEntries points at the first row of this class's array.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Declares the static getter and overrides the virtual one. The expansion ends in `private:`, so
// any member written after the macro is private unless another access specifier follows. The
// `override` needs a base with a virtual GetMessageMap, which CCmdTarget supplies.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
private:

// Defines both getters and opens the array of entries. ThisClass is what AFX_MSG_THUNK casts to
// and TheBaseClass is read by END_MESSAGE_MAP, so every entry macro must stand between the two
// macros in one block. The table is a function-local static, made when the getter is first called.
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

// Appends the all-zero closing row and closes the array, then builds the record whose base link is
// TheBaseClass::GetThisMessageMap. If the base class does not declare its own map, name lookup
// finds the nearest ancestor's map, and the chain skips to that one.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &messageEntries[0] }; \
    return &messageMap;                                                                            \
    }

// Builds a lambda with no captures, which converts to AfxMessageThunk. `self` is a static_cast to
// ThisClass, so the target passed in must really be an object of that class. The void casts quiet
// warnings for handlers that ignore some values. The body given must return an LRESULT on every
// path.
#define AFX_MSG_THUNK(...)                                             \
    [](CCmdTarget* target_, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        auto* self = static_cast<ThisClass*>(target_);                 \
        (void)self;                                                    \
        (void)wParam;                                                  \
        (void)lParam;                                                  \
        __VA_ARGS__                                                    \
    }

// Builds a CPoint from the packed coordinates in lParam, using CPoint's constructor that takes an
// LPARAM.
#define AFX_PT(lp) CPoint(static_cast<LPARAM>(lp))

// The handler's int becomes the message result, so an OnCreate that returns -1 refuses the
// creation.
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
// The handler's BOOL is the result: nonzero tells the system the background is already erased, and
// zero leaves it to be erased later.
#define ON_WM_ERASEBKGND()                                                                                                \
    {                                                                                                                     \
        WM_ERASEBKGND, 0, 0, 0, AFX_MSG_THUNK(return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));) \
    }                                                                                                                     \
    ,
// wParam is the timer id given to SetTimer, so one OnTimer can tell several timers apart.
#define ON_WM_TIMER()                                                                             \
    {                                                                                             \
        WM_TIMER, 0, 0, 0, AFX_MSG_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;) \
    }                                                                                             \
    ,
// wParam is the kind of sizing, such as SIZE_MINIMIZED, and lParam packs the new client width and
// height as signed 16-bit values. For example, lParam 0x01E00280 gives cx 640 and cy 480.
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
// The low word of wParam is the state (WA_INACTIVE, WA_ACTIVE or WA_CLICKACTIVE), and its high
// word is nonzero when the window is minimised. lParam is the window on the other side of the
// change, which may be null.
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
// The low word of lParam is the hit-test code and the high word is the mouse message that caused
// it. The cast to an unsigned integer first makes LOWORD and HIWORD take the raw bits. A nonzero
// BOOL from the handler means the cursor is set.
#define ON_WM_SETCURSOR()                                                                                                                                                                                           \
    {                                                                                                                                                                                                               \
        WM_SETCURSOR, 0, 0, 0, AFX_MSG_THUNK(return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));) \
    }                                                                                                                                                                                                               \
    ,
// Shared by the button and move messages. wParam holds the MK_ flags of the keys and buttons held
// down, and lParam holds the client coordinates, so each handler has the shape (flags, point).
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
// The high word of wParam is the signed wheel delta, read through short, so turning toward the
// user is negative; 0xFF88 gives -120, one notch. The low word holds the key flags. For this
// message the point in lParam is in screen coordinates, not client coordinates.
#define ON_WM_MOUSEWHEEL()                                                                                                                    \
    {                                                                                                                                         \
        WM_MOUSEWHEEL, 0, 0, 0, AFX_MSG_THUNK(return self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AFX_PT(lParam));) \
    }                                                                                                                                         \
    ,
// wParam is the key code, or the character for WM_CHAR. The low word of lParam is the repeat count
// and its high word holds the scan code and flags.
#define AFX_ON_KEY(msg, fn)                                                                                                                                                   \
    {                                                                                                                                                                         \
        msg, 0, 0, 0, AFX_MSG_THUNK(self->fn(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return 0;) \
    }                                                                                                                                                                         \
    ,
#define ON_WM_KEYDOWN() AFX_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// wParam is the window that lost the focus; it can be null.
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
// The icon handle the handler returns is passed back as the message result.
#define ON_WM_QUERYDRAGICON()                                                                                \
    {                                                                                                        \
        WM_QUERYDRAGICON, 0, 0, 0, AFX_MSG_THUNK(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());) \
    }                                                                                                        \
    ,
// Turns one WM_CTLCOLOR* message into a call to the shared OnCtlColor with a kind code. The brush
// the handler returns is the message result, which the control uses for its background.
#define AFX_ON_CTLCOLOR(msg, kind)                                                                                                                                                               \
    {                                                                                                                                                                                            \
        msg, 0, 0, 0, AFX_MSG_THUNK(return reinterpret_cast<LRESULT>(self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), kind));) \
    }                                                                                                                                                                                            \
    ,
// Adds seven rows, one for each kind of control. Each row has its own message, so one OnCtlColor
// covers every kind.
#define ON_WM_CTLCOLOR()                                      \
    AFX_ON_CTLCOLOR(WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX)       \
    AFX_ON_CTLCOLOR(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)           \
    AFX_ON_CTLCOLOR(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)     \
    AFX_ON_CTLCOLOR(WM_CTLCOLORBTN, CTLCOLOR_BTN)             \
    AFX_ON_CTLCOLOR(WM_CTLCOLORDLG, CTLCOLOR_DLG)             \
    AFX_ON_CTLCOLOR(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR) \
    AFX_ON_CTLCOLOR(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
// The low word of wParam is the SB_ code. The high word is the thumb position, extended through
// short before it becomes UINT, so 0xFFFF becomes 0xFFFFFFFF. lParam is the scroll-bar control's
// window, which is null for a window's own bars.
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

// The handler gets wParam and lParam as they came, and its LRESULT is the message result. This is
// the entry for the library's own messages, such as WM_SETMESSAGESTRING.
#define ON_MESSAGE(message, fn)                                           \
    {                                                                     \
        message, 0, 0, 0, AFX_MSG_THUNK(return self->fn(wParam, lParam);) \
    }                                                                     \
    ,
// Code 0 is CN_COMMAND, the case for menus and accelerators. nID and nLastID are both the id,
// which makes a range of one.
#define ON_COMMAND(id, fn)                                                                                \
    {                                                                                                     \
        WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AFX_MSG_THUNK(self->fn(); return 0;) \
    }                                                                                                     \
    ,
// One handler covers every id from first through last. It is passed wParam as the id of the
// command it handles.
#define ON_COMMAND_RANGE(first, last, fn)                                                                                               \
    {                                                                                                                                   \
        WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), AFX_MSG_THUNK(self->fn(static_cast<UINT>(wParam)); return 0;) \
    }                                                                                                                                   \
    ,
// Matches a control's WM_COMMAND by notification code and id. The handler gets no arguments, so
// one that needs the control looks it up with GetDlgItem.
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
// The code is CN_UPDATE_COMMAND_UI cast to UINT, which sets all its bits. lParam carries the
// CCmdUI that the handler updates.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                       \
    {                                                                                                      \
        WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_MSG_THUNK(self->fn(reinterpret_cast<CCmdUI*>(lParam)); return 0;)                          \
    }                                                                                                      \
    ,
// One handler for a run of ids. It tells them apart by the CCmdUI's m_nID.
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                             \
    {                                                                                                           \
        WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(first), static_cast<UINT>(last), \
            AFX_MSG_THUNK(self->fn(reinterpret_cast<CCmdUI*>(lParam)); return 0;)                               \
    }                                                                                                           \
    ,
// Notifications (WM_NOTIFY) by code and control id; the handler sets *result.
#define ON_NOTIFY(code, id, fn)                                                                                      \
    {                                                                                                                \
        WM_NOTIFY, static_cast<UINT>(code) & 0xFFFF, static_cast<UINT>(id), static_cast<UINT>(id),                   \
            AFX_MSG_THUNK(self->fn(reinterpret_cast<NMHDR*>(wParam), reinterpret_cast<LRESULT*>(lParam)); return 0;) \
    }                                                                                                                \
    ,
// A control's own handling of what it tells its parent (reflected before the parent sees it).
#define ON_NOTIFY_REFLECT(code, fn)                                                                                  \
    {                                                                                                                \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code) & 0xFFFF, 0, 0,                                         \
            AFX_MSG_THUNK(self->fn(reinterpret_cast<NMHDR*>(wParam), reinterpret_cast<LRESULT*>(lParam)); return 0;) \
    }                                                                                                                \
    ,
// Belongs in the control's own map. Its id is 0 because the control handles only what it sent
// itself. The code is compared like ON_CONTROL's code.
#define ON_CONTROL_REFLECT(code, fn)                                                                      \
    {                                                                                                     \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AFX_MSG_THUNK(self->fn(); return 0;) \
    }                                                                                                     \
    ,
// wParam is the window that was clicked and lParam is a point in screen coordinates. The system
// sends (-1, -1) as the point when the menu was asked for from the keyboard.
#define ON_WM_CONTEXTMENU()                                                                                                                      \
    {                                                                                                                                            \
        WM_CONTEXTMENU, 0, 0, 0, AFX_MSG_THUNK(self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AFX_PT(lParam)); return 0;) \
    }                                                                                                                                            \
    ,
// The low word of lParam is the popup's position in its parent menu. The high word is nonzero for
// the window menu, which becomes `systemMenu`.
#define ON_WM_INITMENUPOPUP()                                                                                                                                               \
    {                                                                                                                                                                       \
        WM_INITMENUPOPUP, 0, 0, 0, AFX_MSG_THUNK(self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam) != 0); return 0;) \
    }                                                                                                                                                                       \
    ,
// The low word of wParam is the item's id (its position for a popup), and the high word holds the
// MF_ flags. When the menu closes the flags are 0xFFFF and the menu is null.
#define ON_WM_MENUSELECT()                                                                                                                    \
    {                                                                                                                                         \
        WM_MENUSELECT, 0, 0, 0, AFX_MSG_THUNK(self->OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); return 0;) \
    }                                                                                                                                         \
    ,
// trackPopup is TRUE when the loop belongs to a popup opened by TrackPopupMenu, and FALSE for the
// menu bar.
#define ON_WM_ENTERMENULOOP()                                                                                 \
    {                                                                                                         \
        WM_ENTERMENULOOP, 0, 0, 0, AFX_MSG_THUNK(self->OnEnterMenuLoop(static_cast<BOOL>(wParam)); return 0;) \
    }                                                                                                         \
    ,
#define ON_WM_EXITMENULOOP()                                                                                \
    {                                                                                                       \
        WM_EXITMENULOOP, 0, 0, 0, AFX_MSG_THUNK(self->OnExitMenuLoop(static_cast<BOOL>(wParam)); return 0;) \
    }                                                                                                       \
    ,

using LPCREATESTRUCT = CREATESTRUCTA*;
// The kind codes that AFX_ON_CTLCOLOR passes to OnCtlColor, one for each WM_CTLCOLOR* message.
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// The class library's own messages and ids.
inline constexpr UINT WM_SIZEPARENT = 0x0361; // lParam: AFX_SIZEPARENTPARAMS*, a bar takes its part
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362; // wParam: string id, or lParam: text
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363; // wParam: disable items without a handler
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
// A message sent back to the control that sent it is given this base plus its own number, as
// ON_NOTIFY_REFLECT and ON_CONTROL_REFLECT show. This keeps a reflected message apart from the
// same message arriving normally in one map.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
inline constexpr int CN_COMMAND = 0;
// As the UINT code of a map entry this becomes 0xFFFFFFFF, while CN_COMMAND stays 0.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
// Splitter panes take their ids from here: IdFromRowCol adds row * 16 + column, so row 2, column 1
// gets AFX_IDW_PANE_FIRST + 33. Up to AFX_IDW_PANE_LAST there is room for 256 ids.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
// Zero. In SetIndicators it makes the stretching message pane, and in SetButtons it makes a
// separator.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP = 0xE146;
// Equal to AFX_IDW_TOOLBAR, just as ID_VIEW_STATUS_BAR equals AFX_IDW_STATUS_BAR. The command that
// toggles a bar and the bar's window id share one value.
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_FINDER = 0x000B;

// The client area still free while control bars take their parts (WM_SIZEPARENT).
struct AFX_SIZEPARENTPARAMS {
    // Starts as the whole client area and shrinks as each bar takes its strip from an edge. What
    // is left is given to the idLeftOver child of RepositionBars.
    RECT rect {};
    SIZE sizeTotal {};
    BOOL bStretch { TRUE };
};

// Who would handle a command, asked without calling it.
struct AFX_CMDHANDLERINFO {
    // Where OnCmdMsg reports the target it found when it was only asked who would handle a
    // command.
    CCmdTarget* pTarget { nullptr };
};
// What ON_NOTIFY handlers are given.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Anything that receives commands: windows, documents, templates and the application.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Finds and calls the handler of a command: a WM_COMMAND code (CN_COMMAND for menus and
    // keys), CN_UPDATE_COMMAND_UI with the CCmdUI in `extra`, or MAKELONG(code, WM_NOTIFY) with
    // an AFX_NOTIFY. With `handlerInfo` it only says who would handle it.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra = nullptr, AFX_CMDHANDLERINFO* handlerInfo = nullptr);

protected:
    // The static getter names this class's own map, for use as a derived table's base link. The
    // virtual one returns the map of the object's most derived class, where a search starts.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The entry of this object's maps for a message (and, for commands, its code and id).
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
    // Lets CWnd call the protected FindEntry and map getters on other command targets.
    friend class CWnd;
};

// The state of one user-interface item (a menu item, a toolbar button, a status pane) handed
// to ON_UPDATE_COMMAND_UI handlers.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    // These are virtual so that a kind of item, such as a toolbar button through CToolBar's friend
    // CToolCmdUI, can apply the state in its own way.
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1); // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    // A handler calls this after updating so that the command goes on to later targets instead of
    // stopping at this one.
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks the target (which routes on) to update this item; with `disableIfNoHandler` an item
    // nobody handles and no handler updated is disabled.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID { 0 };
    UINT m_nIndex { 0 };
    UINT m_nIndexMax { 0 };
    CMenu* m_pMenu { nullptr }; // menu items
    CMenu* m_pSubMenu { nullptr };
    CWnd* m_pOther { nullptr }; // bars
    BOOL m_bEnableChanged { FALSE };
    BOOL m_bContinueRouting { FALSE };
};

// A menu by handle; the object made for a handle by FromHandle lasts until idle time.
class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    HMENU m_hMenu { nullptr };
    // Lets a CMenu be passed where an HMENU is wanted.
    operator HMENU() const { return m_hMenu; } // NOLINT: implicit like the original
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU menu);
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // MAKEINTRESOURCEA takes the id cut to 16 bits, so 0x10001 loads menu 1. Like the other create
    // and load helpers, it returns Attach's result for the handle it got.
    BOOL LoadMenu(UINT id) { return Attach(::LoadMenuA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(id)))); }
    BOOL LoadMenu(LPCSTR name) { return Attach(::LoadMenuA(nullptr, name)); }
    BOOL DestroyMenu();
    // For this method and the ones below, `position` or `item` is a position or an id, chosen by
    // MF_BYPOSITION or MF_BYCOMMAND in the flags.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr)
    {
        return ::InsertMenuA(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr)
    {
        return ::ModifyMenuA(m_hMenu, position, flags, id, text);
    }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    UINT EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
    UINT CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
    {
        return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
    }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    int GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const
    {
        return ::GetMenuStringA(m_hMenu, item, buffer, size, flags);
    }
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // The submenu comes back as a FromHandle object, so the pointer must not be kept past idle
    // time.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};
// Frees the objects FromHandle made for menus (done in idle time).
void AfxFreeTemporaryMenus();

// Copying is deleted because an object stands for one window handle, and a copy would share it.
class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The inline wrappers pass this to the API as it is, so calling one before creation passes a
    // null window.
    HWND m_hWnd { nullptr };
    // Lets a CWnd be passed where an HWND is wanted.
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
    // Whether the last creation to finish on this thread got its window, also when the window
    // went again at once (refused in WM_CREATE; an object that deletes itself with it is gone).
    static bool LastCreateMadeWindow();
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Returns whether the message was handled and leaves the reply in *result.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's look at the notification it sends its parent (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Owner-draw messages no map entry took go to the control they name.
    BOOL ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Does nothing here. CFrameWnd and CView override it with `delete this`, so objects of those
    // classes must be made with new.
    virtual void PostNcDestroy() { }
    // The message being handled, as the window procedure received it.
    LRESULT Default();

    // Const because it changes nothing in the object. It waits for the window's reply, while
    // PostMessage only queues the message and returns at once.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }

    // Returns whether the window was visible before the call, not whether the call worked.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // Marks the whole client area for the next WM_PAINT. `erase` decides whether WM_ERASEBKGND
    // comes first.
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
    // Turns the rect's corners into the width and height ::MoveWindow wants. For example,
    // (10,20)-(110,70) moves the window to (10,20) with size 100 x 50.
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
    // Returns the window that had the focus before, as a FromHandle object.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    // These static getters return FromHandle objects. A temporary one lasts only until idle time,
    // so callers should keep the handle, not the pointer.
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* FindWindow(LPCSTR className, LPCSTR title) { return FromHandle(::FindWindowA(className, title)); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
    // Returns the window that held the capture before, which may be null.
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestorTopLevel(m_hWnd)); }
    // `window` must not be null, because its handle is read through it.
    BOOL IsChild(const CWnd* window) const { return ::IsChild(m_hWnd, window->GetSafeHwnd()); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Read from GWL_STYLE and cut to 32 bits; GetExStyle does the same with GWL_EXSTYLE.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Looks only at direct children; GetDescendantWindow searches deeper.
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    // The child (at any depth) with this id.
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
        BOOL onlyPermanent = FALSE);
    // The nearest frame window above this one.
    CFrameWnd* GetParentFrame() const;
    // The owner is the window this one belongs to for z-order and closing, which need not be its
    // parent.
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
    // A null menu removes the menu bar.
    BOOL SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu != nullptr ? menu->m_hMenu : nullptr); }
    // After the menu bar of a window on screen is changed, this is needed to draw the change.
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CWnd* ChildWindowFromPoint(POINT point, UINT flags = 0) const;
    // Lays control bars out along the client area (WM_SIZEPARENT) and gives the rest to the
    // child `idLeftOver`.
    void RepositionBars(UINT first, UINT last, UINT idLeftOver, UINT flags = 0, LPRECT param = nullptr,
        LPCRECT client = nullptr, BOOL stretch = TRUE);
    virtual void WinHelp(DWORD data, UINT command = HELP_CONTEXT);
    // The window's own scroll bars (SB_HORZ, SB_VERT).
    int SetScrollPos(int bar, int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, position, redraw); }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    void SetScrollRange(int bar, int minimum, int maximum, BOOL redraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, bar, minimum, maximum, redraw);
    }
    void GetScrollRange(int bar, int* minimum, int* maximum) const { ::GetScrollRange(m_hWnd, bar, minimum, maximum); }
    // Returns TRUE in every case; the position that ::SetScrollInfo returns is not passed on.
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE)
    {
        ::SetScrollInfo(m_hWnd, bar, info, redraw);
        return TRUE;
    }
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL)
    {
        // fMask has to be set before the call because the API fills only the parts the mask names;
        // the default SIF_ALL asks for all of them.
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, bar, info);
    }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
    // Moves the pixels of the client area by (dx, dy) and marks the uncovered strip for painting;
    // a positive dy moves the content down.
    void ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr)
    {
        ::ScrollWindow(m_hWnd, dx, dy, rect, clip);
    }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, LPSTR buffer, int size) const
    {
        return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, buffer, size));
    }
    int GetDlgItemText(int id, CString& text) const;
    // isSigned decides whether the value is written as an int. UINT(-5) shows as -5 with TRUE and
    // as 4294967291 with FALSE.
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    // `translated` receives FALSE when the text is not a number in range, and the result is then
    // 0. Pass it whenever 0 is a valid value.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    // `check` is BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    // Checks `check` and clears every other button whose id lies from first through last, so the
    // group's ids must be consecutive.
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
    }

    // With a null proc, each expiry arrives as WM_TIMER carrying `id`, which ON_WM_TIMER hands to
    // OnTimer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    // Each context from GetDC or GetWindowDC must be given back through ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    // Only for use inside WM_PAINT handling, and always paired with EndPaint on the same
    // PAINTSTRUCT.
    CDC* BeginPaint(PAINTSTRUCT* paint);
    void EndPaint(PAINTSTRUCT* paint);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    // `big` picks the large or the small icon. The icon it replaces is returned.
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
    // These handlers are not virtual. A derived class declares its own handler of the same name,
    // which hides this one, and its map row's thunk reaches it through the cast to that class. A
    // derived handler that wants the default behaviour calls the base version by name.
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
    void OnContextMenu(CWnd* window, CPoint point);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnEnterMenuLoop(BOOL trackPopup);
    void OnExitMenuLoop(BOOL trackPopup);
    // Unbinds the object; then PostNcDestroy (which may delete it).
    void OnNcDestroy();

    // The macro ends in `private:`, so m_lastMessage below is private; it stays reachable by the
    // two friends.
    DECLARE_MESSAGE_MAP()

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CWinApp;
    MSG m_lastMessage {};
};

// The scroll-bar control ("ScrollBar"); it tells its parent WM_VSCROLL or WM_HSCROLL.
class CScrollBar : public CWnd {
public:
    // Creates the system's scroll-bar class. SBS_VERT or SBS_HORZ in the style sets its direction.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("ScrollBar", nullptr, style, rect, parent, id);
    }
    // SB_CTL makes each call act on this control itself, not on a window's own bars.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
    void GetScrollRange(int* minimum, int* maximum) const { ::GetScrollRange(m_hWnd, SB_CTL, minimum, maximum); }
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw);
    }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE)
    {
        ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL)
    {
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, info);
    }
    void ShowScrollBar(BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
    // ESB_ENABLE_BOTH enables both arrows; the ESB_DISABLE_ values turn one or both arrows off.
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
};

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What a frame is made with: the view class to create in it and the document it shows.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass { nullptr };
    CDocument* m_pCurrentDoc { nullptr };
    CDocTemplate* m_pNewDocTemplate { nullptr };
    CView* m_pLastView { nullptr };
    CFrameWnd* m_pCurrentFrame { nullptr };
};

// A top-level window with a frame, its menu bar and accelerators, control bars along its edges
// and a view (or splitter) in the rest; it deletes itself when its window goes. Commands go to
// the active view (and its document) first, then the frame, then the application.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
        CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
    // The frame of resource `resourceId`: its title from the string, its menu and accelerators.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
        CCreateContext* context = nullptr);
    virtual BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context);
    // The view gets `id` as its child id, the first pane id by default, which lets RepositionBars
    // give it the space left by the bars.
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual void RecalcLayout(BOOL notify = TRUE);
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    // The status bar's message pane (nothing happens without a status bar).
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    // The prompt of a command: its string up to the first newline.
    virtual void GetMessageString(UINT id, CString& message) const;
    CWnd* GetMessageBar();
    // Frames must be made with new: the object deletes itself once its window is gone, and any
    // pointer to it is dangling from then on.
    void PostNcDestroy() override { delete this; }
    BOOL OnCmdMsg(UINT id, int code, void* extra = nullptr, AFX_CMDHANDLERINFO* handlerInfo = nullptr) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The update-UI pass of the frame's bars (run from the application's idle time).
    void OnIdleUpdateCmdUI();
    static const CRect rectDefault;

    HACCEL m_hAccelTable { nullptr };
    HMENU m_hMenuDefault { nullptr };
    BOOL m_bAutoMenuEnable { TRUE };
    UINT m_nIDHelp { 0 };
    CString m_strTitle;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnClose();
    void OnDestroy();
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnExitMenuLoop(BOOL trackPopup);
    LRESULT OnSetMessageString(WPARAM id, LPARAM text);
    LRESULT OnIdleUpdateMessage(WPARAM, LPARAM);
    // Takes the command id, which fits ON_COMMAND_RANGE, so ID_NEXT_PANE and ID_PREV_PANE can
    // share this one handler.
    void OnNextPane(UINT id);
    void OnUpdateNextPane(CCmdUI* cmdUi);
    // Has the shape of an ON_UPDATE_COMMAND_UI handler. ID_INDICATOR_CAPS, _NUM and _SCRL are
    // consecutive, so one range entry can cover all three.
    void OnUpdateKeyIndicator(CCmdUI* cmdUi);

    CView* m_pViewActive { nullptr };
    UINT m_nIDTracking { AFX_IDS_IDLEMESSAGE }; // the message the status bar should show
    UINT m_nIDLastMessage { 0 }; // the one it shows
    HICON m_hLoadedIcon { nullptr }; // LoadFrame's icon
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
    // Decides whether a message starts the idle count again (see Run). An override can leave out
    // messages that come often, such as timer ticks.
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);
    virtual void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

    // Documents: the templates (owned), the shell command of the command line.
    void AddDocTemplate(CDocTemplate* docTemplate);
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    void ParseCommandLine(CCommandLineInfo& info);
    // m_nShellCommand starts as FileNew, so when parsing set nothing else, the command carried out
    // is a new document.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void OnFileNew();
    // ID_APP_EXIT's handler for a program's map: asks the main window to close.
    void OnAppExit();
    // Reads the recent-file list ("Recent File List", File1..FileN) from the profile.
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    const std::vector<CString>& RecentFiles() const { return m_recentFiles; }

    // Profile settings in the program's INI file (m_pszProfileName, in the Windows folder).
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    // Loads from m_hInstance by an id cut to 16 bits. LoadStandardIcon passes a null instance, for
    // the system's icons such as IDI_APPLICATION.
    HICON LoadIcon(UINT id) const { return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(static_cast<WORD>(id))); }
    HICON LoadStandardIcon(LPCSTR name) const { return ::LoadIconA(nullptr, name); }
    HCURSOR LoadCursor(UINT id) const { return ::LoadCursorA(m_hInstance, MAKEINTRESOURCEA(static_cast<WORD>(id))); }
    HCURSOR LoadStandardCursor(LPCSTR name) const { return ::LoadCursorA(nullptr, name); }
    // Both do nothing, so calls to them compile and have no effect.
    void Enable3dControls() { }
    void SetRegistryKey(LPCSTR) { }

    CWnd* m_pMainWnd { nullptr };
    HINSTANCE m_hInstance { nullptr };
    LPCSTR m_pszAppName { nullptr };
    LPCSTR m_pszExeName { nullptr };
    LPCSTR m_pszProfileName { nullptr };
    // Starts as an empty string, not null.
    LPCSTR m_lpCmdLine { "" };
    // The show command for the main window's first ShowWindow; it is SW_SHOWNORMAL unless
    // something sets it.
    int m_nCmdShow { SW_SHOWNORMAL };
    int m_nExitCode { 0 };
    MSG m_msgCur {}; // the message PumpMessage took last

private:
    void DeleteTemplates();
    std::vector<CDocTemplate*> m_templates;
    std::vector<std::string> m_arguments;
    std::vector<CString> m_recentFiles;
    CString m_appName;
    CString m_profileName;
    CString m_commandLine;
    CString m_exeName;
    friend int AfxWinMain(int argc, char** argv);
};

// Threads of the class library: a worker function, or a thread object with its own loop.
using AFX_THREADPROC = UINT (*)(LPVOID);
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    CWinThread(AFX_THREADPROC proc, LPVOID param);
    ~CWinThread() override;
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD ResumeThread();
    // Accepts any priority and changes nothing; GetThreadPriority always reports
    // THREAD_PRIORITY_NORMAL.
    BOOL SetThreadPriority(int) { return TRUE; }
    int GetThreadPriority() const { return THREAD_PRIORITY_NORMAL; }
    virtual BOOL InitInstance() { return FALSE; }
    // The thread's message loop until WM_QUIT; then ExitInstance.
    virtual int Run();
    virtual int ExitInstance() { return m_nExitCode; }
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    // Lets the object be passed wherever a thread HANDLE is wanted.
    operator HANDLE() const { return m_hThread; } // NOLINT: implicit like the original

    HANDLE m_hThread { nullptr };
    DWORD m_nThreadID { 0 };
    BOOL m_bAutoDelete { TRUE };
    CWnd* m_pMainWnd { nullptr };

protected:
    // The value ExitInstance returns unless it is overridden.
    int m_nExitCode { 0 };

private:
    // Static, with the DWORD(LPVOID) shape of a thread start function, so the object can be passed
    // in as the argument.
    static DWORD Entry(LPVOID self);
    AFX_THREADPROC m_pfnThreadProc { nullptr };
    LPVOID m_pThreadParams { nullptr };
};
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
    DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
    DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// A string of the table with %1 (and %2) filled in; empty when there is no such string.
void AfxFormatString1(CString& out, UINT id, LPCSTR text1);
// Fills placeholders as AfxFormatString1 does. With the string "%2 of %1" and the texts "a" and
// "b" it gives "b of a". A null text puts nothing in, and %3 stays as written.
void AfxFormatString2(CString& out, UINT id, LPCSTR text1, LPCSTR text2);
// Starts the component system: there is nothing to start, so it succeeds.
BOOL AfxOleInit();

// What the command line asks the program to do at start.
class CCommandLineInfo : public CObject {
public:
    enum { FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1 } m_nShellCommand { FileNew };
    // Called for each argument; a flag comes without its '/' or '-'.
    virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);
    BOOL m_bShowSplash { TRUE };
    BOOL m_bRunEmbedded { FALSE };
    BOOL m_bRunAutomated { FALSE };
    CString m_strFileName;
    CString m_strPrinterName;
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
    // Filled for this paint. Its rcPaint is the part of the client area that needs drawing.
    PAINTSTRUCT m_ps {};

private:
    HWND m_window;
};
