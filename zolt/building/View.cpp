#include "fslib/PlatformTypes.h"

#include "zolt/building/View.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/ui/Resources.h"

void zoltView::DrawBackground(HDC dc, const RECT& rect)
{
    // Window and viewport extents equal: one logical unit is one pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    HBITMAP paper = LoadBitmap(nullptr, MAKEINTRESOURCEA(kPaperBitmap));
    if (paper == nullptr)
        return;
    BITMAP info {};
    GetObject(paper, sizeof info, &info);
    if (info.bmWidth > 0 && info.bmHeight > 0) {
        HDC tiles = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(tiles, paper);
        for (int y = 0; y < rect.bottom; y += info.bmHeight)
            for (int x = 0; x < rect.right; x += info.bmWidth)
                BitBlt(dc, x, y, info.bmWidth, info.bmHeight, tiles, 0, 0, SRCCOPY);
        SelectObject(tiles, old);
        DeleteDC(tiles);
    }
    DeleteObject(paper);
}

bool zoltLoadPicture(MaskedBitmap& picture, UINT resourceId, bool transparent)
{
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCEA(WORD(resourceId)));
    if (bitmap == nullptr)
        return false;
    picture.Attach(bitmap);
    picture.SetTransparent(transparent ? 1 : 0);
    return true;
}
