#pragma once

// The names of the suite's single-instance blocks, one per program. A program claims its own at
// start; the others probe it to learn whether the program runs (the browser refuses to start
// beside the explorer and closes the preview generator; the explorer does the same the other way).

inline constexpr const char* kZoltInstanceName = "The Zolt App";
inline constexpr const char* kExplorerInstanceName = "KR__explorer_class_thingy";
inline constexpr const char* kPixmillInstanceName = "Pixmill_class";
// The settings program's: one at a time writes "zolt.ini", and the browser started while it runs
// brings it forward instead of starting another.
inline constexpr const char* kSettingsInstanceName = "QuibSettings_class";

// The 4096-byte watchdog block the preview generator and the watchdog share.
inline constexpr const char* kWatchdogBlockName = "qmz";
