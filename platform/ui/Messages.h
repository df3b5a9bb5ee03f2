#pragma once
// Messages: one queue per thread. Posted messages come out in order, then repaints, then timers.
// Input from the display becomes mouse and keyboard messages for the window under the pointer or
// with the focus. Sending to a window of another thread waits for it there; sending or posting
// to a window of another program goes through the window registry and never blocks for long.

#include "platform/ui/WinUser.h"

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last);
BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();

inline BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last)
{
    return GetMessageA(msg, window, first, last);
}
inline BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT remove)
{
    return PeekMessageA(msg, window, first, last, remove);
}
inline LRESULT DispatchMessage(const MSG* msg)
{
    return DispatchMessageA(msg);
}
inline BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageA(window, message, wParam, lParam);
}
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(window, message, wParam, lParam);
}

// Timers on the millisecond clock (timeGetTime, which tests replace). A timer of a window fires
// as WM_TIMER to it, or calls the procedure; a timer without a window gets a fresh id.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace ui {

// The character WM_CHAR carries for a key pressed with the given shift and control state, or 0
// (the US keyboard layout; other characters arrive from the display as typed).
UINT CharacterForKey(UINT virtualKey, bool shift, bool control);

} // namespace ui
