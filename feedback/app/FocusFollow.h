#pragma once
// The page container follows the focus: every control of a page tells the page's parent when it
// takes the focus (Tab, a mnemonic, the program itself), so the container can bring it into sight.

#include "platform/ui/Messages.h"
#include "platform/ui/afx/AfxWin.h"

namespace feedback {

// Sent to the page's parent; wParam is the control that took the focus.
inline constexpr UINT kControlFocused = WM_USER + 0x100;

// Hooks every control of the page (call once, after the page's controls exist).
void ReportFocusOfControls(CWnd& page);

// Gives the control the focus back with its caret where it was and nothing selected (a field
// takes the focus with its whole text selected).
void FocusKeepingCaret(HWND control);

} // namespace feedback
