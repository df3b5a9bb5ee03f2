#pragma once
// Putting an SDL window on the screen without waiting forever for a window manager. SDL waits for
// the server to tell it the window is mapped, and a window manager may never map it: one starting
// up loses the requests that came before it was ready, a hung one answers none.

struct SDL_Window;

namespace display {

// Shows the window as SDL_ShowWindow does. Not mapped after a while, the window is asked for again
// (a window manager that lost the first request maps it now); still not mapped, SDL is told it is,
// and the program goes on with the window off the screen until a window manager maps it. Off X it
// is SDL_ShowWindow.
// `behind`, another program's window the user is at (0 for none), keeps the window from taking the
// user's place: shown without the focus (a user time of 0) and stacked below that window.
void ShowHostWindow(SDL_Window* window, unsigned long behind = 0);

// Asks the window manager to make the window an icon. SDL's own request is skipped while SDL takes
// the window for minimised already, which it may still do after a window manager left with the
// window an icon and another came. On X the window is marked just before (kIconAskedMark), and
// true says so: the window manager's answer can then be told from what came before the request.
bool MinimiseHostWindow(SDL_Window* window);

// Brings a minimised window back as SDL_RestoreWindow does, with the same bounded wait for a window
// manager to map it again.
void RestoreHostWindow(SDL_Window* window);
// Whether the window is off the screen now (not mapped, or inside a frame that is not).
bool HostWindowOffScreen(SDL_Window* window);

} // namespace display
