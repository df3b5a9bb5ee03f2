#pragma once
// Sleeping until the X server has something for the program: the connection SDL's windows share
// is watched beside the display's wake-up descriptor.

struct SDL_Window;

namespace display {

// Sleeps until the connection of `window` has an event (one already read counts), the wake-up
// descriptor is readable, or `milliseconds` pass (negative: no limit). Without a window only the
// descriptor and the time are watched; `input` false leaves the connection's events out. Either
// way the connection's end (the server gone) ends the wait and is reported (HostXErrors.h). Off X,
// where the connection is not known, the wait for input is a short one. False when the wait ended
// with nothing from the server read or readable (the time passed, or a wake-up); true otherwise
// and where that is not known.
bool WaitForHostEvents(SDL_Window* window, int wakeDescriptor, int milliseconds, bool input);

// True when the connection of `window` may have events for SDL to read (always off X and without
// a window): one look at the connection, where SDL's own reading looks once per window.
bool HostEventsWaiting(SDL_Window* window);
// The same without looking at the connection itself: true when events read with another request's
// reply wait in the program (always off X and without a window).
bool HostEventsQueued(SDL_Window* window);

// Sleeps on the wake-up descriptor alone.
void WaitForWakeup(int wakeDescriptor, int milliseconds);

} // namespace display
