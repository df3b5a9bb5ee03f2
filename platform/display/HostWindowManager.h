#pragma once
// Whether a window manager runs on the window back end's screen.

struct SDL_Window;

namespace display {

// True also where the window system cannot be asked (not X11): full screen is then left to SDL.
bool HostHasWindowManager(SDL_Window* window);

} // namespace display
