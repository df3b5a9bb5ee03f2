#pragma once

// The picture a program's dialog is painted on: a bitmap resource drawn once at its own size from
// the dialog's top-left corner (the settings program's and the browser's back dialog).

#include "platform/gdi/Gdi.h"
#include "platform/win32/Types.h"

namespace suite {

// False, drawing nothing, when the program has no such bitmap; the caller then erases as usual.
bool PaintDialogBackground(HDC dc, UINT bitmapId);

} // namespace suite
