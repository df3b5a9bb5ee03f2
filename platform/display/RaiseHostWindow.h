#pragma once
// Raises a window of the window back end above its siblings without asking for the focus.

struct SDL_Window;

namespace display {

void RaiseHostWindow(SDL_Window* window);

} // namespace display
