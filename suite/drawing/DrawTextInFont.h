#pragma once

// The text painter the explorer's, the preview generator's, the watchdog's and Feedback's own
// painted windows share: Arial at size x the context's vertical pixels per inch / 56 (not 72),
// bold or normal, italic or not, drawn with DrawText's rectangle and flags and then forgotten.
// An "&" is always drawn as itself (DT_NOPREFIX): these texts hold names, never mnemonics.

#include "platform/gdi/Gdi.h"
#include "platform/win32/Types.h"

// Answers what DrawText answers (the text's height); with DT_CALCRECT the rectangle is measured
// in place. `window` is the painted window (unused; kept for the callers' shape).
int DrawTextInFont(HWND window, HDC dc, int size, int bold, int italic, const char* text, RECT* rect, UINT format);
