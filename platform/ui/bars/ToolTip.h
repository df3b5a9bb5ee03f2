#pragma once
// The small yellow tip a bar shows under the pointer (not for programs): one per thread, shown
// and hidden by the bar that owns it.

#include "platform/ui/WinUser.h"

#include <string>

namespace ui {

void ShowToolTip(HWND owner, POINT screen, const std::string& text);
void HideToolTip();
// The tip's window while it shows, or null.
HWND ToolTipWindow();

} // namespace ui
