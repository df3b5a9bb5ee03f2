#pragma once

// Keeps a window on the screen it opens on. A dialog laid out for a larger screen, or grown after
// it was placed, is moved so that all of it shows; one taller or wider than the screen gives up the
// client area it does not need (its empty margin below or to the right) down to what it needs.

#include "platform/gdi/GdiTypes.h"
#include "platform/win32/Types.h"

namespace suite {

// Where a window of the given outer rectangle goes: inside `screen` where it fits, at its top or
// left edge where it does not. `frame` is what the window's frame and caption add to its client
// area; `needed` the client area its content takes.
RECT FittedWindowRect(RECT window, SIZE frame, SIZE needed, RECT screen);

// Moves (and where need be shrinks) a top-level window by that rule on the desktop.
void FitWindowToScreen(HWND window, SIZE neededClient);

} // namespace suite
