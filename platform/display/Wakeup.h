#pragma once
// Ends the display thread's wait for input early: a message posted from another thread or
// another program, a timer set, or a request from the host to end the program.

namespace display {

// Safe from any thread and from a signal handler.
void WakeDisplayWait();
// The descriptor a wait watches: readable once woken, until the wake-ups are taken.
int DisplayWakeDescriptor();
void TakeDisplayWakeups();

} // namespace display
