#pragma once
// The paper the main dialog, its text panel and the pages are drawn on: bitmap 133 tiled at its
// own size from the window's top-left corner.

#include "platform/ui/afx/AfxWin.h"

namespace feedback {

inline constexpr UINT kPaperBitmap = 133;

// Covers the window's client area; the erase handlers answer TRUE after it.
void ErasePaper(CWnd& window, CDC* dc);

} // namespace feedback
