#pragma once
// Message boxes: a caption, a text, an icon and one of the usual button sets, run as a modal loop
// that disables the owner. They work with no window at all, and before the program's application
// object runs. Tests answer them through Script.h.

#include "platform/ui/WinUser.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return MessageBoxA(owner, text, caption, type);
}
