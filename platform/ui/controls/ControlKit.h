#pragma once
// What the built-in controls share: their state kept with the window, notifying the parent, and
// asking it for colours.

#include "platform/ui/Look.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"

#include <string>

namespace ui {

// The control's own state object, made on WM_NCCREATE and deleted on WM_NCDESTROY.
template<typename State>
State* StateOf(HWND window)
{
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
}

template<typename State>
bool ManageState(HWND window, UINT message)
{
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(new State));
        return true;
    }
    if (message == WM_NCDESTROY) {
        delete StateOf<State>(window);
        SetWindowLongPtrA(window, 0, 0);
        return true;
    }
    return false;
}

inline void Notify(HWND control, UINT code)
{
    HWND parent = GetParent(control);
    if (parent != nullptr)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), static_cast<int>(code)),
            reinterpret_cast<LPARAM>(control));
}

// The parent's colours for the control (WM_CTLCOLOR...): the brush to fill with; the context
// gets the text and background colours.
inline HBRUSH ControlColours(HWND control, HDC hdc, UINT message)
{
    HWND parent = GetParent(control);
    LRESULT brush = 0;
    if (parent != nullptr)
        brush = SendMessageA(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control));
    if (brush == 0)
        brush = DefWindowProcA(control, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control));
    return reinterpret_cast<HBRUSH>(brush);
}

inline HFONT FontOf(HWND window)
{
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    return font != nullptr ? font : DialogFont();
}

inline std::string TextOf(HWND window)
{
    WindowPtr w = Find(window);
    return w ? w->title : std::string();
}

inline RECT ClientOf(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    return r;
}

// Greyed text as the time drew it: white, then grey one pixel up and left.
inline void DisabledText(HDC hdc, const std::string& text, RECT rect, UINT format, HFONT font)
{
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    DrawTextIn(hdc, text, shifted, format, kHighlight, font);
    DrawTextIn(hdc, text, rect, format, kShadow, font);
}

} // namespace ui
