#pragma once
// The program's debug log "Feedback.log" in its own folder: what the program writes to the
// debugger output (OutputDebugString) is kept there, since this platform has no debugger listening.
// The first line of a run empties the file; each line brings its own "\r\n".

#include <string>

namespace feedback {

inline constexpr const char* kDebugLogName = "Feedback.log";

// Sends the debugger output to the log in the host folder from now on.
void KeepDebugOutputIn(const std::string& hostFolder);

} // namespace feedback
