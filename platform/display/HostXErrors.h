#pragma once
// X errors as the program meets them: a request the server refuses (a window gone or not yet on the
// screen by the time the request arrives) is part of sharing a screen with other programs, never a
// reason to end. Xlib's own handler ends the process.
//
// The connection itself ending (the X server went away) ends the program, but as the user ends it
// through the host: Xlib's own handler would exit on the spot, without the program's shutdown,
// whose saving of settings and data then runs into SDL waiting forever on the dead connection.

struct SDL_Window;
struct _XDisplay; // Xlib's Display

namespace display {

// Installs the process's handler of X errors: each kind of error (code and request) is written to
// stderr the first time it comes, and the program goes on. Idempotent; does nothing without X.
void KeepGoingOnXErrors();
// How many X errors the handler has taken since the process started.
unsigned long XErrorsTaken();

// Takes over the end of the connection of `window` (all of SDL's windows share it), or of another
// connection the display opens: the loss is reported as by ReportXConnectionLost and Xlib returns
// instead of ending the process. Idempotent; does nothing off X.
void WatchXConnection(SDL_Window* window);
void WatchXConnection(_XDisplay* connection);
// The descriptor of SDL's connection as WatchXConnection last saw it, -1 when none; forgotten as
// SDL closes the connection.
int WatchedXDescriptor();
void ForgetXConnection();
// The connection to the X server ended: one line to stderr, and the program is asked to end as the
// host asks it (HostQuit.h). From then on the window back end touches X no more. Should the program
// still run a while later (its shutdown waits for a user it can no longer reach), it is ended.
void ReportXConnectionLost();
// True once the connection to the X server has ended.
bool XConnectionLost();
// Runs `call(context)`, a call into SDL that reads or writes the connection. Should the connection
// end inside it, the call is left right there and false comes back: SDL goes on with what Xlib
// returns on a dead connection (a null atom name, say) and crashes. Keep `call` free of anything
// that must be undone on the way out (it is left without unwinding).
bool CallOnXConnection(void (*call)(void*), void* context);
// The wait for events once the connection has ended: on the wake-up descriptor alone, as
// WaitForWakeup; a program still waiting a second after it was asked to end is asked again.
void WaitAfterXConnectionLost(int wakeDescriptor, int milliseconds);

} // namespace display
