#pragma once
// A request from the host to end the program (SIGTERM or SIGINT: a logout, `kill`, Ctrl+C). The
// display hands it out as an event, so that the program closes as if the user had closed it; a
// second request while the first is still being handled ends the program at once.

namespace display {

// Takes over SIGTERM and SIGINT for the process; only the first call does anything.
void ListenForHostQuit();
// True once for each request that came since the last call.
bool TakeHostQuit();
// True while a request waits to be taken.
bool HostQuitAsked();
// Asks the program to end as a request of the host does, from within the display (the X server
// went away): one Quit event, and the wait for events ends. Safe in a signal handler.
void AskHostQuit();

} // namespace display
