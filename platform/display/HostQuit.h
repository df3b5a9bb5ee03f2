#pragma once
// A request from the host to end the program (SIGTERM or SIGINT: a logout, `kill`, Ctrl+C). The
// display hands it out as an event, so that the program closes as if the user had closed it; a
// second request while the first is still being handled ends the program at once.

#include <chrono>
#include <optional>

namespace display {

// How long a question the program asks (a message box, a modal dialog) stays for the user once the
// host asked the program to end while its X server is still there; then it is answered as one
// nobody answers. Well within the time a host gives a program to end (HostXErrors.cpp ends one
// 10 s after its server went away).
inline constexpr std::chrono::seconds kAnswerGraceAfterQuit { 4 };

// Takes over SIGTERM and SIGINT for the process; only the first call does anything.
void ListenForHostQuit();
// True once for each request that came since the last call.
bool TakeHostQuit();
// True while a request waits to be taken.
bool HostQuitAsked();
// Asks the program to end as a request of the host does, from within the display (the X server
// went away): one Quit event, and the wait for events ends. Safe in a signal handler.
void AskHostQuit();
// How much longer the question the program asks now may wait for the user: nothing while the host
// has not asked the program to end; what is left of kAnswerGraceAfterQuit since it first asked;
// none once the X server went away, as no one is left to answer.
std::optional<std::chrono::milliseconds> TimeLeftToAnswer();

} // namespace display
