#pragma once
// Whether a window manager runs on the window back end's screen.

struct SDL_Window;
struct SDL_SysWMmsg;

namespace display {

// True also where the window system cannot be asked (not X11): full screen is then left to SDL.
bool HostHasWindowManager(SDL_Window* window);

// Watches the screen for a window manager coming or going, through `any` window's connection: the
// check window the root names changes then, and SDL hands the notice out as a window-system event.
// A window made from now on is marked undecorated for a window manager that comes later (SDL marks
// it only where one has run before), so it never gets a second title bar.
void WatchWindowManager(SDL_Window* any);
// Whether a window-system event is such a notice (ask HostHasWindowManager then).
bool IsWindowManagerNotice(const SDL_SysWMmsg* message);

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
