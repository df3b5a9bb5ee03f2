#pragma once
// The program's painted texts stand in pixels measured against its dialog font's 13-pixel line
// (8 dialog units). The window system's own dialog font is shorter, which would leave every
// control above its caption; so each of the program's dialogs takes its height and its controls'
// places and heights from that line instead. Widths keep the window system's measure.

#include "platform/ui/afx/AfxWin.h"

namespace feedback {

inline constexpr int kDialogLineHeight = 13;

// Resizes the dialog's client area and places its template's controls by that line; the template
// is the one the dialog was made from. Drop-down lists keep their height (one row when closed).
void PlaceOnDialogLines(CWnd& dialog, UINT templateId);

} // namespace feedback
