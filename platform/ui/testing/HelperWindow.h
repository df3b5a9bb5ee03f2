#pragma once

// The window of a second program in the two-process tests: it says through files when it is up
// and when it was asked to come forward, and ends when its window is closed. Every wait is bounded.

#include "platform/ui/Windows.h"

#include <functional>
#include <string>

namespace ui::test {

// Writes "ok" into a ".part" file renamed over `path`, so that a waiting test never reads half of it.
void WriteReadyFile(const std::string& path, const std::string& text = "ok");
// Waits until the file exists, at most 15 s; false when it never came.
bool WaitForReadyFile(const std::string& path);

// Registers the class, opens a visible window of it on the display, runs `opened` on it, writes
// <ready>, then runs the messages: <ready>.restore is written when the window is asked to come
// forward, and <ready>.restored when it comes back from being minimised. Answers 0 once the window is closed, 3 when 20 s pass first, 10 when no window opened.
int RunHelperWindow(const char* className, const char* title, const std::string& ready,
    const std::function<void(HWND)>& opened = {});

} // namespace ui::test
