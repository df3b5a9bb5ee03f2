#pragma once
// Where a window stands in the X server's tree of windows.

struct _XDisplay; // Xlib's Display

namespace display {

// The child of the root that holds `window` (itself, or a window manager's frame around it); 0
// where the server does not know it. Does nothing off X.
unsigned long HostTopLevelOf(_XDisplay* x, unsigned long window);

} // namespace display
