#pragma once

// The windows that tell the help what the pointer is over ask it every 100 ms, and only while it
// is over them.

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Forward.h"

namespace korrel {

// The pointer in screen coordinates when it lies within the window's rectangle, frame included.
bool PointerOverWindow(HWND window, POINT& pointer);

} // namespace korrel
