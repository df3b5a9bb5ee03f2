/*
 * Loads the bitmap resource, selects it into a memory context matching the target and copies it at
 * its own size to the target's origin. It then restores the context and frees both the context and
 * the bitmap.
 */
#include "suite/drawing/DialogBackground.h"

#include "platform/ui/Resources.h"
#include "platform/ui/afx/AfxWin.h"

namespace suite {

bool PaintDialogBackground(HDC dc, UINT bitmapId)
{
    HBITMAP background = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(bitmapId));
    if (background == nullptr)
        return false;
    BITMAP info {};
    GetObject(background, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, background);
    ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(background);
    return true;
}

} // namespace suite
