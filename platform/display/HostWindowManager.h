#pragma once
// Whether a window manager runs on the window back end's screen.

struct SDL_Window;

namespace display {

// True also where the window system cannot be asked (not X11): full screen is then left to SDL.
bool HostHasWindowManager(SDL_Window* window);

struct HostPlace {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    bool operator==(const HostPlace&) const = default;
};
// Where a window stands on the screen now, as the server has it (SDL's own record lags behind
// while it reads older notices of moves).
HostPlace HostWindowPlace(SDL_Window* window);

} // namespace display
