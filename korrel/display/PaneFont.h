#pragma once

// The font every pane draws its items' text in: Arial 10 points, made by the main frame once
// its window exists and gone at exit. Until it exists, text keeps the context's current font.

#include "platform/gdi/Cdc.h"

namespace korrel {

CFont& PaneFont();
// Selects the pane font into the context when it exists: the font it replaced, else none.
CFont* SelectPaneFont(CDC& dc);

} // namespace korrel
