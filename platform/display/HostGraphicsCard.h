#pragma once
// Whether the window back end's screen can draw on a graphics card.

struct SDL_Window;

namespace display {

// True where a graphics card's render node is there and the X server lets its clients draw on it
// directly (DRI2 or DRI3); false on a virtual server, a machine without a card, or where the
// window system cannot be asked. `window` is any window on the back end's connection.
bool HostHasGraphicsCard(SDL_Window* window);

} // namespace display
