/*
 * Declares the window system's shared vocabulary: distinct handle types for menus and
 * accelerators, window, dialog and timer procedure types, and the plain records that messages and
 * creation carry. It also provides the word-packing helpers that build and split wParam and
 * lParam, and the numbers for messages, styles, hit tests, metrics, message boxes and controls.
 * Everything here is a type, a constant or an inline function, so nothing holds state or depends
 * on call order. Several constants share a value, so a bit or number is read correctly only
 * together with the message, field or window it arrived with.
 */
#pragma once
// The window system's records and numbers: messages, styles, show commands, message-box flags and
// answers, control notifications. The numbers are the ones programs of the time were written
// against, so a message map or a style mask reads as it did.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/win32/Types.h"

// Each handle type points to its own incomplete tag, so an HMENU cannot be passed as an HACCEL
// without a cast, and no handle can be dereferenced here; only its value can be compared or passed
// on.
struct MenuHandleTag;
using HMENU = MenuHandleTag*;
struct AcceleratorHandleTag;
using HACCEL = AcceleratorHandleTag*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Every member has a default, so a plain `MSG msg;` starts with a null window, message 0 and zero
// parameters. ThreadQueue keeps MSG by value in a deque, so a posted message is a copy of the
// caller's record.
struct MSG {
    HWND hwnd { nullptr };
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    DWORD time { 0 };
    POINT pt { 0, 0 };
};
using LPMSG = MSG*;

// Unlike MSG, these members have no default values: a WNDCLASSA declared without an initializer
// holds indeterminate values, so start from `WNDCLASSA wc {};` and then fill in what is needed.
struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground; // a brush, or a system colour index plus one
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASS = WNDCLASSA;

// The size and position fields run cy, cx, y, x, the reverse of the usual order, so a positional
// initializer must follow this order. Like WNDCLASSA, it has no default values.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    // Style bits are DWORDs, but here they sit in a LONG, so with a 32-bit LONG WS_POPUP
    // (0x80000000) reads as negative; test bits after converting back to DWORD rather than
    // ordering values with < or >.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTA;

// No member has a default, so zero it with {} wherever code that fills it may leave some members
// unset.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Unlike SCROLLINFO, whose cbSize defaults to its own size, length has no default here and must be
// set by whoever fills the record.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// What WM_NOTIFY carries in lParam: the control, its id and the notification code.
struct NMHDR {
    HWND hwndFrom { nullptr };
    UINT_PTR idFrom { 0 };
    UINT code { 0 };
};
using LPNMHDR = NMHDR*;
// These codes are small negative numbers stored as UINT, so with a 32-bit UINT NM_CLICK is
// 0xFFFFFFFE. `code == NM_CLICK` works, but ordering codes with < or reading them as counts does
// not.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RETURN = static_cast<UINT>(-4);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_RDBLCLK = static_cast<UINT>(-6);
inline constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

