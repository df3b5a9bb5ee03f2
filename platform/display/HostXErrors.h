#pragma once
// X errors as the program meets them: a request the server refuses (a window gone or not yet on the
// screen by the time the request arrives) is part of sharing a screen with other programs, never a
// reason to end. Xlib's own handler ends the process.

namespace display {

// Installs the process's handler of X errors: each kind of error (code and request) is written to
// stderr the first time it comes, and the program goes on. Idempotent; does nothing without X.
void KeepGoingOnXErrors();
// How many X errors the handler has taken since the process started.
unsigned long XErrorsTaken();

} // namespace display
