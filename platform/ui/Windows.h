#pragma once
// Windows: classes registered by name, creation and destruction, parents and owners, showing,
// placing, activation and focus, and finding a window of this or another program by class.
// Top-level rectangles are in screen pixels, children's in their parent's client pixels. The
// keyboard and pointer calls (GetAsyncKeyState, ShowCursor, ClipCursor...) come with it.

#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/WinUser.h"

using ATOM = WORD;

ATOM RegisterClassA(const WNDCLASSA* windowClass);
inline ATOM RegisterClass(const WNDCLASSA* windowClass)
{
    return RegisterClassA(windowClass);
}
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out);
int GetClassNameA(HWND window, LPSTR buffer, int size);
inline int GetClassName(HWND window, LPSTR buffer, int size)
{
    return GetClassNameA(window, buffer, size);
}
DWORD GetClassLongA(HWND window, int index);
inline constexpr int GCL_STYLE = -26;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menuOrId, instance, param);
}
inline HWND CreateWindowA(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExA(0, className, title, style, x, y, width, height, parent, menuOrId, instance, param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL EnableWindow(HWND window, BOOL enable); // TRUE when it was disabled
BOOL IsWindowEnabled(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND window);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

HWND GetParent(HWND window); // a child's parent, or a popup's owner
HWND SetParent(HWND child, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetAncestorTopLevel(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);

int SetWindowTextA(HWND window, LPCSTR text);
inline int SetWindowText(HWND window, LPCSTR text)
{
    return SetWindowTextA(window, text);
}
int GetWindowTextA(HWND window, LPSTR buffer, int size);
inline int GetWindowText(HWND window, LPSTR buffer, int size)
{
    return GetWindowTextA(window, buffer, size);
}
int GetWindowTextLengthA(HWND window);
inline int GetWindowTextLength(HWND window)
{
    return GetWindowTextLengthA(window);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
inline LONG GetWindowLongA(HWND window, int index)
{
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}
inline LONG SetWindowLongA(HWND window, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}
inline LONG GetWindowLong(HWND window, int index)
{
    return GetWindowLongA(window, index);
}
inline LONG SetWindowLong(HWND window, int index, LONG value)
{
    return SetWindowLongA(window, index, value);
}
inline LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    return GetWindowLongPtrA(window, index);
}
inline LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    return SetWindowLongPtrA(window, index, value);
}

// Activation, focus and capture belong to this program's windows.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window); // another program's window is asked to come forward
HWND GetForegroundWindow();
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// The most recently active popup owned by the window (or the window itself).
HWND GetLastActivePopup(HWND window);

// The whole screen: the display's size.
HWND GetDesktopWindow();
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004; // transparent windows and group boxes
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);
int GetSystemMetrics(int index);

// Top-level windows by class and/or title, this program's first, then those of the suite's other
// programs through the window registry. NULL matches anything.
HWND FindWindowA(LPCSTR className, LPCSTR title);
inline HWND FindWindow(LPCSTR className, LPCSTR title)
{
    return FindWindowA(className, title);
}
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Top-level windows of this program and of the suite's other programs.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM param);

HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL MessageBeep(UINT type);

namespace ui {

// Called by CreateWindowEx for each new window before its first message, so the class library
// can bind its object to the window (and take over its procedure) in time for WM_NCCREATE.
using CreationHook = void (*)(HWND);
void SetCreationHook(CreationHook hook);

} // namespace ui