// Another record without defaults; ptReserved comes first, so positional initializers start there.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// LOWORD and HIWORD take the full pointer-sized value and keep one 16-bit half each: for
// 0x12345678, LOWORD gives 0x5678 and HIWORD gives 0x1234. HIWORD's mask drops any bits above 32.
inline constexpr WORD LOWORD(std::uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
inline constexpr WORD HIWORD(std::uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
// These go through short, so points left of or above the origin come back negative. For lParam
// 0x0010FFFF, x is -1 and y is 16, where LOWORD alone would give 65535.
inline constexpr int GET_X_LPARAM(LPARAM lp)
{
    return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
}
inline constexpr int GET_Y_LPARAM(LPARAM lp)
{
    return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)));
}
// Each half is masked to 16 bits before packing, so MAKELPARAM(-1, 2) is 0x0002FFFF, and
// GET_X_LPARAM of it gives -1 again. A value beyond 16 bits is cut, so 70000 becomes 4464.
inline constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
// Builds WM_COMMAND's wParam with the control id in the low word and the notification in the high
// word; for example, MAKEWPARAM(IDOK, BN_CLICKED) is 1.
inline constexpr WPARAM MAKEWPARAM(int low, int high)
{
    return static_cast<WPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
inline constexpr LONG MAKELONG(int low, int high)
{
    return static_cast<LONG>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}

// Errors of the window calls (GetLastError).
inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// ---- messages ----
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// WM_MOUSEACTIVATE's answers.
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// WM_NCMOUSEMOVE to WM_NCLBUTTONUP bound IsQueuedInput's frame range, so WM_NCLBUTTONDBLCLK
// (0x00A3), just past that range, is not held back as display input. Any frame message numbered
// inside 0x00A0 to 0x00A2 would be held back.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102; // wParam: the typed character's Unicode code point
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// In WM_COMMAND the low word of wParam is the command or control id and the high word is the
// notification code (0 for a menu or a button click).
inline constexpr UINT WM_COMMAND = 0x0111;
// WM_SYSCOMMAND is in platform/win32/Types.h with its SC_ values.
inline constexpr UINT WM_TIMER = 0x0113;
// The low word of wParam carries one of the SB_ codes from ScrollBars.h. Every pointer action on a
// bar ends with SB_ENDSCROLL.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// WM_MOUSEMOVE to WM_MOUSEWHEEL (0x0200 to 0x020A) is IsQueuedInput's client pointer range, so
// WM_PARENTNOTIFY (0x0210) and WM_CAPTURECHANGED fall outside it and are not held back as input.
inline constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
inline constexpr UINT WM_MOUSELAST = WM_MOUSEWHEEL;
inline constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
// WM_KEYFIRST to WM_KEYLAST (0x0100 to 0x0108) includes WM_CHAR and WM_SYSCHAR, so a character
// made from a key counts as queued input too, and the display is not read while one waits.
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
// The clipboard commands an edit control carries out on its selection.
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;

// The low word of WM_ACTIVATE's wParam is one of these values; WA_CLICKACTIVE means activation
// came from a pointer press.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;
// WM_SIZE's wParam is one of these values, and its lParam packs the new client width and height
// into its low and high words.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;

// ---- window styles ----
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_POPUP and WS_CHILD are separate high bits, and WS_OVERLAPPED is 0, meaning neither is set.
// Test for an overlapped window with (style & (WS_POPUP | WS_CHILD)) == 0; `style & WS_OVERLAPPED`
// is always 0.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// WS_CAPTION is WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000), so `style & WS_CAPTION` is
// nonzero when only one of them is set. Use `(style & WS_CAPTION) == WS_CAPTION` to test for a
// caption.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
// WS_GROUP shares 0x00020000 with WS_MINIMIZEBOX, and WS_TABSTOP shares 0x00010000 with
// WS_MAXIMIZEBOX, so a set bit alone cannot tell which of the two is meant.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// This works out to 0x00CF0000. Because it includes both box bits, the same style word also reads
// as WS_GROUP | WS_TABSTOP.
inline constexpr DWORD WS_OVERLAPPEDWINDOW
    = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// This is 0x80880000: the popup bit, a thin border and the system menu, without a caption.
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
// Extended styles live in their own field (dwExStyle, GWL_EXSTYLE), and some reuse WS_ values;
// WS_EX_CONTROLPARENT equals WS_TABSTOP, for example. So they must never be ORed into the ordinary
// style word.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// These are class style bits for WNDCLASSA::style; they are independent of the window's own WS_
// style.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// This is 0x80000000 as an int, the most negative 32-bit value, so it lies outside the 16-bit
// range the packing helpers carry and cannot be mistaken for a packed coordinate.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// SW_HIDE to SW_RESTORE are in platform/win32/Types.h.
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_SHOWDEFAULT = 10;
inline constexpr int SW_FORCEMINIMIZE = 11;

// These are bits ORed into one flags word. SWP_SHOWWINDOW and SWP_HIDEWINDOW are separate bits, so
// a caller can set both at once.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// These are markers, not windows: HWND_TOP is null and the others are the integers 1, -1 and -2
// turned into pointers. They are `inline const` rather than constexpr because reinterpret_cast is
// not allowed in a constant expression. Compare them, and never dereference them.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// These negative indices stay apart from a window's extra bytes, which are addressed from offset 0
// upward (cbWndExtra).
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
// The GWLP_ spellings equal the GWL_ ones, so either spelling selects the same field.
inline constexpr int GWLP_WNDPROC = GWL_WNDPROC;
inline constexpr int GWLP_USERDATA = GWL_USERDATA;
inline constexpr int GWLP_ID = GWL_ID;
// A dialog's answer slot sits at offset 0 of its extra bytes, not at one of the negative GWL_
// indices.
inline constexpr int DWL_MSGRESULT = 0;
inline constexpr int DWLP_MSGRESULT = 0;

inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// PM_NOREMOVE is 0, the absence of PM_REMOVE. Test with `flags & PM_REMOVE`, because `flags &
// PM_NOREMOVE` is always 0.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// HTERROR and HTTRANSPARENT are negative, and HTNOWHERE is 0. The values 6 and 7 are HTHSCROLL and
// HTVSCROLL from ScrollBars.h.
inline constexpr LRESULT HTERROR = -2;
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
// The sizing edges run contiguously from 10 to 17, so `hit >= HTLEFT && hit <= HTBOTTOMRIGHT`
// selects exactly the eight border parts.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTCLOSE = 20;

// These are bits ORed into one flags word.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;

// These are indices into the system metrics, not the metrics themselves. The list is not in
// numeric order (SM_CYVTHUMB is 9, SM_CXFRAME is 32), and some indices between them are not
// defined here.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// ---- message boxes ----
inline constexpr UINT MB_OK = 0x0000;
// The button set is a value in the low nibble, not a bit. Extract it with MB_TYPEMASK and compare
// with ==: (MB_YESNO | MB_ICONQUESTION) & MB_TYPEMASK is 0x24 & 0xF, which is 4.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
// MB_ICONERROR and MB_ICONSTOP equal MB_ICONHAND (0x10), and the warning and information names
// equal their base names, so a switch cannot hold separate cases for an alias and its base.
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// Icons are values in the second nibble, not bits: 0x30 is bitwise HAND | QUESTION. Test with
// `(type & MB_ICONMASK) == MB_ICONEXCLAMATION`, not with &.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// The default button is a value in the third nibble: (MB_DEFBUTTON2 & MB_DEFMASK) >> 8 is 1 and
// MB_DEFBUTTON3 gives 2, a zero-based button index.
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
// The modality values sit in their own bits above the three masks, as do MB_SETFOREGROUND and
// MB_TOPMOST, so masking the type, icon or default button leaves them out.
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFMASK = 0x0F00;

// These are the answers a message box returns and the ids its buttons carry. A ModalResponder
// answers a message box with one of them; for example, returning IDYES presses the Yes button of
// an MB_YESNO box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
// In WM_COMMAND's low word this shows as 0xFFFF, so compare LOWORD(wParam) with
// static_cast<WORD>(IDC_STATIC), not with -1.
inline constexpr int IDC_STATIC = -1;

// ---- dialogs ----
inline constexpr DWORD DS_ABSALIGN = 0x01;
// Dialog template style bits. Only the low word is used, so they sit alongside the WS_ bits in a
// dialog's style.
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_3DLOOK = 0x04;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_SETFOREGROUND = 0x200;
inline constexpr DWORD DS_CONTROL = 0x400;
inline constexpr DWORD DS_CENTER = 0x800;

// The answers to WM_GETDLGCODE are bits that a control ORs together, for example DLGC_WANTARROWS |
// DLGC_WANTCHARS, which is 0x81.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
// DM_SETDEFID and PBM_SETRANGE are both WM_USER + 1, so only the procedure of the window that
// receives the message tells them apart.
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

// ---- buttons ----
inline constexpr DWORD BS_PUSHBUTTON = 0x00;
// Button types are values in the low nibble: BS_AUTORADIOBUTTON | BS_LEFTTEXT is 0x29, and 0x29 &
// BS_TYPEMASK gives back 9. Compare the masked value with ==.
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_USERBUTTON = 0x08;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_OWNERDRAW = 0x0B;
inline constexpr DWORD BS_TYPEMASK = 0x0F;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_ICON = 0x40;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
// The check states 0 to 2 are values, while BST_PUSHED and BST_FOCUS are separate bits. A state of
// checked, pushed and focused is 13, and its check state is (state & 3), which is 1.
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;
inline constexpr WPARAM BST_PUSHED = 4;
inline constexpr WPARAM BST_FOCUS = 8;
// Button notifications travel in WM_COMMAND's high word. BN_CLICKED is 0, so a click reads the
// same as a menu command with the button's id.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;

// ---- statics ----
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_GRAYRECT = 0x05;
inline constexpr DWORD SS_WHITERECT = 0x06;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_GRAYFRAME = 0x08;
inline constexpr DWORD SS_WHITEFRAME = 0x09;
inline constexpr DWORD SS_SIMPLE = 0x0B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr DWORD SS_BITMAP = 0x0E;
inline constexpr DWORD SS_ETCHEDHORZ = 0x10;
inline constexpr DWORD SS_ETCHEDVERT = 0x11;
inline constexpr DWORD SS_ETCHEDFRAME = 0x12;
// The type mask is five bits wide because the etched types reach 0x12. A 0x0F mask would turn
// SS_ETCHEDFRAME into SS_RIGHT, since 0x12 & 0x0F is 2.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
inline constexpr UINT STN_CLICKED = 0;

// ---- edits ----
inline constexpr DWORD ES_LEFT = 0x0000;
// ES_LEFT, ES_CENTER and ES_RIGHT are the values 0 to 2 for alignment, while the rest are
// independent bits.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// Edit notifications arrive in WM_COMMAND's high word with the edit's id in the low word;
// EN_MAXTEXT is 0x0501, off the 0x100 steps of the others.
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;

// ---- list boxes ----
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// This is WS_VSCROLL | WS_BORDER | LBS_SORT | LBS_NOTIFY: 0x00200000 | 0x00800000 | 2 | 1 gives
// 0x00A00003.
inline constexpr DWORD LBS_STANDARD = 0x00A00003;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// LB_ERR is -1 so that it cannot be confused with index 0, which is a valid first item; check an
// answer against LB_ERR before using it as an index.
inline constexpr LRESULT LB_OKAY = 0;
inline constexpr LRESULT LB_ERR = -1;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;

// ---- owner-drawn controls: what WM_MEASUREITEM, WM_DRAWITEM and WM_DELETEITEM carry ----
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;
// Unlike the earlier plain records, the owner-draw records give every member a default of zero or
// null.
struct MEASUREITEMSTRUCT {
    UINT CtlType { 0 };
    UINT CtlID { 0 };
    UINT itemID { 0 };
    UINT itemWidth { 0 };
    UINT itemHeight { 0 };
    ULONG_PTR itemData { 0 };
};
struct DRAWITEMSTRUCT {
    UINT CtlType { 0 };
    UINT CtlID { 0 };
    UINT itemID { 0 };
    UINT itemAction { 0 };
    UINT itemState { 0 };
    HWND hwndItem { nullptr };
    HDC hDC { nullptr };
    RECT rcItem {};
    ULONG_PTR itemData { 0 };
};
struct DELETEITEMSTRUCT {
    UINT CtlType { 0 };
    UINT CtlID { 0 };
    UINT itemID { 0 };
    HWND hwndItem { nullptr };
    ULONG_PTR itemData { 0 };
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

// ---- combo boxes ----
inline constexpr DWORD CBS_SIMPLE = 0x0001;
// The combo types are values in the low two bits, and CBS_DROPDOWNLIST (3) is bitwise CBS_SIMPLE |
// CBS_DROPDOWN, so test with (style & 3) == CBS_DROPDOWNLIST.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
// As with list boxes, -1 marks failure and 0 is both success and the first index.
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;

// ---- progress bars ----
inline constexpr DWORD PBS_SMOOTH = 0x01;
// PBM_SETRANGE packs its range into 16-bit halves, while PBM_SETRANGE32 takes wider bounds in
// wParam and lParam.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// ---- stock icons and cursors (numbers in the low word of the name) ----
inline constexpr WORD IDI_APPLICATION_ID = 32512;
inline constexpr WORD IDI_HAND_ID = 32513;
inline constexpr WORD IDI_QUESTION_ID = 32514;
inline constexpr WORD IDI_EXCLAMATION_ID = 32515;
inline constexpr WORD IDI_ASTERISK_ID = 32516;
// The cursor numbers reuse the icon numbers (32512 to 32515), so a number alone does not say
// whether it names an icon or a cursor.
inline constexpr WORD IDC_ARROW_ID = 32512;
inline constexpr WORD IDC_IBEAM_ID = 32513;
inline constexpr WORD IDC_WAIT_ID = 32514;
inline constexpr WORD IDC_CROSS_ID = 32515;
inline constexpr WORD IDC_HAND_ID = 32649;
// These expand to MAKEINTRESOURCEA, which is declared outside this file, so it must be visible
// wherever one of these names is used. IDI_ERROR, IDI_WARNING and IDI_INFORMATION are the same ids
// as IDI_HAND, IDI_EXCLAMATION and IDI_ASTERISK.
#define IDI_APPLICATION MAKEINTRESOURCEA(IDI_APPLICATION_ID)
#define IDI_HAND MAKEINTRESOURCEA(IDI_HAND_ID)
#define IDI_ERROR IDI_HAND
#define IDI_QUESTION MAKEINTRESOURCEA(IDI_QUESTION_ID)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(IDI_EXCLAMATION_ID)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ASTERISK MAKEINTRESOURCEA(IDI_ASTERISK_ID)
#define IDI_INFORMATION IDI_ASTERISK
#define IDC_ARROW MAKEINTRESOURCEA(IDC_ARROW_ID)
#define IDC_IBEAM MAKEINTRESOURCEA(IDC_IBEAM_ID)
#define IDC_WAIT MAKEINTRESOURCEA(IDC_WAIT_ID)
#define IDC_CROSS MAKEINTRESOURCEA(IDC_CROSS_ID)
#define MAKEINTRESOURCE MAKEINTRESOURCEA
