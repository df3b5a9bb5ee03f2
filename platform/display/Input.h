#pragma once
// The pointer and keyboard calls of the window layer, answered from the process's display:
// asynchronous key state, pointer position, visibility and confinement.

#include "platform/gdi/GdiTypes.h"

using SHORT = std::int16_t;

// 0x8000 while the key (or mouse button) is down, plus 1 when it went down since the last call.
SHORT GetAsyncKeyState(int virtualKey);
// 0x8000 while the key is down (toggle state is not kept).
SHORT GetKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
// Moves the pointer; the move arrives as a mouse-move event, as when the user moves it.
BOOL SetCursorPos(int x, int y);
// Counts shows and hides; the pointer is visible while the count is not negative.
int ShowCursor(BOOL show);
// Keeps the pointer inside a rectangle (right and bottom outside); null frees it.
BOOL ClipCursor(const RECT* area);
BOOL GetClipCursor(LPRECT area);
UINT GetDoubleClickTime();
